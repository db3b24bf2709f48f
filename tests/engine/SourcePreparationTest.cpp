#include "engine/SourcePreparation.h"

#include <gtest/gtest.h>

#include "core/Colour.h"
#include "support/Tables.h"

namespace tessellora {
namespace {

TEST(ColourTestPatch, SizesAndPlacesTheColoursInTableOrder) {
  const struct {
    int colours, width, height;
  } cases[] = {{8, 32, 16}, {10, 32, 24}, {1, 8, 8}, {3, 24, 8}, {13, 40, 24}};
  for (const auto& c : cases) {
    const ColourTable table = test::MakeWideTable(c.colours);
    const Result<Image> patch = ColourTestPatch(table);
    ASSERT_TRUE(patch.ok()) << c.colours;
    EXPECT_EQ(patch->width(), c.width) << c.colours;
    EXPECT_EQ(patch->height(), c.height) << c.colours;
    // Colour i at column i mod e, row i div e; the cells left over are white.
    const int columns = c.width / 8;
    for (int i = 0; i < columns * (c.height / 8); ++i) {
      const uint32_t expected =
          i < c.colours ? table.ColourValues[static_cast<size_t>(i)] | 0xFF000000u : 0xFFFFFFFFu;
      EXPECT_EQ(patch->at(i % columns * 8 + 7, i / columns * 8 + 7), expected) << c.colours << " cell " << i;
    }
  }
  EXPECT_FALSE(ColourTestPatch(ColourTable{}).ok());
}

// The photo filter is blended over the adjusted picture, at opacity
// Round(transparency x 2.55): 50 % gives 127, the product being just under
// 127.5 in binary.
TEST(PreparedPicture, FilterGoesOverTheAdjustedPicture) {
  MosaicSettings settings;
  const Image base(2, 1, Argb(255, 200, 100, 50));
  EXPECT_FALSE(ChangesPicture(settings));
  EXPECT_EQ(PreparedPicture(base, settings), base);

  settings.RedWeight = 10;
  settings.ApplyFilter = true;
  settings.FilterColor = static_cast<int>(PackColour(0, 0, 255));
  settings.FilterEffect = 0;  // Normal
  settings.FilterTransparency = 100;
  EXPECT_EQ(PreparedPicture(base, settings).at(1, 0), Argb(255, 0, 0, 255));
  settings.FilterTransparency = 50;
  EXPECT_EQ(PreparedPicture(base, settings).at(1, 0), Argb(255, 128, 50, 152));
  settings.ApplyFilter = false;
  EXPECT_EQ(PreparedPicture(base, settings).at(1, 0), Argb(255, 255, 100, 50));
}

TEST(KeyedPicture, KeysTheAdjustedPictureOnlyWhenAColourIsPicked) {
  MosaicSettings settings;
  Image base(2, 1, Argb(255, 10, 20, 30));
  base.at(1, 0) = Argb(255, 90, 90, 90);
  EXPECT_FALSE(KeyedPicture(base, settings).has_value());
  settings.KeyColour = static_cast<int>(PackColour(10, 20, 30));
  settings.KeyTolerance = 0;
  settings.KeyFeather = 0;
  const auto keyed = KeyedPicture(base, settings);
  ASSERT_TRUE(keyed.has_value());
  EXPECT_EQ(AlphaOf(keyed->at(0, 0)), 0);
  EXPECT_EQ(AlphaOf(keyed->at(1, 0)), 255);
  // The prepared picture carries the key's alpha.
  EXPECT_EQ(AlphaOf(PreparedWithKey(base, settings).at(0, 0)), 0);
}

TEST(KeyPick, PositionsOnTheFirstRowOrColumnOrOutsideAreIgnored) {
  EXPECT_EQ(PickedPosition(70, 45, 10, 5, 200).x, 30);  // (70 - 10) x 100 / 200
  EXPECT_EQ(PickedPosition(70, 45, 10, 5, 200).y, 20);
  const struct {
    int x, y;
    bool taken;
  } cases[] = {{1, 1, true}, {0, 5, false}, {5, 0, false}, {9, 9, true}, {10, 5, false}, {5, 10, false}};
  for (const auto& c : cases) EXPECT_EQ(CanPickKey({c.x, c.y}, 10, 10), c.taken) << c.x << "," << c.y;
}

TEST(PreviewBackground, HueFromThePosition) {
  EXPECT_EQ(PreviewBackground(0), DisplayValue(129, 0, 0));     // red at value 50 / 99
  EXPECT_EQ(PreviewBackground(100), PreviewBackground(0));      // 360 degrees
  EXPECT_EQ(PreviewBackground(50), DisplayValue(0, 129, 129));  // 180 degrees: cyan
}

}  // namespace
}  // namespace tessellora
