#include "output/MinisteckBlueprint.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Files.h"
#include "core/Numbers.h"
#include "core/Text.h"
#include "lang/TextKeys.h"
#include "output/PdfBlueprintParts.h"
#include "output/PdfCanvas.h"

namespace tessellora {

namespace {

using pdf::Format;
using pdf::kBlack;
using pdf::kGrey;
using pdf::kMosaicExtent;
using pdf::kTableLine;
using pdf::kWhite;
using pdf::Limited;
using pdf::Quoted;
using pdf::TextColourOn;

constexpr const char* kKeywords = "Tessellora, LEGO Build Blueprint";
constexpr const char* kLShapeLabel = "L-shape";

// The page arithmetic of the document. The paper's size in points is used
// as it is in page units, so the positions that reach for the bottom and the
// right of the page take it times 1.2 or 1.3.
struct MinisteckGeometry {
  int s = 32;  // cells per page, across and down
  PageGrid pages;
  int W = 595;  // the paper in points
  int H = 842;
  int sf = 6;        // number size on the piece pages
  int cell = 20;     // a cell on the piece pages
  int mapCell = 40;  // a page in the summary's map of the pages
  int footerY = 1086;
};

int PaperOf(const PdfOptions& options) {
  return options.Paper >= kPaperA4 && options.Paper <= kPaperLegal ? options.Paper : kPaperA4;
}

MinisteckGeometry GeometryOf(const BlueprintInputs& in, const PdfOptions& options) {
  MinisteckGeometry g;
  g.s = options.StudsPerPage;
  g.pages = CalculateMultiplePages(in.MosaicWidth, in.MosaicHeight, g.s);
  const PaperPoints paper = PaperSizePoints(PaperOf(options), options.Landscape);
  g.W = paper.width;
  g.H = paper.height;
  g.sf = Round(200.0 / g.s);
  g.cell = Round(std::min(static_cast<double>(g.H) / g.s, static_cast<double>(g.W) / g.s) * 1.1);
  g.mapCell = Round(std::min(40.0, (g.W - 100.0) / g.pages.across));
  g.footerY = Round(g.H * 1.3 - g.sf * 1.4);
  return g;
}

// Straight pieces by colour and size, and the cells of L-shapes by colour.
// An L-shape has three cells, so round(cells / 3) of them are shown; a page
// sees only the cells of an L-shape that lie on it.
struct PieceCounts {
  explicit PieceCounts(int colours)
      : straight(colours), lShapeCells(static_cast<size_t>(std::max(0, colours)), 0) {}
  BrickCountTable straight;
  std::vector<int> lShapeCells;
};

// Counts the cells x0 <= x < x1, y0 <= y < y1 of the mosaic: a straight
// piece at its anchor, an L-shape at each of its cells.
PieceCounts CountPieces(const BlueprintInputs& in, int x0, int y0, int x1, int y1) {
  const LayoutGrid& layout = *in.layout;
  PieceCounts counts(in.table->ColourCount);
  const int right = std::min({x1, in.MosaicWidth, layout.Width()});
  const int bottom = std::min({y1, in.MosaicHeight, layout.Height()});
  for (int x = std::max(0, x0); x < right; ++x) {
    for (int y = std::max(0, y0); y < bottom; ++y) {
      const LayoutCell& cell = layout(x, y);
      if (cell.colour < 0 || cell.colour >= in.table->ColourCount) continue;
      if (cell.across < 0) {
        ++counts.lShapeCells[static_cast<size_t>(cell.colour)];
      } else if (cell.across > 0) {
        counts.straight.Add(cell.colour, cell.across, cell.down);
      }
    }
  }
  return counts;
}

// The colours with a number in `sequence`, in table order: the columns of a
// table.
std::vector<int> NumberedColours(const std::vector<int>& sequence) {
  std::vector<int> columns;
  for (size_t c = 0; c < sequence.size(); ++c) {
    if (sequence[c] > 0) columns.push_back(static_cast<int>(c));
  }
  return columns;
}

// Where a table of pieces per colour goes: the summary's and each piece
// page's differ only in these.
struct TablePlace {
  int x0 = 0;
  int y0 = 0;           // the swatches' base line
  int columnWidth = 0;  // column q (1..) at x0 + (q + 1) x columnWidth
  int numberDy = 0;     // the swatch's number, below its top
  int rowDy = 0;        // size row t at y0 + 20 t + rowDy
  int lShapeY = 0;      // the row of L-shapes
};

class MinisteckPages {
 public:
  MinisteckPages(PdfCanvas& canvas, const BlueprintInputs& in, const LanguageTexts& texts,
                 const PdfOptions& options)
      : canvas_(canvas),
        in_(in),
        table_(*in.table),
        layout_(*in.layout),
        texts_(texts),
        options_(options),
        g_(GeometryOf(in, options)),
        whole_(CountPieces(in, 0, 0, in.MosaicWidth, in.MosaicHeight)),
        colourSequence_(ColourSequenceOf(whole_.straight)) {}

  // Every page in order, one progress step each; stops between pages when
  // progress is cancelled.
  void Draw(Progress& progress) {
    Cover();
    progress.Step();
    if (progress.Cancelled()) return;
    canvas_.NewPage();
    Summary();
    progress.Step();
    for (int r = 1; r <= g_.pages.down; ++r) {
      for (int k = 1; k <= g_.pages.across; ++k) {
        if (progress.Cancelled()) return;
        canvas_.NewPage();
        PiecePage(k, r);
        progress.Step();
      }
    }
    if (progress.Cancelled()) return;
    canvas_.NewPage();
    CodePage();
    progress.Step();
  }

 private:
  Rgb ColourOf(int c) const { return table_.ColourRGB[static_cast<size_t>(c)]; }
  int SequenceOf(int c) const { return colourSequence_[static_cast<size_t>(c)]; }

  void Cover();
  void Summary();
  void PageMap();
  void PiecePage(int k, int r);
  void Pieces(int k, int r);
  // A horizontal or vertical white line one unit wide, its end point left
  // out.
  void Line(int x1, int y1, int x2, int y2);
  bool NumbersStayInTheirCells();
  void AxisNumbers();
  void PageLabel(int k, int r);
  void Table(const PieceCounts& counts, const std::vector<int>& columns, const SizeSequence& sizes,
             const TablePlace& place);
  void CodePage();
  void Footer();

  PdfCanvas& canvas_;
  const BlueprintInputs& in_;
  const ColourTable& table_;
  const LayoutGrid& layout_;
  const LanguageTexts& texts_;
  const PdfOptions& options_;
  const MinisteckGeometry g_;
  const PieceCounts whole_;
  const std::vector<int> colourSequence_;  // the whole mosaic's, kept for every page
  std::optional<bool> deferNumbers_;
};

void MinisteckPages::Cover() {
  canvas_.SetTextColour(kBlack);
  canvas_.SetFont(26);
  canvas_.Text(80, 90, "Ministeck Project " + Quoted(in_.ProjectName));
  // The picture is as wide as the page is high less 240 units.
  const int pictureHeight = Round(static_cast<double>(in_.MosaicHeight) / in_.MosaicWidth * (g_.H - 240.0));
  if (in_.result != nullptr && !in_.result->empty()) {
    canvas_.Picture(*in_.result, 80, 140, g_.H - 160, pictureHeight + 140);
  }
  canvas_.SetFont(13);
  canvas_.Text(80, pictureHeight + 150, "Date: " + BlueprintDate(options_.Date));
}

void MinisteckPages::Summary() {
  canvas_.SetTextColour(kBlack);
  canvas_.SetFont(26);
  canvas_.Text(80, 50, "Ministeck Project Summary " + Quoted(in_.ProjectName));
  canvas_.SetFont(13);
  // The cost is the sets and strips the layout needs, in the currency.
  const std::string cost =
      Format("%3.2f %s", static_cast<double>(in_.MinisteckCost), in_.CurrencyCode.c_str());
  for (const pdf::ProjectLine& line : pdf::ProjectLines(in_, options_, g_.pages, cost)) {
    canvas_.Text(80, 50 + 25 * line.n, line.label);
    canvas_.Text(300, 50 + 25 * line.n, line.value);
  }
  PageMap();
  const int below = g_.pages.down * g_.mapCell;
  canvas_.Text(80, 350 + below, texts_.Iact(iact::MinisteckCostTable) + ":");

  const std::vector<int> columns = NumberedColours(colourSequence_);
  const int n = static_cast<int>(columns.size());
  TablePlace place;
  place.x0 = 80;
  place.y0 = 410 + below;
  place.columnWidth = n == 0 ? 30 : Round(std::min(30.0, static_cast<double>(g_.W) / n));
  place.numberDy = 3;
  place.rowDy = -12;
  place.lShapeY = place.y0 + 88;  // where a fifth size row would be
  Table(whole_, columns, SizeSequence(whole_.straight), place);
  Footer();
}

// The map of the pages, each labelled "k,r", over the grey extent of the
// mosaic.
void MinisteckPages::PageMap() {
  const int c = g_.mapCell;
  canvas_.Rectangle(80, 325, Round(static_cast<double>(in_.MosaicWidth) / g_.s * c) + 80,
                    325 + Round(static_cast<double>(in_.MosaicHeight) / g_.s * c), kWhite, kMosaicExtent);
  for (int r = 1; r <= g_.pages.down; ++r) {
    for (int k = 1; k <= g_.pages.across; ++k) {
      canvas_.Rectangle((k - 1) * c + 80, 325 + (r - 1) * c, k * c + 80, 325 + r * c, kBlack, std::nullopt);
      canvas_.Text((k - 1) * c + 84, 325 + (r - 1) * c + 4, Format("%d,%d", k, r));
    }
  }
}

void MinisteckPages::PiecePage(int k, int r) {
  Pieces(k, r);
  AxisNumbers();
  PageLabel(k, r);

  const int s = g_.s;
  const PieceCounts counts = CountPieces(in_, (k - 1) * s, (r - 1) * s, k * s, r * s);
  const SizeSequence sizes(counts.straight);
  TablePlace place;
  place.x0 = 50;
  place.y0 = s * g_.cell + 100;
  place.columnWidth = 26;
  place.numberDy = 4;
  place.rowDy = 0;
  place.lShapeY = place.y0 + 20 * sizes.Rows() + 20;
  // The page's columns: its colours with straight pieces, numbered in table
  // order; each swatch still shows the document's colour number.
  Table(counts, NumberedColours(ColourSequenceOf(counts.straight)), sizes, place);
  canvas_.SetTextColour(kBlack);
  canvas_.Text(50, place.lShapeY + 20, texts_.Iact(iact::LShapesMayDiffer));
  Footer();
}

// Each piece in its colour with its number, straight pieces outlined in
// white and overlapping their neighbours by 2 units, L-shapes outlined
// along the edges their three cells do not share. A piece cut by the page
// edge shows its cells on this page; a straight piece whose anchor lies on
// an earlier page is left to that page.
void MinisteckPages::Pieces(int k, int r) {
  const int s = g_.s;
  const int c2 = g_.cell;
  const int offX = (k - 1) * s * c2 - 50;
  const int offY = (r - 1) * s * c2 - 50;
  const int right = std::min({k * s, in_.MosaicWidth, layout_.Width()});
  const int bottom = std::min({r * s, in_.MosaicHeight, layout_.Height()});
  canvas_.SetFont(g_.sf);
  const bool defer = NumbersStayInTheirCells();
  auto number = [&](int x, int y, int colour) {
    const std::string text = Format("%d", SequenceOf(colour));
    if (defer) {
      canvas_.DeferText(x, y, text);
    } else {
      canvas_.Text(x, y, text);
    }
  };
  for (int x = (k - 1) * s; x < right; ++x) {
    for (int y = (r - 1) * s; y < bottom; ++y) {
      const LayoutCell& cell = layout_(x, y);
      if (cell.across == 0 && cell.down == 0) continue;
      if (cell.colour < 0 || cell.colour >= table_.ColourCount) continue;
      const Rgb fill = Limited(ColourOf(cell.colour));
      canvas_.SetTextColour(TextColourOn(fill));
      const int X = c2 * x - offX;
      const int Y = c2 * y - offY;
      const int X2 = c2 * (x + 1) - offX;
      const int Y2 = c2 * (y + 1) - offY;
      if (cell.across > 0) {
        canvas_.Rectangle(X, Y, c2 * (x + cell.across) - offX + 2, c2 * (y + cell.down) - offY + 2, kWhite,
                          fill);
        number(X + 3, Y + 2, cell.colour);
        continue;
      }
      if (cell.across == 0) continue;
      // A cell of an L-shape; its extent down is its code: 1..4 the corner,
      // 5 above it, 6 below, 7 left and 8 right of it.
      const int code = cell.down;
      canvas_.Rectangle(X + 1, Y + 1, X2 + 2, Y2 + 2, fill, fill);
      if (code < 5) number(X + 3, Y + 2, cell.colour);
      auto open = [code](std::initializer_list<int> codes) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
      };
      if (open({1, 4, 6, 7, 8})) Line(X + 1, Y2, X2 + 1, Y2);  // bottom
      if (open({1, 2, 5, 6, 7})) Line(X, Y, X, Y2);            // left
      if (open({3, 4, 5, 6, 8})) Line(X2, Y + 1, X2, Y2 + 1);  // right
      if (open({2, 3, 5, 7, 8})) Line(X + 1, Y, X2 + 1, Y);    // top
    }
  }
  canvas_.DrawDeferredTexts();
}

void MinisteckPages::Line(int x1, int y1, int x2, int y2) {
  if (y1 == y2) {
    canvas_.Rectangle(std::min(x1, x2), y1, std::max(x1, x2), y1 + 1, std::nullopt, kWhite);
  } else {
    canvas_.Rectangle(x1, std::min(y1, y2), x1 + 1, std::max(y1, y2), std::nullopt, kWhite);
  }
}

// True when the ink of every piece number keeps a unit clear of its cell's
// outline and of the cells right of and below it. Whatever is drawn after a
// number lies there, so the numbers can wait until the pieces of the page
// are drawn: the page looks the same and costs the file far less.
bool MinisteckPages::NumbersStayInTheirCells() {
  if (deferNumbers_) return *deferNumbers_;
  bool inside = true;
  for (int c = 0; c < table_.ColourCount && inside; ++c) {
    const PdfCanvas::InkBox ink = canvas_.TextInk(Format("%d", SequenceOf(c)));
    inside = 3 + ink.x1 >= 2 && 2 + ink.y1 >= 2 && 3 + ink.x2 <= g_.cell - 1 && 2 + ink.y2 <= g_.cell - 1;
  }
  deferNumbers_ = inside;
  return inside;
}

// Cell numbers along the top and the left, counted within the page.
void MinisteckPages::AxisNumbers() {
  canvas_.SetFont(g_.sf);
  canvas_.SetTextColour(kGrey);
  const int margin = 50 - Round(2.5 * g_.sf);
  for (int p = 0; p < g_.s; ++p) canvas_.Text(g_.cell * p + 55, margin, Format("%2d", p + 1));
  for (int q = 0; q < g_.s; ++q) canvas_.Text(margin, g_.cell * q + 53, Format("%2d", q + 1));
}

void MinisteckPages::PageLabel(int k, int r) {
  canvas_.SetFont(36);
  canvas_.SetTextColour(kBlack);
  canvas_.Text(Round(g_.W * 1.2 - 10), Round(g_.H * 1.2 + 30), Format("%d,%d", k, r));
}

// Swatches with the colour numbers over the columns, a row of counts per
// size ("S x L") and the row of L-shapes.
void MinisteckPages::Table(const PieceCounts& counts, const std::vector<int>& columns,
                           const SizeSequence& sizes, const TablePlace& place) {
  const int cw = place.columnWidth;
  canvas_.SetFont(10);
  for (size_t i = 0; i < columns.size(); ++i) {
    const int c = columns[i];
    const int x = place.x0 + (static_cast<int>(i) + 2) * cw;
    const Rgb swatch = Limited(ColourOf(c));
    canvas_.Rectangle(x, place.y0 - cw, x + cw, place.y0, kTableLine, swatch);
    canvas_.SetTextColour(TextColourOn(swatch));
    canvas_.Text(x + 4, place.y0 - cw + place.numberDy, Format("%d", SequenceOf(c)));
  }
  canvas_.SetTextColour(kBlack);
  std::vector<std::pair<int, int>> byRow(static_cast<size_t>(sizes.Sizes()) + 1, {0, 0});
  for (int L = 1; L <= kCountedSide; ++L) {
    for (int S = 1; S <= L; ++S) {
      const int t = sizes.Row(L, S);
      if (t > 0) byRow[static_cast<size_t>(t)] = {L, S};
    }
  }
  for (int t = 1; t <= sizes.Sizes(); ++t) {
    const auto [L, S] = byRow[static_cast<size_t>(t)];
    canvas_.Text(place.x0, place.y0 + 20 * t + place.rowDy, Format("%d x %d", S, L));
  }
  for (size_t i = 0; i < columns.size(); ++i) {
    const int c = columns[i];
    const int x = place.x0 + (static_cast<int>(i) + 2) * cw;
    for (int t = 1; t <= sizes.Sizes(); ++t) {
      const auto [L, S] = byRow[static_cast<size_t>(t)];
      const int count = counts.straight.Count(c, L, S);
      canvas_.Text(x, place.y0 + 20 * t + place.rowDy, count > 0 ? Format("%3d", count) : "  -");
    }
  }
  canvas_.Text(place.x0, place.lShapeY, kLShapeLabel);
  for (size_t i = 0; i < columns.size(); ++i) {
    const int cells = counts.lShapeCells[static_cast<size_t>(columns[i])];
    canvas_.Text(place.x0 + (static_cast<int>(i) + 2) * cw, place.lShapeY,
                 cells > 0 ? Format("%3d", Round(cells / 3.0)) : "  -");
  }
}

// Every active colour with its number, name and colour number, all on this
// one page.
void MinisteckPages::CodePage() {
  const std::string colourWord = ToLower(texts_.Iact(iact::Colour));
  const std::string brickWord = ToLower(texts_.Iact(iact::Brick));
  canvas_.SetFont(12);
  canvas_.SetTextColour(kBlack);
  int l = 0;
  for (int c = 0; c < table_.ColourCount; ++c) {
    const auto i = static_cast<size_t>(c);
    if (table_.Active[i] == 0) continue;
    canvas_.Rectangle(50, 30 * l + 130, 80, 30 * l + 160, kTableLine, Limited(ColourOf(c)));
    canvas_.Text(92, 30 * l + 132,
                 Format("%d = %s (%s %d)", SequenceOf(c), table_.ColourNames[i].c_str(), colourWord.c_str(),
                        table_.ColourNumbers[i]));
    ++l;
  }
  canvas_.SetFont(24);
  canvas_.Text(50, g_.cell + 27, Format("Tessellora %s & %s codes", colourWord.c_str(), brickWord.c_str()));
  Footer();
}

void MinisteckPages::Footer() {
  canvas_.SetFont(8);
  canvas_.SetTextColour(kBlack);
  canvas_.Text(30, g_.footerY,
               pdf::ProgramNotice(options_.Date) + Format("  -  Page %d", canvas_.PageNumber()));
}

}  // namespace

int MinisteckPageCount(const BlueprintInputs& in, const PdfOptions& options) {
  if (!pdf::CheckInputs(in, options)) return 0;
  const PageGrid pages = CalculateMultiplePages(in.MosaicWidth, in.MosaicHeight, options.StudsPerPage);
  return 3 + pages.across * pages.down;
}

PdfWritten WriteMinisteckPdf(const std::string& file, const BlueprintInputs& in, const PdfOptions& options,
                             Progress& progress) {
  PdfWritten written;
  written.status = pdf::CheckInputs(in, options);
  if (!written.status) return written;

  const LanguageTexts& texts = pdf::TextsOf(in);
  progress.SetLabel(texts.Iact(iact::SavingPdf));
  progress.SetMaximum(MinisteckPageCount(in, options));
  progress.SetPosition(0);

  Result<std::string> bytes = Error{"The PDF blueprint was not drawn"};
  try {
    PdfCanvas canvas(PaperOf(options), options.Landscape);
    canvas.SetMetadata(pdf::Metadata(options, kKeywords));
    MinisteckPages pages(canvas, in, texts, options);
    // A failure while drawing keeps the pages drawn before it.
    try {
      pages.Draw(progress);
    } catch (const std::exception& e) {
      written.drawFailure = std::string("Drawing the PDF pages failed: ") + e.what();
    } catch (...) {
      written.drawFailure = "Drawing the PDF pages failed";
    }
    if (!progress.Cancelled()) bytes = canvas.Finish();
  } catch (const std::exception& e) {
    bytes = Error{e.what()};
  } catch (...) {
    bytes = Error{"Drawing the PDF pages failed"};
  }
  if (progress.Cancelled()) {
    written.status = Error{"Writing the PDF blueprint was cancelled"};
    return written;
  }
  if (!bytes) {
    written.status = Error{bytes.error()};
    return written;
  }
  written.status = WriteFileAtomically(file, *bytes);
  return written;
}

}  // namespace tessellora
