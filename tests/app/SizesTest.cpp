// The size arithmetic: baseplates, pixels per stud, labels, minimum amounts.

#include <gtest/gtest.h>

#include "app/Sizes.h"

namespace tessellora {
namespace {

const LanguageTexts& English() {
  return LanguageTexts::BuiltinEnglish();
}

SizeInputs Inputs(bool widthChanged, bool metric = true) {
  SizeInputs in;
  in.widthChanged = widthChanged;
  in.metric = metric;
  return in;
}

ColourTable LegoTable() {
  ColourTable t;
  t.LibraryName = Library::Lego;
  return t;
}

TEST(Baseplates, ListEntriesInTheirThreeFormats) {
  const auto lego = FillBaseplateList(BoardGroup::Lego, true, English());
  EXPECT_EQ(lego, (std::vector<std::string>{"16 x 16 (13 x 13 cm)", "32 x 32 (25 x 25 cm)",
                                            "48 x 48 (38 x 38 cm)"}));
  EXPECT_EQ(FillBaseplateList(BoardGroup::Lego, false, English())[0], "16 x 16 ( 5 x  5 inch)");
  EXPECT_EQ(FillBaseplateList(BoardGroup::Ministeck, true, English())[1], "16 x 32 (6.7 x 13.3 cm)");
  const auto beads = FillBaseplateList(BoardGroup::Beads, true, English());
  ASSERT_EQ(beads.size(), 6u);
  EXPECT_EQ(beads[4], "49 x 69 Pegs");
}

TEST(Baseplates, AppliedPlatesRoundTheSizeDown) {
  MosaicSettings s;
  s.Width = 100;
  s.Height = 75;
  const SizeLimits limits = SetBoardSize(s, BoardGroup::Lego, 1, true);
  EXPECT_EQ(s.Width, 96);
  EXPECT_EQ(s.Height, 64);
  EXPECT_EQ(limits.minWidth, 32);
  EXPECT_EQ(limits.widthStep, 32);
  const SizeLimits free = SetBoardSize(s, BoardGroup::Lego, 1, false);
  EXPECT_EQ(free.minWidth, 8);
  EXPECT_EQ(free.printWidth, 32);
}

TEST(SizeChange, PixelsPerStudLabelsAndTheAutomaticHeight) {
  MosaicSettings s;
  MosaicSession session;
  session.SourceWidth = 1296;
  session.SourceHeight = 972;
  s.Width = 100;
  s.AutoVerSize = true;
  SizeState state = SizeChange(s, session, LegoTable(), Inputs(true), English());
  EXPECT_EQ(s.Height, 75);
  EXPECT_EQ(session.MosaicHeight, 75);
  EXPECT_EQ(state.pixelsPerStudMax, 60);
  EXPECT_EQ(state.heightLabel, "Vertical studs");

  s.Width = 96;
  s.Height = 64;
  s.AutoVerSize = false;
  s.SizeMultiplier = 20;
  state = SizeChange(s, session, LegoTable(), Inputs(true), English());
  EXPECT_EQ(state.sizeLabel, "Size: 76.8 x 51.2 cm (7.20 MB)");
  EXPECT_EQ(SizeChange(s, session, LegoTable(), Inputs(true, false), English()).sizeLabel,
            "Size: 30.2 x 20.2 inch (7.20 MB)");

  s.Width = 300;
  s.Height = 200;
  state = SizeChange(s, session, LegoTable(), Inputs(false), English());
  EXPECT_EQ(state.pixelsPerStudMax, 24);
  EXPECT_EQ(s.SizeMultiplier, 24);
  EXPECT_EQ(session.StudPixels, 24);
  s.Width = 256;
  s.Height = 256;
  EXPECT_EQ(SizeChange(s, session, LegoTable(), Inputs(false), English()).pixelsPerStudMax, 60);

  // A tall picture needs more rows than a mosaic can have.
  session.SourceWidth = 100;
  session.SourceHeight = 1000;
  s.Width = 200;
  EXPECT_EQ(SizeChange(s, session, LegoTable(), Inputs(false), English()).heightLabel,
            "Maximum size exceeded!");
  s.Width = 5000;
  SizeChange(s, session, LegoTable(), Inputs(false), English());
  EXPECT_EQ(s.Width, 1296);
}

TEST(MinimumAmount, AbsoluteAndPercentFollowEachOther) {
  EXPECT_DOUBLE_EQ(PercentFromMinimum(100, 100, 50), 2.0);
  EXPECT_EQ(MinimumFromPercent(2.5, 100, 50), 125);
  EXPECT_EQ(MinimumFromPercent(0.5, 15, 15), 1);  // 1.125
}

TEST(Results, BaseNameBuilderBudgetAndCostLabel) {
  EXPECT_EQ(ResultBaseName("/p/cat.jpg"), "/p/cat_Result");
  EXPECT_EQ(ResultBaseName("/p.d/cat"), "/p.d/cat_Result");
  EXPECT_TRUE(BuilderOffered(1200, 7.2f, 8));
  EXPECT_FALSE(BuilderOffered(1200, 150.0f, 8));
  EXPECT_EQ(EstimatedCostLabel(English(), 42, "EUR"), "Est. Cost: 42 EUR");
  EXPECT_EQ(EstimatedCostLabel(English(), 6442450944, "EUR"), "Est. Cost: 6442450944 EUR");
  EXPECT_EQ(ColoursUsedLabel(English(), 7), "Amount of colours used: 7");
}

}  // namespace
}  // namespace tessellora
