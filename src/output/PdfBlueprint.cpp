#include "output/PdfBlueprint.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>

#include "core/Colour.h"
#include "core/Files.h"
#include "core/Numbers.h"
#include "core/Text.h"
#include "lang/TextKeys.h"
#include "output/MinisteckBlueprint.h"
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

// The colours with a counted brick, in table order: the columns of a count
// table.
std::vector<int> CountedColours(const BrickCountTable& counts) {
  std::vector<int> columns;
  for (const BrickCountTable::Entry& e : counts.Entries()) {
    if (columns.empty() || columns.back() != e.colour) columns.push_back(e.colour);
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

// What every page reads of the mosaic, counted once before anything is
// drawn; the sections of a document drawn side by side share it.
struct MosaicCounts {
  BrickCountTable whole;
  std::vector<int> colourSequence;  // the whole mosaic's, kept for every page
  SizeSequence wholeSizes;
  // Per stud (row by row) the index y x MosaicWidth + x of the anchor of the
  // brick that covers it; -1 for an empty stud.
  std::vector<int32_t> anchorOf;
  std::vector<BrickCountTable> pageCounts;  // each stud page's, pages row by row
};

MosaicCounts CountTheMosaic(const BlueprintInputs& in, int studsPerPage) {
  MosaicCounts counts;
  counts.whole = BrickCountTable(in.table->ColourCount);
  CountBricks(*in.table, *in.layout, 0, 0, in.MosaicWidth, in.MosaicHeight, counts.whole);
  counts.colourSequence = ColourSequenceOf(counts.whole);
  counts.wholeSizes = SizeSequence(counts.whole);
  counts.anchorOf = StudAnchors(in);
  counts.pageCounts = CountStudPages(in, studsPerPage, counts.anchorOf);
  return counts;
}

// How many pages each piece of the document takes: the cover with the
// summary, each stud page (with its own table page and the continuations of
// its table) and the code pages. The drawing places its tables the same
// way, so these are the pages it makes.
struct PageTally {
  int coverAndSummary = 2;
  std::vector<int> studPages;  // pages row by row
  int codes = 1;

  int Total() const {
    int total = coverAndSummary + codes;
    for (int pages : studPages) total += pages;
    return total;
  }
};

PageTally TallyPages(const BlueprintInputs& in, const PdfOptions& options, const MosaicCounts& counts) {
  const Geometry g = GeometryOf(in, options);
  PageTally tally;
  const int wholeColumns = static_cast<int>(CountedColours(counts.whole).size());
  tally.coverAndSummary =
      2 + ExtraTablePages(PlaceBlocks(wholeColumns, counts.wholeSizes.Sizes(), TableUse::Summary, 32,
                                      SummaryTableTop(g), g.W, g.H, false));
  const bool fresh = options.ColoursOnNewPage;
  for (const BrickCountTable& page : counts.pageCounts) {
    const int columns = static_cast<int>(CountedColours(page).size());
    tally.studPages.push_back(
        1 + (fresh ? 1 : 0) +
        ExtraTablePages(PlaceBlocks(columns, SizeSequence(page).Sizes(), TableUse::StudPage, 30,
                                    StudTableTop(g, fresh), g.W, g.H, fresh)));
  }
  tally.codes = in.table->ActiveCount() / kCodeColoursPerPage + 1;
  return tally;
}

// A brick of one colour on the stud pages: fill, outline and its number,
// centred in the brick's first cell on the page.
struct BrickLook {
  Rgb fill;
  Rgb outline;
  Rgb text;
  std::string number;
  int numberX = 0;  // offset in the cell
};

// Empty studs get a grey dot.
const std::string kEmptyStud = " .";

// Pages of one document, or of one section of it, on one canvas.
struct Blueprint : Geometry {
  Blueprint(PdfCanvas& pdf, const BlueprintInputs& inputs, const LanguageTexts& language,
            const PdfOptions& chosen, const MosaicCounts& counted, const Progress& shared,
            std::function<void()> pageDone)
      : Geometry(GeometryOf(inputs, chosen)),
        canvas(pdf),
        in(inputs),
        table(*inputs.table),
        layout(*inputs.layout),
        texts(language),
        options(chosen),
        mosaic(counted),
        progress(shared),
        finishPage(std::move(pageDone)) {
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
  const MosaicCounts& mosaic;
  const Progress& progress;  // read for Cancelled() only
  std::function<void()> finishPage;

  // Font sizes in points, larger with LargeFont; DUPLO studs get larger
  // numbers.
  int sf = 6;   // stud number size
  int tf = 10;  // table size
  int d = 0;    // table text lift

  std::vector<BrickLook> looks;  // per colour, made with the first stud page
  bool deferNumbers = false;     // see NumbersStayInTheirCells
  bool blankPage = true;         // the canvas's current page has nothing yet

  const std::string& Project() const { return in.ProjectName; }

  Rgb ColourOf(int c) const { return table.ColourRGB[static_cast<size_t>(c)]; }
  int SequenceOf(int c) const { return mosaic.colourSequence[static_cast<size_t>(c)]; }

  void FinishPage() { finishPage(); }
  // Moves on to a new page unless the current one is still blank.
  void BeginPage() {
    if (!blankPage) canvas.NewPage();
    blankPage = false;
  }

  // The pages, each with its progress step; they stop between pages when
  // progress is cancelled.
  void CoverAndSummary();
  // Stud pages first..last-1, counted row by row.
  void StudPages(int first, int last);

  void Cover();
  void Summary();
  void ProjectLines();
  void PageMap();
  void StudPage(int n, int r);
  // How the bricks of each colour look on the stud pages; wants the stud
  // number font.
  void PrepareStudLooks();
  bool NumbersStayInTheirCells();
  // Draws the bricks of stud page (n, r).
  void StudPageBricks(int n, int r);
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

void Blueprint::CoverAndSummary() {
  BeginPage();
  Cover();
  FinishPage();
  if (!progress.Cancelled()) {
    BeginPage();
    Summary();
    FinishPage();
  }
}

void Blueprint::StudPages(int first, int last) {
  for (int i = first; i < last && !progress.Cancelled(); ++i) {
    BeginPage();
    StudPage(i % pages.across + 1, i / pages.across + 1);
    FinishPage();
  }
}

void Blueprint::PrepareStudLooks() {
  looks.resize(static_cast<size_t>(std::max(0, table.ColourCount)));
  for (int c = 0; c < table.ColourCount; ++c) {
    BrickLook& look = looks[static_cast<size_t>(c)];
    look.fill = ColourOf(c);
    const bool whitish = look.fill.red > 240 && look.fill.green > 240 && look.fill.blue > 240;
    look.outline = whitish ? kWhiteBrickOutline : kWhite;
    look.text = TextColourOn(look.fill);
    look.number = Format("%d", SequenceOf(c));
    look.numberX = Round((cw - canvas.TextWidth(look.number)) / 2.0);
  }
  deferNumbers = NumbersStayInTheirCells();
}

// True when the ink of every brick number and empty-stud dot keeps clear of
// its cell's edges. Bricks drawn after a number then never reach it (they
// start at the cell's right and bottom edges), and the numbers can wait
// until the bricks of the page are drawn: what is seen stays the same, and
// the page costs the file far less. The margin keeps the ink off the pixels
// of the neighbours' edges down to about 50 dpi.
bool Blueprint::NumbersStayInTheirCells() {
  constexpr double kMargin = 4.0;
  auto inside = [&](const std::string& text, double x, double y) {
    const PdfCanvas::InkBox ink = canvas.TextInk(text);
    return x + ink.x1 >= kMargin && y + ink.y1 >= kMargin && x + ink.x2 <= cw - kMargin &&
           y + ink.y2 <= ch - kMargin;
  };
  const int numberY = Round((ch - canvas.TextHeight()) / 2.0);
  for (int c = 0; c < table.ColourCount; ++c) {
    const BrickLook& look = looks[static_cast<size_t>(c)];
    if (SequenceOf(c) > 0 && !inside(look.number, look.numberX, numberY)) return false;
  }
  return inside(kEmptyStud, Round((cw - sf) / 2.0), Round((ch - 2.0 * sf) / 2.0));
}

void Blueprint::Cover() {
  canvas.SetTextColour(kBlack);
  canvas.SetFont(15);
  canvas.Text(130, 60, "Tessellora - Brick Mosaic Blueprint");
  canvas.SetFont(12);
  canvas.Text(130, 85, pdf::CopyrightNotice(options.Date));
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

  CountTable(mosaic.whole, mosaic.wholeSizes, TableUse::Summary, 32, SummaryTableTop(*this), false, [this] {
    PageFooter(tf);
    FinishPage();
    canvas.NewPage();
  });
  PageFooter(tf);
}

// Date, cost, sizes and counts of the project, one a line.
void Blueprint::ProjectLines() {
  canvas.SetFont(13);
  const int unity = in.Unity > 0 ? in.Unity : 100;
  const long long cost = Round64(in.TotalCost / static_cast<double>(unity));  // beyond an int's range
  for (const pdf::ProjectLine& line :
       pdf::ProjectLines(in, options, pages, Format("%lld %s", cost, in.CurrencyCode.c_str()))) {
    canvas.Text(50, 30 + 25 * line.n, line.label);
    canvas.Text(300, 30 + 25 * line.n, line.value);
  }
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
              pdf::ProgramNotice(options.Date) +
                  Format("  |  Page %d  |  Project \"%s\"", canvas.PageNumber(), Project().c_str()));
}

void Blueprint::PageFooter(double size) {
  canvas.SetFont(size);
  canvas.SetTextColour(kBlack);
  canvas.Text(30, H - 35, Format("Page %d  |  Project \"%s\"", canvas.PageNumber(), Project().c_str()));
}

void Blueprint::StudPage(int n, int r) {
  StudPageBricks(n, r);
  const BrickCountTable& pageCounts =
      mosaic.pageCounts[static_cast<size_t>(r - 1) * static_cast<size_t>(pages.across) +
                        static_cast<size_t>(n - 1)];
  StudNumbers();
  PageLabel(n, r);

  const SizeSequence sizes(pageCounts);
  auto nextPage = [&] {
    StudPageFooter();
    FinishPage();
    canvas.NewPage();
    PageLabel(n, r);
  };
  if (options.ColoursOnNewPage) nextPage();
  CountTable(pageCounts, sizes, TableUse::StudPage, 30, StudTableTop(*this, options.ColoursOnNewPage),
             options.ColoursOnNewPage, nextPage);
  StudPageFooter();
}

void Blueprint::StudPageBricks(int n, int r) {
  const int firstX = (n - 1) * s;
  const int firstY = (r - 1) * s;
  const int lastX = std::min(firstX + s, in.MosaicWidth);
  const int lastY = std::min(firstY + s, in.MosaicHeight);

  canvas.SetFont(sf);
  if (looks.empty()) PrepareStudLooks();
  const int numberY = Round((ch - canvas.TextHeight()) / 2.0);
  const int dotX = Round((cw - sf) / 2.0);
  const int dotY = Round((ch - 2.0 * sf) / 2.0);
  auto text = [&](double x, double y, const std::string& label) {
    if (deferNumbers) {
      canvas.DeferText(x, y, label);
    } else {
      canvas.Text(x, y, label);
    }
  };
  // Every brick on the page is drawn with its number, the part of a brick
  // that reaches in from an earlier page too (cut at the page's edge); it is
  // counted on the page of its top-left stud only (CountStudPages).
  for (int x = firstX; x < lastX; ++x) {
    for (int y = firstY; y < lastY; ++y) {
      const int32_t anchor = mosaic.anchorOf[static_cast<size_t>(y) * static_cast<size_t>(in.MosaicWidth) +
                                             static_cast<size_t>(x)];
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
        const BrickLook& look = looks[static_cast<size_t>(brick.colour)];
        canvas.Rectangle(px, py, 35 + (right - firstX) * cw + 1, 35 + (bottom - firstY) * ch + 1,
                         look.outline, look.fill);
        canvas.SetTextColour(look.text);
        text(px + look.numberX, py + numberY, look.number);
      } else {
        canvas.SetTextColour(kGrey);
        text(px + dotX, py + dotY, kEmptyStud);
      }
    }
  }
  canvas.DrawDeferredTexts();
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
    BeginPage();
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
      if (mosaic.wholeSizes.Row(L, S) == 0) continue;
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

namespace pdf {

std::string CopyrightNotice(const std::tm& date) {
  return "Copyright \u00A9 The Tessellora developers " + std::to_string(date.tm_year + 1900);
}

std::string ProgramNotice(const std::tm& date) {
  return "Tessellora " TESSELLORA_VERSION " - " + CopyrightNotice(date);
}

PdfMetadata Metadata(const PdfOptions& options, const std::string& keywords) {
  PdfMetadata metadata;
  metadata.Title = "Tessellora document";
  metadata.Subject = "Tessellora PDF print";
  metadata.Keywords = keywords;
  metadata.Author = "Tessellora " TESSELLORA_VERSION " by the Tessellora developers";
  metadata.Created = options.Date;
  return metadata;
}

Status CheckInputs(const BlueprintInputs& in, const PdfOptions& options) {
  if (in.table == nullptr || in.layout == nullptr) return Error{"No mosaic to write a blueprint of"};
  if (in.MosaicWidth < 1 || in.MosaicHeight < 1) return Error{"The mosaic is empty"};
  if (options.StudsPerPage < 1) return Error{"The studs per page must be at least 1"};
  return {};
}

const LanguageTexts& TextsOf(const BlueprintInputs& in) {
  return in.texts != nullptr ? *in.texts : LanguageTexts::BuiltinEnglish();
}

std::vector<ProjectLine> ProjectLines(const BlueprintInputs& in, const PdfOptions& options,
                                      const PageGrid& pages, const std::string& cost) {
  const LanguageTexts& texts = TextsOf(in);
  const std::string& sizeLabel = texts.Iact(iact::Size);
  // The size text without its leading label and the ": " after it.
  const size_t sizeStart = sizeLabel.size() + 2;
  const std::string studs = texts.Iact(iact::Studs);
  std::vector<ProjectLine> lines = {
      {3, "Date:", BlueprintDate(options.Date)},
      {4, texts.Iact(iact::EstimatedCost) + ":", cost},
      {5, sizeLabel + ":", in.SizeText.size() > sizeStart ? in.SizeText.substr(sizeStart) : ""},
      {6, texts.Iact(iact::MosaicSize) + ":",
       Format("%d x %d %s", in.MosaicWidth, in.MosaicHeight, studs.c_str())},
      {7, texts.Intf(intf::AmountOfPages) + ":",
       Format("%s (%d %s)", PagesLabel(pages).c_str(), options.StudsPerPage, studs.c_str())},
      {8, texts.Iact(iact::AmountOfColours) + ":", Format("%d", in.table->ActiveCount())},
      {10, texts.Iact(iact::BasePlateIds) + ":", ""},
  };
  if (in.MeanDeltaE2000 >= 0)
    lines.insert(lines.end() - 1,
                 {9, texts.Intf(intf::ColourAccuracy) + ":",
                  Format("%s %.2f, %s %.2f", texts.Intf(intf::AccuracyMean).c_str(), in.MeanDeltaE2000,
                         texts.Intf(intf::AccuracyP95).c_str(), in.P95DeltaE2000)});
  return lines;
}

}  // namespace pdf

BrickCountTable::BrickCountTable(int colours) : colours_(std::max(0, colours)) {}

void BrickCountTable::Clear() {
  entries_.clear();
}

std::vector<BrickCountTable::Entry>::const_iterator BrickCountTable::Find(int colour, int longSide,
                                                                          int shortSide) const {
  return std::lower_bound(entries_.begin(), entries_.end(), Entry{colour, longSide, shortSide, 0},
                          [](const Entry& a, const Entry& b) {
                            return std::tie(a.colour, a.longSide, a.shortSide) <
                                   std::tie(b.colour, b.longSide, b.shortSide);
                          });
}

bool BrickCountTable::Add(int colour, int across, int down) {
  const int L = std::max(across, down);
  const int S = std::min(across, down);
  if (colour < 0 || colour >= colours_ || S < 1 || L > kCountedSide) return false;
  const auto at = Find(colour, L, S);
  if (at != entries_.end() && at->colour == colour && at->longSide == L && at->shortSide == S) {
    ++entries_[static_cast<size_t>(at - entries_.begin())].count;
  } else {
    entries_.insert(at, Entry{colour, L, S, 1});
  }
  return true;
}

int BrickCountTable::Count(int colour, int longSide, int shortSide) const {
  const auto at = Find(colour, longSide, shortSide);
  return at != entries_.end() && at->colour == colour && at->longSide == longSide &&
                 at->shortSide == shortSide
             ? at->count
             : 0;
}

bool BrickCountTable::SizeOccurs(int longSide, int shortSide) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.longSide == longSide && e.shortSide == shortSide; });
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
  for (const BrickCountTable::Entry& e : counts.Entries()) {
    int& number = sequence[static_cast<size_t>(e.colour)];
    if (number == 0) number = ++next;
  }
  return sequence;
}

SizeSequence::SizeSequence() : rows_(static_cast<size_t>(kCountedSide + 1) * (kCountedSide + 1), 0) {}

SizeSequence::SizeSequence(const BrickCountTable& counts) : SizeSequence() {
  for (const BrickCountTable::Entry& e : counts.Entries()) Ensure(e.longSide, e.shortSide);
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

std::vector<int32_t> StudAnchors(const BlueprintInputs& in) {
  const ColourTable& table = *in.table;
  const LayoutGrid& layout = *in.layout;
  const int w = std::max(0, in.MosaicWidth);
  const int h = std::max(0, in.MosaicHeight);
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

std::vector<BrickCountTable> CountStudPages(const BlueprintInputs& in, int studsPerPage,
                                            const std::vector<int32_t>& anchorOf) {
  const int s = std::max(1, studsPerPage);
  const PageGrid pages = CalculateMultiplePages(in.MosaicWidth, in.MosaicHeight, s);
  std::vector<BrickCountTable> counts(static_cast<size_t>(pages.across) * static_cast<size_t>(pages.down),
                                      BrickCountTable(in.table->ColourCount));
  const int w = std::max(0, in.MosaicWidth);
  for (int y = 0; y < std::max(0, in.MosaicHeight); ++y) {
    for (int x = 0; x < w; ++x) {
      const int32_t self = y * w + x;
      // A brick whose top-left stud another brick covers is not counted.
      if (anchorOf[static_cast<size_t>(self)] != self) continue;
      const LayoutCell& cell = (*in.layout)(x, y);
      const CountedSize size = CountedSizeOf(*in.table, cell);
      counts[static_cast<size_t>(y / s) * static_cast<size_t>(pages.across) + static_cast<size_t>(x / s)].Add(
          cell.colour, size.across, size.down);
    }
  }
  return counts;
}

int PdfPageCount(const BlueprintInputs& in, const PdfOptions& options) {
  if (in.table == nullptr || in.layout == nullptr || options.StudsPerPage < 1) return 0;
  return TallyPages(in, options, CountTheMosaic(in, options.StudsPerPage)).Total();
}

namespace {

// A run of the document's pages drawn on a canvas of its own: the cover
// and summary with the first, stud pages first..last-1 (row by row) and the
// code pages with the last.
struct SectionPages {
  bool cover = false;
  int first = 0;
  int last = 0;
  bool codes = false;
  int firstPage = 1;  // the number of its first page in the document
};

struct DocumentSection {
  SectionPages pages;
  // What drawing it came to: the finished section, or why not.
  Result<std::string> bytes = Error{"not drawn"};
  std::string drawFailure;
};

// Draws a section and finishes its canvas. A failure while drawing keeps
// the pages drawn before it, as for a whole document; any other failure is
// the section's error. Throws nothing, as it may run on a thread of its own.
void DrawSection(DocumentSection& section, const BlueprintInputs& in, const LanguageTexts& texts,
                 const PdfOptions& options, const MosaicCounts& mosaic, const Progress& progress,
                 std::function<void()> pageDone) {
  if (progress.Cancelled()) return;
  const SectionPages& pages = section.pages;
  try {
    PdfCanvas canvas(options.Paper, options.Landscape, pages.firstPage);
    if (pages.cover) canvas.SetMetadata(pdf::Metadata(options, "Tessellora, Brick Build Blueprint"));
    Blueprint doc(canvas, in, texts, options, mosaic, progress, std::move(pageDone));
    try {
      if (pages.cover) doc.CoverAndSummary();
      doc.StudPages(pages.first, pages.last);
      if (pages.codes) doc.CodePages();
    } catch (const std::exception& e) {
      section.drawFailure = std::string("Drawing the PDF pages failed: ") + e.what();
    }
    if (progress.Cancelled()) return;
    section.bytes = canvas.Finish();
  } catch (const std::exception& e) {
    section.bytes = Error{e.what()};
  } catch (...) {
    section.bytes = Error{"Drawing the PDF pages failed"};
  }
}

SectionPages WholeDocument(int studPages) {
  return SectionPages{true, 0, studPages, true, 1};
}

// The document in sections, when the machine has cores to draw them side by
// side and the document is large enough to pay for joining them: cairo
// writes one document on one thread only. The threads take the sections in
// order, so the sections shrink towards the end (each about the work left
// over twice the threads) and the threads finish close together. A stud page
// weighs its bricks and a little for its frame and table; the cover weighs
// its picture, which is reduced before it is placed.
std::vector<SectionPages> PlanSections(const BlueprintInputs& in, const MosaicCounts& mosaic,
                                       const PageTally& tally, unsigned threads) {
  constexpr int kStudPagesForSections = 96;
  constexpr int kSmallestSection = 24;  // stud pages
  constexpr double kSectionsPerThread = 4.0;
  constexpr double kPageWeight = 40.0;
  constexpr double kPicturePixelsPerBrick = 400.0;
  const int studPages = static_cast<int>(mosaic.pageCounts.size());
  std::vector<SectionPages> sections;
  if (threads < 2 || studPages < kStudPagesForSections) {
    sections.push_back(WholeDocument(studPages));
    return sections;
  }
  std::vector<double> weight(static_cast<size_t>(studPages), kPageWeight);
  double left = 2 * kPageWeight;  // the summary
  if (in.result != nullptr) {
    left += static_cast<double>(in.result->width()) * in.result->height() / kPicturePixelsPerBrick;
  }
  const double cover = left;
  for (size_t i = 0; i < weight.size(); ++i) {
    for (const BrickCountTable::Entry& e : mosaic.pageCounts[i].Entries()) weight[i] += e.count;
    left += weight[i];
  }
  // Not too many sections: each has fonts of its own in the file (some kB).
  const double smallest =
      std::max((left - cover) / studPages * kSmallestSection, left / (kSectionsPerThread * threads));
  SectionPages section = WholeDocument(0);
  section.codes = false;
  double share = std::max(smallest, left / (2.0 * threads));
  double filled = cover;
  int page = tally.coverAndSummary;  // pages before stud page i
  for (int i = 0; i < studPages; ++i) {
    if (filled >= share) {
      sections.push_back(section);
      left -= filled;
      share = std::max(smallest, left / (2.0 * threads));
      section = SectionPages{false, i, i, false, page + 1};
      filled = 0.0;
    }
    section.last = i + 1;
    filled += weight[static_cast<size_t>(i)];
    page += tally.studPages[static_cast<size_t>(i)];
  }
  section.codes = true;
  sections.push_back(section);
  return sections;
}

// Page steps of sections drawn on other threads, passed on to progress by the
// thread that writes the document: progress's listener expects one thread.
class StepRelay {
 public:
  explicit StepRelay(Progress& progress) : progress_(progress) {}

  // On a drawing thread.
  void PageDone() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++waiting_;
    }
    changed_.notify_one();
  }
  void SectionDone() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++sectionsDone_;
    }
    changed_.notify_one();
  }

  // On the writing thread: passes on the steps so far.
  void Relay() {
    int steps = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      steps = std::exchange(waiting_, 0);
    }
    for (; steps > 0; --steps) progress_.Step();
  }
  // Passes on steps until `sections` sections are done.
  void RelayUntil(int sections) {
    while (true) {
      int steps = 0;
      bool done = false;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return waiting_ > 0 || sectionsDone_ >= sections; });
        steps = std::exchange(waiting_, 0);
        done = sectionsDone_ >= sections;
      }
      for (; steps > 0; --steps) progress_.Step();
      if (done) return;
    }
  }

 private:
  Progress& progress_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int waiting_ = 0;
  int sectionsDone_ = 0;
};

// Draws the sections, side by side on up to `threads` threads; this thread
// draws too and reports every page to progress.
void DrawSections(std::vector<DocumentSection>& sections, unsigned threads, const BlueprintInputs& in,
                  const LanguageTexts& texts, const PdfOptions& options, const MosaicCounts& mosaic,
                  Progress& progress) {
  if (sections.size() == 1) {
    DrawSection(sections.front(), in, texts, options, mosaic, progress, [&progress] { progress.Step(); });
    return;
  }
  StepRelay relay(progress);
  std::atomic<size_t> next{0};
  auto drawNext = [&](const std::function<void()>& pageDone) {
    for (size_t p = next++; p < sections.size(); p = next++) {
      DrawSection(sections[p], in, texts, options, mosaic, progress, pageDone);
      relay.SectionDone();
    }
  };
  std::vector<std::thread> helpers;
  const size_t helperCount = std::min<size_t>(threads, sections.size()) - 1;
  for (size_t t = 0; t < helperCount; ++t) {
    try {
      helpers.emplace_back([&] { drawNext([&relay] { relay.PageDone(); }); });
    } catch (const std::system_error&) {
      break;  // no more threads: the ones there take the other sections
    }
  }
  drawNext([&] {
    progress.Step();
    relay.Relay();
  });
  relay.RelayUntil(static_cast<int>(sections.size()));
  for (std::thread& helper : helpers) helper.join();
}

// The finished document from its drawn sections: those up to the first
// that failed while drawing, and that failure.
struct Joined {
  PdfWritten written;
  std::string bytes;
  bool joinable = true;  // false: the sections' files could not be read for joining
};

Joined JoinSections(std::vector<DocumentSection>& sections) {
  Joined joined;
  std::vector<std::string> pieces;
  for (DocumentSection& section : sections) {
    if (!section.bytes) {
      joined.written.status = Error{section.bytes.error()};
      return joined;
    }
    pieces.push_back(std::move(*section.bytes));
    if (!section.drawFailure.empty()) {
      joined.written.drawFailure = section.drawFailure;
      break;
    }
  }
  if (pieces.size() == 1) {
    joined.bytes = std::move(pieces.front());
    return joined;
  }
  Result<std::string> whole = JoinPdfDocuments(pieces);
  if (!whole) {
    joined.written.status = Error{whole.error()};
    joined.joinable = false;
    return joined;
  }
  joined.bytes = std::move(*whole);
  return joined;
}

std::vector<DocumentSection> SectionsOf(const std::vector<SectionPages>& plan) {
  std::vector<DocumentSection> sections(plan.size());
  for (size_t p = 0; p < plan.size(); ++p) sections[p].pages = plan[p];
  return sections;
}

}  // namespace

PdfWritten WritePdfBlueprint(const std::string& file, const BlueprintInputs& in, const PdfOptions& options,
                             Progress& progress) {
  PdfWritten written;
  written.status = pdf::CheckInputs(in, options);
  if (!written.status) return written;

  const LanguageTexts& texts = pdf::TextsOf(in);
  const MosaicCounts mosaic = CountTheMosaic(in, options.StudsPerPage);
  const PageTally tally = TallyPages(in, options, mosaic);
  progress.SetLabel(texts.Iact(iact::SavingPdf));
  progress.SetMaximum(tally.Total());
  progress.SetPosition(0);

  const unsigned threads = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
  std::vector<DocumentSection> sections = SectionsOf(PlanSections(in, mosaic, tally, threads));
  DrawSections(sections, threads, in, texts, options, mosaic, progress);
  Joined joined;
  if (!progress.Cancelled()) joined = JoinSections(sections);
  if (!joined.joinable) {
    // A cairo whose files cannot be read for joining: the document in one piece.
    progress.SetPosition(0);
    sections = SectionsOf({WholeDocument(static_cast<int>(mosaic.pageCounts.size()))});
    DrawSections(sections, 1, in, texts, options, mosaic, progress);
    if (!progress.Cancelled()) joined = JoinSections(sections);
  }
  if (progress.Cancelled()) {
    written.status = Error{"Writing the PDF blueprint was cancelled"};
    return written;
  }
  written = std::move(joined.written);
  if (written.status) written.status = WriteFileAtomically(file, joined.bytes);
  return written;
}

namespace pdf {

PdfOutcome RunPdfSave(const std::string& file, const LanguageTexts& texts, Prompter& prompter,
                      Progress& progress, bool& pdfBusy, const std::string& errorCode,
                      const std::function<PdfWritten()>& write) {
  PdfOutcome outcome;
  outcome.errorCode = errorCode;
  if (pdfBusy) return outcome;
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
    written = write();
  } catch (const std::exception& e) {
    written.status = Error{e.what()};
  } catch (...) {
    written.status = Error{"Writing the PDF blueprint failed"};
  }
  // A drawing failure is passed on even when the file could not be written
  // afterwards.
  outcome.drawFailure = std::move(written.drawFailure);
  if (!written.status) {
    outcome.error = written.status.error();
    outcome.result = progress.Cancelled() ? PdfSaveResult::Cancelled : PdfSaveResult::Failed;
    return outcome;
  }
  outcome.result = PdfSaveResult::Saved;
  return outcome;
}

}  // namespace pdf

PdfOutcome SavePdfBlueprint(const std::string& file, const BlueprintInputs& in, const PdfOptions& options,
                            Prompter& prompter, Progress& progress, Logbook& log, bool& pdfBusy) {
  const LanguageTexts& texts = pdf::TextsOf(in);
  // A Ministeck table gets its own blueprint, with its own error code.
  const bool ministeck = in.table != nullptr && in.table->LibraryName == Library::Ministeck;
  PdfOutcome outcome = pdf::RunPdfSave(file, texts, prompter, progress, pdfBusy,
                                       ministeck ? errors::kMinisteckPdf : errors::kPdfBlueprint, [&] {
                                         return ministeck ? WriteMinisteckPdf(file, in, options, progress)
                                                          : WritePdfBlueprint(file, in, options, progress);
                                       });
  if (outcome.result == PdfSaveResult::Failed) {
    log.LogMessage(outcome.errorCode + ": " + outcome.error);
    outcome.loggedCode = outcome.errorCode;
  }
  // A drawing failure goes to the general error report, not to a success message.
  if (outcome.result != PdfSaveResult::Saved || !outcome.drawFailure.empty()) return outcome;
  if (options.OpenAfterSaving) {
    outcome.openFile = true;
  } else {
    prompter.Inform(texts.Iact(iact::PdfSaved));
  }
  return outcome;
}

}  // namespace tessellora
