#include "layout/BrickFitting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>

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

namespace {

// The first table colour with each display value (alpha ignored), in a
// small open-addressing table. A matched picture holds exact table colours in
// runs, so the last answer is kept for the next pixel.
class ColourLookup {
 public:
  explicit ColourLookup(const ColourTable& table) {
    int bits = 4;
    while ((size_t{1} << bits) < 2 * static_cast<size_t>(std::max(table.ColourCount, 0))) ++bits;
    const size_t slots = size_t{1} << bits;
    shift_ = 32 - bits;
    mask_ = slots - 1;
    keys_.assign(slots, 0);  // 0 marks a free slot: every key has alpha 0xFF
    colours_.assign(slots, -1);
    for (int c = 0; c < table.ColourCount; ++c) {
      const uint32_t key = table.ColourValues[static_cast<size_t>(c)] | 0xFF000000u;
      const size_t slot = Slot(key);
      if (keys_[slot] != 0) continue;  // an earlier colour has this value
      keys_[slot] = key;
      colours_[slot] = c;
    }
  }

  // The colour whose display value equals the pixel's RGB; -1 when none.
  int Find(uint32_t pixel) {
    const uint32_t key = pixel | 0xFF000000u;
    if (key != lastKey_) {
      lastKey_ = key;
      lastColour_ = colours_[Slot(key)];
    }
    return lastColour_;
  }

 private:
  // The slot holding `key`, else the free slot where it would go.
  size_t Slot(uint32_t key) const {
    size_t slot = (key * 0x9E3779B1u) >> shift_;  // the product's top bits mix every channel
    while (keys_[slot] != key && keys_[slot] != 0) slot = (slot + 1) & mask_;
    return slot;
  }

  int shift_ = 0;
  size_t mask_ = 0;
  std::vector<uint32_t> keys_;
  std::vector<int32_t> colours_;
  uint32_t lastKey_ = 0;
  int lastColour_ = -1;
};

}  // namespace

std::vector<int> CountCellsPerColour(const Image& matched, const ColourTable& table, Progress& progress) {
  ColourLookup lookup(table);
  std::vector<int> cellsOfFirst(static_cast<size_t>(table.ColourCount), 0);
  for (int y = 0; y < matched.height(); ++y) {
    if (progress.Cancelled()) return {};
    const uint32_t* row = matched.row(y);
    for (int x = 0; x < matched.width(); ++x) {
      const int c = lookup.Find(row[x]);
      if (c >= 0) ++cellsOfFirst[static_cast<size_t>(c)];
    }
  }
  // Colours sharing a display value each count all of its cells.
  std::vector<int> cells(static_cast<size_t>(table.ColourCount), 0);
  for (int c = 0; c < table.ColourCount; ++c) {
    const int first = lookup.Find(table.ColourValues[static_cast<size_t>(c)]);
    cells[static_cast<size_t>(c)] = cellsOfFirst[static_cast<size_t>(first)];
  }
  return cells;
}

namespace {

bool InStock(const ColourTable& t, int s, int c) {
  const int amount = t.BrickAmount(s, c);
  return amount <= 0 || t.BrickUsed(s, c) < amount;
}

// Calls f(word, mask) for each 64-bit word holding some of the positions
// from .. from + count - 1 of a line, with those positions' bits.
template <typename PerWord>
void ForEachWord(int from, int count, PerWord f) {
  while (count > 0) {
    const int bit = from % 64;
    const int n = std::min(count, 64 - bit);
    f(static_cast<size_t>(from) / 64, n == 64 ? ~uint64_t{0} : ((uint64_t{1} << n) - 1) << bit);
    from += n;
    count -= n;
  }
}

// One bit per cell in lines of `length` bits; bits past the length stay 0.
class BitPlane {
 public:
  void Resize(int lines, int length) {
    length_ = length;
    words_ = (static_cast<size_t>(length) + 63) / 64;
    bits_.assign(static_cast<size_t>(lines) * words_, 0);
  }
  int Length() const { return length_; }
  size_t Words() const { return words_; }
  uint64_t* Line(int line) { return bits_.data() + static_cast<size_t>(line) * words_; }
  const uint64_t* Line(int line) const { return bits_.data() + static_cast<size_t>(line) * words_; }
  bool Test(int line, int position) const {
    return (Line(line)[static_cast<size_t>(position) / 64] >> (position % 64) & 1) != 0;
  }
  void Set(int line, int position) {
    Line(line)[static_cast<size_t>(position) / 64] |= uint64_t{1} << (position % 64);
  }
  void ClearLine(int line) { std::fill_n(Line(line), words_, uint64_t{0}); }

 private:
  int length_ = 0;
  size_t words_ = 0;
  std::vector<uint64_t> bits_;
};

// Whether the positions from .. from + count - 1 of a line are all set.
bool AllSet(const uint64_t* line, int from, int count) {
  bool all = true;
  ForEachWord(from, count, [&](size_t word, uint64_t mask) { all = all && (line[word] & mask) == mask; });
  return all;
}

// Sets `bits` to the positions first, first + step, ... whose block of
// `step` ends by `length`.
void GridPositions(std::vector<uint64_t>& bits, size_t words, int length, int first, int step) {
  bits.assign(words, 0);
  for (int p = first; p + step <= length; p += step) bits[static_cast<size_t>(p) / 64] |= uint64_t{1} << (p % 64);
}

// What the merge passes ask of a cell: not an anchor, a 1 x 1, a 2 x 2, a
// 2 x 1 or 1 x 2 anchor (across x down) of a table colour, or anything else.
// The colour sits above the kind, so equal codes mean equal kind and colour.
struct MergeCode {
  enum Kind : uint32_t { kNone, kOther, kSingle, kSquare, kPairAcross, kPairDown };
  static constexpr int kKindBits = 3;

  static uint32_t Of(Kind kind, int colour) { return kind | static_cast<uint32_t>(colour) << kKindBits; }
  static uint32_t Of(const LayoutCell& cell, int colours) {
    if (cell.across == 0 && cell.down == 0) return kNone;
    if (cell.colour < 0 || cell.colour >= colours) return kOther;
    if (cell.across == 1 && cell.down == 1) return Of(kSingle, cell.colour);
    if (cell.across == 2 && cell.down == 2) return Of(kSquare, cell.colour);
    if (cell.across == 2 && cell.down == 1) return Of(kPairAcross, cell.colour);
    if (cell.across == 1 && cell.down == 2) return Of(kPairDown, cell.colour);
    return kOther;
  }
  static Kind KindOf(uint32_t code) { return static_cast<Kind>(code & ((1u << kKindBits) - 1)); }
  static int ColourOf(uint32_t code) { return static_cast<int>(code >> kKindBits); }
};

// A layout while it is fitted and merged: per cell the number of its value
// among the few distinct values written (0: the empty cell). Laying a brick
// writes four bytes; the layout itself is written once, row by row, at the
// end. (Writing its 16-byte cells colour by colour all over a large mosaic
// cost more than the fitting itself.)
class BrickGrid {
 public:
  BrickGrid(int width, int height, int colours)
      : w_(width), h_(height), colours_(colours), bricks_(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {
    Number({});
  }

  // The cells of `layout`, for merging it.
  BrickGrid(const LayoutGrid& layout, int colours) : BrickGrid(layout.Width(), layout.Height(), colours) {
    uint32_t last = 0;
    LayoutCell lastCell;
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        const LayoutCell& cell = layout(x, y);
        if (cell != lastCell) {
          last = Number(cell);
          lastCell = cell;
        }
        bricks_[Index(x, y)] = last;
      }
    }
  }

  int Width() const { return w_; }
  int Height() const { return h_; }

  // The number of a cell value, given on first use.
  uint32_t Number(const LayoutCell& cell) {
    const auto [it, added] = numbers_.try_emplace({cell.colour, cell.across, cell.down, cell.shape},
                                                  static_cast<uint32_t>(values_.size()));
    if (added) {
      values_.push_back(cell);
      codes_.push_back(MergeCode::Of(cell, colours_));
    }
    return it->second;
  }

  void Put(int x, int y, uint32_t number) { bricks_[Index(x, y)] = number; }
  uint32_t CodeAt(int x, int y) const { return codes_[bricks_[Index(x, y)]]; }

  // Writes the layout (resized) and returns its cost as TotalCost sums it:
  // the same cells in the same order.
  float WriteLayout(LayoutGrid& layout, const ColourTable& table) const {
    std::vector<float> cost(values_.size(), 0.0f);
    std::vector<uint8_t> counted(values_.size(), 0);
    for (size_t n = 0; n < values_.size(); ++n) {
      const LayoutCell& cell = values_[n];
      if (cell.across <= 0 || cell.down <= 0 || cell.colour < 0 || cell.colour >= table.ColourCount) continue;
      const int s = ShapeOfBrick(table, cell);
      if (s < 0) continue;
      cost[n] = static_cast<float>(table.BrickCost(s, cell.colour));
      counted[n] = 1;
    }
    layout.Resize(w_, h_);  // every cell empty: the value of number 0
    float total = 0.0f;
    for (int y = 0; y < h_; ++y) {
      const uint32_t* row = bricks_.data() + Index(0, y);
      for (int x = 0; x < w_; ++x) {
        const uint32_t n = row[x];
        if (n == 0) continue;
        layout(x, y) = values_[n];
        if (counted[n] != 0) total += cost[n];
      }
    }
    return total;
  }

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x);
  }

  int w_;
  int h_;
  int colours_;
  std::vector<uint32_t> bricks_;
  std::vector<LayoutCell> values_;
  std::vector<uint32_t> codes_;  // per value its merge code
  std::map<std::array<int32_t, 4>, uint32_t> numbers_;
};

// The shapes the merge passes make and merge, by footprint (last of each).
struct MergeShapes {
  explicit MergeShapes(const ColourTable& t)
      : one(ShapeWithSize(t, 1, 1)),
        pair(ShapeWithSize(t, 1, 2)),
        bar3(ShapeWithSize(t, 1, 3)),
        bar4(ShapeWithSize(t, 1, 4)),
        square(ShapeWithSize(t, 2, 2)),
        block6(ShapeWithSize(t, 2, 3)),
        block8(ShapeWithSize(t, 2, 4)) {}
  // False when every pass lacks a shape it needs.
  bool AnyPass() const {
    const bool singlesMerge = one >= 0 && std::max({pair, bar3, bar4, square, block6}) >= 0;
    return singlesMerge || (square >= 0 && block8 >= 0);
  }
  int one, pair, bar3, bar4, square, block6, block8;
};

// The state of one fitting. Cells are grouped by colour (cells whose pixel
// equals a colour's display value; colours with equal values share the group
// of the first of them), listed per group in row order once per picture.
// While a colour is laid, its group's uncovered cells (the free cells) are
// held as bits twice: by rows (the lying sweeps) and by columns read from
// the bottom up (the standing sweeps), so that both sweeps read memory in
// order and test a whole word of positions at a time. Per row and per column
// the count of free cells lets lines that cannot hold a shape be passed over.
class Fitter {
 public:
  Fitter(const Image& matched, ColourTable& table, BrickGrid& grid)
      : t_(table), grid_(grid), w_(matched.width()), h_(matched.height()) {
    ListCellsByGroup(matched);
    covered_.Resize(h_, w_);
    rows_.Resize(h_, w_);
    columns_.Resize(w_, h_);
    rowFree_.assign(static_cast<size_t>(h_), 0);
    columnFree_.assign(static_cast<size_t>(w_), 0);
  }

  // Holds the uncovered cells of colour c's group as the free cells of the
  // sweeps; Finish lets them go. One colour at a time.
  void Begin(int c) {
    std::fill(rowFree_.begin(), rowFree_.end(), 0);
    free_ = 0;
    const auto g = static_cast<size_t>(groupOfColour_[static_cast<size_t>(c)]);
    // The list is in row order: its rows are found by walking down.
    int y = 0;
    size_t rowStart = 0;
    for (size_t k = groupStart_[g]; k < groupStart_[g + 1]; ++k) {
      const size_t i = groupCells_[k];
      while (i >= rowStart + static_cast<size_t>(w_)) {
        ++y;
        rowStart += static_cast<size_t>(w_);
      }
      const int x = static_cast<int>(i - rowStart);
      if (covered_.Test(y, x)) continue;
      rows_.Set(y, x);
      ++rowFree_[static_cast<size_t>(y)];
      ++free_;
    }
  }

  void Finish() {
    for (int y = 0; y < h_; ++y)
      if (rowFree_[static_cast<size_t>(y)] != 0) rows_.ClearLine(y);
    if (!columnsKept_) return;
    for (int x = 0; x < w_; ++x)
      if (columnFree_[static_cast<size_t>(x)] != 0) columns_.ClearLine(x);
    columnsKept_ = false;
  }

  // Lays shape s (w x h as laid in the first orientation: h across, w down)
  // in colour c with the two sweeps of the row layout: bands of w rows from
  // row 0, then from row 2; in every second band the positions start h / 2
  // further right. A block is laid where all its cells are free, while the
  // stock lasts.
  void SweepLying(int s, int c, int w, int h) {
    const uint32_t brick = grid_.Number({c, h, w, s});
    Sweep(rows_, rowFree_, w, h,
          [&](int band, int position) { return Take(s, c, brick, position, band, h, w); });
  }

  // The same sweep on the picture turned a quarter turn clockwise: rows of
  // the sweep are the mosaic's columns from the left, positions run from the
  // bottom edge upwards.
  void SweepStanding(int s, int c, int w, int h) {
    if (free_ == 0) return;
    KeepColumns();
    const uint32_t brick = grid_.Number({c, w, h, s});
    Sweep(columns_, columnFree_, w, h,
          [&](int band, int position) { return Take(s, c, brick, band, h_ - position - h, w, h); });
  }

  // Every free cell becomes a 1 x 1 brick of shape s, row by row, while its
  // stock lasts.
  void FillLeftovers(int s, int c) {
    const uint32_t brick = grid_.Number({c, 1, 1, s});
    ForEachFree([&](int x, int y) { return Take(s, c, brick, x, y, 1, 1); });
  }

  // Calls f(x, y) for every cell no brick covers, row by row.
  template <typename PerCell>
  void ForEachUncovered(PerCell f) const {
    for (int y = 0; y < h_; ++y) {
      const uint64_t* line = covered_.Line(y);
      for (size_t word = 0; word < covered_.Words(); ++word) {
        const int first = static_cast<int>(word * 64);
        const int n = std::min(64, w_ - first);
        const uint64_t inside = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
        for (uint64_t bits = ~line[word] & inside; bits != 0; bits &= bits - 1)
          f(first + std::countr_zero(bits), y);
      }
    }
  }

  // Marks a cell covered by re-colouring (no sweep follows).
  void Cover(int x, int y) { covered_.Set(y, x); }

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x);
  }

  // The free cells by columns, from the rows, when the first standing sweep
  // of a colour needs them; until then laying bricks need not keep them.
  void KeepColumns() {
    if (columnsKept_) return;
    std::fill(columnFree_.begin(), columnFree_.end(), 0);
    ForEachFree([&](int x, int y) {
      columns_.Set(x, h_ - 1 - y);
      ++columnFree_[static_cast<size_t>(x)];
      return true;
    });
    columnsKept_ = true;
  }

  // Calls f(x, y) for every free cell, row by row, until f answers false.
  template <typename PerCell>
  void ForEachFree(PerCell f) const {
    for (int y = 0; y < h_; ++y) {
      if (rowFree_[static_cast<size_t>(y)] == 0) continue;
      const uint64_t* line = rows_.Line(y);
      for (size_t word = 0; word < rows_.Words(); ++word) {
        for (uint64_t bits = line[word]; bits != 0; bits &= bits - 1) {
          if (!f(static_cast<int>(word * 64) + std::countr_zero(bits), y)) return;
        }
      }
    }
  }

  // Two passes of the look-up (the second finds the same colours in the
  // same runs) instead of keeping a group per cell.
  void ListCellsByGroup(const Image& matched) {
    ColourLookup lookup(t_);
    groupOfColour_.resize(static_cast<size_t>(t_.ColourCount));
    for (int c = 0; c < t_.ColourCount; ++c)
      groupOfColour_[static_cast<size_t>(c)] = lookup.Find(t_.ColourValues[static_cast<size_t>(c)]);
    groupStart_.assign(static_cast<size_t>(t_.ColourCount) + 1, 0);
    for (int y = 0; y < h_; ++y) {
      const uint32_t* row = matched.row(y);
      for (int x = 0; x < w_; ++x) {
        const int g = lookup.Find(row[x]);
        if (g >= 0) ++groupStart_[static_cast<size_t>(g) + 1];
      }
    }
    for (size_t g = 1; g < groupStart_.size(); ++g) groupStart_[g] += groupStart_[g - 1];
    groupCells_.resize(groupStart_.back());
    std::vector<size_t> next(groupStart_.begin(), groupStart_.end() - 1);
    for (int y = 0; y < h_; ++y) {
      const uint32_t* row = matched.row(y);
      for (int x = 0; x < w_; ++x) {
        const int g = lookup.Find(row[x]);
        if (g >= 0) groupCells_[next[static_cast<size_t>(g)]++] = static_cast<uint32_t>(Index(x, y));
      }
    }
  }

  // The sweeps of one orientation over `plane` (lines of the sweep, free
  // cells as bits): blocks of `down` lines by `across` positions. `take`
  // lays the block at (band, position) and returns false when the stock has
  // run out, which ends the sweep.
  template <typename TakeBlock>
  void Sweep(const BitPlane& plane, const std::vector<int>& lineFree, int down, int across, TakeBlock take) {
    const int lines = static_cast<int>(lineFree.size());
    const int length = plane.Length();
    if (down > lines || across > length || free_ == 0) return;
    GridPositions(evenGrid_, plane.Words(), length, 0, across);
    GridPositions(oddGrid_, plane.Words(), length, across / 2, across);
    for (int start : {0, 2}) {
      bool odd = false;
      for (int e = start; e + down <= lines && free_ > 0; e += down, odd = !odd) {
        bool possible = true;
        for (int y = e; y < e + down && possible; ++y) possible = lineFree[static_cast<size_t>(y)] >= across;
        if (!possible) continue;
        // The cells free in every line of the band. A band of one line is
        // read in place: laying a block clears only its own positions.
        const uint64_t* band = plane.Line(e);
        if (down > 1) {
          band_.assign(band, band + plane.Words());
          for (int y = e + 1; y < e + down; ++y) {
            const uint64_t* line = plane.Line(y);
            for (size_t word = 0; word < band_.size(); ++word) band_[word] &= line[word];
          }
          band = band_.data();
        }
        // Blocks at grid positions do not overlap: laying one leaves the
        // others of the band as free as they were.
        const std::vector<uint64_t>& grid = odd ? oddGrid_ : evenGrid_;
        for (size_t word = 0; word < plane.Words(); ++word) {
          for (uint64_t bits = band[word] & grid[word]; bits != 0; bits &= bits - 1) {
            const int position = static_cast<int>(word * 64) + std::countr_zero(bits);
            if (AllSet(band, position, across) && !take(e, position)) return;
          }
        }
      }
    }
  }

  // Lays shape s in colour c, cell value `brick`, over free cells; false
  // (and nothing laid) when its stock has run out.
  bool Take(int s, int c, uint32_t brick, int x0, int y0, int across, int down) {
    if (!InStock(t_, s, c)) return false;
    ForEachWord(x0, across, [&](size_t word, uint64_t mask) {
      for (int y = y0; y < y0 + down; ++y) {
        rows_.Line(y)[word] &= ~mask;
        covered_.Line(y)[word] |= mask;
      }
    });
    for (int y = y0; y < y0 + down; ++y) rowFree_[static_cast<size_t>(y)] -= across;
    if (columnsKept_) {
      ForEachWord(h_ - y0 - down, down, [&](size_t word, uint64_t mask) {
        for (int x = x0; x < x0 + across; ++x) columns_.Line(x)[word] &= ~mask;
      });
      for (int x = x0; x < x0 + across; ++x) columnFree_[static_cast<size_t>(x)] -= down;
    }
    free_ -= static_cast<long long>(across) * down;
    grid_.Put(x0, y0, brick);
    ++t_.BrickUsed(s, c);
    return true;
  }

  ColourTable& t_;
  BrickGrid& grid_;
  int w_;
  int h_;
  std::vector<int> groupOfColour_;
  std::vector<size_t> groupStart_;    // per group its first entry in groupCells_
  std::vector<uint32_t> groupCells_;  // cell indices (y * width + x), by group, in row order
  BitPlane covered_;                  // by rows: cells a brick covers
  BitPlane rows_;
  BitPlane columns_;  // while columnsKept_; else all clear
  bool columnsKept_ = false;
  std::vector<int> rowFree_;
  std::vector<int> columnFree_;
  long long free_ = 0;  // free cells in all
  std::vector<uint64_t> band_;
  std::vector<uint64_t> evenGrid_;
  std::vector<uint64_t> oddGrid_;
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
void Recolour(const Image& matched, ColourTable& t, BrickGrid& grid, Fitter& fitter) {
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
  std::vector<std::optional<uint32_t>> single(static_cast<size_t>(n));
  fitter.ForEachUncovered([&](int x, int y) {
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
    auto& brick = single[static_cast<size_t>(c)];
    if (!brick) brick = grid.Number({c, 1, 1, oneByOne});
    grid.Put(x, y, *brick);
    ++t.BrickUsed(oneByOne, c);
    fitter.Cover(x, y);
  });
}

// The seven merge passes over a layout. Each pass walks the anchors column
// by column (x outer, y inner) and a merge changes what later positions see,
// so that order decides the result. A merge is anchored only at a 1 x 1, a
// 2 x 2 or a 1 x 2 (either way) of a table colour and puts its brick where
// it was anchored, so the passes visit just the places that held one of
// these when merging began, listed column by column.
class Merger {
 public:
  Merger(ColourTable& table, BrickGrid& grid)
      : t_(table), grid_(grid), w_(grid.Width()), h_(grid.Height()), empty_(grid.Number({})) {}

  void Run() {
    const MergeShapes m(t_);
    if (!m.AnyPass()) return;
    ListPlaces();
    MergeSingles(m.one, m.block6, 3, 2, 6);     // pass 1
    MergeSingles(m.one, m.square, 2, 2, 4);     // pass 2
    MergeSquares(m.square, m.block8);           // pass 3
    MergeSingles(m.one, m.bar4, 4, 1, 4);       // pass 4
    MergeSingles(m.one, m.bar3, 3, 1, 3);       // pass 5
    MergeSingles(m.one, m.pair, 2, 1, 2);       // pass 6
    MergeSingleAndPair(m.one, m.pair, m.bar3);  // pass 7
  }

 private:
  using Kind = MergeCode::Kind;

  struct Place {
    int32_t x;
    int32_t y;
  };

  uint32_t At(int x, int y) const { return grid_.CodeAt(x, y); }
  void Clear(int x, int y) { grid_.Put(x, y, empty_); }
  static bool IsPlace(uint32_t code) { return MergeCode::KindOf(code) >= MergeCode::kSingle; }

  // The places column by column, each column from the top: counted per
  // column, then filled in row order.
  void ListPlaces() {
    std::vector<size_t> next(static_cast<size_t>(w_) + 1, 0);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (IsPlace(At(x, y))) ++next[static_cast<size_t>(x) + 1];
    for (size_t x = 1; x < next.size(); ++x) next[x] += next[x - 1];
    places_.resize(next.back());
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (IsPlace(At(x, y))) places_[next[static_cast<size_t>(x)]++] = {x, y};
  }

  // Drops the places a pass has turned into larger bricks or cleared: no
  // later pass can anchor there.
  void ForgetSpent() {
    std::erase_if(places_, [&](const Place& p) { return !IsPlace(At(p.x, p.y)); });
  }

  // Per colour whether `target` may replace bricks costing `replaced(c)`:
  // it is available and not dearer.
  template <typename Cost>
  void FindMergeable(int target, Cost replaced) {
    mergeable_.resize(static_cast<size_t>(t_.ColourCount));
    for (int c = 0; c < t_.ColourCount; ++c)
      mergeable_[static_cast<size_t>(c)] =
          t_.BrickAvailable(target, c) == 1 && replaced(c) >= t_.BrickCost(target, c) ? 1 : 0;
  }
  bool Mergeable(int c) const { return mergeable_[static_cast<size_t>(c)] != 0; }

  // Starts a turn of a pass: its merged bricks get their cell values' numbers
  // when first laid.
  void BeginTurn() { merged_.assign(static_cast<size_t>(t_.ColourCount), std::nullopt); }
  void Lay(int x, int y, const LayoutCell& brick) {
    auto& number = merged_[static_cast<size_t>(brick.colour)];
    if (!number) number = grid_.Number(brick);
    grid_.Put(x, y, *number);
  }

  // `cells` singles in a block of across x down become one target brick,
  // lying first, then standing (the block turned).
  void MergeSingles(int one, int target, int across, int down, int cells) {
    if (one < 0 || target < 0) return;
    FindMergeable(target, [&](int c) { return static_cast<long long>(cells) * t_.BrickCost(one, c); });
    for (int turn = 0; turn < 2; ++turn) {
      const int bw = turn == 0 ? across : down;
      const int bh = turn == 0 ? down : across;
      if (turn == 1 && bw == bh) break;  // a square has one orientation
      BeginTurn();
      for (const auto [x, y] : places_) {
        if (x + bw > w_ || y + bh > h_) continue;
        const uint32_t code = At(x, y);
        if (MergeCode::KindOf(code) != MergeCode::kSingle || !Mergeable(MergeCode::ColourOf(code)) ||
            !AllEqual(code, x, y, bw, bh))
          continue;
        for (int v = y; v < y + bh; ++v)
          for (int u = x; u < x + bw; ++u) Clear(u, v);
        const int c = MergeCode::ColourOf(code);
        Lay(x, y, {c, bw, bh, target});
        t_.BrickUsed(one, c) -= cells;
        ++t_.BrickUsed(target, c);
      }
    }
    ForgetSpent();
  }

  bool AllEqual(uint32_t code, int x, int y, int across, int down) const {
    for (int v = y; v < y + down; ++v)
      for (int u = x; u < x + across; ++u)
        if (At(u, v) != code) return false;
    return true;
  }

  // Two 2 x 2 bricks side by side (then one above the other) become a 2 x 4.
  void MergeSquares(int square, int target) {
    if (square < 0 || target < 0) return;
    FindMergeable(target, [&](int c) { return 2LL * t_.BrickCost(square, c); });
    for (int turn = 0; turn < 2; ++turn) {
      const int dx = turn == 0 ? 2 : 0;
      const int dy = turn == 0 ? 0 : 2;
      BeginTurn();
      for (const auto [x, y] : places_) {
        if (x + 2 + dx > w_ || y + 2 + dy > h_) continue;
        const uint32_t code = At(x, y);
        if (MergeCode::KindOf(code) != MergeCode::kSquare || At(x + dx, y + dy) != code ||
            !Mergeable(MergeCode::ColourOf(code)))
          continue;
        Clear(x + dx, y + dy);
        const int c = MergeCode::ColourOf(code);
        Lay(x, y, {c, 2 + dx, 2 + dy, target});
        t_.BrickUsed(square, c) -= 2;
        ++t_.BrickUsed(target, c);
      }
    }
    ForgetSpent();
  }

  // A single next to a 1 x 2 (either order) becomes a 1 x 3.
  void MergeSingleAndPair(int one, int pair, int target) {
    if (one < 0 || pair < 0 || target < 0) return;
    FindMergeable(target,
                  [&](int c) { return static_cast<long long>(t_.BrickCost(one, c)) + t_.BrickCost(pair, c); });
    for (int turn = 0; turn < 2; ++turn) {
      const int dx = turn == 0 ? 1 : 0;
      const int dy = turn == 0 ? 0 : 1;
      const Kind pairKind = turn == 0 ? MergeCode::kPairAcross : MergeCode::kPairDown;
      BeginTurn();
      for (const auto [x, y] : places_) {
        if (x + 2 * dx >= w_ || y + 2 * dy >= h_) continue;
        const uint32_t code = At(x, y);
        const Kind kind = MergeCode::KindOf(code);
        if (kind != MergeCode::kSingle && kind != pairKind) continue;
        const int c = MergeCode::ColourOf(code);
        const uint32_t second = At(x + dx, y + dy);
        const uint32_t third = At(x + 2 * dx, y + 2 * dy);
        const bool singleFirst =
            kind == MergeCode::kSingle && second == MergeCode::Of(pairKind, c) && third == MergeCode::kNone;
        const bool pairFirst =
            kind == pairKind && second == MergeCode::kNone && third == MergeCode::Of(MergeCode::kSingle, c);
        if ((!singleFirst && !pairFirst) || !Mergeable(c)) continue;
        Clear(x + dx, y + dy);
        Clear(x + 2 * dx, y + 2 * dy);
        Lay(x, y, {c, turn == 0 ? 3 : 1, turn == 0 ? 1 : 3, target});
        --t_.BrickUsed(one, c);
        --t_.BrickUsed(pair, c);
        ++t_.BrickUsed(target, c);
      }
    }
  }

  ColourTable& t_;
  BrickGrid& grid_;
  int w_;
  int h_;
  uint32_t empty_;
  std::vector<Place> places_;  // column by column
  std::vector<uint8_t> mergeable_;
  std::vector<std::optional<uint32_t>> merged_;  // per colour, this turn's merged brick
};

}  // namespace

FitResult FitLegoBricks(const Image& matched, const std::vector<int>& cellsPerColour, ColourTable& table,
                        LayoutGrid& layout, const FitOptions& options, Progress& progress) {
  FitResult result;
  table.BrickUsed.Fill(0);
  BrickGrid grid(matched.width(), matched.height(), table.ColourCount);
  Fitter fitter(matched, table, grid);

  progress.SetMaximum(table.ColourCount);
  for (int c = 0; c < table.ColourCount; ++c) {
    progress.SetPosition(c);
    if (static_cast<size_t>(c) >= cellsPerColour.size() || cellsPerColour[static_cast<size_t>(c)] <= 0)
      continue;
    const std::vector<int> order = CostOrder(table, c);
    fitter.Begin(c);
    for (int s : order) {
      const BrickSize size = table.BrickSizes[static_cast<size_t>(s)];
      const int w = options.Sideways ? 1 : size.width;
      const int h = size.height;
      if (table.BrickAvailable(s, c) == 0 || table.BrickExcluded(s, c) == 1 || w < 1 || h < 1) continue;
      fitter.SweepLying(s, c, w, h);
      if (!options.Sideways) fitter.SweepStanding(s, c, w, h);
      if (progress.Cancelled()) {
        grid.WriteLayout(layout, table);  // what was laid so far
        return result;
      }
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
    fitter.Finish();
  }

  Recolour(matched, table, grid, fitter);
  if (!options.Sideways) Merger(table, grid).Run();
  result.TotalCost = grid.WriteLayout(layout, table);
  result.completed = true;
  return result;
}

void MergeBricks(ColourTable& table, LayoutGrid& layout) {
  BrickGrid grid(layout, table.ColourCount);
  Merger(table, grid).Run();
  grid.WriteLayout(layout, table);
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
