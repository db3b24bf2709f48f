// Taking a picture in: rotation, reduction of large pictures, automatic height.

#include <gtest/gtest.h>

#include "app/SourcePicture.h"
#include "core/Colour.h"
#include "imaging/Imaging.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

TEST(SourcePicture, LargePicturesAreReducedAfterTheRotation) {
  test::ScratchFolder scratch;
  Image tall(1000, 2000, DisplayValue(10, 20, 30));
  tall.at(0, 0) = DisplayValue(255, 0, 0);
  const std::string file = scratch.File("tall.png");
  ASSERT_TRUE(SavePng(tall, file));

  auto upright = LoadSourcePicture(file, false);
  ASSERT_TRUE(upright) << upright.error();
  EXPECT_EQ(upright->SourceWidth, 648);
  EXPECT_EQ(upright->SourceHeight, 1296);
  EXPECT_EQ(upright->untouched.width(), 1000);

  auto rotated = LoadSourcePicture(file, true);
  ASSERT_TRUE(rotated);
  EXPECT_EQ(rotated->SourceWidth, 1296);
  EXPECT_EQ(rotated->SourceHeight, 648);
  EXPECT_EQ(rotated->picture.at(1295, 0), DisplayValue(255, 0, 0));  // clockwise: top-left goes top-right

  EXPECT_FALSE(LoadSourcePicture(scratch.File("missing.png"), false));
  EXPECT_FALSE(LoadSourcePicture(scratch.Write("broken.png", "\x89PNG\r\n\x1a\nrubbish"), false));
}

TEST(SourcePicture, AutomaticHeightFollowsTheProportions) {
  EXPECT_EQ(AutomaticHeight(1296, 972, 100, 1.0), 75);
  EXPECT_EQ(AutomaticHeight(451, 300, 96, 1.0), 64);
  EXPECT_EQ(AutomaticHeight(1296, 972, 100, 1.2), 62);  // walls: 62.5 rows, half to even
  EXPECT_EQ(AutomaticHeight(100, 1, 8, 1.0), 1);
}

}  // namespace
}  // namespace tessellora
