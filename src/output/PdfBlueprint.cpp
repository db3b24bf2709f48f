#include "output/PdfBlueprint.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <utility>

#include "core/Colour.h"
#include "core/Files.h"
#include "core/Numbers.h"
#include "core/Text.h"
#include "lang/TextKeys.h"
#include "output/PdfBlueprintParts.h"
#include "output/PdfCanvas.h"

namespace tessellora {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGrey{0x80, 0x80, 0x80};
constexpr Rgb kTableLine{0xDC, 0xDC, 0xDC};
constexpr Rgb kMosaicExtent{0xDE, 0xDE, 0xDE};
constexpr Rgb kWarningText{0x48, 0x48, 0x48};
// White and nearly white bricks get a grey outline: the usual white one
// would leave them invisible on the paper.
constexpr Rgb kWhiteBrickOutline{0xA0, 0xA0, 0xA0};

constexpr int kColumnWidth = 32;
constexpr int kBlockRowHeight = 24;
constexpr int kCodeColoursPerPage = 36;
// Where a count table continues on a page of its own.
constexpr int kContinuedTableTop = 80;

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

template <typename... Args>
std::string Format(const char* format, Args... values) {
  const int n = std::snprintf(nullptr, 0, format, values...);
  if (n <= 0) return "";
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, values...);
  text.resize(static_cast<size_t>(n));
  return text;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// Table swatches keep every component at most 250, so that a white swatch
// still shows against the paper.
Rgb Limited(const Rgb& c) {
  return {std::min(c.red, 250), std::min(c.green, 250), std::min(c.blue, 250)};
}

Rgb TextColourOn(const Rgb& fill) {
  return HslLightness(fill) > 0.5 ? kBlack : kWhite;
}

std::string CopyrightNotice(const std::tm& date) {
  return "Copyright \u00A9 The Tessellora developers " + std::to_string(date.tm_year + 1900);
}

enum class TableUse { Summary, StudPage };

// The page arithmetic of a document, known before anything is drawn.
struct Geometry {
  int s = 32;  // studs per page
  PageGrid pages;
  int W = 793;  // page size in units
  int H = 1123;
  int a4Width = 793;
  int cw = 22;  // stud cell on the stud pages
  int ch = 22;
  int mapCell = 30;  // the square of one page in the summary's map of the pages
};

Geometry GeometryOf(const BlueprintInputs& in, const PdfOptions& options) {
  Geometry g;
  g.s = options.StudsPerPage;
  g.pages = CalculateMultiplePages(in.MosaicWidth, in.MosaicHeight, g.s);
  const int paper = options.Paper >= kPaperA4 && options.Paper <= kPaperLegal ? options.Paper : kPaperA4;
  const PaperPoints points = PaperSizePoints(paper, options.Landscape);
  g.W = PageUnits(points.width);
  g.H = PageUnits(points.height);
  g.a4Width = PageUnits(PaperSizePoints(kPaperA4, options.Landscape).width);
  g.cw =
      Round(Round(std::min((g.H - 200.0) / g.s, (g.W - 80.0) / g.s)) * static_cast<double>(g.a4Width) / g.W);
  g.ch = std::max(1, Round(g.cw * static_cast<double>(in.CellAspect)));
  g.mapCell = Round(std::min(40.0, (g.W - 30.0 - 50.0) / g.pages.across) / (96.0 / 72.0));
  return g;
}

// The summary's count table starts below the project lines and the map of
// the pages.
int SummaryTableTop(const Geometry& g) {
  return 30 + 14 * 25 + g.pages.down * g.mapCell + 10;
}

// A stud page's count table starts below the studs, or at the top of a page
// of its own.
int StudTableTop(const Geometry& g, bool ownPage) {
  return ownPage ? kContinuedTableTop : g.s * g.ch + 80;
}

// Columns of one block of a count table: a block is full once x0 + k x 32
// passes W - 120.
int ColumnsPerBlock(int x0, int W) {
  int k = 1;
  while (x0 + k * kColumnWidth <= W - 120) ++k;
  return k;
}

// Where one block of a count table goes.
struct BlockPlace {
  int first = 0;  // columns first..last-1
  int last = 0;
  int y = 0;  // the block's base line
  bool newPageBefore = false;
};

// Where the blocks of a count table go. Blocks stack downwards by
// (size rows + 1) x 24; a block that would reach into the footer or the page
// label at the bottom of the page continues the table at the top of a new
// page instead of running over them or off the paper.
std::vector<BlockPlace> PlaceBlocks(int columns, int sizes, TableUse use, int x0, int y0, int W, int H,
                                    bool freshPage) {
  const int k = ColumnsPerBlock(x0, W);
  const int step = ((sizes < 2 ? 2 : sizes) + 1) * kBlockRowHeight;
  // Lowest text of a block: its last row and a line of table text.
  auto bottom = [&](int y) {
    return use == TableUse::Summary ? y + 20 * sizes - 16 + 20 : y + 18 * sizes + 20;
  };
  // Above the footer (at H - 35) and, where the block reaches the right
  // side of a stud page, above the 36-point page label.
  auto limit = [&](const BlockPlace& p) {
    const int right = x0 + (p.last - p.first + 2) * kColumnWidth;
    return use == TableUse::StudPage && right > W - 100 ? H - 72 : H - 37;
  };
  std::vector<BlockPlace> places;
  int top = y0;
  int onPage = 0;
  for (int first = 0; first < columns; first += k) {
    BlockPlace place{first, std::min(first + k, columns), top + onPage * step, false};
    const bool alone = freshPage && onPage == 0;  // nothing better on a new page
    if (!alone && bottom(place.y) > limit(place)) {
      place.newPageBefore = true;
      top = place.y = kContinuedTableTop;
      onPage = 0;
      freshPage = true;
    }
    places.push_back(place);
    ++onPage;
  }
  return places;
}

int ExtraTablePages(const std::vector<BlockPlace>& places) {
  return static_cast<int>(
      std::count_if(places.begin(), places.end(), [](const BlockPlace& p) { return p.newPageBefore; }));
}

// Colours and footprints of the bricks anchored on one stud page: the
// columns and size rows of its count table.
std::pair<int, int> StudPageTableShape(const BlueprintInputs& in, const Geometry& g, int n, int r) {
  const ColourTable& table = *in.table;
  const LayoutGrid& layout = *in.layout;
  std::vector<char> colours(static_cast<size_t>(std::max(0, table.ColourCount)), 0);
  std::vector<char> sizes(static_cast<size_t>(kCountedSide + 1) * (kCountedSide + 1), 0);
  int columns = 0, rows = 0;
  for (int y = (r - 1) * g.s; y < std::min(r * g.s, in.MosaicHeight); ++y) {
    for (int x = (n - 1) * g.s; x < std::min(n * g.s, in.MosaicWidth); ++x) {
      if (!layout.Contains(x, y)) continue;
      const LayoutCell& cell = layout(x, y);
      if (cell.across == 0 && cell.down == 0) continue;
      const CountedSize size = CountedSizeOf(table, cell);
      const int L = std::max(size.across, size.down);
      const int S = std::min(size.across, size.down);
      if (cell.colour < 0 || cell.colour >= table.ColourCount || S < 1 || L > kCountedSide) continue;
      char& colourSeen = colours[static_cast<size_t>(cell.colour)];
      char& sizeSeen = sizes[static_cast<size_t>(L) * (kCountedSide + 1) + static_cast<size_t>(S)];
      columns += colourSeen == 0 ? 1 : 0;
      rows += sizeSeen == 0 ? 1 : 0;
      colourSeen = sizeSeen = 1;
    }
  }
  return {columns, rows};
}

// Per stud the anchor index (y x MosaicWidth + x) of the brick that covers
// it, -1 where no brick of a colour of the table does.
std::vector<int32_t> AnchorMap(const BlueprintInputs& in) {
  const ColourTable& table = *in.table;
  const LayoutGrid& layout = *in.layout;
  const int w = in.MosaicWidth;
  const int h = in.MosaicHeight;
  std::vector<int32_t> anchors(static_cast<size_t>(w) * static_cast<size_t>(h), -1);
  for (int y = 0; y < std::min(h, layout.Height()); ++y) {
    for (int x = 0; x < std::min(w, layout.Width()); ++x) {
      const LayoutCell& cell = layout(x, y);
      if (cell.across == 0 && cell.down == 0) continue;
      if (cell.colour < 0 || cell.colour >= table.ColourCount) continue;
      for (int v = y; v < std::min(h, y + std::max(1, cell.down)); ++v) {
        for (int u = x; u < std::min(w, x + std::max(1, cell.across)); ++u)
          anchors[static_cast<size_t>(v) * static_cast<size_t>(w) + static_cast<size_t>(u)] = y * w + x;
      }
    }
  }
  return anchors;
}

// The colours with a counted brick, in table order: the columns of a count
// table.
std::vector<int> CountedColours(const BrickCountTable& counts) {
  std::vector<int> columns;
  const std::vector<int> counted = ColourSequenceOf(counts);
  for (int c = 0; c < counts.Colours(); ++c) {
    if (counted[static_cast<size_t>(c)] > 0) columns.push_back(c);
  }
  return columns;
}

// The footprint (long side, short side) of each row number; row 0 is unused.
std::vector<std::pair<int, int>> FootprintsByRow(const SizeSequence& sizes) {
  std::vector<std::pair<int, int>> byRow(static_cast<size_t>(sizes.Sizes()) + 1, {0, 0});
  for (int L = 1; L <= kCountedSide; ++L) {
    for (int S = 1; S <= L; ++S) {
      const int t = sizes.Row(L, S);
      if (t > 0) byRow[static_cast<size_t>(t)] = {L, S};
    }
  }
  return byRow;
}

// Everything the pages of one document share.
struct Blueprint : Geometry {
  Blueprint(PdfCanvas& pdf, const BlueprintInputs& inputs, const LanguageTexts& language,
            const PdfOptions& chosen, Progress& steps)
      : Geometry(GeometryOf(inputs, chosen)),
        canvas(pdf),
        in(inputs),
        table(*inputs.table),
        layout(*inputs.layout),
        texts(language),
        options(chosen),
        progress(steps) {
    sf = options.LargeFont ? std::min(Round(256.0 / s), 8) : std::min(Round(192.0 / s), 6);
    if (in.IsDuplo) sf = Round(sf * 1.5);
    tf = options.LargeFont ? 12 : 10;
    d = options.LargeFont ? 4 : 0;
  }

  PdfCanvas& canvas;
  const BlueprintInputs& in;
  const ColourTable& table;
  const LayoutGrid& layout;
  const LanguageTexts& texts;
  const PdfOptions& options;
  Progress& progress;

  // Font sizes in points, larger with LargeFont; DUPLO studs get larger
  // numbers.
  int sf = 6;   // stud number size
  int tf = 10;  // table size
  int d = 0;    // table text lift

  BrickCountTable whole;
  std::vector<int> colourSequence;  // the whole mosaic's, kept for every page
  // Per stud (row by row) the index y x MosaicWidth + x of the anchor of the
  // brick that covers it; -1 for an empty stud.
  std::vector<int32_t> anchorOf;
  SizeSequence wholeSizes;

  const std::string& Project() const { return in.ProjectName; }

  Rgb ColourOf(int c) const { return table.ColourRGB[static_cast<size_t>(c)]; }
  int SequenceOf(int c) const { return colourSequence[static_cast<size_t>(c)]; }

  void FinishPage() { progress.Step(); }

  // The counts of the whole mosaic and the bricks over each stud, which
  // every page reads.
  void CountTheMosaic();
  // Every page in order, each with its progress step; stops between pages
  // when progress is cancelled.
  void DrawPages();

  void Cover();
  void Summary();
  void ProjectLines();
  void PageMap();
  void StudPage(int n, int r);
  // Draws the bricks of stud page (n, r) and counts those anchored on it.
  BrickCountTable StudPageBricks(int n, int r);
  void StudNumbers();
  void CodePages();
  // The "S x L = part" line of each size in the mosaic, by long side then
  // short side; "" where no brick size of the table has that footprint.
  std::vector<std::string> BrickCodeLines() const;
  // Draws a count table; at a page break it calls breakPage, which ends the
  // current page and starts the next.
  void CountTable(const BrickCountTable& counts, const SizeSequence& sizes, TableUse use, int x0, int y0,
                  bool freshPage, const std::function<void()>& breakPage);
  void PageLabel(int n, int r);
  void StudPageFooter();
  void PageFooter(double size);
};

void Blueprint::CountTheMosaic() {
  whole = BrickCountTable(table.ColourCount);
  CountBricks(table, layout, 0, 0, in.MosaicWidth, in.MosaicHeight, whole);
  colourSequence = ColourSequenceOf(whole);
  anchorOf = AnchorMap(in);
  wholeSizes = SizeSequence(whole);
}

void Blueprint::DrawPages() {
  Cover();
  FinishPage();
  if (!progress.Cancelled()) {
    canvas.NewPage();
    Summary();
    FinishPage();
  }
  for (int r = 1; r <= pages.down && !progress.Cancelled(); ++r) {
    for (int n = 1; n <= pages.across && !progress.Cancelled(); ++n) {
      canvas.NewPage();
      StudPage(n, r);
      FinishPage();
    }
  }
  CodePages();
}

void Blueprint::Cover() {
  canvas.SetTextColour(kBlack);
  canvas.SetFont(15);
  canvas.Text(130, 60, "Tessellora - Brick Mosaic Blueprint");
  canvas.SetFont(12);
  canvas.Text(130, 85, CopyrightNotice(options.Date));
  canvas.Logo(50, 50, 114, 114);
  canvas.SetFont(20);
  canvas.Text(100, 200, "Project: " + Quoted(Project()));

  int dw = W - 200;
  int dh = 0;
  const Image* picture = in.result;
  if (picture != nullptr && !picture->empty()) {
    const double width = picture->width();
    const double height = picture->height();
    if (width / height > (W - 200.0) / (H - 400.0)) {
      dw = W - 200;
      dh = Round(height / width * (W - 200));
    } else {
      dh = H - 400;
      dw = Round(width / height * (H - 400));
    }
    canvas.Picture(*picture, 100, 240, 100 + dw, 240 + dh);
  }

  canvas.SetFont(13);
  canvas.Text(100, dh + 250, "Date: " + BlueprintDate(options.Date));

  canvas.SetFont(10);
  const int x0 = (W - dw) / 2;
  for (int x = x0; x < x0 + dw; x += 6) canvas.Text(x, H - 96, ".");
  canvas.SetTextColour(kWarningText);
  const std::string warnings[2] = {texts.Intf(intf::ChokingHazard), texts.Intf(intf::DecorativeArt)};
  for (int i = 0; i < 2; ++i) {
    const int width = Round(canvas.TextWidth(warnings[i]));
    canvas.Text((dw - width) / 2 + x0, H - 96 + 16 + 16 * i, warnings[i]);
  }
  canvas.SetTextColour(kBlack);
}

void Blueprint::Summary() {
  canvas.SetTextColour(kBlack);
  canvas.SetFont(20);
  canvas.Text(50, 30, "Project Summary " + Quoted(Project()));
  ProjectLines();
  PageMap();

  if (table.LibraryName == Library::Lego) {
    const int title = in.IsDuplo      ? iact::DuploTableTitle
                      : table.IsBeads ? iact::BeadTableTitle
                                      : iact::TotalPerColour;
    canvas.Text(50, 330 + pages.down * mapCell, texts.Iact(title) + ":");
  }

  CountTable(whole, wholeSizes, TableUse::Summary, 32, SummaryTableTop(*this), false, [this] {
    PageFooter(tf);
    FinishPage();
    canvas.NewPage();
  });
  PageFooter(tf);
}

// Date, cost, sizes and counts of the project, one a line.
void Blueprint::ProjectLines() {
  canvas.SetFont(13);
  auto line = [&](int n, const std::string& label, const std::string& value) {
    canvas.Text(50, 30 + 25 * n, label);
    canvas.Text(300, 30 + 25 * n, value);
  };
  const int unity = in.Unity > 0 ? in.Unity : 100;
  const std::string& sizeLabel = texts.Iact(iact::Size);
  const size_t sizeStart = sizeLabel.size() + 2;
  const std::string studs = texts.Iact(iact::Studs);
  line(3, "Date:", BlueprintDate(options.Date));
  const long long cost = Round64(in.TotalCost / static_cast<double>(unity));  // beyond an int's range
  line(4, texts.Iact(iact::EstimatedCost) + ":", Format("%lld %s", cost, in.CurrencyCode.c_str()));
  line(5, sizeLabel + ":", in.SizeText.size() > sizeStart ? in.SizeText.substr(sizeStart) : "");
  line(6, texts.Iact(iact::MosaicSize) + ":",
       Format("%d x %d %s", in.MosaicWidth, in.MosaicHeight, studs.c_str()));
  line(7, texts.Intf(intf::AmountOfPages) + ":",
       Format("%s (%d %s)", PagesLabel(pages).c_str(), s, studs.c_str()));
  line(8, texts.Iact(iact::AmountOfColours) + ":", Format("%d", table.ActiveCount()));
  line(10, texts.Iact(iact::BasePlateIds) + ":", "");
}

// The map of the pages, each labelled "n,r", over the grey extent of the
// mosaic.
void Blueprint::PageMap() {
  canvas.SetFont(13);
  const int c = mapCell;
  canvas.Rectangle(50, 305, 50 + Round(static_cast<double>(in.MosaicWidth) / s * c),
                   305 + Round(static_cast<double>(in.MosaicHeight) / s * c), kWhite, kMosaicExtent);
  for (int r = 1; r <= pages.down; ++r) {
    for (int n = 1; n <= pages.across; ++n) {
      canvas.Rectangle((n - 1) * c + 50, 305 + (r - 1) * c, n * c + 50, 305 + r * c, kBlack, std::nullopt);
      canvas.Text((n - 1) * c + 54, 305 + (r - 1) * c + 4, Format("%d,%d", n, r));
    }
  }
}

void Blueprint::CountTable(const BrickCountTable& counts, const SizeSequence& sizes, TableUse use, int x0,
                           int y0, bool freshPage, const std::function<void()>& breakPage) {
  const bool summary = use == TableUse::Summary;
  const std::vector<int> columns = CountedColours(counts);
  const std::vector<std::pair<int, int>> byRow = FootprintsByRow(sizes);
  const std::vector<BlockPlace> places =
      PlaceBlocks(static_cast<int>(columns.size()), sizes.Sizes(), use, x0, y0, W, H, freshPage);
  for (const BlockPlace& block : places) {
    if (block.newPageBefore) breakPage();
    const int y = block.y;
    // Column q (1-based over the whole table) sits at x0 + (q + 1) x 32 less
    // the width of the blocks before it.
    const int offX = block.first * kColumnWidth;
    canvas.SetFont(tf);
    for (int i = block.first; i < block.last; ++i) {
      const int c = columns[static_cast<size_t>(i)];
      const int x = x0 + (i + 2) * kColumnWidth - offX;
      const Rgb swatch = Limited(ColourOf(c));
      if (summary) {
        canvas.Rectangle(x, y - 32, x + kColumnWidth, y, kTableLine, swatch);
      } else {
        canvas.Rectangle(x, y - 32 + 8, x + kColumnWidth, y + 8, kTableLine, swatch);
      }
      canvas.SetTextColour(TextColourOn(swatch));
      canvas.Text(x + 8, summary ? y - 32 - d + 8 : y - 32 - d + 16, Format("%d", SequenceOf(c)));
    }
    canvas.SetTextColour(kBlack);
    for (int t = 1; t <= sizes.Sizes(); ++t) {
      const auto [L, S] = byRow[static_cast<size_t>(t)];
      canvas.Text(x0 + 10, summary ? y + 20 * t - 16 : y + 18 * t, Format("%d x %d", S, L));
    }
    for (int i = block.first; i < block.last; ++i) {
      const int c = columns[static_cast<size_t>(i)];
      const int q = i + 1;
      const int x = x0 + (q + 1) * kColumnWidth - offX;
      for (int t = 1; t <= sizes.Sizes(); ++t) {
        const auto [L, S] = byRow[static_cast<size_t>(t)];
        const int count = counts.Count(c, L, S);
        if (summary) {
          canvas.Text(x, y + 20 * t - 16, count > 0 ? Format("%3d", count) : "  -");
        } else if (count > 0) {
          const int shift = Round((kColumnWidth - canvas.TextWidth(std::to_string(count))) / 4.0);
          canvas.Text(x + shift, y + 18 * t, Format("%3d", count));
        } else {
          canvas.Text(x0 + Round((q + 1.4) * kColumnWidth) - offX, y + 18 * t, "-");
        }
      }
    }
  }
}

void Blueprint::PageLabel(int n, int r) {
  canvas.SetFont(36);
  canvas.SetTextColour(kBlack);
  const std::string label = Format("%d,%d", n, r);
  canvas.Text(Round(W - canvas.TextWidth(label) - 10), Round(H - canvas.TextHeight() - 10), label);
}

void Blueprint::StudPageFooter() {
  canvas.SetFont(9);
  canvas.SetTextColour(kBlack);
  canvas.Text(30, H - 35,
              "Tessellora " TESSELLORA_VERSION " - " + CopyrightNotice(options.Date) +
                  Format("  |  Page %d  |  Project \"%s\"", canvas.PageNumber(), Project().c_str()));
}

void Blueprint::PageFooter(double size) {
  canvas.SetFont(size);
  canvas.SetTextColour(kBlack);
  canvas.Text(30, H - 35, Format("Page %d  |  Project \"%s\"", canvas.PageNumber(), Project().c_str()));
}

void Blueprint::StudPage(int n, int r) {
  const BrickCountTable counts = StudPageBricks(n, r);
  StudNumbers();
  PageLabel(n, r);

  const SizeSequence sizes(counts);
  auto nextPage = [&] {
    StudPageFooter();
    FinishPage();
    canvas.NewPage();
    PageLabel(n, r);
  };
  if (options.ColoursOnNewPage) nextPage();
  CountTable(counts, sizes, TableUse::StudPage, 30, StudTableTop(*this, options.ColoursOnNewPage),
             options.ColoursOnNewPage, nextPage);
  StudPageFooter();
}

BrickCountTable Blueprint::StudPageBricks(int n, int r) {
  const int firstX = (n - 1) * s;
  const int firstY = (r - 1) * s;
  const int lastX = std::min(firstX + s, in.MosaicWidth);
  const int lastY = std::min(firstY + s, in.MosaicHeight);

  // Every brick on the page is drawn with its number, the part of a brick
  // that reaches in from an earlier page too (cut at the page's edge); it is
  // counted on the page of its top-left stud only, so that the pages' tables
  // add up to the summary's.
  BrickCountTable counts(table.ColourCount);
  for (int x = firstX; x < lastX; ++x) {
    for (int y = firstY; y < lastY; ++y) {
      const int32_t anchor =
          anchorOf[static_cast<size_t>(y) * static_cast<size_t>(in.MosaicWidth) + static_cast<size_t>(x)];
      const int px = 35 + (x - firstX) * cw;
      const int py = 35 + (y - firstY) * ch;
      if (anchor >= 0) {
        const int ax = anchor % in.MosaicWidth;
        const int ay = anchor / in.MosaicWidth;
        // A brick is drawn from the first of its studs on this page.
        if (x != std::max(ax, firstX) || y != std::max(ay, firstY)) continue;
        const LayoutCell& brick = layout(ax, ay);
        const int right = std::min(ax + std::max(1, brick.across), lastX);
        const int bottom = std::min(ay + std::max(1, brick.down), lastY);
        const Rgb fill = ColourOf(brick.colour);
        const bool whitish = fill.red > 240 && fill.green > 240 && fill.blue > 240;
        canvas.Rectangle(px, py, 35 + (right - firstX) * cw + 1, 35 + (bottom - firstY) * ch + 1,
                         whitish ? kWhiteBrickOutline : kWhite, fill);
        canvas.SetFont(sf);
        canvas.SetTextColour(TextColourOn(fill));
        const std::string number = Format("%d", SequenceOf(brick.colour));
        canvas.Text(px + Round((cw - canvas.TextWidth(number)) / 2.0),
                    py + Round((ch - canvas.TextHeight()) / 2.0), number);
        if (ax == x && ay == y) {
          const CountedSize size = CountedSizeOf(table, brick);
          counts.Add(brick.colour, size.across, size.down);
        }
      } else {
        canvas.SetFont(sf);
        canvas.SetTextColour(kGrey);
        canvas.Text(px + Round((cw - sf) / 2.0), py + Round((ch - 2.0 * sf) / 2.0), " .");
      }
    }
  }
  return counts;
}

// Stud numbers along the top and the left, counted within the page.
void Blueprint::StudNumbers() {
  const double f = std::min(0.67 * ch, 12.0);
  canvas.SetFont(f);
  canvas.SetTextColour(kGrey);
  const int step = in.IsDuplo ? 2 : 1;
  const int last = in.IsDuplo ? (s - 1) / 2 : s - 1;
  for (int p = 0; p <= last; ++p) {
    canvas.Text(Round(step * p * cw + 33 + f / 4), Round(30 - 2 * f), Format("%2d", p + 1));
  }
  for (int q = 0; q <= last; ++q) {
    canvas.Text(Round(30 - 2 * f), Round(step * q * ch + 33 + f / 4), Format("%2d", q + 1));
  }
}

void Blueprint::CodePages() {
  std::vector<int> active;
  for (int c = 0; c < table.ColourCount; ++c) {
    if (table.Active[static_cast<size_t>(c)] != 0) active.push_back(c);
  }
  const int codePages = static_cast<int>(active.size()) / kCodeColoursPerPage + 1;
  const std::string colourWord = ToLower(texts.Iact(iact::Colour));
  const std::string brickWord = ToLower(texts.Iact(iact::Brick));
  // Every page lists the brick codes beside its share of the colours.
  const std::vector<std::string> brickCodes = BrickCodeLines();
  size_t next = 0;
  for (int page = 0; page < codePages; ++page) {
    if (progress.Cancelled()) return;
    canvas.NewPage();
    canvas.SetFont(11);
    canvas.SetTextColour(kBlack);
    for (int l = 0; l < kCodeColoursPerPage && next < active.size(); ++l, ++next) {
      const int c = active[next];
      const auto i = static_cast<size_t>(c);
      canvas.Rectangle(50, 24 * l + 100, 74, 24 * l + 124, kTableLine, Limited(ColourOf(c)));
      canvas.Text(80, 24 * l + 102,
                  Format("%d = %s (%s %d)", SequenceOf(c), table.ColourNames[i].c_str(), colourWord.c_str(),
                         table.ColourNumbers[i]));
    }
    for (size_t l = 0; l < brickCodes.size(); ++l) {
      if (!brickCodes[l].empty()) canvas.Text(477, 24 * static_cast<int>(l) + 102, brickCodes[l]);
    }
    canvas.SetFont(22);
    canvas.Text(50, 50, Format("Tessellora %s & %s codes", colourWord.c_str(), brickWord.c_str()));
    PageFooter(10);
    FinishPage();
  }
}

std::vector<std::string> Blueprint::BrickCodeLines() const {
  std::vector<std::string> lines;
  for (int L = 1; L <= kCountedSide; ++L) {
    for (int S = 1; S <= L; ++S) {
      if (wholeSizes.Row(L, S) == 0) continue;
      // The last brick size of the table with this footprint names it.
      int shape = -1;
      for (int b = 0; b < table.BrickCount; ++b) {
        const BrickSize& size = table.BrickSizes[static_cast<size_t>(b)];
        if (std::max(size.width, size.height) == L && std::min(size.width, size.height) == S) shape = b;
      }
      lines.push_back(shape >= 0
                          ? Format("%d x %d = %s", S, L, table.BrickIDs[static_cast<size_t>(shape)].c_str())
                          : std::string());
    }
  }
  return lines;
}

// Why the inputs make no document.
Status CheckInputs(const BlueprintInputs& in, const PdfOptions& options) {
  if (in.table == nullptr || in.layout == nullptr) return Error{"No mosaic to write a blueprint of"};
  if (in.MosaicWidth < 1 || in.MosaicHeight < 1) return Error{"The mosaic is empty"};
  if (options.StudsPerPage < 1) return Error{"The studs per page must be at least 1"};
  return {};
}

}  // namespace

PageGrid CalculateMultiplePages(int mosaicWidth, int mosaicHeight, int studsPerPage) {
  const int s = std::max(1, studsPerPage);
  auto count = [s](int studs) { return std::max(1, (studs + s - 1) / s); };
  return {count(mosaicWidth), count(mosaicHeight)};
}

std::string PagesLabel(const PageGrid& pages) {
  return Format("%d x %d", pages.across, pages.down);
}

std::string BlueprintDate(const std::tm& date) {
  const int month = std::clamp(date.tm_mon, 0, 11);
  return Format("%d %s %d", date.tm_mday, kMonths[month], date.tm_year + 1900);
}

BrickCountTable::BrickCountTable(int colours)
    : colours_(std::max(0, colours)),
      counts_(static_cast<size_t>(colours_) * (kCountedSide + 1) * (kCountedSide + 1), 0) {}

size_t BrickCountTable::Index(int colour, int longSide, int shortSide) {
  return (static_cast<size_t>(colour) * (kCountedSide + 1) + static_cast<size_t>(longSide)) *
             (kCountedSide + 1) +
         static_cast<size_t>(shortSide);
}

void BrickCountTable::Clear() {
  std::fill(counts_.begin(), counts_.end(), 0);
}

bool BrickCountTable::Add(int colour, int across, int down) {
  const int L = std::max(across, down);
  const int S = std::min(across, down);
  if (colour < 0 || colour >= colours_ || S < 1 || L > kCountedSide) return false;
  ++counts_[Index(colour, L, S)];
  return true;
}

int BrickCountTable::Count(int colour, int longSide, int shortSide) const {
  if (colour < 0 || colour >= colours_ || shortSide < 1 || shortSide > longSide || longSide > kCountedSide) {
    return 0;
  }
  return counts_[Index(colour, longSide, shortSide)];
}

bool BrickCountTable::SizeOccurs(int longSide, int shortSide) const {
  for (int c = 0; c < colours_; ++c) {
    if (Count(c, longSide, shortSide) > 0) return true;
  }
  return false;
}

CountedSize CountedSizeOf(const ColourTable& table, const LayoutCell& cell) {
  if (cell.shape >= 0 && cell.shape < table.BrickCount) {
    const BrickSize size = table.BrickSizes[static_cast<size_t>(cell.shape)];
    return {size.width, size.height};
  }
  return {cell.across, cell.down};
}

void CountBricks(const ColourTable& table, const LayoutGrid& layout, int x0, int y0, int x1, int y1,
                 BrickCountTable& counts) {
  for (int y = std::max(0, y0); y < std::min(y1, layout.Height()); ++y) {
    for (int x = std::max(0, x0); x < std::min(x1, layout.Width()); ++x) {
      const LayoutCell& cell = layout(x, y);
      if (cell.colour < 0 || (cell.across == 0 && cell.down == 0)) continue;
      const CountedSize size = CountedSizeOf(table, cell);
      counts.Add(cell.colour, size.across, size.down);
    }
  }
}

std::vector<int> ColourSequenceOf(const BrickCountTable& counts) {
  std::vector<int> sequence(static_cast<size_t>(counts.Colours()), 0);
  int next = 0;
  for (int c = 0; c < counts.Colours(); ++c) {
    bool used = false;
    for (int L = 1; L <= kCountedSide && !used; ++L) {
      for (int S = 1; S <= L && !used; ++S) used = counts.Count(c, L, S) > 0;
    }
    if (used) sequence[static_cast<size_t>(c)] = ++next;
  }
  return sequence;
}

SizeSequence::SizeSequence() : rows_(static_cast<size_t>(kCountedSide + 1) * (kCountedSide + 1), 0) {}

SizeSequence::SizeSequence(const BrickCountTable& counts) : SizeSequence() {
  for (int c = 0; c < counts.Colours(); ++c) {
    for (int L = 1; L <= kCountedSide; ++L) {
      for (int S = 1; S <= L; ++S) {
        if (counts.Count(c, L, S) > 0) Ensure(L, S);
      }
    }
  }
}

int SizeSequence::Row(int longSide, int shortSide) const {
  if (shortSide < 1 || shortSide > longSide || longSide > kCountedSide) return 0;
  return rows_[static_cast<size_t>(longSide) * (kCountedSide + 1) + static_cast<size_t>(shortSide)];
}

void SizeSequence::Ensure(int longSide, int shortSide) {
  if (shortSide < 1 || shortSide > longSide || longSide > kCountedSide) return;
  int& row = rows_[static_cast<size_t>(longSide) * (kCountedSide + 1) + static_cast<size_t>(shortSide)];
  if (row == 0) row = ++sizes_;
}

int PdfPageCount(const BlueprintInputs& in, const PdfOptions& options) {
  if (in.table == nullptr || in.layout == nullptr || options.StudsPerPage < 1) return 0;
  const Geometry g = GeometryOf(in, options);
  BrickCountTable whole(in.table->ColourCount);
  CountBricks(*in.table, *in.layout, 0, 0, in.MosaicWidth, in.MosaicHeight, whole);
  const int wholeColumns = static_cast<int>(CountedColours(whole).size());
  int pages = 2 + ExtraTablePages(PlaceBlocks(wholeColumns, SizeSequence(whole).Sizes(), TableUse::Summary,
                                              32, SummaryTableTop(g), g.W, g.H, false));
  const bool fresh = options.ColoursOnNewPage;
  for (int r = 1; r <= g.pages.down; ++r) {
    for (int n = 1; n <= g.pages.across; ++n) {
      const auto [columns, sizes] = StudPageTableShape(in, g, n, r);
      pages += 1 + (fresh ? 1 : 0) +
               ExtraTablePages(PlaceBlocks(columns, sizes, TableUse::StudPage, 30, StudTableTop(g, fresh),
                                           g.W, g.H, fresh));
    }
  }
  return pages + in.table->ActiveCount() / kCodeColoursPerPage + 1;
}

PdfWritten WritePdfBlueprint(const std::string& file, const BlueprintInputs& in, const PdfOptions& options,
                             Progress& progress) {
  PdfWritten written;
  written.status = CheckInputs(in, options);
  if (!written.status) return written;

  PdfCanvas canvas(options.Paper, options.Landscape);
  Blueprint doc(canvas, in, in.texts != nullptr ? *in.texts : LanguageTexts::BuiltinEnglish(), options,
                progress);

  PdfMetadata metadata;
  metadata.Title = "Tessellora document";
  metadata.Subject = "Tessellora PDF print";
  metadata.Keywords = "Tessellora, Brick Build Blueprint";
  metadata.Author = "Tessellora " TESSELLORA_VERSION " by the Tessellora developers";
  metadata.Created = options.Date;
  canvas.SetMetadata(metadata);

  progress.SetLabel(doc.texts.Iact(iact::SavingPdf));
  progress.SetMaximum(PdfPageCount(in, options));
  progress.SetPosition(0);

  std::string drawFailure;
  try {
    doc.CountTheMosaic();
    doc.DrawPages();
  } catch (const std::exception& e) {
    drawFailure = std::string("Drawing the PDF pages failed: ") + e.what();
  }
  if (progress.Cancelled()) {
    written.status = Error{"Writing the PDF blueprint was cancelled"};
    return written;
  }

  written.drawFailure = std::move(drawFailure);
  Result<std::string> bytes = canvas.Finish();
  written.status = bytes ? WriteFileAtomically(file, *bytes) : Status(Error{bytes.error()});
  return written;
}

PdfOutcome SavePdfBlueprint(const std::string& file, const BlueprintInputs& in, const PdfOptions& options,
                            Prompter& prompter, Progress& progress, Logbook& log, bool& pdfBusy) {
  PdfOutcome outcome;
  if (pdfBusy) return outcome;
  const LanguageTexts& texts = in.texts != nullptr ? *in.texts : LanguageTexts::BuiltinEnglish();
  if (FileInUse(file)) {
    prompter.Warn(texts.Iact(iact::TargetInUse) + "\n" + texts.Iact(iact::PrintingCancelled));
    outcome.result = PdfSaveResult::FileInUse;
    return outcome;
  }

  pdfBusy = true;
  struct ClearBusy {
    bool& busy;
    ~ClearBusy() { busy = false; }
  } clearBusy{pdfBusy};

  PdfWritten written;
  try {
    written = WritePdfBlueprint(file, in, options, progress);
  } catch (const std::exception& e) {
    written.status = Error{e.what()};
  }
  // A drawing failure is passed on even when the file could not be written
  // afterwards.
  outcome.drawFailure = std::move(written.drawFailure);
  if (!written.status) {
    outcome.error = written.status.error();
    if (progress.Cancelled()) {
      outcome.result = PdfSaveResult::Cancelled;
    } else {
      log.LogMessage(std::string(errors::kPdfBlueprint) + ": " + outcome.error);
      outcome.loggedCode = errors::kPdfBlueprint;
      outcome.result = PdfSaveResult::Failed;
    }
    return outcome;
  }
  outcome.result = PdfSaveResult::Saved;
  // A drawing failure goes to the general error report, not to a success message.
  if (!outcome.drawFailure.empty()) return outcome;
  if (options.OpenAfterSaving) {
    outcome.openFile = true;
  } else {
    prompter.Inform(texts.Iact(iact::PdfSaved));
  }
  return outcome;
}

}  // namespace tessellora
