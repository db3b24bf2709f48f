// The pegboard (beads) PDF blueprint, read back with poppler's tools:
// pdfinfo for the pages and properties, pdftotext for the words and where
// they stand (-bbox), pdftoppm for the beads' pixels. The tests that read
// the document skip when poppler-utils are missing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Files.h"
#include "core/Numbers.h"
#include "output/PdfReadBack.h"
#include "output/PegboardBlueprint.h"
#include "output/PegboardBlueprintParts.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

using namespace test;

// The words whose box starts inside the band top <= y < bottom.
std::vector<Word> WordsBetween(const std::vector<Word>& words, double top, double bottom) {
  std::vector<Word> inside;
  for (const Word& w : words)
    if (w.y1 >= top && w.y1 < bottom) inside.push_back(w);
  return inside;
}

constexpr Rgb kWhite{255, 255, 255};

// A round board of bw x bh pixels: pegs every 13 pixels inside a disc, the
// beads taking the bead colours in turn. The table has 11 colours; "Unused"
// (index 1) has no bead, so bead numbers skip it, and the seventh bead
// colour is table colour 10, whose numbers are not moved right. "White" is
// drawn limited to 250; "Gr\xFC" is no UTF-8 and prints as "Gr?".
struct PegboardFixture {
  static constexpr int kBeadColourIndex[7] = {0, 2, 3, 4, 5, 6, 10};

  ScratchFolder scratch;
  ColourTable table;
  LayoutGrid layout;
  PegboardBlueprintInputs in;
  RecordingPrompter prompter;
  Logbook log{[] { return ClockTime{10, 0, 0}; }};
  Progress progress;
  bool busy = false;
  int beads = 0;

  explicit PegboardFixture(int colours = 5, char kind = '5', int bw = 400, int bh = 600) {
    const Rgb rgb[11] = {{200, 30, 30}, {9, 9, 9},       {30, 60, 200}, {240, 220, 40},
                         {40, 160, 60}, {255, 255, 255}, {20, 20, 20},  {0, 0, 0},
                         {0, 0, 0},     {0, 0, 0},       {250, 130, 20}};
    const char* names[11] = {"Red",   "Unused", "Blue",   "Yellow", "Gr\xFC", "White",
                             "Black", "Spare1", "Spare2", "Spare3", "Orange"};
    table.Allocate(11, 1);
    table.IsBeads = true;
    for (size_t c = 0; c < 11; ++c) {
      table.ColourRGB[c] = rgb[c];
      table.ColourNames[c] = names[c];
    }
    layout.Resize(bw, bh, LayoutCell{-1, 0, 0});
    const int radius = std::min(bw, bh) / 2 - 10;
    for (int x = 8; x < bw; x += 13) {
      for (int y = 8; y < bh; y += 13) {
        const int dx = x - bw / 2;
        const int dy = y - bh / 2;
        if (dx * dx + dy * dy > radius * radius) continue;
        const int c = kBeadColourIndex[beads % colours];
        layout(x, y) = {c, 1, 1};
        ++table.BrickUsed(0, c);
        ++beads;
      }
    }
    in.table = &table;
    in.layout = &layout;
    in.texts = &LanguageTexts::BuiltinEnglish();
    in.Kind = kind;
    in.ProjectName = "5round";
    in.Date.tm_year = 2024 - 1900;
    in.Date.tm_mon = 2;
    in.Date.tm_mday = 7;
  }

  PegboardPageSetup Setup() const {
    return PegboardSetup(layout.Width(), layout.Height(), in.Kind, in.Metric);
  }

  // The first bead in column order, with its table colour.
  LayoutCell FirstBead(int& x, int& y) const {
    for (x = 0; x < layout.Width(); ++x)
      for (y = 0; y < layout.Height(); ++y)
        if (layout(x, y).colour >= 0) return layout(x, y);
    return {};
  }

  std::string Write(const std::string& name = "board.pdf") {
    const std::string file = scratch.File(name);
    const PdfWritten written = WritePegboardBlueprint(file, in, progress);
    EXPECT_TRUE(written.status.ok()) << written.status.error();
    return file;
  }

  PdfOutcome Save(const std::string& file) {
    return SavePegboardPdf(file, in, prompter, progress, log, busy);
  }
};

// The set-up numbers by paper, board height and kind: the resolution grows
// with the board's height, the font sizes and the colour list's rows with
// the resolution; the bead radii follow the kind.
TEST(PegboardPdf, SetUpByPaperBoardAndKind) {
  struct Case {
    bool metric;
    int bw, bh;
    char kind;
    int g, f, legend, row, top, r1, z;
    double k1, r2;
  };
  const Case cases[] = {
      // A4, 600 pixels high: 300 units an inch, font 38, legend 30, rows of 70.
      {true, 400, 600, '5', 300, 38, 30, 70, 250, 40, 27, (2479.1667 - 100) / 400, 22.9167},
      {true, 400, 600, '1', 300, 38, 30, 70, 250, 63, 42, (2479.1667 - 100) / 400, 45.8333},
      {true, 400, 600, '2', 300, 38, 30, 70, 250, 21, 14, (2479.1667 - 100) / 400, 11.9167},
      // Any other kind: no bead size at all.
      {true, 400, 600, 'x', 300, 38, 30, 70, 250, 0, 0, (2479.1667 - 100) / 400, 0.0},
      // 1000 pixels: round(300 x 1000 / 692) = 434 units an inch.
      {true, 400, 1000, '5', 434, 54, 43, 101, 250, 58, 39, (595 * 434 / 72.0 - 100) / 400, 22.9167},
      // Letter: 612 points wide.
      {false, 400, 600, '5', 300, 38, 30, 70, 250, 41, 27, (2550 - 100) / 400.0, 22.9167},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind) + " " + std::to_string(c.bh) + (c.metric ? " A4" : " Letter"));
    const PegboardPageSetup s = PegboardSetup(c.bw, c.bh, c.kind, c.metric);
    EXPECT_EQ(s.resolution, c.g);
    EXPECT_EQ(s.fontSize, c.f);
    EXPECT_EQ(s.listFontSize, c.legend);
    EXPECT_EQ(s.rowHeight, c.row);
    EXPECT_EQ(s.top, c.top);
    EXPECT_EQ(s.boardRadius, c.r1);
    EXPECT_EQ(s.numberSize, c.z);
    EXPECT_NEAR(s.boardScale, c.k1, 1e-3);
    EXPECT_NEAR(s.printRadius, c.r2, 1e-3);
    EXPECT_EQ(s.footerY, Round(s.pageHeight - 3 * c.f));
  }
  EXPECT_EQ(PegboardSetup(400, 600, '5', false).paperHeight, 792);
}

TEST(PegboardPdf, TotalRowFollowsHalfToEvenRounding) {
  // 5 colours: rows 0..2 and the total on row 3; 7: round(3.5) = 4, so
  // the total stands on row 5 after an empty row.
  const int rows[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {5, 3}, {7, 5}, {9, 5}};
  for (const auto& r : rows) EXPECT_EQ(PegboardTotalRow(r[0]), r[1]) << r[0] << " colours";
}

TEST(PegboardPdf, PagesPropertiesAndTexts) {
  REQUIRE_POPPLER();
  PegboardFixture f;
  const std::string file = f.Write();
  EXPECT_EQ(PageCount(file), 3);
  EXPECT_EQ(f.progress.Position(), 3);
  EXPECT_EQ(f.progress.Maximum(), 3);
  const std::string info = Squeezed(Info(file));
  for (const char* property :
       {"Title: Tessellora document", "Subject: Tessellora PDF print",
        "Keywords: Tessellora, Beads Shaped Build Blueprint", "Page size: 595 x 842 pts"}) {
    EXPECT_TRUE(Has(info, property)) << property << "\n" << info;
  }

  for (int page = 1; page <= 3; ++page) {
    const std::string words = PageWords(file, page);
    EXPECT_TRUE(Has(words, "Page " + std::to_string(page) + " | Project \"5round\"")) << words;
    EXPECT_EQ(Has(words, "PDF blueprint made with Tessellora"), page < 3) << words;
    EXPECT_EQ(Has(words, "2024"), page < 3) << words;
  }

  // Every bead on the board carries its colour's bead number; the
  // print-size page has none.
  const PegboardPageSetup s = f.Setup();
  const std::vector<Word> board = WordsBetween(PageWordBoxes(file, 1, s.resolution), s.top - 100, s.footerY);
  for (int number = 1; number <= 5; ++number) {
    const int c = PegboardFixture::kBeadColourIndex[number - 1];
    int shown = 0;
    for (const Word& w : board) shown += w.text == std::to_string(number) ? 1 : 0;
    EXPECT_EQ(shown, f.table.BrickUsed(0, c)) << "bead number " << number;
  }
  EXPECT_EQ(static_cast<int>(board.size()), f.beads);
  EXPECT_TRUE(WordsBetween(PageWordBoxes(file, 2, s.resolution), s.top - 100, s.footerY).empty());

  const std::string list = PageWords(file, 3);
  const char* names[5] = {"Red", "Blue", "Yellow", "Gr?", "White"};
  for (int number = 1; number <= 5; ++number) {
    const int c = PegboardFixture::kBeadColourIndex[number - 1];
    const std::string line = std::to_string(number) + " = " + names[number - 1] + " (" +
                             std::to_string(f.table.BrickUsed(0, c)) + "x)";
    EXPECT_TRUE(Has(list, line)) << line << "\n" << list;
  }
  EXPECT_FALSE(Has(list, "Unused")) << list;
  EXPECT_TRUE(Has(list, "Total number of beads: " + std::to_string(f.beads))) << list;
  EXPECT_TRUE(Has(list, "Tessellora colour codes")) << list;
}

// Where things stand on A4 with a board 600 pixels high (300 units an
// inch): the footer at round(3508.3 - 3 x 38) = 3394, a bead number at
// (round(k1 x + 50 - r1 / 2 + o), round(k1 y + top - r1 / 1.9)), the colour
// list in rows of 70 units from 7 x 50 with the second column 1300 units
// right, and the total of 5 colours on row 3.
TEST(PegboardPdf, PositionsOnA4) {
  REQUIRE_POPPLER();
  PegboardFixture f;
  const std::string file = f.Write();
  const PegboardPageSetup s = f.Setup();
  ASSERT_EQ(s.resolution, 300);
  ASSERT_EQ(s.footerY, 3394);

  const std::vector<Word> board = PageWordBoxes(file, 1, 300);
  const Word* footer = Find(board, "Page");
  ASSERT_NE(footer, nullptr);
  EXPECT_NEAR(footer->x1, 60, 1.5);
  EXPECT_NEAR(footer->y1, 3394, 8);
  // The first bead in column order, colour 0: its number moves right by
  // round(38 / 3) = 13.
  int x = 0, y = 0;
  const LayoutCell bead = f.FirstBead(x, y);
  ASSERT_EQ(bead.colour, 0);
  const double k1 = s.boardScale;
  const int r1 = s.boardRadius;
  const double numberX = Round(k1 * x + 50 - r1 / 2.0 + 13);
  const double numberY = Round(k1 * y + s.top - r1 / 1.9);
  const Word* nearest = nullptr;
  for (const Word& w : board)
    if (std::abs(w.x1 - numberX) < 3 && std::abs(w.y1 - numberY) < 12) nearest = &w;
  ASSERT_NE(nearest, nullptr) << numberX << ", " << numberY;
  EXPECT_EQ(nearest->text, "1");
  // Size z = 27 against the footer's 38.
  EXPECT_NEAR((nearest->y2 - nearest->y1) / (footer->y2 - footer->y1), 27.0 / 38.0, 0.03);

  const std::vector<Word> list = PageWordBoxes(file, 3, 300);
  const Word* first = Find(list, "1");
  const Word* second = Find(list, "2");
  const Word* fourth = Find(list, "4");
  const Word* fifth = Find(list, "5");
  const Word* total = Find(list, "Total");
  for (const Word* w : {first, second, fourth, fifth, total}) ASSERT_NE(w, nullptr);
  EXPECT_NEAR(first->x1, 200 + 70 + 10, 1.5);
  EXPECT_NEAR(first->y1, 7 * 50 + 4, 8);
  EXPECT_NEAR(second->x1, 200 + 70 + 10 + 1300, 1.5);
  EXPECT_NEAR(second->y1, first->y1, 1);
  EXPECT_NEAR(fourth->x1, second->x1, 1);
  EXPECT_NEAR(fourth->y1 - first->y1, 70, 1);
  EXPECT_NEAR(fifth->x1, first->x1, 1);
  EXPECT_NEAR(fifth->y1 - first->y1, 2 * 70, 1);
  EXPECT_NEAR(total->x1, 200 + 70 + 10, 1.5);
  EXPECT_NEAR(total->y1 - first->y1, 3 * 70, 1);
  // Legend size 30 against the footer's 38.
  const Word* listFooter = Find(list, "Page");
  ASSERT_NE(listFooter, nullptr);
  EXPECT_NEAR((first->y2 - first->y1) / (listFooter->y2 - listFooter->y1), 30.0 / 38.0, 0.03);
}

// Seven colours on Letter: round(7 / 2) + 1 = 5, the total on row index 5;
// the seventh bead colour is table colour 10, whose numbers are not moved.
TEST(PegboardPdf, SevenColoursOnLetter) {
  REQUIRE_POPPLER();
  PegboardFixture f(7);
  f.in.Metric = false;
  const std::string file = f.Write();
  EXPECT_TRUE(Has(Squeezed(Info(file)), "Page size: 612 x 792 pts"));
  const std::vector<Word> list = PageWordBoxes(file, 3, 300);
  const Word* first = Find(list, "1");
  const Word* total = Find(list, "Total");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(total, nullptr);
  EXPECT_NEAR(total->y1 - first->y1, 5 * 70, 1);
  EXPECT_TRUE(Has(PageWords(file, 3), "7 = Orange (" + std::to_string(f.table.BrickUsed(0, 10)) + "x)"));

  // Each bead of table colour 10 has its "7" at (round(k1 x + 50 - r1 / 2),
  // round(k1 y + top - r1 / 1.9)), without the shift of the first ten.
  const PegboardPageSetup s = f.Setup();
  const std::vector<Word> board = PageWordBoxes(file, 1, 300);
  int shown = 0;
  for (int x = 0; x < f.layout.Width(); ++x) {
    for (int y = 0; y < f.layout.Height(); ++y) {
      if (f.layout(x, y).colour != 10) continue;
      const double wx = Round(s.boardScale * x + 50 - s.boardRadius / 2.0);
      const double wy = Round(s.boardScale * y + s.top - s.boardRadius / 1.9);
      bool found = false;
      for (const Word& w : board)
        found = found || (w.text == "7" && std::abs(w.x1 - wx) < 1.5 && std::abs(w.y1 - wy) < 12);
      EXPECT_TRUE(found) << x << ", " << y;
      shown += found ? 1 : 0;
    }
  }
  EXPECT_EQ(shown, f.table.BrickUsed(0, 10));
}

// The beads' pixels, rendered at 96 dpi (a unit is 96 / 300 pixels): the
// board page at the scale k1, the print-size page at 300 / 72 units per
// board pixel from the left edge, white limited to 250; the print-and-cut
// picture in the bottom right corner of page 2.
TEST(PegboardPdf, BeadsDrawnOnBothPages) {
  REQUIRE_POPPLER();
  PegboardFixture f;
  const std::string file = f.Write();
  const PegboardPageSetup s = f.Setup();
  const Raster board = RenderPage(file, 1);
  const Raster print = RenderPage(file, 2);
  ASSERT_GT(board.width, 700);
  ASSERT_GT(print.width, 700);
  const double px = 96.0 / 300.0;
  int checked = 0;
  for (int x = 0; x < f.layout.Width(); ++x) {
    for (int y = 0; y < f.layout.Height(); ++y) {
      const int c = f.layout(x, y).colour;
      if (c < 0) continue;
      const Rgb rgb = f.table.ColourRGB[static_cast<size_t>(c)];
      const Rgb expected = c == 5 ? Rgb{250, 250, 250} : rgb;
      // Left of the number, inside the bead.
      const double bx = (s.boardScale * x + 50 - 0.75 * s.boardRadius) * px;
      const double by = (s.boardScale * y + s.top) * px;
      EXPECT_EQ(board.At(static_cast<int>(bx), static_cast<int>(by)), expected) << x << ", " << y;
      const double cx = kPegboardPrintScale * x * px;
      const double cy = (kPegboardPrintScale * y + s.top) * px;
      EXPECT_EQ(print.At(static_cast<int>(cx), static_cast<int>(cy)), expected) << x << ", " << y;
      ++checked;
    }
  }
  EXPECT_EQ(checked, f.beads);
  // Between the beads the paper shows.
  EXPECT_EQ(print.At(static_cast<int>(kPegboardPrintScale * 14.5 * px),
                     static_cast<int>((kPegboardPrintScale * 300 + s.top) * px)),
            kWhite);

  // Ink in the print-and-cut picture's box, none right of it.
  const int x1 = static_cast<int>((s.pageWidth - 338) * px);
  const int y1 = static_cast<int>((s.pageHeight - 194) * px);
  int inked = 0;
  for (int y = y1; y < y1 + static_cast<int>(144 * px); ++y)
    for (int x = x1; x < x1 + static_cast<int>(288 * px); ++x) inked += print.At(x, y) == kWhite ? 0 : 1;
  EXPECT_GT(inked, 100);
  for (int y = y1; y < print.height; ++y)
    for (int x = static_cast<int>((s.pageWidth - 45) * px); x < print.width; ++x)
      ASSERT_EQ(print.At(x, y), kWhite);
}

// A board whose name gives no known kind: radii 0, so neither beads nor
// numbers show, and the document is whole all the same.
TEST(PegboardPdf, UnknownKindDrawsNoBeads) {
  REQUIRE_POPPLER();
  PegboardFixture f(5, 0);
  const std::string file = f.Write();
  EXPECT_EQ(PageCount(file), 3);
  const PegboardPageSetup s = f.Setup();
  EXPECT_TRUE(WordsBetween(PageWordBoxes(file, 1, 300), s.top - 100, s.footerY).empty());
  EXPECT_TRUE(Has(PageWords(file, 3), "Total number of beads: " + std::to_string(f.beads)));
  int x = 0, y = 0;
  f.FirstBead(x, y);
  const double px = 96.0 / 300.0;
  EXPECT_EQ(RenderPage(file, 1).At(static_cast<int>((s.boardScale * x + 50) * px),
                                   static_cast<int>((s.boardScale * y + s.top) * px)),
            kWhite);
  EXPECT_EQ(RenderPage(file, 2).At(static_cast<int>(kPegboardPrintScale * x * px),
                                   static_cast<int>((kPegboardPrintScale * y + s.top) * px)),
            kWhite);
}

TEST(PegboardPdf, SavedFileIsOpenedWithoutAMessage) {
  REQUIRE_POPPLER();
  PegboardFixture f;
  const std::string file = f.scratch.File("board.pdf");
  const PdfOutcome outcome = f.Save(file);
  EXPECT_EQ(outcome.result, PdfSaveResult::Saved);
  EXPECT_TRUE(outcome.openFile);
  EXPECT_EQ(outcome.errorCode, "Error E038");
  EXPECT_TRUE(f.prompter.said.empty());
  EXPECT_TRUE(f.log.Lines().empty());
  EXPECT_FALSE(f.busy);
  EXPECT_EQ(PageCount(file), 3);
}

TEST(PegboardPdf, UnwritableTargetLogsE038) {
  PegboardFixture f;
  const std::string file = f.scratch.File("no such folder/board.pdf");
  const PdfOutcome outcome = f.Save(file);
  EXPECT_EQ(outcome.result, PdfSaveResult::Failed);
  EXPECT_FALSE(outcome.openFile);
  EXPECT_EQ(outcome.loggedCode, "Error E038");
  EXPECT_TRUE(f.log.Contains("Error E038: " + outcome.error)) << outcome.error;
  EXPECT_FALSE(FileExists(file));
  EXPECT_TRUE(f.prompter.said.empty());
  EXPECT_FALSE(f.busy);
}

// A busy flag already set, or a target another program holds: nothing
// written, and the flag left as it was found.
TEST(PegboardPdf, BusyOrFileInUseWritesNothing) {
  PegboardFixture f;
  const std::string file = f.scratch.Write("board.pdf", "old");
  f.busy = true;
  EXPECT_EQ(f.Save(file).result, PdfSaveResult::Busy);
  EXPECT_TRUE(f.busy);
  EXPECT_TRUE(f.prompter.said.empty());

  f.busy = false;
  const int holder = ::open(file.c_str(), O_RDWR);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  const PdfOutcome outcome = f.Save(file);
  ::close(holder);
  EXPECT_EQ(outcome.result, PdfSaveResult::FileInUse);
  EXPECT_EQ(f.prompter.Texts("warn"),
            std::vector<std::string>{
                "The target file is in use. Please close that file.\nPrinting will be cancelled."});
  EXPECT_EQ(ReadFile(file), "old");
  EXPECT_FALSE(f.busy);
  EXPECT_TRUE(f.log.Lines().empty());
}

int FilesIn(const std::string& folder) {
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++entries;
  return entries;
}

TEST(PegboardPdf, CancelWritesNothing) {
  PegboardFixture f;
  const std::string file = f.scratch.Write("board.pdf", "old");
  f.progress.SetListener([&f](const Progress& p) {
    if (p.Position() == 2) f.progress.Cancel();
  });
  const PdfOutcome outcome = f.Save(file);
  EXPECT_EQ(outcome.result, PdfSaveResult::Cancelled);
  EXPECT_EQ(ReadFile(file), "old");
  EXPECT_EQ(FilesIn(f.scratch.path()), 1);
  EXPECT_TRUE(f.log.Lines().empty());
  EXPECT_FALSE(f.busy);
}

// Unlike the brick and Ministeck blueprints, a failure while drawing saves
// nothing; it goes to the general error report, not the logbook.
TEST(PegboardPdf, DrawingFailureSavesNothing) {
  PegboardFixture f;
  f.progress.SetListener([](const Progress& p) {
    if (p.Position() == 2) throw std::runtime_error("out of ink");
  });
  const std::string file = f.scratch.File("board.pdf");
  const PdfOutcome outcome = f.Save(file);
  EXPECT_EQ(outcome.result, PdfSaveResult::Failed);
  EXPECT_NE(outcome.drawFailure.find("out of ink"), std::string::npos) << outcome.drawFailure;
  EXPECT_FALSE(outcome.openFile);
  EXPECT_EQ(outcome.loggedCode, "");
  EXPECT_TRUE(f.log.Lines().empty());
  EXPECT_EQ(FilesIn(f.scratch.path()), 0);
  EXPECT_FALSE(f.busy);
}

}  // namespace
}  // namespace tessellora
