#include "bricklink/CatalogueMatrix.h"

#include <gtest/gtest.h>

#include "lang/LanguageTexts.h"
#include "support/Tables.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

using Marks = std::vector<SelectionMark>;
constexpr SelectionMark N = SelectionMark::None;
constexpr SelectionMark S = SelectionMark::Selected;
constexpr SelectionMark O = SelectionMark::NotAvailable;

// Parts (columns) 3001, 3003, 3024, 9999 (never sold); colours (rows)
// Black 11, Red 5, White 1, Pink 99 (never sold).
enum Part { k3001, k3003, k3024, k9999 };
enum Colour { kBlack, kRed, kWhite, kPink };

PriceRow Used(const std::string& part, const std::string& colour, const std::string& qty, const std::string& min,
              const std::string& avg, const std::string& qtyAvg, const std::string& max) {
  return {part, colour, "1", qty, min, avg, qtyAvg, max};
}

// Each combination has the price row of its position.
Catalogue SampleCatalogue() {
  Catalogue c;
  c.Parts = {{"3001", "Brick", 0, "Brick 2 x 4", 2, 4, 1.2},
             {"3003", "Brick", 0, "Brick 2 x 2", 2, 2, 1.2},
             {"3024", "Plate", 0, "Plate 1 x 1", 1, 1, 0.4},
             {"9999", "Plate", 0, "Never sold", 1, 1, 0.4}};
  c.Colours = {{11, "Black", "212121", 33, 33, 33},
               {5, "Red", "B30006", 179, 0, 6},
               {1, "White", "FFFFFF", 255, 255, 255},
               {99, "Pink", "FFC0CB", 255, 192, 203}};
  c.Bricks = {{"3001", 11, 0}, {"3001", 5, 0}, {"3003", 11, 0}, {"8888", 5, 0}, {"3024", 1, 0}, {"3003", 77, 0}};
  c.UsedPrices = {Used("3001", "11", "100", "0.05", "0.125", "0.11", "0.3"),
                  Used("3001", "5", "40", "0", "0", "0", "0"),
                  Used("3003", "11", "7", "0.2", "0,375", "0.3", "0.5"),
                  Used("8888", "5", "3", "9.99", "9.99", "9.99", "9.99"),
                  Used("3024", "1", "", "", "", "", ""),  // no used offers
                  Used("3003", "77", "1", "1", "1", "1", "1")};
  c.NewPrices = c.UsedPrices;
  c.NewPrices[0] = {"3001", "11", "2", "50", "0.15", "0.25", "0.2", "0.5"};
  c.NewPrices[4] = {"3024", "1", "1", "3", "0.07", "0.07", "0.07", "0.07"};
  return c;
}

void Select(CatalogueMatrix& matrix, std::initializer_list<Part> parts, std::initializer_list<Colour> colours) {
  std::fill(matrix.PartMarks.begin(), matrix.PartMarks.end(), N);
  std::fill(matrix.ColourMarks.begin(), matrix.ColourMarks.end(), N);
  for (Part p : parts) matrix.PartMarks[p] = S;
  for (Colour c : colours) matrix.ColourMarks[c] = S;
}

TEST(CatalogueMatrix, OverviewPlacesCombinationsByPartAndColour) {
  const CatalogueMatrix matrix = CreateOverview(SampleCatalogue());
  ASSERT_EQ(matrix.Colours(), 4);
  ASSERT_EQ(matrix.Parts(), 4);
  ASSERT_EQ(matrix.Cost.size(), 4u);
  EXPECT_EQ(matrix.Cost[kBlack][k3001], "0.125");
  EXPECT_EQ(matrix.Amount[kBlack][k3001], "100");
  EXPECT_EQ(matrix.Cost[kRed][k3001], "0");
  EXPECT_EQ(matrix.Cost[kBlack][k3003], "0,375");
  EXPECT_EQ(matrix.Amount[kWhite][k3024], "");
  // The combinations of the missing part 8888 and the missing colour 77 are
  // dropped; nothing lands in another cell.
  int filled = 0;
  for (const auto& row : matrix.Amount)
    for (const std::string& cell : row) filled += cell.empty() ? 0 : 1;
  EXPECT_EQ(filled, 3);
  for (const auto& row : matrix.Cost)
    for (const std::string& cell : row) EXPECT_NE(cell, "9.99");
}

TEST(CatalogueMatrix, PriceKindsChooseTableAndColumn) {
  const Catalogue catalogue = SampleCatalogue();
  const std::pair<std::string, std::string> expected[kPriceKinds] = {
      {"0.05", "100"}, {"0.125", "100"}, {"0.11", "100"}, {"0.3", "100"},
      {"0.15", "50"},  {"0.25", "50"},   {"0.2", "50"},   {"0.5", "50"}};
  for (int kind = 0; kind < kPriceKinds; ++kind) {
    SCOPED_TRACE(kPriceKindNames[kind]);
    const CatalogueMatrix matrix = CreateOverview(catalogue, kind);
    EXPECT_EQ(matrix.PriceKind, kind);
    EXPECT_EQ(matrix.Cost[kBlack][k3001], expected[kind].first);
    EXPECT_EQ(matrix.Amount[kBlack][k3001], expected[kind].second);
  }
}

TEST(CatalogueMatrix, PriceRowsFollowTheCombinationsByPosition) {
  Catalogue catalogue = SampleCatalogue();
  // One price entry too few at the top: every later price moves up one
  // combination, whatever part its row names.
  catalogue.UsedPrices.erase(catalogue.UsedPrices.begin());
  const CatalogueMatrix matrix = CreateOverview(catalogue);
  EXPECT_EQ(matrix.Cost[kBlack][k3001], "0");       // the row of 3001 in Red
  EXPECT_EQ(matrix.Cost[kRed][k3001], "0,375");     // the row of 3003 in Black
  EXPECT_EQ(matrix.Amount[kBlack][k3003], "3");     // the row of the dropped 8888
  EXPECT_EQ(matrix.Amount[kWhite][k3024], "1");     // the row of 3003 in colour 77
}

TEST(CatalogueMatrix, OverviewMarksUnsoldRowsAndColumnsAndSelectsTheFirst) {
  const Catalogue catalogue = SampleCatalogue();
  const CatalogueMatrix used = CreateOverview(catalogue);
  EXPECT_EQ(used.PartMarks, (Marks{S, N, O, O}));    // 3024 has no used quantity
  EXPECT_EQ(used.ColourMarks, (Marks{S, N, O, O}));  // nor White
  const CatalogueMatrix fresh = CreateOverview(catalogue, 5);
  EXPECT_EQ(fresh.PartMarks, (Marks{S, N, N, O}));
  EXPECT_EQ(fresh.ColourMarks, (Marks{S, N, N, O}));
  EXPECT_EQ(StatisticsText(Statistics(used), LanguageTexts::BuiltinEnglish()),
            "Amount of parts-colour combinations: 1  (1 bricks in 1 colours)");
}

TEST(CatalogueMatrix, FillPricesKeepsTheMarks) {
  const Catalogue catalogue = SampleCatalogue();
  CatalogueMatrix matrix = CreateOverview(catalogue);
  Select(matrix, {k3003}, {kRed});
  FillPrices(matrix, catalogue, 4);
  EXPECT_EQ(matrix.Cost[kBlack][k3001], "0.15");
  EXPECT_EQ(matrix.PartMarks, (Marks{N, S, N, N}));
  EXPECT_EQ(matrix.ColourMarks, (Marks{N, S, N, N}));
}

TEST(CatalogueMatrix, ToggleEmptiesAnyMarkAndSelectsAnEmptyOne) {
  CatalogueMatrix matrix = CreateOverview(SampleCatalogue());  // parts S N O O
  for (int p = 0; p < 3; ++p) TogglePartMark(matrix, p);
  EXPECT_EQ(matrix.PartMarks, (Marks{N, S, N, O}));
  ToggleColourMark(matrix, kPink);
  ToggleColourMark(matrix, 17);  // outside: nothing happens
  EXPECT_EQ(matrix.ColourMarks, (Marks{S, N, O, N}));
}

TEST(CatalogueMatrix, AutoFillSkipsZeroAndMissingPrices) {
  CatalogueMatrix matrix = CreateOverview(SampleCatalogue());
  // 3001: Black 0.125, Red "0"; 3003: Black; 3024: no used price at all.
  Select(matrix, {k3001, k3003, k3024}, {kWhite});
  AutoFillColours(matrix);
  EXPECT_EQ(matrix.ColourMarks, (Marks{S, N, N, N}));

  Select(matrix, {k9999}, {kRed, kWhite, kPink});
  AutoFillBricks(matrix);
  EXPECT_EQ(matrix.PartMarks, (Marks{N, N, N, N}));
  Select(matrix, {}, {kBlack, kRed});
  AutoFillBricks(matrix);
  EXPECT_EQ(matrix.PartMarks, (Marks{S, S, N, N}));
}

TEST(CatalogueMatrix, ResetAndSyncWithTable) {
  const Catalogue catalogue = SampleCatalogue();
  CatalogueMatrix matrix = CreateOverview(catalogue);
  Select(matrix, {k3001, k3003}, {kBlack, kRed, kWhite});
  ResetMarks(matrix);
  EXPECT_EQ(matrix.PartMarks, (Marks{S, N, N, N}));
  EXPECT_EQ(matrix.ColourMarks, (Marks{S, N, N, N}));

  matrix = CreateOverview(catalogue);  // parts and colours S N O O
  ColourTable table = test::MakeWideTable(2);
  table.BrickIDs[0] = "3003";
  table.ColourNames[0] = "Red";
  table.ColourNames[1] = "Pink";
  SyncWithTable(matrix, catalogue, table);
  EXPECT_EQ(matrix.PartMarks, (Marks{N, S, O, O}));
  EXPECT_EQ(matrix.ColourMarks, (Marks{N, S, O, S}));
}

TEST(CatalogueMatrix, StatisticsCountWholeQuantitiesOfTheSelection) {
  CatalogueMatrix matrix = CreateOverview(SampleCatalogue());
  matrix.Amount[kRed][k3003] = "many";  // not a whole number
  Select(matrix, {k3001, k3003}, {kBlack, kRed});
  const MatrixStatistics statistics = Statistics(matrix);
  EXPECT_EQ(statistics.Combinations, 3);
  EXPECT_EQ(statistics.Parts, 2);
  EXPECT_EQ(statistics.Colours, 2);
  EXPECT_EQ(StatisticsText(statistics, LanguageTexts::BuiltinEnglish()),
            "Amount of parts-colour combinations: 3  (2 bricks in 2 colours)");
}

// Black 3001 "0.125", Black 3003 "0,375", Red 3001 "0"; White and 3024
// have no used price and do not count.
struct CatalogueBuiltTable : ::testing::Test {
  Catalogue catalogue = SampleCatalogue();
  CatalogueMatrix matrix = CreateOverview(catalogue);
  ColourTable Build() {
    Select(matrix, {k3001, k3003, k3024}, {kBlack, kRed, kWhite});
    Result<ColourTable> table = CreateNewTable(catalogue, matrix, 100, "2026-12");
    EXPECT_TRUE(table) << table.error();
    return table ? std::move(table).value() : ColourTable{};
  }
};

TEST_F(CatalogueBuiltTable, SelectedPricedPartsAndColoursBecomeShapesAndColours) {
  const ColourTable t = Build();
  ASSERT_EQ(t.BrickCount, 2);
  ASSERT_EQ(t.ColourCount, 2);
  EXPECT_EQ(t.BrickIDs, (std::vector<std::string>{"3001", "3003"}));
  EXPECT_EQ(t.BrickSizes[0], (BrickSize{2, 4}));
  EXPECT_EQ(t.BrickSizes[1], (BrickSize{2, 2}));
  EXPECT_EQ(t.ColourNumbers, (std::vector<int32_t>{11, 5}));
  EXPECT_EQ(t.ColourNames[0], "Black");
  EXPECT_EQ(t.ColourNames[1], "Red");
  EXPECT_EQ(t.ColourRGB[1], (Rgb{179, 0, 6}));
  EXPECT_EQ(t.ColourKept, (std::vector<uint8_t>{1, 1}));  // Red counts through its "0"
  EXPECT_EQ(t.Unity, 100);
  EXPECT_EQ(t.LibraryName, Library::Lego);
  EXPECT_TRUE(t.BricklinkTable);
  EXPECT_EQ(t.TableCatalogue, "2026-12");
  EXPECT_EQ(t.PictureFile(0, 2, 4), "No file");

  // 100 x 0.125 = 12.5 and 100 x 0.375 = 37.5: halves go to the even side.
  EXPECT_EQ(t.BrickCost(0, 0), 12);
  EXPECT_EQ(t.BrickCost(1, 0), 38);
  EXPECT_EQ(t.BrickAvailable(0, 0), 1);
  EXPECT_EQ(t.BrickAvailable(1, 0), 1);
  EXPECT_EQ(t.BrickAvailable(0, 1), 0);  // the price "0"
  EXPECT_EQ(t.BrickAvailable(1, 1), 0);  // no combination
  EXPECT_EQ(t.BrickCostText(0, 0), "12");
  EXPECT_EQ(t.BrickAmountText(0, 0), "0");
  EXPECT_EQ(t.BrickCostText(0, 1), "");
}

TEST_F(CatalogueBuiltTable, CellsWithoutNumbersAreLeftOut) {
  matrix.Cost[kBlack][k3003] = "cheap";
  matrix.Amount[kBlack][k3001] = "12.5";
  const ColourTable t = Build();
  ASSERT_EQ(t.BrickCount, 2);  // both columns still have a price text
  EXPECT_EQ(t.BrickAvailable(0, 0), 0);
  EXPECT_EQ(t.BrickAvailable(1, 0), 0);
}

TEST_F(CatalogueBuiltTable, NothingPricedInTheSelectionIsAnError) {
  Select(matrix, {k3024, k9999}, {kBlack, kRed, kWhite});
  EXPECT_FALSE(CreateNewTable(catalogue, matrix, 100, "2026-12"));
  Select(matrix, {k3001}, {});
  EXPECT_FALSE(CreateNewTable(catalogue, matrix, 100, "2026-12"));
}

TEST_F(CatalogueBuiltTable, SavedTableReadsBackAsABricklinkTable) {
  const ColourTable built = Build();
  test::ScratchFolder folder;
  Logbook log;
  DatasetWriteContext context;
  context.CatalogueVersion = "2026-12";
  const std::string file = folder.File("Bricklink set.xml");
  ASSERT_TRUE(SaveNewBricklinkSet(file, built, context, log));
  EXPECT_TRUE(log.Lines().empty());

  const std::optional<ColourTable> read = test::ReadTableFile(file);
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->BricklinkTable);
  EXPECT_EQ(read->TableCatalogue, "2026-12");
  EXPECT_EQ(read->LibraryName, Library::Lego);
  EXPECT_EQ(read->BrickIDs, built.BrickIDs);
  EXPECT_EQ(read->BrickSizes, built.BrickSizes);
  EXPECT_EQ(read->ColourNumbers, built.ColourNumbers);
  EXPECT_EQ(read->BrickAvailable, built.BrickAvailable);
  EXPECT_EQ(read->BrickCost, built.BrickCost);
}

TEST_F(CatalogueBuiltTable, FailedSaveLogsE015AndNamesTheFile) {
  test::ScratchFolder folder;
  Logbook log;
  const std::string file = folder.File("missing/set.xml");
  const Status saved = SaveNewBricklinkSet(file, Build(), DatasetWriteContext{}, log);
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error().find(file), std::string::npos) << saved.error();
  EXPECT_TRUE(log.Contains("Error E015"));
}

TEST(CatalogueMatrix, RefreshTakesTheUsedAverageOfTheLastMatchingPair) {
  ColourTable table;
  table.Allocate(3, 3);
  table.BrickIDs = {"3001", "3003", "3001"};
  table.ColourNumbers = {11, 5, 11};
  for (int b = 0; b < 3; ++b)
    for (int c = 0; c < 3; ++c) {
      table.BrickAvailable(b, c) = 1;
      table.BrickCost(b, c) = 5;
    }
  table.Unity = 100;
  Catalogue catalogue;
  catalogue.UsedPrices = {Used("3001", "11", "1", "", "0.125", "", ""),
                          Used("3003", "5", "1", "", "0,5", "", ""),
                          Used("3003", "11", "1", "", "n/a", "", ""),
                          Used("4000", "11", "1", "", "1", "", "")};

  EXPECT_EQ(RefreshBricklinkPrices(table, catalogue), 2);
  const ShapeColourMatrix<int32_t>& cost = table.BrickCost;
  EXPECT_EQ(cost(2, 2), 12);  // the last 3001 in the last Black
  EXPECT_EQ(cost(0, 0), 5);
  EXPECT_EQ(cost(2, 0), 5);
  EXPECT_EQ(cost(1, 1), 50);
  EXPECT_EQ(cost(1, 0), 5);  // "n/a" is no price
  EXPECT_EQ(table.BrickCostText(2, 2), "12");
}

}  // namespace
}  // namespace tessellora
