// Amounts and costs per colour and shape: the value texts, the grids of the
// summary window with their totals, the single-shape layout, the window size
// and the choice of currency.

#include "output/Amounts.h"

#include <gtest/gtest.h>

#include "lang/LanguageTexts.h"
#include "output/AmountsParts.h"
#include "support/TestSupport.h"
#include "tables/ColourTable.h"

namespace tessellora {
namespace {

const LanguageTexts& English() {
  return LanguageTexts::BuiltinEnglish();
}

// Four colours (Green not in the result) and three shapes (1x1 not in the
// result), priced per 100 pieces.
//   Red:   3 x 2x4 at 9 (0.27), 12 x 2x2 at 50 (6.00)
//   Blue:  2x4 exists but none placed; 2x2 counted but not available
//   White: 150 x 2x4 at 7 (10.50), 1 x 2x2 at 3 (0.03)
ColourTable SmallResult() {
  ColourTable t;
  t.Allocate(4, 3);
  t.LibraryName = Library::Lego;
  t.ColourNames = {"Red", "Green", "Blue", "White", ""};
  t.ColourRGB = {{200, 0, 0}, {0, 160, 0}, {0, 0, 200}, {255, 255, 255}};
  t.ColourUsed = {1, 0, 1, 1};
  t.BrickIDs = {"3001", "3005", "3003"};
  t.BrickSizes = {{2, 4}, {1, 1}, {2, 2}};
  t.BrickShapeUsed = {1, 0, 1};
  auto set = [&t](int b, int c, int used, int cost) {
    t.BrickAvailable(b, c) = 1;
    t.BrickUsed(b, c) = used;
    t.BrickCost(b, c) = cost;
  };
  set(0, 0, 3, 9);
  set(2, 0, 12, 50);
  set(0, 1, 4, 80);  // Green is not in the result
  set(0, 2, 0, 9);
  t.BrickUsed(2, 2) = 5;  // not available: never shown or counted
  set(0, 3, 150, 7);
  set(2, 3, 1, 3);
  set(1, 3, 20, 2);  // the 1x1 is not in the result
  return t;
}

TEST(AmountTexts, FormatsAndRoundingHalfToEven) {
  struct Case {
    std::string actual;
    std::string expected;
  };
  const Case cases[] = {
      {AmountText(0), "  0"},
      {AmountText(9), "  9"},
      {AmountText(10), " 10"},
      {AmountText(99), " 99"},
      {AmountText(100), "100"},
      {AmountText(123456), "123456"},
      // 9 per 100 pieces, 3 bricks.
      {CostText(BricksCost(3, 9, 100)), "0.27"},
      {RowTotalText(BricksCost(3, 9, 100)), "       0"},
      {RowTotalText(2.5), "       2"},
      {RowTotalText(3.5), "       4"},
      {RowTotalText(151), "     151"},
      {CostColumnTotalText(9.5), "9.50"},
      {CostColumnTotalText(0.27), "0.27"},
      {CostColumnTotalText(10.5), " 10"},
      {CostColumnTotalText(11.5), " 12"},
      {CostColumnTotalText(100.5), "100"},
      {AmountColumnTotalText(153), "153"},
      {GrandTotalCostText(7.456, "EUR"), "- 7.46 EUR"},
      {GrandTotalCostText(0.5, "USD"), "- 0.50 USD"},
      {GrandTotalCostText(123.5, "EUR"), "- 124 EUR"},
      {GrandTotalCostText(122.5, "EUR"), "- 122 EUR"},
      {GrandTotalBricksText(1234, "bricks"), "- 1234 bricks"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
  EXPECT_EQ(BricksCost(5, 9, 0), 0.0);  // no price unit, no cost
}

TEST(CostSummary, TwoShapeGridsCellByCell) {
  const ColourTable t = SmallResult();
  const CostSummary s = BuildCostSummary(t, English(), "EUR", 100);
  ASSERT_FALSE(s.singleShape);
  EXPECT_EQ(s.rowColours, (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(s.shapes, (std::vector<int>{0, 2}));
  EXPECT_EQ(s.columnTitles, (std::vector<std::string>{"Total per colour", "2 x 4 - 3001", "2 x 2 - 3003"}));

  const std::vector<std::vector<std::string>> amounts = {
      {"Red", "      15", "  3", " 12"},          {"Blue", "       0", "  -", "  -"},
      {"White", "     151", "150", "  1"},        {"", "", "", ""},
      {"Total per brick type", "", "153", " 13"},
  };
  // Row totals round: 6.27 -> 6, 10.53 -> 11; the 2x4 column's 10.77 is 10
  // or more and rounds, the 2x2 column's 6.03 keeps its decimals.
  const std::vector<std::vector<std::string>> costs = {
      {"Red", "       6", "0.27", "6.00"},         {"Blue", "       0", "  -", "  -"},
      {"White", "      11", "10.50", "0.03"},      {"", "", "", ""},
      {"Total per brick type", "", " 11", "6.03"},
  };
  ASSERT_EQ(s.amountGrid.rows, 5);
  ASSERT_EQ(s.amountGrid.columns, 4);
  ASSERT_EQ(s.costGrid.rows, 5);
  ASSERT_EQ(s.costGrid.columns, 4);
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(s.amountGrid.At(r, c), amounts[r][c]) << "amount row " << r << " column " << c;
      EXPECT_EQ(s.costGrid.At(r, c), costs[r][c]) << "cost row " << r << " column " << c;
    }
  }
  // The grand total is the sum of the column totals' real values: 16.80.
  EXPECT_NEAR(s.totalCost, 16.80, 1e-9);
  EXPECT_EQ(s.totalBricks, 166);
  EXPECT_EQ(s.label1, "Grand total:");
  EXPECT_EQ(s.label2, "- 17 EUR");
  EXPECT_EQ(s.label3, "- 166 bricks");
}

TEST(CostSummary, PriceUnitAndCurrencyComeFromTheArguments) {
  const CostSummary s = BuildCostSummary(SmallResult(), English(), "GBP", 1000);
  EXPECT_EQ(s.costGrid.At(0, 2), "0.03");  // 3 x 9 / 1000 = 0.027
  EXPECT_EQ(s.label2, "- 1.68 GBP");
}

// The largest price a table holds, on many bricks, is summed without wrapping.
TEST(CostSummary, LargestPriceSumsWithoutWrapping) {
  ColourTable t = SmallResult();
  t.BrickCost(0, 0) = 2147483647;
  t.BrickCost(0, 3) = 2147483647;
  const CostSummary s = BuildCostSummary(t, English(), "EUR", 1);
  // 3 + 150 bricks at 2147483647, and 603 for the 2 x 2 bricks.
  EXPECT_EQ(s.costGrid.At(0, 2), "6442450941.00");
  EXPECT_EQ(s.label2, "- 328564998594 EUR");
}

TEST(CostSummary, MinisteckAndLShapeTitles) {
  ColourTable t = SmallResult();
  t.LibraryName = Library::Ministeck;
  t.LShapeBrick = 2;
  t.BrickIDs[2] = "L-shape";
  const CostSummary s = BuildCostSummary(t, English(), "EUR", 100);
  EXPECT_EQ(s.columnTitles, (std::vector<std::string>{"Total per colour", "2 x 4", "L-shape (2+1)"}));
}

TEST(CostSummary, NothingUsedLeavesOnlyTheTotalsRow) {
  ColourTable t = SmallResult();
  t.ColourUsed = {0, 0, 0, 0};
  const CostSummary s = BuildCostSummary(t, English(), "EUR", 100);
  ASSERT_EQ(s.amountGrid.rows, 2);
  EXPECT_EQ(s.amountGrid.At(1, 0), "Total per brick type");
  EXPECT_EQ(s.amountGrid.At(1, 2), "  0");
  EXPECT_EQ(s.costGrid.At(1, 2), "0.00");
  EXPECT_EQ(s.label2, "- 0.00 EUR");
  EXPECT_EQ(s.label3, "- 0 bricks");
}

TEST(SingleShapePairs, FirstPairCountWhoseRowsFit) {
  struct Case {
    int colours, rowHeight, top, available;
    int pairs, rows;
  };
  const Case cases[] = {
      {1, 25, 120, 800, 2, 1},    // one colour still gets two pairs
      {0, 25, 120, 800, 2, 0},    //
      {40, 25, 120, 800, 2, 20},  // 20 rows: 626 <= 640
      {44, 25, 120, 800, 3, 15},  // 22 rows do not fit, 15 do
      {100, 25, 120, 800, 4, 25},
      {9, 25, 120, 800, 2, 5},  // rows = round(4.5) = 4, one more for the ninth
      // round(4 / 2 + 0.5) = round(2.5) = 2 rows: 206 fits into 240 (half up
      // would give 3 rows, 306, and 3 pairs).
      {4, 100, 0, 300, 2, 2},
  };
  for (const Case& c : cases) {
    const SingleShapeLayout layout = SingleShapePairs(c.colours, c.rowHeight, c.top, c.available);
    EXPECT_EQ(layout.pairs, c.pairs) << c.colours << " colours";
    EXPECT_EQ(layout.rows, c.rows) << c.colours << " colours";
  }
}

// One shape, five colours; Blue is not in the result and Grey has no bricks.
ColourTable SingleShapeResult() {
  ColourTable t;
  t.Allocate(5, 1);
  t.ColourNames = {"Red", "Yellow", "Blue", "Grey", "Black", ""};
  t.ColourUsed = {1, 1, 0, 1, 1};
  t.BrickIDs = {"3024"};
  t.BrickSizes = {{1, 1}};
  t.BrickShapeUsed = {1};
  const int used[] = {120, 7, 30, 0, 3};
  for (int c = 0; c < 5; ++c) {
    t.BrickAvailable(0, c) = c == 3 ? 0 : 1;
    t.BrickUsed(0, c) = used[c];
    t.BrickCost(0, c) = 4;
  }
  return t;
}

TEST(CostSummary, SingleShapeFillsPairsTopToBottom) {
  const CostSummary s = BuildCostSummary(SingleShapeResult(), English(), "EUR", 100);
  ASSERT_TRUE(s.singleShape);
  ASSERT_EQ(s.UsedColours(), 4);
  const SingleShapeLayout layout = SingleShapePairs(s.UsedColours(), 25, 120, 800);
  ASSERT_EQ(layout.pairs, 2);
  ASSERT_EQ(layout.rows, 2);
  const SingleShapeGrids g = LayOutSingleShape(s, layout);
  ASSERT_EQ(g.amount.columns, 4);
  ASSERT_EQ(g.amount.rows, 2);
  const std::vector<std::vector<std::string>> amounts = {
      {"Red", "     120", "Grey", "       -"},
      {"Yellow", "       7", "Black", "       3"},
  };
  const std::vector<std::vector<std::string>> costs = {
      {"Red", "     4.80", "Grey", "       -"},
      {"Yellow", "     0.28", "Black", "     0.12"},
  };
  const std::vector<std::vector<int>> colours = {{0, -1, 3, -1}, {1, -1, 4, -1}};
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(g.amount.At(r, c), amounts[r][c]) << "row " << r << " column " << c;
      EXPECT_EQ(g.cost.At(r, c), costs[r][c]) << "row " << r << " column " << c;
      EXPECT_EQ(g.ColourAt(c, r), colours[r][c]) << "row " << r << " column " << c;
    }
  }
  EXPECT_EQ(s.label2, "- 5.20 EUR");
  EXPECT_EQ(s.label3, "- 130 bricks");
}

TEST(CostSummary, SingleShapeWithOneColourHasTwoPairs) {
  ColourTable t = SingleShapeResult();
  t.ColourUsed = {0, 0, 0, 0, 1};
  const CostSummary s = BuildCostSummary(t, English(), "EUR", 100);
  const SingleShapeGrids g = LayOutSingleShape(s, SingleShapePairs(s.UsedColours(), 25, 120, 800));
  ASSERT_EQ(g.amount.rows, 1);
  ASSERT_EQ(g.amount.columns, 4);
  EXPECT_EQ(g.amount.At(0, 0), "Black");
  EXPECT_EQ(g.amount.At(0, 1), "       3");
  EXPECT_EQ(g.amount.At(0, 2), "");
  EXPECT_EQ(g.ColourAt(0, 0), 4);
  EXPECT_EQ(g.ColourAt(2, 0), -1);
}

TEST(SummaryWindow, SizeFollowsTheGridsWithinTheMainWindow) {
  EXPECT_EQ(SetDefaultColumnWidths(64, 24, 48, false).columnWidth, 65);
  const GridMetrics guided = SetDefaultColumnWidths(64, 24, 48, true);
  EXPECT_EQ(guided.columnWidth, 66);
  EXPECT_EQ(guided.rowHeight, 26);
  EXPECT_EQ(guided.valueColumnWidth, 50);

  SummaryWindowInputs in;
  in.column0Width = 120;
  in.columnWidth = 65;
  in.rowHeight = 25;
  in.shapes = 2;
  in.colours = 3;
  in.topPanelHeight = 130;
  in.mainClientWidth = 1000;
  in.mainClientHeight = 800;
  in.scrollBarWidth = 17;
  ClientSize size = SummaryClientSize(in);
  EXPECT_EQ(size.width, 30 + 120 + 4 * 65);
  EXPECT_EQ(size.height, 130 + 5 * 25 + 6);
  EXPECT_FALSE(size.scrolls);
  in.guidelines = true;
  EXPECT_EQ(SummaryClientSize(in).width, 30 + 120 + 4 * 65 + 1);

  // A small main window caps both; the rows no longer fit and a scroll bar
  // is added to the capped width.
  in.mainClientWidth = 400;
  in.mainClientHeight = 300;
  size = SummaryClientSize(in);
  EXPECT_EQ(size.height, 200);
  EXPECT_TRUE(size.scrolls);
  EXPECT_EQ(size.width, 300 + 17);
}

TEST(SelectCurrency, CodeAndPriceUnit) {
  struct Case {
    const char* coins;
    int unity;
    const char* kind;  // what the user was told, "" for nothing
    const char* text;
  };
  const char* kWarning = "Currency value must be greater than zero.\nThe value is set to the default of 100.";
  const Case cases[] = {
      {"250.6", 251, "", ""},
      {" 12 ", 12, "", ""},
      {"2.5", 2, "", ""},  // half to even
      {"0", 100, "warn", kWarning},
      {"-5", 100, "warn", kWarning},
      {"0.4", 100, "warn", kWarning},  // rounds to zero: no usable unit
      {"abc", 40, "inform", "Not a number."},
      {"", 40, "inform", "Not a number."},
      {"1e12", 40, "inform", "Not a number."},  // beyond a whole number
  };
  for (const Case& c : cases) {
    test::RecordingPrompter prompter;
    std::string code = "EUR";
    int unity = 40;
    bool changed = false;
    SelectCurrency("USD - US Dollar", c.coins, code, unity, changed, prompter, English());
    EXPECT_EQ(code, "USD") << c.coins;
    EXPECT_TRUE(changed) << c.coins;
    EXPECT_EQ(unity, c.unity) << c.coins;
    if (std::string(c.kind).empty()) {
      EXPECT_TRUE(prompter.said.empty()) << c.coins;
    } else {
      ASSERT_EQ(prompter.said.size(), 1u) << c.coins;
      EXPECT_EQ(prompter.said[0].kind, c.kind) << c.coins;
      EXPECT_EQ(prompter.said[0].text, c.text) << c.coins;
    }
  }
}

}  // namespace
}  // namespace tessellora
