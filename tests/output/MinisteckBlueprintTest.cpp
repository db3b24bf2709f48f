// The Ministeck PDF blueprint, read back with poppler's tools: pdfinfo for
// the pages, pdftotext for the words and where they stand (-bbox), pdftoppm
// for the pixels of the piece outlines. The tests skip when poppler-utils
// are missing.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Files.h"
#include "output/MinisteckBlueprint.h"
#include "output/PdfBlueprint.h"
#include "output/PdfReadBack.h"
#include "render/Renderer.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

using namespace test;

// The words whose box starts inside the rectangle.
std::vector<std::string> WordsIn(const std::vector<Word>& words, double x1, double y1, double x2, double y2) {
  std::vector<std::string> inside;
  for (const Word& w : words) {
    if (w.x1 >= x1 && w.x1 < x2 && w.y1 >= y1 && w.y1 < y2) inside.push_back(w.text);
  }
  return inside;
}

constexpr Rgb kRed{200, 30, 30};
constexpr Rgb kBlue{30, 60, 200};
constexpr Rgb kYellow{240, 220, 40};
constexpr Rgb kWhite{255, 255, 255};

// A Ministeck mosaic of 34 x 4 cells, 2 x 1 pages at 32 cells a page:
// red single squares everywhere but
// - blue: a lying strip of three at (2, 0), a square of four at (6, 0) and a
//   standing strip of two at (33, 0) on the second page;
// - red: a lying strip of two at (10, 0), and an L-shape with its corner at
//   (32, 2) cut by the page edge (one cell on the first page, two on the
//   second);
// - yellow only in an L-shape with its corner at (1, 2);
// green is active and unused.
struct MinisteckFixture {
  test::ScratchFolder scratch;
  ColourTable table;
  LayoutGrid layout{34, 4};
  Image result{68, 8, DisplayValue(200, 30, 30)};
  BlueprintInputs in;
  PdfOptions options;
  test::RecordingPrompter prompter;
  Logbook log{[] { return ClockTime{10, 0, 0}; }};
  Progress progress;
  bool busy = false;

  MinisteckFixture() {
    table.Allocate(4, 5);
    table.LibraryName = Library::Ministeck;
    const Rgb colours[4] = {kRed, kBlue, kYellow, {40, 160, 60}};
    const char* names[4] = {"Red", "Blue", "Yellow", "Green"};
    const int numbers[4] = {21, 23, 24, 28};
    for (size_t c = 0; c < 4; ++c) {
      table.ColourRGB[c] = colours[c];
      table.ColourValues[c] = DisplayValue(colours[c]);
      table.ColourNames[c] = names[c];
      table.ColourNumbers[c] = numbers[c];
      table.Active[c] = 1;
    }
    const BrickSize sizes[5] = {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 2}};
    for (size_t b = 0; b < 5; ++b) table.BrickSizes[b] = sizes[b];
    table.BrickIDs[4] = "L-shape";
    table.LShapeBrick = 4;

    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 34; ++x) layout(x, y) = {0, 1, 1};
    }
    Place(2, 0, 3, 1, 1);
    Place(6, 0, 2, 2, 1);
    Place(33, 0, 1, 2, 1);
    Place(10, 0, 2, 1, 0);
    PlaceL(1, 2, 1, 2);
    PlaceL(32, 2, 3, 0);

    in.table = &table;
    in.layout = &layout;
    in.result = &result;
    in.texts = &LanguageTexts::BuiltinEnglish();
    in.MosaicWidth = 34;
    in.MosaicHeight = 4;
    in.TotalCost = 0.0f;  // Ministeck pieces cost nothing of their own
    in.MinisteckCost = 0.45f;
    in.CurrencyCode = "EUR";
    in.ProjectName = "cat";
    in.SizeText = "Size: 17.0 x 2.0 cm (1 MB)";
    options.Date.tm_year = 2024 - 1900;
    options.Date.tm_mon = 2;
    options.Date.tm_mday = 7;
    options.Date.tm_hour = 9;
  }

  void Place(int x, int y, int across, int down, int colour) {
    for (int j = y; j < y + down; ++j) {
      for (int i = x; i < x + across; ++i) layout(i, j) = {colour, 0, 0};
    }
    layout(x, y) = {colour, across, down};
  }

  void PlaceL(int x, int y, int orientation, int colour) {
    layout(x, y) = {colour, -2, orientation};
    const LShapeCells others = LShapeNeighbours(orientation);
    for (const LShapeCell& cell : {others.first, others.second})
      layout(x + cell.dx, y + cell.dy) = {colour, -2, cell.code};
  }

  std::string Write(const std::string& name = "ministeck.pdf") {
    const std::string file = scratch.File(name);
    const PdfWritten written = WriteMinisteckPdf(file, in, options, progress);
    EXPECT_TRUE(written.status.ok()) << written.status.error();
    EXPECT_EQ(written.drawFailure, "");
    return file;
  }

  PdfOutcome Save(const std::string& file) {
    return SavePdfBlueprint(file, in, options, prompter, progress, log, busy);
  }
};

TEST(MinisteckPdf, PagesAndTheirTexts) {
  REQUIRE_POPPLER();
  MinisteckFixture f;
  const std::string file = f.Write();
  // Cover, summary, piece pages 1,1 and 2,1, the code page.
  EXPECT_EQ(PageCount(file), 5);
  EXPECT_EQ(MinisteckPageCount(f.in, f.options), 5);
  EXPECT_EQ(f.progress.Position(), 5);
  EXPECT_EQ(f.progress.Maximum(), 5);
  const std::string info = Squeezed(Info(file));
  for (const char* property : {"Title: Tessellora document", "Subject: Tessellora PDF print",
                               "Keywords: Tessellora, LEGO Build Blueprint", "Page size: 595 x 842 pts"}) {
    EXPECT_TRUE(Has(info, property)) << property << "\n" << info;
  }

  const std::string cover = PageWords(file, 1);
  EXPECT_TRUE(Has(cover, "Ministeck Project \"cat\"")) << cover;
  EXPECT_TRUE(Has(cover, "Date: 7 March 2024")) << cover;
  EXPECT_FALSE(Has(cover, "Page 1")) << cover;

  // The cost is the set-and-strip estimate, not the pieces' own cost.
  const std::string summary = PageWords(file, 2);
  for (const char* text :
       {"Ministeck Project Summary \"cat\"", "Date: 7 March 2024", "Est. Cost: 0.45 EUR",
        "Size: 17.0 x 2.0 cm (1 MB)", "Mosaic size: 34 x 4 Studs", "Amount of pages: 2 x 1 (32 Studs)",
        "Amount of colours: 4", "Base plate ID's: 1,1 2,1",
        "Table of cost per Ministeck per colour:", "-  Page 2"}) {
    EXPECT_TRUE(Has(summary, text)) << text << "\n" << summary;
  }
  // Columns red (1) and blue (2); yellow has no straight piece, so no
  // number and no column. Sizes in the order first met: red's 1 x 1 and
  // 1 x 2, then blue's 2 x 2 before its 1 x 3. The red L-shape counts whole.
  const std::string table = PageText(file, 2);
  for (const char* row :
       {R"(^\s*1\s+2\s*$)", R"(^\s*1\s*x\s*1\s+119\s+-\s*$)", R"(^\s*1\s*x\s*2\s+1\s+1\s*$)",
        R"(^\s*2\s*x\s*2\s+-\s+1\s*$)", R"(^\s*1\s*x\s*3\s+-\s+1\s*$)", R"(^\s*L-shape\s+1\s+-\s*$)"}) {
    EXPECT_EQ(LinesMatching(table, row), 1) << row << "\n" << table;
  }
  const std::string rows = std::regex_replace(table, std::regex(R"( +)"), "");
  EXPECT_LT(rows.find("1x2"), rows.find("2x2"));
  EXPECT_LT(rows.find("2x2"), rows.find("1x3"));

  // Each piece page counts its own pieces and the cells of L-shapes on it:
  // the cut red L-shape has one cell on 1,1 (round(1 / 3) = 0) and two on
  // 2,1 (round(2 / 3) = 1).
  const std::string first = PageText(file, 3);
  for (const char* row :
       {R"(^\s*1\s*x\s*1\s+115\s+-\s*$)", R"(^\s*1\s*x\s*2\s+1\s+-\s*$)", R"(^\s*2\s*x\s*2\s+-\s+1\s*$)",
        R"(^\s*1\s*x\s*3\s+-\s+1\s*$)", R"(^\s*L-shape\s+0\s+-\s*$)"}) {
    EXPECT_EQ(LinesMatching(first, row), 1) << row << "\n" << first;
  }
  const std::string second = PageText(file, 4);
  for (const char* row :
       {R"(^\s*1\s*x\s*1\s+4\s+-\s*$)", R"(^\s*1\s*x\s*2\s+-\s+1\s*$)", R"(^\s*L-shape\s+1\s+-\s*$)"}) {
    EXPECT_EQ(LinesMatching(second, row), 1) << row << "\n" << second;
  }
  for (int page : {3, 4}) {
    const std::string words = PageWords(file, page);
    EXPECT_TRUE(Has(words, "The exact amount of L-shapes may be different due to page overlapping bricks."))
        << words;
    EXPECT_TRUE(Has(words, "-  Page " + std::to_string(page))) << words;
  }
  EXPECT_TRUE(Has(PageWords(file, 3), "1,1"));
  EXPECT_TRUE(Has(PageWords(file, 4), "2,1"));

  const std::string codes = PageWords(file, 5);
  for (const char* text : {"Tessellora colour & brick codes", "1 = Red (colour 21)", "2 = Blue (colour 23)",
                           "0 = Yellow (colour 24)", "0 = Green (colour 28)", "-  Page 5"}) {
    EXPECT_TRUE(Has(codes, text)) << text << "\n" << codes;
  }
}

// A4 portrait at 32 cells a page: cells of 20 units from (50, 50), numbers
// in size 6, the footer at y = 1086 and the page label at (704, 1040).
TEST(MinisteckPdf, PiecePageGeometryOnA4) {
  REQUIRE_POPPLER();
  MinisteckFixture f;
  const std::string file = f.Write();
  const std::vector<Word> words = PageWordBoxes(file, 4);
  const Word* footer = Find(words, "Tessellora");
  const Word* label = Find(words, "2,1");
  ASSERT_NE(footer, nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_NEAR(footer->x1, 30, 1.5);
  EXPECT_NEAR(footer->y1, 1086, 2.5);
  EXPECT_NEAR(label->x1, 704, 1.5);
  EXPECT_NEAR(label->y1, 1040, 6);
  // The blue strip's number at cell (33, 0): (70 + 3, 50 + 2), a size 6
  // against the footer's 8.
  const std::vector<std::string> cell = WordsIn(words, 70, 50, 90, 70);
  ASSERT_EQ(cell, std::vector<std::string>{"2"});
  for (const Word& w : words) {
    if (w.x1 < 70 || w.x1 >= 90 || w.y1 < 50 || w.y1 >= 70) continue;
    EXPECT_NEAR(w.x1, 73, 1.5);
    EXPECT_NEAR(w.y1, 52, 2);
    EXPECT_NEAR((w.y2 - w.y1) / (footer->y2 - footer->y1), 6.0 / 8.0, 0.02);
  }

  // Outlines on page 1,1: the blue square of four at (6, 0) fills from
  // (171, 51); the red single square at (8, 0) starts with its white
  // outline at 50 + 8 x 20.
  const Raster page = RenderPage(file, 3);
  ASSERT_GT(page.width, 700);
  EXPECT_EQ(page.At(190, 70), kBlue);
  EXPECT_EQ(page.At(170, 70), kWhite);
  EXPECT_EQ(page.At(210, 60), kWhite);
  EXPECT_EQ(page.At(215, 60), kRed);
}

// The yellow L-shape (corner (1, 2), a cell right of it and one above) is
// outlined along its outer edges only, and only its corner is numbered; the
// red L-shape's cells on 2,1 likewise.
TEST(MinisteckPdf, LShapesOutlinedAroundAndNumberedAtTheCorner) {
  REQUIRE_POPPLER();
  MinisteckFixture f;
  const std::string file = f.Write();
  const Raster page = RenderPage(file, 3);
  ASSERT_GT(page.width, 700);
  // Corner cell (70..90, 90..110), right cell (90..110, 90..110), upper cell
  // (70..90, 70..90).
  EXPECT_EQ(page.At(70, 100), kWhite);   // the corner's left edge
  EXPECT_EQ(page.At(80, 110), kWhite);   // its bottom
  EXPECT_EQ(page.At(90, 100), kYellow);  // no line between corner and right cell
  EXPECT_EQ(page.At(80, 90), kYellow);   // nor between corner and upper cell
  EXPECT_EQ(page.At(110, 100), kWhite);  // the right cell's right edge
  EXPECT_EQ(page.At(100, 90), kWhite);   // and its top
  EXPECT_EQ(page.At(90, 80), kWhite);    // the upper cell's right edge
  EXPECT_EQ(page.At(80, 70), kWhite);    // and its top

  // Yellow has no colour number: its corner shows 0, the other two cells
  // nothing.
  const std::vector<Word> first = PageWordBoxes(file, 3);
  EXPECT_EQ(WordsIn(first, 70, 90, 90, 110), std::vector<std::string>{"0"});
  EXPECT_TRUE(WordsIn(first, 90, 90, 110, 110).empty());
  EXPECT_TRUE(WordsIn(first, 70, 70, 90, 90).empty());
  EXPECT_TRUE(WordsIn(first, 670, 90, 690, 110).empty());                       // the red L's cell (31, 2)
  EXPECT_EQ(WordsIn(first, 650, 90, 670, 110), std::vector<std::string>{"1"});  // a single square
  // On 2,1 the red corner (32, 2) is numbered, its cell below is not, nor is
  // the blue strip's second cell.
  const std::vector<Word> second = PageWordBoxes(file, 4);
  EXPECT_EQ(WordsIn(second, 50, 90, 70, 110), std::vector<std::string>{"1"});
  EXPECT_TRUE(WordsIn(second, 50, 110, 70, 130).empty());
  EXPECT_TRUE(WordsIn(second, 70, 70, 90, 90).empty());
}

TEST(MinisteckPdf, SavePdfWritesTheMinisteckBlueprintForAMinisteckTable) {
  REQUIRE_POPPLER();
  MinisteckFixture f;
  const std::string file = f.scratch.File("plan.pdf");
  const PdfOutcome outcome = f.Save(file);
  EXPECT_EQ(outcome.result, PdfSaveResult::Saved);
  EXPECT_EQ(outcome.errorCode, "Error E032");
  EXPECT_EQ(f.prompter.Texts("inform"),
            std::vector<std::string>{"The PDF file has successfully been saved."});
  EXPECT_FALSE(f.busy);
  EXPECT_EQ(PageCount(file), 5);
  EXPECT_TRUE(Has(PageWords(file, 2), "Ministeck Project Summary")) << PageWords(file, 2);
}

TEST(MinisteckPdf, UnwritableTargetLogsE032) {
  MinisteckFixture f;
  const std::string file = f.scratch.File("no such folder/plan.pdf");
  const PdfOutcome outcome = f.Save(file);
  EXPECT_EQ(outcome.result, PdfSaveResult::Failed);
  EXPECT_EQ(outcome.loggedCode, "Error E032");
  EXPECT_TRUE(f.log.Contains("Error E032: " + outcome.error)) << outcome.error;
  EXPECT_TRUE(f.prompter.said.empty());
  EXPECT_FALSE(f.busy);
}

TEST(MinisteckPdf, CancelWritesNothing) {
  MinisteckFixture f;
  const std::string file = f.scratch.Write("plan.pdf", "old");
  f.progress.SetListener([&f](const Progress& p) {
    if (p.Position() == 3) f.progress.Cancel();
  });
  const PdfOutcome outcome = f.Save(file);
  EXPECT_EQ(outcome.result, PdfSaveResult::Cancelled);
  EXPECT_EQ(test::ReadFile(file), "old");
  EXPECT_TRUE(f.log.Lines().empty());
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(f.scratch.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

// A failure while drawing the fourth page keeps the three pages drawn
// before it, and is passed on instead of a success message.
TEST(MinisteckPdf, DrawingFailureSavesThePagesDrawnSoFar) {
  REQUIRE_POPPLER();
  MinisteckFixture f;
  f.progress.SetListener([](const Progress& p) {
    if (p.Position() == 3) throw std::runtime_error("out of paper");
  });
  const std::string file = f.scratch.File("plan.pdf");
  const PdfOutcome outcome = f.Save(file);
  EXPECT_EQ(outcome.result, PdfSaveResult::Saved);
  EXPECT_NE(outcome.drawFailure.find("out of paper"), std::string::npos) << outcome.drawFailure;
  EXPECT_TRUE(f.prompter.said.empty());
  EXPECT_EQ(PageCount(file), 3);
}

}  // namespace
}  // namespace tessellora
