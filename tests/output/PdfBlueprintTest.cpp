// The PDF brick blueprint, read back with independent tools: pdfinfo for the
// pages and their size, pdftotext for the words, pdftoppm for the colours of
// a few pixels. The tests skip when poppler-utils are missing.

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/Files.h"
#include "core/Text.h"
#include "lang/TextKeys.h"
#include "output/PdfBlueprint.h"
#include "output/PdfBlueprintParts.h"
#include "output/PdfCanvas.h"
#include "output/PdfReadBack.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

using namespace test;

// "595 x 842" of the first page.
std::string PageSize(const std::string& pdf) {
  std::smatch m;
  const std::string info = Info(pdf);
  return std::regex_search(info, m, std::regex(R"(Page size:\s+([\d.]+ x [\d.]+) pts)")) ? m[1].str() : "";
}

// The text of every page as laid out; pdftotext ends each with a form feed.
std::vector<std::string> PageTexts(const std::string& pdf) {
  const std::string text = CommandOutput("pdftotext -layout " + Quote(pdf) + " -");
  std::vector<std::string> pages;
  size_t start = 0;
  for (size_t end = text.find('\f'); end != std::string::npos; end = text.find('\f', start)) {
    pages.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pages;
}

int Occurrences(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
  return n;
}


std::tm FixedDate() {
  std::tm date{};
  date.tm_year = 2024 - 1900;
  date.tm_mon = 2;
  date.tm_mday = 7;
  date.tm_hour = 9;
  return date;
}

// A table of `colours` colours ("Colour 1", ... numbered 101, ...) and the
// given shapes, everything active.
ColourTable MakeTable(int colours, const std::vector<std::pair<std::string, BrickSize>>& shapes) {
  ColourTable t;
  t.Allocate(colours, static_cast<int>(shapes.size()));
  t.LibraryName = Library::Lego;
  for (int c = 0; c < colours; ++c) {
    const auto i = static_cast<size_t>(c);
    t.ColourRGB[i] = {(c * 70) % 256, (c * 130 + 40) % 256, (c * 50 + 90) % 256};
    t.ColourValues[i] = DisplayValue(t.ColourRGB[i]);
    t.ColourNames[i] = "Colour " + std::to_string(c + 1);
    t.ColourNumbers[i] = 101 + c;
  }
  for (size_t b = 0; b < shapes.size(); ++b) {
    t.BrickIDs[b] = shapes[b].first;
    t.BrickSizes[b] = shapes[b].second;
  }
  return t;
}

// A 33 x 20 mosaic: 1 x 1 bricks of colour 0 everywhere but a 2 x 4 brick of
// colour 1 standing at (31, 0) across the page border, a 4 x 2 brick of
// colour 1 lying at (0, 10), an empty stud at (5, 5) and a 1 x 1 of colour 2
// at (32, 19). Colour 3 is active and unused.
struct PdfFixture {
  ScratchFolder scratch;
  ColourTable table = MakeTable(4, {{"3005", {1, 1}}, {"3001", {4, 2}}, {"3001r", {2, 4}}});
  LayoutGrid layout{33, 20};
  Image result{66, 40, DisplayValue(200, 100, 50)};
  BlueprintInputs in;
  PdfOptions options;
  RecordingPrompter prompter;
  Logbook log{[] { return ClockTime{10, 0, 0}; }};
  Progress progress;
  bool busy = false;

  PdfFixture() {
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 33; ++x) layout(x, y) = {0, 1, 1};
    }
    Place(31, 0, 2, 4, 1);
    Place(0, 10, 4, 2, 1);
    layout(5, 5) = {-1, 0, 0};
    layout(32, 19) = {2, 1, 1};
    in.table = &table;
    in.layout = &layout;
    in.result = &result;
    in.texts = &LanguageTexts::BuiltinEnglish();
    in.MosaicWidth = 33;
    in.MosaicHeight = 20;
    in.TotalCost = 1234.0f;
    in.Unity = 100;
    in.CurrencyCode = "EUR";
    in.ProjectName = "cat";
    in.SizeText = "Size: 26.4 x 16.0 cm (2 MB)";
    options.Date = FixedDate();
  }

  void Place(int x, int y, int across, int down, int colour) {
    for (int j = y; j < y + down; ++j) {
      for (int i = x; i < x + across; ++i) layout(i, j) = {colour, 0, 0};
    }
    layout(x, y) = {colour, across, down};
  }

  std::string Write(const std::string& name = "blueprint.pdf") {
    const std::string file = scratch.File(name);
    const PdfWritten written = WritePdfBlueprint(file, in, options, progress);
    EXPECT_TRUE(written.status.ok()) << written.status.error();
    EXPECT_EQ(written.drawFailure, "");
    return file;
  }

  PdfOutcome Save(const std::string& file) {
    return SavePdfBlueprint(file, in, options, prompter, progress, log, busy);
  }
};

TEST(PdfPages, PagesAcrossAndDownHoldTheMosaic) {
  struct Case {
    int width, height, studs;
    const char* label;
  };
  for (const Case& c : {Case{33, 20, 32, "2 x 1"}, Case{32, 32, 32, "1 x 1"}, Case{10, 5, 32, "1 x 1"},
                        Case{256, 223, 32, "8 x 7"}, Case{96, 84, 48, "2 x 2"}, Case{0, 0, 32, "1 x 1"}}) {
    EXPECT_EQ(PagesLabel(CalculateMultiplePages(c.width, c.height, c.studs)), c.label)
        << c.width << " x " << c.height << " at " << c.studs;
  }
}

TEST(PdfPages, DateHasDayMonthNameAndYear) {
  EXPECT_EQ(BlueprintDate(FixedDate()), "7 March 2024");
  std::tm december{};
  december.tm_year = 99;
  december.tm_mon = 11;
  december.tm_mday = 31;
  EXPECT_EQ(BlueprintDate(december), "31 December 1999");
}

TEST(PdfPages, PaperSizesInPointsAndUnits) {
  EXPECT_EQ(PageUnits(PaperSizePoints(kPaperA4, false).width), 793);
  EXPECT_EQ(PageUnits(PaperSizePoints(kPaperA4, false).height), 1123);
  EXPECT_EQ(PageUnits(PaperSizePoints(kPaperA3, false).height), 1587);
  EXPECT_EQ(PaperSizePoints(kPaperLegal, true).width, 1008);
  EXPECT_EQ(PaperSizePoints(7, false).width, 595);  // unknown paper: A4
  EXPECT_TRUE(BlueprintFontFamily() == "Calibri" || BlueprintFontFamily() == "Arial");
}

TEST(BrickCounts, BothWaysOfABrickShareOneSizeRow) {
  // A 2 x 4 standing and a 4 x 2 lying in colour 0, a 1 x 1 in colour 2, an
  // empty stud and colour 1 unused.
  LayoutGrid layout(6, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) layout(x, y) = {0, 0, 0};
  }
  layout(0, 0) = {0, 2, 4};
  layout(2, 0) = {0, 4, 2};
  layout(5, 4) = {2, 1, 1};
  layout(4, 4) = {-1, 1, 1};
  const ColourTable table = MakeTable(3, {{"3005", {1, 1}}, {"3001", {2, 4}}});
  BrickCountTable counts(3);
  CountBricks(table, layout, 0, 0, 6, 5, counts);
  EXPECT_EQ(counts.Count(0, 4, 2), 2);
  EXPECT_EQ(counts.Count(0, 2, 4), 0);  // only long side first
  EXPECT_EQ(counts.Count(2, 1, 1), 1);
  EXPECT_EQ(ColourSequenceOf(counts), (std::vector<int>{1, 0, 2}));
  const SizeSequence sizes(counts);
  EXPECT_EQ(sizes.Row(4, 2), 1);  // colour 0 first
  EXPECT_EQ(sizes.Row(1, 1), 2);
  EXPECT_EQ(sizes.Sizes(), 2);

  // Counting a part of the layout (a stud page) sees only its anchors.
  BrickCountTable part(3);
  CountBricks(table, layout, 2, 0, 6, 5, part);
  EXPECT_EQ(part.Count(0, 4, 2), 1);
  EXPECT_EQ(ColourSequenceOf(part), (std::vector<int>{1, 0, 2}));
}

// In a wall a 1 x 2 brick shows one cell and a 2 x 4 four in a row: they
// count as the parts they are, not as the 1 x 1 and 1 x 4 their cells look like.
TEST(BrickCounts, BricksCountByTheirShapeWhereTheLayoutRecordsIt) {
  const ColourTable table =
      MakeTable(1, {{"3005", {1, 1}}, {"3004", {1, 2}}, {"3010", {1, 4}}, {"3001", {2, 4}}});
  LayoutGrid wall(6, 1);
  wall(0, 0) = {0, 1, 1, 1};   // 3004 end on
  wall(1, 0) = {0, 1, 1, 0};   // 3005
  wall(2, 0) = {0, 4, 1, 3};   // 3001 lengthwise
  BrickCountTable counts(1);
  CountBricks(table, wall, 0, 0, 6, 1, counts);
  EXPECT_EQ(counts.Count(0, 2, 1), 1);
  EXPECT_EQ(counts.Count(0, 1, 1), 1);
  EXPECT_EQ(counts.Count(0, 4, 2), 1);
  EXPECT_EQ(counts.Count(0, 4, 1), 0);
}

TEST(BrickCounts, SizeRowsAreNumberedInTheOrderFirstMetAndAtLeastTwo) {
  BrickCountTable counts(2);
  counts.Add(1, 1, 1);
  counts.Add(0, 2, 2);
  counts.Add(0, 1, 3);
  counts.Add(0, 3, 1);
  // Colour 0 first, L = 1.. then S = 1..: 2 x 2 (L 2) before 1 x 3 (L 3), then colour 1's 1 x 1.
  const SizeSequence sizes(counts);
  EXPECT_EQ(sizes.Row(2, 2), 1);
  EXPECT_EQ(sizes.Row(3, 1), 2);
  EXPECT_EQ(sizes.Row(1, 1), 3);
  EXPECT_EQ(counts.Count(0, 3, 1), 2);

  BrickCountTable one(1);
  one.Add(0, 1, 1);
  EXPECT_EQ(SizeSequence(one).Sizes(), 1);
  EXPECT_EQ(SizeSequence(one).Rows(), 2);
}

TEST(BrickCounts, LongBricksAreCountedUpToTheLargestShapeSide) {
  BrickCountTable counts(1);
  EXPECT_TRUE(counts.Add(0, 1, 32));
  EXPECT_EQ(counts.Count(0, 32, 1), 1);
  EXPECT_FALSE(counts.Add(0, 1, kCountedSide + 1));
  EXPECT_FALSE(counts.Add(3, 1, 1));  // no such colour
  EXPECT_EQ(SizeSequence(counts).Row(32, 1), 1);
}

// Each stud page counts the bricks whose top-left stud it holds, so that
// the pages' tables add up to the whole mosaic's: a 2 x 1 brick reaching
// from the first page into the second counts on the first only.
TEST(BrickCounts, StudPagesCountTheBricksAnchoredOnThem) {
  const ColourTable table = MakeTable(3, {{"3005", {1, 1}}, {"3004", {2, 1}}});
  LayoutGrid layout(4, 2);
  layout(0, 0) = {0, 1, 1};
  layout(1, 0) = {1, 2, 1};  // over studs 1 and 2: both pages
  layout(2, 0) = {1, 0, 0};
  layout(3, 0) = {0, 1, 1};
  layout(0, 1) = {0, 1, 1};
  layout(1, 1) = {-1, 1, 1};  // empty
  layout(2, 1) = {2, 2, 1};
  layout(3, 1) = {2, 0, 0};
  BlueprintInputs in;
  in.table = &table;
  in.layout = &layout;
  in.MosaicWidth = 4;
  in.MosaicHeight = 2;
  const std::vector<BrickCountTable> pages = CountStudPages(in, 2, StudAnchors(in));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].Count(0, 1, 1), 2);
  EXPECT_EQ(pages[0].Count(1, 2, 1), 1);
  EXPECT_EQ(pages[1].Count(1, 2, 1), 0);
  EXPECT_EQ(pages[1].Count(0, 1, 1), 1);
  EXPECT_EQ(pages[1].Count(2, 2, 1), 1);
  BrickCountTable whole(3);
  CountBricks(table, layout, 0, 0, 4, 2, whole);
  for (const BrickCountTable::Entry& e : whole.Entries()) {
    const int onPages =
        pages[0].Count(e.colour, e.longSide, e.shortSide) + pages[1].Count(e.colour, e.longSide, e.shortSide);
    EXPECT_EQ(onPages, e.count) << "colour " << e.colour << ", " << e.shortSide << " x " << e.longSide;
  }
}

TEST(PdfBlueprint, ThirtyThreeByTwentyGivesTwoStudPages) {
  REQUIRE_POPPLER();
  PdfFixture f;
  const std::string file = f.Write();
  // Cover, summary, stud pages 1,1 and 2,1, one code page.
  EXPECT_EQ(PageCount(file), 5);
  EXPECT_EQ(PdfPageCount(f.in, f.options), 5);
  EXPECT_EQ(f.progress.Position(), 5);
  EXPECT_EQ(f.progress.Maximum(), 5);
  EXPECT_EQ(PageSize(file), "595 x 842");
  const std::string info = Squeezed(Info(file));
  for (const char* property :
       {"Title: Tessellora document", "Subject: Tessellora PDF print",
        "Keywords: Tessellora, Brick Build Blueprint", "CreationDate: Thu Mar 7 09:00:00 2024"}) {
    EXPECT_TRUE(Has(info, property)) << property << "\n" << info;
  }

  const std::string cover = PageWords(file, 1);
  for (const char* text : {"Project: \"cat\"", "Date: 7 March 2024",
                           "WARNING: CHOKING HAZARD - contains small parts, NOT FOR CHILDREN UNDER 3 YEARS.",
                           "All TESSELLORA mosaic designs are meant as decorative art objects."}) {
    EXPECT_TRUE(Has(cover, text)) << text << "\n" << cover;
  }

  const std::string summary = PageWords(file, 2);
  for (const char* text :
       {"Project Summary \"cat\"", "Date: 7 March 2024", "Est. Cost: 12 EUR", "Size: 26.4 x 16.0 cm (2 MB)",
        "Mosaic size: 33 x 20 Studs", "Amount of pages: 2 x 1 (32 Studs)", "Amount of colours: 4",
        "Base plate ID's: 1,1 2,1", "Total per colour:", "Page 2  |  Project \"cat\""}) {
    EXPECT_TRUE(Has(summary, text)) << text << "\n" << summary;
  }
  // The 2 x 4 standing and the 4 x 2 lying share a row: colour 2 has two of
  // them. Colour 1 has 642 single studs, colour 3 one.
  const std::string table = PageText(file, 2);
  EXPECT_EQ(LinesMatching(table, R"(^\s*1\s*x\s*1\s+642\s+-\s+1\s*$)"), 1) << table;
  EXPECT_EQ(LinesMatching(table, R"(^\s*2\s*x\s*4\s+-\s+2\s+-\s*$)"), 1) << table;
  EXPECT_EQ(LinesMatching(table, R"(^\s*\d+\s*x\s*\d+\s)"), 2) << table;

  const std::string first = PageWords(file, 3);
  EXPECT_TRUE(Has(first, "Page 3  |  Project \"cat\"")) << first;
  EXPECT_TRUE(Has(first, "1,1")) << first;
  const std::string second = PageWords(file, 4);
  EXPECT_TRUE(Has(second, "Page 4  |  Project \"cat\"")) << second;
  EXPECT_TRUE(Has(second, "2,1")) << second;
  // The page's own table: colours 1 and 3 anchor bricks on the second page.
  EXPECT_EQ(LinesMatching(PageText(file, 4), R"(^\s*1\s*x\s*1\s+15\s+1\s*$)"), 1) << PageText(file, 4);

  const std::string codes = PageWords(file, 5);
  for (const char* text :
       {"Tessellora colour & brick codes", "1 = Colour 1 (colour 101)", "3 = Colour 3 (colour 103)",
        "0 = Colour 4 (colour 104)", "1 x 1 = 3005", "2 x 4 = 3001r", "Page 5  |  Project \"cat\""}) {
    EXPECT_TRUE(Has(codes, text)) << text << "\n" << codes;
  }
}

// Dots mark the studs no brick covers: the empty stud on the first page. The
// brick reaching over from the first page is drawn on the second with its
// number, so that page has no dot; nothing beyond the mosaic gets one.
TEST(PdfBlueprint, DotsOnUncoveredStudsOnly) {
  REQUIRE_POPPLER();
  PdfFixture f;
  const std::string file = f.Write();
  auto dots = [&](int page) {
    int n = 0;
    for (const std::string& line : SplitLines(PageText(file, page))) {
      if (line.find("Page") == std::string::npos)
        n += static_cast<int>(std::count(line.begin(), line.end(), '.'));
    }
    return n;
  };
  EXPECT_EQ(dots(3), 1);
  EXPECT_EQ(dots(4), 0);
}

// The 2 x 4 brick at studs 31..32 x 0..3 crosses from page 1,1 to 2,1: its
// second column is drawn in its colour on 2,1 with its number (2), and it is
// counted once, on its own page.
TEST(PdfBlueprint, ABrickCrossingThePageEdgeContinuesOnTheNextPage) {
  REQUIRE_POPPLER();
  PdfFixture f;
  f.table.ColourRGB[1] = {20, 40, 200};
  const std::string file = f.Write();
  const Raster second = RenderPage(file, 4);
  ASSERT_GT(second.width, 700);
  EXPECT_EQ(second.At(35 + 3, 35 + 2 * 22 + 3), (Rgb{20, 40, 200}));  // stud (32, 2): the brick
  EXPECT_EQ(second.At(35 + 3, 35 + 4 * 22 + 3), f.table.ColourRGB[0]);  // stud (32, 4): a 1 x 1
  const std::string grid = PageText(file, 4);
  EXPECT_EQ(LinesMatching(grid, R"(^\s*1\s*x\s*1\s+15\s+1\s*$)"), 1) << grid;
  EXPECT_EQ(LinesMatching(grid, R"(^\s*2\s*x\s*4)"), 0) << grid;
  // Its number, white on blue, inside its first cell on the page.
  int numberPixels = 0;
  for (int y = 39; y < 54; ++y)
    for (int x = 39; x < 54; ++x) numberPixels += second.At(x, y) == Rgb{255, 255, 255} ? 1 : 0;
  EXPECT_GT(numberPixels, 3);
}

TEST(PdfBlueprint, PaperAndOrientationGiveThePageSize) {
  REQUIRE_POPPLER();
  struct Case {
    int paper;
    bool landscape;
    const char* size;
  };
  for (const Case& c : {Case{kPaperA4, true, "842 x 595"}, Case{kPaperA3, false, "842 x 1190"},
                        Case{kPaperLetter, false, "612 x 792"}, Case{kPaperLegal, true, "1008 x 612"}}) {
    PdfFixture f;
    f.options.Paper = c.paper;
    f.options.Landscape = c.landscape;
    const std::string file = f.Write();
    EXPECT_EQ(PageSize(file), c.size) << c.paper << (c.landscape ? " landscape" : "");
    EXPECT_EQ(PageCount(file), 5);
  }
}

TEST(PdfBlueprint, ColoursOnTheirOwnPageAfterEachStudPage) {
  REQUIRE_POPPLER();
  PdfFixture f;
  f.options.ColoursOnNewPage = true;
  f.options.LargeFont = true;
  const std::string file = f.Write();
  EXPECT_EQ(PageCount(file), 7);
  // Page 3 holds the bricks of 1,1 without a table, page 4 its table.
  const std::string bricks = PageWords(file, 3);
  EXPECT_FALSE(Has(bricks, "1 x 1")) << bricks;
  EXPECT_TRUE(Has(bricks, "Page 3  |  Project \"cat\"")) << bricks;
  EXPECT_TRUE(Has(bricks, "1,1")) << bricks;
  const std::string colours = PageWords(file, 4);
  EXPECT_TRUE(Has(colours, "1 x 1 2 x 4")) << colours;
  EXPECT_TRUE(Has(colours, "Page 4  |  Project \"cat\"")) << colours;
  EXPECT_TRUE(Has(colours, "1,1")) << colours;
  EXPECT_TRUE(Has(PageWords(file, 6), "2,1"));
  EXPECT_TRUE(Has(PageWords(file, 7), "Tessellora colour & brick codes"));
}

TEST(PdfBlueprint, ThirtySixActiveColoursNeedASecondCodePage) {
  REQUIRE_POPPLER();
  PdfFixture f;
  f.table = MakeTable(36, {{"3005", {1, 1}}, {"3001", {2, 4}}});
  const std::string file = f.Write();
  ASSERT_EQ(PageCount(file), 6);
  const std::string firstCodes = PageWords(file, 5);
  EXPECT_TRUE(Has(firstCodes, "0 = Colour 36 (colour 136)")) << firstCodes;
  const std::string secondCodes = PageWords(file, 6);
  EXPECT_FALSE(Has(secondCodes, "= Colour")) << secondCodes;
  EXPECT_TRUE(Has(secondCodes, "1 x 1 = 3005")) << secondCodes;
  EXPECT_TRUE(Has(secondCodes, "2 x 4 = 3001")) << secondCodes;
  EXPECT_TRUE(Has(secondCodes, "Page 6  |  Project \"cat\"")) << secondCodes;

  f.table.Active[35] = 0;
  EXPECT_EQ(PageCount(f.Write("35.pdf")), 5);
}

// A stud page with 30 colours and 7 sizes: the table's second block does not
// fit above the footer and continues on a page of its own, with the page
// label and a footer.
TEST(PdfBlueprint, CountTableContinuesOnANewPageWhenItDoesNotFit) {
  REQUIRE_POPPLER();
  PdfFixture f;
  f.table = MakeTable(30, {{"3005", {1, 1}}});
  f.layout = LayoutGrid(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) f.layout(x, y) = {0, 1, 1};
  }
  for (int c = 0; c < 30; ++c) f.layout(c, 0) = {c, 1, 1};
  f.Place(0, 2, 2, 1, 0);
  f.Place(3, 2, 3, 1, 0);
  f.Place(7, 2, 4, 1, 0);
  f.Place(12, 2, 6, 1, 0);
  f.Place(19, 2, 2, 2, 0);
  f.Place(22, 2, 2, 3, 0);
  f.in.MosaicWidth = f.in.MosaicHeight = 32;
  const std::string file = f.Write();
  // Cover, summary, the stud page, its continued table, one code page.
  EXPECT_EQ(PageCount(file), 5);
  EXPECT_EQ(PdfPageCount(f.in, f.options), 5);
  EXPECT_EQ(f.progress.Position(), 5);
  const std::string studs = PageWords(file, 3);
  const std::string continued = PageWords(file, 4);
  EXPECT_EQ(Occurrences(studs, "1 x 1"), 1) << studs;
  EXPECT_EQ(Occurrences(continued, "1 x 1"), 1) << continued;
  EXPECT_EQ(Occurrences(continued, "2 x 3"), 1) << continued;
  EXPECT_TRUE(Has(continued, "Page 4  |  Project \"cat\"")) << continued;
  EXPECT_TRUE(Has(continued, "1,1")) << continued;
  EXPECT_TRUE(Has(continued, "22 23 24 25 26 27 28 29 30")) << continued;
  // The summary has room for both blocks (and says "1 x 1 (32 Studs)").
  EXPECT_EQ(Occurrences(PageWords(file, 2), "1 x 1"), 3);
}

// A project name that is not UTF-8 (a file name from an old disk) must not
// stop the drawing: the stray byte is shown as '?'.
TEST(PdfBlueprint, ProjectNamesInAndOutOfUtf8) {
  REQUIRE_POPPLER();
  for (const auto& [name, shown] : std::vector<std::pair<std::string, std::string>>{
           {"Caf\xC3\xA9", "Caf\xC3\xA9"}, {"caf\xE9", "caf?"}, {"\xF0\x9F", "??"}}) {
    PdfFixture f;
    f.in.ProjectName = name;
    const std::string file = f.Write();
    EXPECT_EQ(PageCount(file), 5) << shown;
    EXPECT_TRUE(Has(PageWords(file, 2), "Project Summary \"" + shown + "\"")) << PageWords(file, 2);
  }
}

// Stud pages draw a colour as it is; table swatches keep each component at
// most 250. A white brick is outlined in grey so that it shows on the paper,
// others in white.
TEST(PdfBlueprint, WhiteBricksOnStudPagesAndLimitedSwatches) {
  REQUIRE_POPPLER();
  PdfFixture f;
  f.table.ColourRGB[0] = {255, 255, 255};
  f.table.ColourRGB[1] = {20, 40, 200};
  const std::string file = f.Write();
  const Raster studs = RenderPage(file, 3);
  ASSERT_GT(studs.width, 700);
  // Stud (0, 0) is a white 1 x 1 brick at (35, 35) of 22 x 22 units.
  EXPECT_EQ(studs.At(35, 40), (Rgb{160, 160, 160}));
  EXPECT_EQ(studs.At(37, 40), (Rgb{255, 255, 255}));
  // The blue 4 x 2 brick at stud (0, 10): white outline, blue inside.
  EXPECT_EQ(studs.At(35, 35 + 10 * 22 + 12), (Rgb{255, 255, 255}));
  EXPECT_EQ(studs.At(38, 35 + 10 * 22 + 12), (Rgb{20, 40, 200}));

  // The summary's first swatch: column 1 at x = 32 + 2 x 32, y0 = 390 + 30.
  const Raster summary = RenderPage(file, 2);
  EXPECT_EQ(summary.At(96, 400), (Rgb{0xDC, 0xDC, 0xDC}));
  EXPECT_EQ(summary.At(125, 417), (Rgb{250, 250, 250}));
  EXPECT_EQ(summary.At(157, 417), (Rgb{20, 40, 200}));
  // The grey extent of the mosaic in the page map: 31 x 19 units at (50, 305).
  EXPECT_EQ(summary.At(52, 318), (Rgb{0xDE, 0xDE, 0xDE}));
  EXPECT_EQ(summary.At(82, 332), (Rgb{255, 255, 255}));  // second page cell, beyond the mosaic
}

// A mural of 110 stud pages, drawn in sections side by side where the
// machine has the cores: the pages come in order, each footer with the
// page's own number, and as many as PdfPageCount says.
TEST(PdfBlueprint, PagesOfALargeDocumentAreNumberedThrough) {
  REQUIRE_POPPLER();
  PdfFixture f;
  f.layout = LayoutGrid(88, 80);
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 88; ++x) f.layout(x, y) = {(x / 3 + y) % 3, 1, 1};
  }
  f.in.MosaicWidth = 88;
  f.in.MosaicHeight = 80;
  f.options.StudsPerPage = 8;
  const std::string file = f.Write();
  const int pages = PdfPageCount(f.in, f.options);
  ASSERT_EQ(PageCount(file), pages);
  EXPECT_EQ(f.progress.Position(), pages);
  const std::vector<std::string> texts = PageTexts(file);
  ASSERT_EQ(static_cast<int>(texts.size()), pages);
  for (int page = 2; page <= pages; ++page) {
    const std::string footer = "Page " + std::to_string(page) + " | Project";
    EXPECT_TRUE(Has(Squeezed(texts[static_cast<size_t>(page - 1)]), footer)) << "page " << page;
  }
  // Stud pages row by row: page 3 is 1,1, page 4 is 2,1 and page 14 is 1,2.
  EXPECT_TRUE(Has(Squeezed(texts[2]), "1,1"));
  EXPECT_TRUE(Has(Squeezed(texts[3]), "2,1"));
  EXPECT_TRUE(Has(Squeezed(texts[13]), "1,2"));
}

// Documents joined into one: the pages of each follow those of the one
// before, each with its size, and the first one's document information
// stands for the whole.
TEST(PdfJoin, PagesOfEachDocumentFollowInOrder) {
  REQUIRE_POPPLER();
  test::ScratchFolder scratch;
  PdfCanvas first(kPaperA4, false);
  PdfMetadata metadata;
  metadata.Title = "The whole";
  first.SetMetadata(metadata);
  first.Text(100, 100, "first page");
  first.NewPage();
  first.Text(100, 100, "second page");
  PdfCanvas second(kPaperA3, false, 3);
  second.Text(100, 100, "third page on A3");
  second.Rectangle(100, 200, 300, 300, Rgb{0, 0, 0}, Rgb{20, 40, 200});
  PdfCanvas third(kPaperA4, true, 4);
  third.Text(100, 100, "fourth page");
  std::vector<std::string> documents;
  for (PdfCanvas* canvas : {&first, &second, &third}) {
    Result<std::string> bytes = canvas->Finish();
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    documents.push_back(*bytes);
  }
  const Result<std::string> joined = JoinPdfDocuments(documents);
  ASSERT_TRUE(joined.ok()) << joined.error();
  const std::string file = scratch.Write("joined.pdf", *joined);
  ASSERT_EQ(PageCount(file), 4);
  const char* const texts[] = {"first page", "second page", "third page on A3", "fourth page"};
  for (int page = 1; page <= 4; ++page) {
    EXPECT_TRUE(Has(PageWords(file, page), texts[page - 1])) << PageWords(file, page);
  }
  EXPECT_TRUE(Has(Squeezed(Info(file)), "Title: The whole"));
  EXPECT_TRUE(Has(Squeezed(CommandOutput("pdfinfo -f 3 -l 4 " + Quote(file))), "Page 3 size: 842 x 1190"));
  EXPECT_TRUE(Has(Squeezed(CommandOutput("pdfinfo -f 3 -l 4 " + Quote(file))), "Page 4 size: 842 x 595"));
  const Raster onA3 = RenderPage(file, 3);
  ASSERT_GT(onA3.width, 1000);
  EXPECT_EQ(onA3.At(200, 250), (Rgb{20, 40, 200}));
}

TEST(PdfJoin, RefusesFilesItCannotRead) {
  PdfCanvas canvas(kPaperA4, false);
  canvas.Text(100, 100, "alone");
  const Result<std::string> bytes = canvas.Finish();
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  const Result<std::string> one = JoinPdfDocuments({*bytes});
  ASSERT_TRUE(one.ok());
  EXPECT_EQ(*one, *bytes);
  EXPECT_FALSE(JoinPdfDocuments({}).ok());
  std::string cut = *bytes;
  cut.resize(cut.size() / 2);  // no cross-reference table
  for (const std::string& broken : {std::string("not a PDF"), cut}) {
    EXPECT_FALSE(JoinPdfDocuments({*bytes, broken}).ok()) << broken.substr(0, 20);
  }
}

TEST(SavePdf, SavedWithMessageOrOpened) {
  REQUIRE_POPPLER();
  PdfFixture f;
  const std::string file = f.scratch.File("plan.pdf");
  PdfOutcome outcome = f.Save(file);
  EXPECT_EQ(outcome.result, PdfSaveResult::Saved);
  EXPECT_FALSE(outcome.openFile);
  EXPECT_EQ(f.prompter.Texts("inform"),
            std::vector<std::string>{"The PDF file has successfully been saved."});
  EXPECT_FALSE(f.busy);
  EXPECT_EQ(PageCount(file), 5);

  f.options.OpenAfterSaving = true;
  outcome = f.Save(file);
  EXPECT_EQ(outcome.result, PdfSaveResult::Saved);
  EXPECT_TRUE(outcome.openFile);
  EXPECT_EQ(f.prompter.said.size(), 1u);  // no second message
  EXPECT_TRUE(f.log.Lines().empty());
  // Nothing but the file is left in the folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(f.scratch.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(SavePdf, SecondSaveWhileBusyDoesNothing) {
  PdfFixture f;
  f.busy = true;
  const std::string file = f.scratch.File("plan.pdf");
  EXPECT_EQ(f.Save(file).result, PdfSaveResult::Busy);
  EXPECT_TRUE(f.busy);  // still the first run's
  EXPECT_FALSE(FileExists(file));
  EXPECT_TRUE(f.prompter.said.empty());
}

TEST(SavePdf, FileInUseIsWarnedAndLeftAlone) {
  PdfFixture f;
  const std::string file = f.scratch.Write("plan.pdf", "old");
  // Another program's lock, as a PDF viewer that has the file open holds.
  const int holder = ::open(file.c_str(), O_RDWR);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  const PdfOutcome outcome = f.Save(file);
  ::close(holder);
  EXPECT_EQ(outcome.result, PdfSaveResult::FileInUse);
  EXPECT_EQ(f.prompter.Texts("warn"),
            std::vector<std::string>{
                "The target file is in use. Please close that file.\nPrinting will be cancelled."});
  EXPECT_EQ(test::ReadFile(file), "old");
  EXPECT_FALSE(f.busy);
  EXPECT_TRUE(f.log.Lines().empty());
}

// A file that cannot be written is not "in use": the logbook gets the code,
// the file and the system's reason, and no warning is shown.
TEST(SavePdf, UnwritableTargetLogsE025BWithTheReason) {
  PdfFixture f;
  const std::string file = f.scratch.File("no such folder/plan.pdf");
  const PdfOutcome outcome = f.Save(file);
  EXPECT_EQ(outcome.result, PdfSaveResult::Failed);
  EXPECT_EQ(outcome.error, "Cannot write " + file + ": No such file or directory");
  EXPECT_TRUE(f.log.Contains("Error E025B: " + outcome.error));
  EXPECT_EQ(outcome.loggedCode, "Error E025B");
  EXPECT_TRUE(f.prompter.said.empty());
  EXPECT_FALSE(f.busy);
}

TEST(SavePdf, CancelledHalfWayWritesNothing) {
  PdfFixture f;
  const std::string file = f.scratch.Write("plan.pdf", "old");
  f.progress.SetListener([&f](const Progress& p) {
    if (p.Position() == 3) f.progress.Cancel();
  });
  const PdfOutcome outcome = f.Save(file);
  EXPECT_EQ(outcome.result, PdfSaveResult::Cancelled);
  EXPECT_EQ(test::ReadFile(file), "old");
  EXPECT_TRUE(f.prompter.said.empty());
  EXPECT_TRUE(f.log.Lines().empty());
  EXPECT_FALSE(f.busy);
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(f.scratch.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace tessellora
