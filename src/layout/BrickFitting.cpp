#include "layout/BrickFitting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>

#include "core/Colour.h"
#include "core/Numbers.h"
#include "lang/TextKeys.h"

namespace tessellora {

int ShapeWithSize(const ColourTable& table, int width, int height) {
  int found = -1;
  for (int b = 0; b < table.BrickCount; ++b) {
    const BrickSize s = table.BrickSizes[static_cast<size_t>(b)];
    if (s.width == width && s.height == height) found = b;
  }
  return found;
}

std::vector<int> CountCellsPerColour(const Image& matched, const ColourTable& table, Progress& progress) {
  std::unordered_map<uint32_t, int> pixels;
  for (int y = 0; y < matched.height(); ++y) {
    if (progress.Cancelled()) return {};
    const uint32_t* row = matched.row(y);
    for (int x = 0; x < matched.width(); ++x) ++pixels[row[x] | 0xFF000000u];
  }
  std::vector<int> cells(static_cast<size_t>(table.ColourCount), 0);
  for (int c = 0; c < table.ColourCount; ++c) {
    const auto it = pixels.find(table.ColourValues[static_cast<size_t>(c)] | 0xFF000000u);
    if (it != pixels.end()) cells[static_cast<size_t>(c)] = it->second;
  }
  return cells;
}

namespace {

bool InStock(const ColourTable& t, int s, int c) {
  const int amount = t.BrickAmount(s, c);
  return amount <= 0 || t.BrickUsed(s, c) < amount;
}

// The state of one fitting: which cells belong to which colour group (cells
// whose pixel equals a colour's display value), which are covered, and how
// many cells of each group are still uncovered per row and per column, so
// that rows and columns that cannot hold a shape are passed over quickly.
class Fitter {
 public:
  Fitter(const Image& matched, ColourTable& table, LayoutGrid& layout)
      : t_(table), layout_(layout), w_(matched.width()), h_(matched.height()) {
    // Colours with equal display values share a group: the first of them.
    std::unordered_map<uint32_t, int> groupOfValue;
    groupOfColour_.resize(static_cast<size_t>(t_.ColourCount));
    for (int c = 0; c < t_.ColourCount; ++c) {
      const uint32_t value = t_.ColourValues[static_cast<size_t>(c)] | 0xFF000000u;
      groupOfColour_[static_cast<size_t>(c)] = groupOfValue.emplace(value, c).first->second;
    }
    group_.assign(Cells(), -1);
    covered_.assign(Cells(), 0);
    rowFree_.assign(static_cast<size_t>(t_.ColourCount) * static_cast<size_t>(h_), 0);
    columnFree_.assign(static_cast<size_t>(t_.ColourCount) * static_cast<size_t>(w_), 0);
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        const auto it = groupOfValue.find(matched.at(x, y) | 0xFF000000u);
        if (it == groupOfValue.end()) continue;
        group_[Index(x, y)] = it->second;
        ++RowFree(it->second, y);
        ++ColumnFree(it->second, x);
      }
    }
  }

  bool Covered(int x, int y) const { return covered_[Index(x, y)] != 0; }

  // Lays shape s (w x h as laid in the first orientation: h across, w down)
  // in colour c with the two sweeps of the row layout.
  void SweepLying(int s, int c, int w, int h) {
    const int g = groupOfColour_[static_cast<size_t>(c)];
    for (int start : {0, 2}) {
      int d = 0;
      for (int e = start; e < h_; e += w, d = d == 0 ? h / 2 : 0) {
        if (e + w > h_) continue;
        bool possible = true;
        for (int y = e; y < e + w && possible; ++y) possible = RowFree(g, y) >= h;
        if (!possible) continue;
        for (int x = d; x < w_; x += h) {
          if (x + h > w_) continue;
          if (!InStock(t_, s, c)) return;
          if (BlockFree(g, x, e, h, w)) Take(s, c, x, e, h, w);
        }
      }
    }
  }

  // The same sweep on the picture turned a quarter turn clockwise: rows of
  // the sweep are the mosaic's columns from the left, positions run from the
  // bottom edge upwards.
  void SweepStanding(int s, int c, int w, int h) {
    const int g = groupOfColour_[static_cast<size_t>(c)];
    for (int start : {0, 2}) {
      int d = 0;
      for (int e = start; e < w_; e += w, d = d == 0 ? h / 2 : 0) {
        if (e + w > w_) continue;
        bool possible = true;
        for (int x = e; x < e + w && possible; ++x) possible = ColumnFree(g, x) >= h;
        if (!possible) continue;
        for (int f = d; f < h_; f += h) {
          if (f + h > h_) continue;
          if (!InStock(t_, s, c)) return;
          const int top = h_ - f - h;
          if (BlockFree(g, e, top, w, h)) Take(s, c, e, top, w, h);
        }
      }
    }
  }

  // Every uncovered cell of colour c becomes a 1 x 1 brick of shape s while
  // its stock lasts.
  void FillLeftovers(int s, int c) {
    const int g = groupOfColour_[static_cast<size_t>(c)];
    for (int y = 0; y < h_; ++y) {
      if (RowFree(g, y) == 0) continue;
      for (int x = 0; x < w_; ++x) {
        if (group_[Index(x, y)] != g || Covered(x, y)) continue;
        if (!InStock(t_, s, c)) return;
        Take(s, c, x, y, 1, 1);
      }
    }
  }

  // Marks a cell covered by re-colouring (it keeps its group).
  void Cover(int x, int y) { Mark(x, y); }

 private:
  size_t Cells() const { return static_cast<size_t>(w_) * static_cast<size_t>(h_); }
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x);
  }
  int& RowFree(int g, int y) {
    return rowFree_[static_cast<size_t>(g) * static_cast<size_t>(h_) + static_cast<size_t>(y)];
  }
  int& ColumnFree(int g, int x) {
    return columnFree_[static_cast<size_t>(g) * static_cast<size_t>(w_) + static_cast<size_t>(x)];
  }

  bool BlockFree(int g, int x0, int y0, int across, int down) const {
    for (int y = y0; y < y0 + down; ++y) {
      for (int x = x0; x < x0 + across; ++x) {
        const size_t i = Index(x, y);
        if (group_[i] != g || covered_[i] != 0) return false;
      }
    }
    return true;
  }

  void Mark(int x, int y) {
    const size_t i = Index(x, y);
    if (covered_[i] != 0) return;
    covered_[i] = 1;
    if (group_[i] >= 0) {
      --RowFree(group_[i], y);
      --ColumnFree(group_[i], x);
    }
  }

  void Take(int s, int c, int x0, int y0, int across, int down) {
    for (int y = y0; y < y0 + down; ++y)
      for (int x = x0; x < x0 + across; ++x) Mark(x, y);
    layout_(x0, y0) = {c, across, down, s};
    ++t_.BrickUsed(s, c);
  }

  ColourTable& t_;
  LayoutGrid& layout_;
  int w_;
  int h_;
  std::vector<int> groupOfColour_;
  std::vector<int> group_;
  std::vector<uint8_t> covered_;
  std::vector<int> rowFree_;
  std::vector<int> columnFree_;
};

// The shapes of colour c from the cheapest per stud to the dearest.
std::vector<int> CostOrder(const ColourTable& t, int c) {
  const int n = t.BrickCount;
  std::vector<int32_t> key(static_cast<size_t>(n) + 1), id(static_cast<size_t>(n) + 1);
  for (int s = 0; s < n; ++s) {
    const BrickSize size = t.BrickSizes[static_cast<size_t>(s)];
    const double area = static_cast<double>(size.width) * size.height;
    // Prices beyond the key's range rank as the dearest.
    const int64_t perStud = area > 0 ? Round64(t.BrickCost(s, c) * 100.0 / area) : 0;
    key[static_cast<size_t>(s) + 1] =
        static_cast<int32_t>(std::min<int64_t>(perStud, std::numeric_limits<int32_t>::max()));
    id[static_cast<size_t>(s) + 1] = s + 1;
  }
  SortCandidates(key, id, n);
  std::vector<int> order;
  for (int k = 1; k <= n; ++k) order.push_back(id[static_cast<size_t>(k)] - 1);
  return order;
}

// Re-colours every uncovered cell as a 1 x 1 brick of the colour nearest to
// the average of its neighbourhood among the colours whose 1 x 1 is in stock.
void Recolour(const Image& matched, ColourTable& t, LayoutGrid& layout, Fitter& fitter) {
  int oneByOne = -1;
  for (int b = 0; b < t.BrickCount; ++b) {
    const BrickSize s = t.BrickSizes[static_cast<size_t>(b)];
    if (s.width == 1 && s.height == 1) oneByOne = b;
  }
  if (oneByOne < 0) return;
  const int w = matched.width();
  const int h = matched.height();
  const int n = t.ColourCount;
  std::vector<int32_t> key(static_cast<size_t>(n) + 1), id(static_cast<size_t>(n) + 1);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (fitter.Covered(x, y)) continue;
      double r = 0, g = 0, b = 0;
      int count = 0;
      for (int v = std::max(0, y - 1); v <= std::min(h - 1, y + 1); ++v) {
        for (int u = std::max(0, x - 1); u <= std::min(w - 1, x + 1); ++u) {
          const uint32_t p = matched.at(u, v);
          r += RedOf(p);
          g += GreenOf(p);
          b += BlueOf(p);
          ++count;
        }
      }
      r /= count;
      g /= count;
      b /= count;
      for (int c = 0; c < n; ++c) {
        const Rgb& k = t.ColourRGB[static_cast<size_t>(c)];
        const bool usable = t.BrickAvailable(oneByOne, c) == 1 && InStock(t, oneByOne, c);
        key[static_cast<size_t>(c) + 1] =
            usable ? Round(std::abs(r - k.red) + std::abs(g - k.green) + std::abs(b - k.blue)) : 1000;
        id[static_cast<size_t>(c) + 1] = c + 1;
      }
      SortCandidates(key, id, n);
      const int c = id[1] - 1;
      layout(x, y) = {c, 1, 1, oneByOne};
      ++t.BrickUsed(oneByOne, c);
      fitter.Cover(x, y);
    }
  }
}

bool IsSingle(const LayoutGrid& l, int x, int y, int c) {
  const LayoutCell& cell = l(x, y);
  return cell.across == 1 && cell.down == 1 && cell.colour == c;
}

bool IsAnchor(const LayoutGrid& l, int x, int y, int c, int across, int down) {
  const LayoutCell& cell = l(x, y);
  return cell.across == across && cell.down == down && cell.colour == c;
}

bool IsNonAnchor(const LayoutGrid& l, int x, int y) {
  return l(x, y).across == 0 && l(x, y).down == 0;
}

// Merges single studs (and small bricks) into larger bricks where that is
// not dearer, in seven passes.
class Merger {
 public:
  Merger(ColourTable& table, LayoutGrid& layout)
      : t_(table), l_(layout), w_(layout.Width()), h_(layout.Height()) {}

  void Run() {
    const int one = ShapeWithSize(t_, 1, 1);
    MergeSingles(one, ShapeWithSize(t_, 2, 3), 3, 2, 6);                        // pass 1
    MergeSingles(one, ShapeWithSize(t_, 2, 2), 2, 2, 4);                        // pass 2
    MergeSquares(ShapeWithSize(t_, 2, 2), ShapeWithSize(t_, 2, 4));             // pass 3
    MergeSingles(one, ShapeWithSize(t_, 1, 4), 4, 1, 4);                        // pass 4
    MergeSingles(one, ShapeWithSize(t_, 1, 3), 3, 1, 3);                        // pass 5
    MergeSingles(one, ShapeWithSize(t_, 1, 2), 2, 1, 2);                        // pass 6
    MergeSingleAndPair(one, ShapeWithSize(t_, 1, 2), ShapeWithSize(t_, 1, 3));  // pass 7
  }

 private:
  void Clear(int x, int y) { l_(x, y) = {}; }

  // `cells` singles in a block of across x down become one target brick,
  // lying first, then standing (the block turned).
  void MergeSingles(int one, int target, int across, int down, int cells) {
    if (one < 0 || target < 0) return;
    for (int turn = 0; turn < 2; ++turn) {
      const int bw = turn == 0 ? across : down;
      const int bh = turn == 0 ? down : across;
      if (turn == 1 && bw == bh) return;  // a square has one orientation
      for (int x = 0; x + bw <= w_; ++x) {
        for (int y = 0; y + bh <= h_; ++y) {
          const int c = l_(x, y).colour;
          if (!IsSingle(l_, x, y, c) || t_.BrickAvailable(target, c) != 1) continue;
          if (static_cast<long long>(cells) * t_.BrickCost(one, c) < t_.BrickCost(target, c)) continue;
          bool all = true;
          for (int v = y; v < y + bh && all; ++v)
            for (int u = x; u < x + bw && all; ++u) all = IsSingle(l_, u, v, c);
          if (!all) continue;
          for (int v = y; v < y + bh; ++v)
            for (int u = x; u < x + bw; ++u) Clear(u, v);
          l_(x, y) = {c, bw, bh, target};
          t_.BrickUsed(one, c) -= cells;
          ++t_.BrickUsed(target, c);
        }
      }
    }
  }

  // Two 2 x 2 bricks side by side (then one above the other) become a 2 x 4.
  void MergeSquares(int square, int target) {
    if (square < 0 || target < 0) return;
    for (int turn = 0; turn < 2; ++turn) {
      const int dx = turn == 0 ? 2 : 0;
      const int dy = turn == 0 ? 0 : 2;
      for (int x = 0; x + 2 + dx <= w_; ++x) {
        for (int y = 0; y + 2 + dy <= h_; ++y) {
          const int c = l_(x, y).colour;
          if (!IsAnchor(l_, x, y, c, 2, 2) || !IsAnchor(l_, x + dx, y + dy, c, 2, 2)) continue;
          if (t_.BrickAvailable(target, c) != 1) continue;
          if (2LL * t_.BrickCost(square, c) < t_.BrickCost(target, c)) continue;
          Clear(x + dx, y + dy);
          l_(x, y) = {c, 2 + dx, 2 + dy, target};
          t_.BrickUsed(square, c) -= 2;
          ++t_.BrickUsed(target, c);
        }
      }
    }
  }

  // A single next to a 1 x 2 (either order) becomes a 1 x 3.
  void MergeSingleAndPair(int one, int pair, int target) {
    if (one < 0 || pair < 0 || target < 0) return;
    for (int turn = 0; turn < 2; ++turn) {
      const int dx = turn == 0 ? 1 : 0;
      const int dy = turn == 0 ? 0 : 1;
      const int pairAcross = turn == 0 ? 2 : 1;
      const int pairDown = turn == 0 ? 1 : 2;
      for (int x = 0; x + 2 * dx < w_; ++x) {
        for (int y = 0; y + 2 * dy < h_; ++y) {
          const int c = l_(x, y).colour;
          const bool singleFirst = IsSingle(l_, x, y, c) &&
                                   IsAnchor(l_, x + dx, y + dy, c, pairAcross, pairDown) &&
                                   IsNonAnchor(l_, x + 2 * dx, y + 2 * dy);
          const bool pairFirst = IsAnchor(l_, x, y, c, pairAcross, pairDown) &&
                                 IsNonAnchor(l_, x + dx, y + dy) && IsSingle(l_, x + 2 * dx, y + 2 * dy, c);
          if (!singleFirst && !pairFirst) continue;
          if (t_.BrickAvailable(target, c) != 1) continue;
          if (static_cast<long long>(t_.BrickCost(one, c)) + t_.BrickCost(pair, c) < t_.BrickCost(target, c))
            continue;
          Clear(x + dx, y + dy);
          Clear(x + 2 * dx, y + 2 * dy);
          l_(x, y) = {c, turn == 0 ? 3 : 1, turn == 0 ? 1 : 3, target};
          --t_.BrickUsed(one, c);
          --t_.BrickUsed(pair, c);
          ++t_.BrickUsed(target, c);
        }
      }
    }
  }

  ColourTable& t_;
  LayoutGrid& l_;
  int w_;
  int h_;
};

}  // namespace

FitResult FitLegoBricks(const Image& matched, const std::vector<int>& cellsPerColour, ColourTable& table,
                        LayoutGrid& layout, const FitOptions& options, Progress& progress) {
  FitResult result;
  table.BrickUsed.Fill(0);
  layout.Resize(matched.width(), matched.height());
  Fitter fitter(matched, table, layout);

  progress.SetMaximum(table.ColourCount);
  for (int c = 0; c < table.ColourCount; ++c) {
    progress.SetPosition(c);
    if (static_cast<size_t>(c) >= cellsPerColour.size() || cellsPerColour[static_cast<size_t>(c)] <= 0)
      continue;
    const std::vector<int> order = CostOrder(table, c);
    for (int s : order) {
      const BrickSize size = table.BrickSizes[static_cast<size_t>(s)];
      const int w = options.Sideways ? 1 : size.width;
      const int h = size.height;
      if (table.BrickAvailable(s, c) == 0 || table.BrickExcluded(s, c) == 1 || w < 1 || h < 1) continue;
      fitter.SweepLying(s, c, w, h);
      if (!options.Sideways) fitter.SweepStanding(s, c, w, h);
      if (progress.Cancelled()) return result;
    }
    // Whatever is left of the colour goes to its 1 x 1, unless the 1 x 1
    // was the cheapest shape and has been laid already.
    for (size_t k = 1; k < order.size(); ++k) {
      const int s = order[k];
      const BrickSize size = table.BrickSizes[static_cast<size_t>(s)];
      const int w = options.Sideways ? 1 : size.width;
      if (w == 1 && size.height == 1 && table.BrickAvailable(s, c) != 0 && table.BrickExcluded(s, c) != 1) {
        fitter.FillLeftovers(s, c);
        break;
      }
    }
  }

  Recolour(matched, table, layout, fitter);
  if (!options.Sideways) MergeBricks(table, layout);
  result.TotalCost = TotalCost(layout, table);
  result.completed = true;
  return result;
}

void MergeBricks(ColourTable& table, LayoutGrid& layout) {
  Merger(table, layout).Run();
}

float TotalCost(const LayoutGrid& layout, const ColourTable& table) {
  float total = 0.0f;
  for (int y = 0; y < layout.Height(); ++y) {
    for (int x = 0; x < layout.Width(); ++x) {
      const LayoutCell& cell = layout(x, y);
      if (cell.across <= 0 || cell.down <= 0 || cell.colour < 0 || cell.colour >= table.ColourCount) continue;
      const int s = ShapeOfBrick(table, cell);
      if (s >= 0) total += static_cast<float>(table.BrickCost(s, cell.colour));
    }
  }
  return total;
}

float RestoreSavedLayout(const LayoutGrid& saved, ColourTable& table, LayoutGrid& layout) {
  layout = saved;
  table.BrickUsed.Fill(0);
  std::fill(table.Active.begin(), table.Active.end(), uint8_t{0});
  for (int y = 0; y < layout.Height(); ++y) {
    for (int x = 0; x < layout.Width(); ++x) {
      LayoutCell& cell = layout(x, y);
      if (cell.colour < 0 || cell.colour >= table.ColourCount) continue;
      if (cell.across != 0 && cell.down != 0) table.Active[static_cast<size_t>(cell.colour)] = 1;
      if (cell.across <= 0 || cell.down <= 0) continue;
      cell.shape = ShapeOfBrick(table, cell);
      if (cell.shape >= 0) ++table.BrickUsed(cell.shape, cell.colour);
    }
  }
  return TotalCost(layout, table);
}

float ApplyTransparencyMask(const Image& mask, ColourTable& table, LayoutGrid& layout) {
  const int one = ShapeWithSize(table, 1, 1);
  auto transparent = [&](int x, int y) {
    return x < mask.width() && y < mask.height() && AlphaOf(mask.at(x, y)) == 0;
  };
  for (int y = 0; y < layout.Height(); ++y) {
    for (int x = 0; x < layout.Width(); ++x) {
      const LayoutCell brick = layout(x, y);
      if (brick.across <= 0 || brick.down <= 0 || brick.colour < 0) continue;
      int clear = 0;
      for (int v = y; v < y + brick.down; ++v)
        for (int u = x; u < x + brick.across; ++u) clear += transparent(u, v) ? 1 : 0;
      if (clear == 0) continue;
      const int cells = brick.across * brick.down;
      if (clear < cells && one < 0) continue;  // cannot be cut back: the brick stays whole
      const int s = ShapeOfBrick(table, brick);
      if (s >= 0) --table.BrickUsed(s, brick.colour);
      for (int v = y; v < y + brick.down; ++v) {
        for (int u = x; u < x + brick.across; ++u) {
          if (transparent(u, v)) {
            layout(u, v) = {-1, 0, 0};
          } else {
            layout(u, v) = {brick.colour, 1, 1, one};
            ++table.BrickUsed(one, brick.colour);
          }
        }
      }
    }
  }
  return TotalCost(layout, table);
}

bool CheckLayoutComplete(const LayoutGrid& layout, bool applyTransparency, Prompter& prompter,
                         const LanguageTexts& texts) {
  long long covered = 0;
  for (int y = 0; y < layout.Height(); ++y) {
    for (int x = 0; x < layout.Width(); ++x) {
      const LayoutCell& cell = layout(x, y);
      if (cell.colour != -1 && cell.across > 0 && cell.down > 0)
        covered += static_cast<long long>(cell.across) * cell.down;
    }
  }
  const bool complete = covered >= static_cast<long long>(layout.Width()) * layout.Height();
  if (!complete && !applyTransparency)
    prompter.Warn(texts.Iact(iact::NotCompleted) + "\n" + texts.Iact(iact::AddShapeVariety));
  return complete;
}

CellBrickMap BuildBricks(const LayoutGrid& layout) {
  const int w = layout.Width();
  const int h = layout.Height();
  CellBrickMap map(w, h);
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      const LayoutCell& cell = layout(x, y);
      if (cell.across >= 1) {
        for (int u = x; u < std::min(w, x + cell.across); ++u)
          for (int v = y; v < std::min(h, y + cell.down); ++v)
            map(u, v) = {cell.colour, cell.across, cell.down, x, y};
      } else if (cell.across < 0 && x <= w - 2 && y <= h - 2) {
        for (int u = x; u < x + 2; ++u)
          for (int v = y; v < y + 2; ++v)
            if (layout(u, v).across != 0) map(u, v) = {cell.colour, cell.across, cell.down, x, y};
      }
    }
  }
  return map;
}

}  // namespace tessellora
