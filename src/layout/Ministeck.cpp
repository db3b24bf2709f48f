#include "layout/Ministeck.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <unordered_map>

#include "core/Colour.h"
#include "core/Numbers.h"
#include "core/Text.h"
#include "layout/BrickFitting.h"

namespace tessellora {

MinisteckShapes MinisteckShapesOf(const ColourTable& table) {
  MinisteckShapes shapes;
  shapes.single = ShapeWithSize(table, 1, 1);
  shapes.stripOfTwo = ShapeWithSize(table, 1, 2);
  shapes.lShape = table.LShapeBrick;
  for (int b = 0; b < table.BrickCount; ++b)
    if (b != shapes.lShape && table.BrickSizes[static_cast<size_t>(b)] == BrickSize{2, 2}) shapes.square = b;
  return shapes;
}

std::optional<double> ParseMinisteckPrice(const std::string& text) {
  std::string number = Trim(text);
  std::replace(number.begin(), number.end(), ',', '.');
  return ParseDouble(number);
}

double MinisteckPriceValue(const std::string& text) {
  return ParseMinisteckPrice(text).value_or(0.15);
}

MosaicGrid MinisteckColours(const Image& matched, const ColourTable& table, const Image& mask) {
  // The first colour of each display value, as the cell count takes it.
  std::unordered_map<uint32_t, int> first;
  for (int c = table.ColourCount - 1; c >= 0; --c) first[table.ColourValues[static_cast<size_t>(c)]] = c;
  MosaicGrid colours(matched.width(), matched.height());
  for (int y = 0; y < matched.height(); ++y) {
    const uint32_t* row = matched.row(y);
    for (int x = 0; x < matched.width(); ++x) {
      const auto found = first.find(row[x]);
      const bool clear = x < mask.width() && y < mask.height() && AlphaOf(mask.at(x, y)) == 0;
      colours(x, y) = found == first.end() || clear ? -1 : found->second;
    }
  }
  return colours;
}

namespace {

// Uniform whole numbers below n from a 64-bit generator that every platform
// runs alike, so a seed gives the same layout everywhere.
class Dice {
 public:
  explicit Dice(uint64_t seed) : engine_(seed) {}
  int Below(size_t n) { return static_cast<int>(((engine_() >> 32) * n) >> 32); }

 private:
  std::mt19937_64 engine_;
};

uint64_t SeedFromClock() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  const uint64_t seed = (static_cast<uint64_t>(ticks) * 0x9E3779B97F4A7C15ull) >> 11;
  return seed == 0 ? 1 : seed;
}

struct Box {
  int left = 0;
  int top = 0;
  int right = -1;  // inclusive
  int bottom = -1;
  bool Empty() const { return right < left || bottom < top; }
};

bool Available(const ColourTable& t, int s, int c) {
  return s >= 0 && s < t.BrickCount && c >= 0 && c < t.ColourCount && t.BrickAvailable(s, c) != 0;
}

bool IsSingle(const LayoutGrid& layout, int x, int y, int c) {
  const LayoutCell& cell = layout(x, y);
  return cell.colour == c && cell.across == 1 && cell.down == 1;
}

// Three single squares around a corner become an L-shape, the
// orientations tried in order.
void MergeLShapesIn(ColourTable& t, LayoutGrid& layout, int c, const Box& box, const PieceDrawn& drawn) {
  const MinisteckShapes shapes = MinisteckShapesOf(t);
  const int w = layout.Width();
  const int h = layout.Height();
  if (!Available(t, shapes.lShape, c) || shapes.single < 0) return;
  for (int x = std::max(1, box.left); x <= std::min(w - 2, box.right); ++x) {
    for (int y = std::max(1, box.top); y <= std::min(h - 2, box.bottom); ++y) {
      if (!IsSingle(layout, x, y, c)) continue;
      for (int k = 1; k <= 4; ++k) {
        const LShapeCells others = LShapeNeighbours(k);
        const LShapeCell& a = others.first;
        const LShapeCell& b = others.second;
        if (!IsSingle(layout, x + a.dx, y + a.dy, c) || !IsSingle(layout, x + b.dx, y + b.dy, c)) continue;
        layout(x, y) = {c, -2, k, shapes.lShape};
        layout(x + a.dx, y + a.dy) = {c, -2, a.code, shapes.lShape};
        layout(x + b.dx, y + b.dy) = {c, -2, b.code, shapes.lShape};
        t.BrickUsed(shapes.single, c) -= 3;
        ++t.BrickUsed(shapes.lShape, c);
        if (drawn) drawn(x, y, -2, k, c);
        break;
      }
    }
  }
}

// Two single squares side by side (lying) or one above the other
// (standing) become a strip of two.
void MergeStripsIn(ColourTable& t, LayoutGrid& layout, int c, const Box& box, bool lying,
                   const PieceDrawn& drawn) {
  const MinisteckShapes shapes = MinisteckShapesOf(t);
  const int w = layout.Width();
  const int h = layout.Height();
  if (!Available(t, shapes.stripOfTwo, c) || shapes.single < 0) return;
  const int dx = lying ? 1 : 0;
  const int dy = lying ? 0 : 1;
  for (int x = box.left; x <= std::min(w - 1 - dx, box.right); ++x) {
    for (int y = box.top; y <= std::min(h - 1 - dy, box.bottom); ++y) {
      if (!IsSingle(layout, x, y, c) || !IsSingle(layout, x + dx, y + dy, c)) continue;
      layout(x, y) = {c, 1 + dx, 1 + dy, shapes.stripOfTwo};
      layout(x + dx, y + dy) = {c, 0, 0};
      t.BrickUsed(shapes.single, c) -= 2;
      ++t.BrickUsed(shapes.stripOfTwo, c);
      if (drawn) drawn(x, y, 1 + dx, 1 + dy, c);
    }
  }
}

// Lays out one colour after another into the layout it was given.
class MinisteckLayout {
 public:
  MinisteckLayout(const MosaicGrid& colours, ColourTable& table, LayoutGrid& layout,
                  const MinisteckOptions& options, const PieceDrawn& drawn, uint64_t seed)
      : colours_(colours),
        t_(table),
        layout_(layout),
        options_(options),
        drawn_(drawn),
        dice_(seed),
        shapes_(MinisteckShapesOf(table)),
        w_(colours.Width()),
        h_(colours.Height()),
        taken_(colours.Width(), colours.Height()) {}

  void LayOutColour(int c, const Box& box) {
    const bool twice = options_.MinimiseSingles || options_.OptimiseCost;
    PlaceRandomPieces(c, box);
    if (twice) PlaceRandomPieces(c, box);
    FillSingles(c, box);
    if (options_.UseLShapes) MergeLShapesIn(t_, layout_, c, box, drawn_);
    if (twice) MergeStripsIn(t_, layout_, c, box, true, drawn_);
    if (options_.OptimiseCost) MergeStripsIn(t_, layout_, c, box, false, drawn_);
  }

 private:
  bool Available(int s, int c) const { return tessellora::Available(t_, s, c); }
  void Count(int s, int c) {
    if (s >= 0 && s < t_.BrickCount) ++t_.BrickUsed(s, c);
  }
  void Draw(int x, int y, int across, int down, int c) const {
    if (drawn_) drawn_(x, y, across, down, c);
  }
  // A straight piece: anchor and extents, the other cells left to it.
  void Place(int x, int y, int across, int down, int c, int s) {
    for (int v = y; v < y + down; ++v) {
      for (int u = x; u < x + across; ++u) {
        layout_(u, v) = {c, 0, 0};
        taken_(u, v) = 1;
      }
    }
    layout_(x, y) = {c, across, down, s};
    Count(s, c);
    Draw(x, y, across, down, c);
  }

  // Four passes of rows, the second and fourth on the mosaic turned a
  // quarter turn clockwise (rows are columns from the left, positions run up
  // from the bottom edge). At each position a shape is drawn at random from
  // those available in the colour (in the last rows only those that fit);
  // it is placed when every cell it would cover has the colour and is free,
  // and the position moves on by its length either way.
  void PlaceRandomPieces(int c, const Box& box) {
    std::vector<int> shapes;
    bool anyNarrow = false;
    for (int s = 0; s < t_.BrickCount; ++s) {
      const BrickSize size = t_.BrickSizes[static_cast<size_t>(s)];
      if (s == shapes_.lShape || !Available(s, c) || size.width < 1 || size.height < 1) continue;
      shapes.push_back(s);
      anyNarrow = anyNarrow || size.width == 1;
    }
    // Without a piece one cell wide the last row could never be filled:
    // the colour is left to the single squares.
    if (!anyNarrow) return;
    std::vector<int> fitting;
    // Rows (and, for the turned passes, columns) holding a free cell of the
    // colour. A row without one places nothing: its only effect is to move
    // on by the width of the last shape drawn, which is one draw like any
    // other, so such a row takes a single draw.
    std::vector<uint8_t> rowOpen(static_cast<size_t>(h_), 0);
    std::vector<uint8_t> columnOpen(static_cast<size_t>(w_), 0);
    for (int y = box.top; y <= box.bottom; ++y)
      for (int x = box.left; x <= box.right; ++x)
        if (colours_(x, y) == c && !taken_(x, y))
          rowOpen[static_cast<size_t>(y)] = columnOpen[static_cast<size_t>(x)] = 1;
    for (int pass = 0; pass < 4; ++pass) {
      const bool turned = pass % 2 == 1;
      const std::vector<uint8_t>& open = turned ? columnOpen : rowOpen;
      // The box in the pass's own rows and positions.
      const int rows = turned ? w_ : h_;
      const int length = turned ? h_ : w_;
      const int firstRow = turned ? box.left : box.top;
      const int lastRow = turned ? box.right : box.bottom;
      const int firstPosition = turned ? h_ - 1 - box.bottom : box.left;
      const int lastPosition = turned ? h_ - 1 - box.top : box.right;
      for (int d = firstRow; d <= lastRow && d < rows;) {
        const int remaining = rows - d;
        const std::vector<int>* choice = &shapes;
        if (std::any_of(shapes.begin(), shapes.end(),
                        [&](int s) { return t_.BrickSizes[static_cast<size_t>(s)].width > remaining; })) {
          fitting.clear();
          for (const int s : shapes)
            if (t_.BrickSizes[static_cast<size_t>(s)].width <= remaining) fitting.push_back(s);
          choice = &fitting;
        }
        const auto drawShape = [&] { return (*choice)[static_cast<size_t>(dice_.Below(choice->size()))]; };
        int lastWidth = 1;
        const int first = firstPosition + pass;
        if (!open[static_cast<size_t>(d)]) {
          if (first <= lastPosition && first < length)
            lastWidth = t_.BrickSizes[static_cast<size_t>(drawShape())].width;
          d += lastWidth;
          continue;
        }
        for (int f = first; f <= lastPosition && f < length;) {
          const int s = drawShape();
          const BrickSize size = t_.BrickSizes[static_cast<size_t>(s)];
          lastWidth = size.width;
          if (f + size.height <= length) TryPiece(c, s, turned, d, f, size.width, size.height);
          f += size.height;
        }
        d += lastWidth;
      }
    }
  }

  // The piece along row d from position f: `along` positions, `across` rows.
  void TryPiece(int c, int s, bool turned, int d, int f, int across, int along) {
    // Unturned: columns f.., rows d..; turned: columns d.., rows up from
    // H - 1 - f.
    const int x = turned ? d : f;
    const int y = turned ? h_ - f - along : d;
    const int width = turned ? across : along;
    const int height = turned ? along : across;
    if (x + width > w_ || y < 0 || y + height > h_) return;
    for (int v = y; v < y + height; ++v)
      for (int u = x; u < x + width; ++u)
        if (colours_(u, v) != c || taken_(u, v)) return;
    Place(x, y, width, height, c, s);
  }

  // Every free cell of the colour becomes a single square, row by row.
  void FillSingles(int c, const Box& box) {
    for (int y = box.top; y <= box.bottom; ++y)
      for (int x = box.left; x <= box.right; ++x)
        if (colours_(x, y) == c && !taken_(x, y)) Place(x, y, 1, 1, c, shapes_.single);
  }

  const MosaicGrid& colours_;
  ColourTable& t_;
  LayoutGrid& layout_;
  const MinisteckOptions& options_;
  const PieceDrawn& drawn_;
  Dice dice_;
  MinisteckShapes shapes_;
  int w_;
  int h_;
  // Cells a piece covers; a colour's cells are only ever taken by its own
  // pieces, so one mask serves every colour.
  StudGrid<uint8_t> taken_;
};

// The cells of every colour, boxed.
std::vector<Box> ColourBoxes(const MosaicGrid& colours, int colourCount) {
  std::vector<Box> boxes(static_cast<size_t>(std::max(colourCount, 0)),
                         Box{colours.Width(), colours.Height(), -1, -1});
  for (int y = 0; y < colours.Height(); ++y) {
    for (int x = 0; x < colours.Width(); ++x) {
      const int c = colours(x, y);
      if (c < 0 || c >= colourCount) continue;
      Box& b = boxes[static_cast<size_t>(c)];
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
    }
  }
  return boxes;
}

// Pieces of one shape in a set.
int PiecesPerSet(const BrickSize& size) {
  const int shortSide = std::min(size.width, size.height);
  const int longSide = std::max(size.width, size.height);
  if (shortSide == 1 && longSide == 2) return 16;
  if (shortSide == 1 && longSide == 3) return 12;
  return 8;
}

}  // namespace

MinisteckResult LayOutMinisteck(const MosaicGrid& colours, ColourTable& table, LayoutGrid& layout,
                                const MinisteckOptions& options, Progress& progress,
                                const PieceDrawn& drawn) {
  MinisteckResult result;
  result.Seed = options.Seed != 0 ? options.Seed : SeedFromClock();
  table.BrickUsed.Fill(0);
  layout.Resize(colours.Width(), colours.Height(), LayoutCell{-1, 0, 0});

  const std::vector<Box> boxes = ColourBoxes(colours, table.ColourCount);
  progress.SetMaximum(static_cast<int>(
      std::count_if(boxes.begin(), boxes.end(), [](const Box& box) { return !box.Empty(); })));

  MinisteckLayout work(colours, table, layout, options, drawn, result.Seed);
  int done = 0;
  for (int c = 0; c < table.ColourCount; ++c) {
    const Box& box = boxes[static_cast<size_t>(c)];
    if (box.Empty()) continue;
    work.LayOutColour(c, box);
    progress.SetPosition(++done);
    if (progress.Cancelled()) return result;
  }
  // The pieces' own costs, from what the merges left.
  for (int s = 0; s < table.BrickCount; ++s)
    for (int c = 0; c < table.ColourCount; ++c)
      result.TotalCost +=
          static_cast<float>(table.BrickUsed(s, c)) * static_cast<float>(table.BrickCost(s, c));
  result.price = PriceMinisteck(table, options.SetPrice, options.StripPrice);
  result.completed = true;
  return result;
}

void MergeLShapes(ColourTable& table, LayoutGrid& layout, int colour, const PieceDrawn& drawn) {
  MergeLShapesIn(table, layout, colour, Box{0, 0, layout.Width() - 1, layout.Height() - 1}, drawn);
}

void MergeStrips(ColourTable& table, LayoutGrid& layout, int colour, bool lying, const PieceDrawn& drawn) {
  MergeStripsIn(table, layout, colour, Box{0, 0, layout.Width() - 1, layout.Height() - 1}, lying, drawn);
}

MinisteckPrice PriceMinisteck(const ColourTable& table, const std::string& setPrice,
                              const std::string& stripPrice) {
  MinisteckPrice price;
  price.Sets.assign(static_cast<size_t>(std::max(table.ColourCount, 0)), 0);
  price.Strips.assign(price.Sets.size(), 0);
  const int single = ShapeWithSize(table, 1, 1);
  long long sets = 0;
  long long strips = 0;
  for (int c = 0; c < table.ColourCount; ++c) {
    int e = 0;
    for (int s = 0; s < table.BrickCount; ++s) {
      if (s == single) continue;
      const double perSet = PiecesPerSet(table.BrickSizes[static_cast<size_t>(s)]);
      e = std::max(e, Round(table.BrickUsed(s, c) / perSet + 0.5));
    }
    if (e <= 0) continue;
    const int singles = single >= 0 ? table.BrickUsed(single, c) : 0;
    const auto i = static_cast<size_t>(c);
    price.Sets[i] = e;
    price.Strips[i] = std::max(0, Round((singles - 3.0 * e) / 20.0 + 0.5));
    sets += price.Sets[i];
    strips += price.Strips[i];
  }
  price.Cost = static_cast<float>(sets) * static_cast<float>(MinisteckPriceValue(setPrice)) +
               static_cast<float>(strips) * static_cast<float>(MinisteckPriceValue(stripPrice));
  return price;
}

void CountMinisteckPieces(LayoutGrid& layout, ColourTable& table) {
  const MinisteckShapes shapes = MinisteckShapesOf(table);
  const int l = shapes.lShape;
  if (l < 0 || l >= table.BrickCount) return;
  for (int y = 0; y < layout.Height(); ++y) {
    for (int x = 0; x < layout.Width(); ++x) {
      LayoutCell& cell = layout(x, y);
      if (cell.colour < 0 || cell.colour >= table.ColourCount) continue;
      if (cell.across > 0 && cell.shape == l && shapes.square >= 0) {
        --table.BrickUsed(l, cell.colour);
        cell.shape = shapes.square;
        ++table.BrickUsed(shapes.square, cell.colour);
      } else if (cell.across < 0 && cell.down >= 1 && cell.down <= 4) {
        ++table.BrickUsed(l, cell.colour);
      }
    }
  }
}

}  // namespace tessellora
