// Placing the result picture on paper and cutting the page into a poster.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "output/PosterLayout.h"

namespace tessellora {
namespace {

// A 640 x 480 result on a page of 4800 x 6600 printer pixels: f = 7.5, the
// page picture is 640 x 880.
TEST(PosterLayout, PageFillAndCentredPictures) {
  const struct {
    const char* name;
    bool centre;
    double zoom;
    PixelRect picture;
  } cases[] = {
      {"page fill: top-left", false, 1.0, {0, 0, 640, 480}},
      {"centred at 100 %", true, 1.0, {0, 200, 640, 480}},
      {"centred at 50 %", true, 0.5, {160, 320, 320, 240}},
      {"page fill at 50 %: moved in by half the room", false, 0.5, {160, 120, 320, 240}},
  };
  for (const auto& c : cases) {
    const PageLayout page = LayOutPage(4800, 6600, 640, 480, c.centre, c.zoom);
    EXPECT_FLOAT_EQ(page.printerPixelsPerPixel, 7.5f) << c.name;
    EXPECT_EQ(page.width, 640) << c.name;
    EXPECT_EQ(page.height, 880) << c.name;
    EXPECT_EQ(page.picture, c.picture) << c.name;
  }
  // Turned to landscape the page is wider than the picture: centred across.
  const PageLayout landscape = LayOutPage(6600, 4800, 640, 480, true, 1.0);
  EXPECT_FLOAT_EQ(landscape.printerPixelsPerPixel, 10.0f);
  EXPECT_EQ(landscape.width, 660);
  EXPECT_EQ(landscape.height, 480);
  EXPECT_EQ(landscape.picture, (PixelRect{10, 0, 640, 480}));
}

TEST(PosterLayout, ScaleBarAndZoom) {
  // 434 / 640: the bar runs 7..68; its maximum means the whole page.
  const double k = FittingScale(kPreviewAreaWidth, 640);
  EXPECT_EQ(ScaleBarMinimum(k), 7);
  EXPECT_EQ(ScaleBarMaximum(k), 68);
  EXPECT_DOUBLE_EQ(PrintZoom(68, k), 1.0);
  EXPECT_DOUBLE_EQ(ScalePercent(68, k), 100.0);
  const double half = FittingScale(kPreviewAreaWidth, 868);  // k = 0.5
  EXPECT_DOUBLE_EQ(PrintZoom(25, half), 0.5);
  EXPECT_DOUBLE_EQ(ScalePercent(25, half), 50.0);
  // 100 k = 72.33 is rounded down to 72: page fill prints a little smaller.
  const double shortOf = FittingScale(kPreviewAreaWidth, 600);
  EXPECT_EQ(ScaleBarMaximum(shortOf), 72);
  EXPECT_LT(PrintZoom(72, shortOf), 1.0);
  EXPECT_GT(PrintZoom(72, shortOf), 0.99);
}

TEST(PosterLayout, SheetOrientationOfAPoster) {
  const struct {
    bool chosen;
    int across;
    int down;
    bool landscape;
  } cases[] = {
      {true, 2, 1, false},  // 434 / 2 > 435 / 1 is false: portrait
      {false, 1, 2, true},  // 434 / 1 > 435 / 2: landscape
      {true, 1, 1, true},   // as many across as down: as chosen
      {false, 3, 3, false}, {false, 3, 1, false}, {false, 20, 1, false}, {true, 1, 20, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PosterLandscape(c.chosen, c.across, c.down), c.landscape) << c.across << " x " << c.down;
}

// A 10 x 5 page picture in 3 x 2 sheets: columns 0|3|7|10 and rows 0|2|5
// (2.5 rounds to even), each tile stretched to 3 x 2, down each column first.
TEST(PosterLayout, ThreeByTwoPosterByHand) {
  const PageLayout page = LayOutPage(100, 50, 10, 5, false, 1.0);
  ASSERT_EQ(page.width, 10);
  ASSERT_EQ(page.height, 5);
  const std::vector<PosterTile> tiles = PosterTiles(page, 3, 2);
  const std::vector<PixelRect> expected = {{0, 0, 3, 2}, {0, 2, 3, 3}, {3, 0, 4, 2},
                                           {3, 2, 4, 3}, {7, 0, 3, 2}, {7, 2, 3, 3}};
  ASSERT_EQ(tiles.size(), expected.size());
  for (size_t t = 0; t < tiles.size(); ++t) {
    EXPECT_EQ(tiles[t].page, expected[t]) << t;
    EXPECT_EQ(tiles[t].picture, expected[t]) << t;  // the picture fills the page
    EXPECT_EQ(tiles[t].column, static_cast<int>(t / 2));
    EXPECT_EQ(tiles[t].row, static_cast<int>(t % 2));
    EXPECT_EQ(tiles[t].width, 3);
    EXPECT_EQ(tiles[t].height, 2);
  }
}

// Every pixel of the page picture and of the placed picture lies on exactly
// one sheet, for sizes where every boundary rounds.
TEST(PosterLayout, TilesCoverEveryPixelOnce) {
  const struct {
    int pageWidth, pageHeight, pictureWidth, pictureHeight;
    bool centre;
    double zoom;
    int across, down;
  } cases[] = {
      {4800, 6600, 640, 480, false, 1.0, 3, 2}, {1000, 700, 333, 217, true, 0.7, 3, 2},
      {6600, 4800, 101, 257, true, 0.33, 7, 5}, {700, 1000, 59, 61, false, 0.9, 2, 3},
      {300, 200, 1, 1, true, 1.0, 20, 20},
  };
  for (const auto& c : cases) {
    const PageLayout page =
        LayOutPage(c.pageWidth, c.pageHeight, c.pictureWidth, c.pictureHeight, c.centre, c.zoom);
    ASSERT_GT(page.width, 0);
    ASSERT_FALSE(page.picture.empty());
    std::vector<int> onPage(static_cast<size_t>(page.width) * static_cast<size_t>(page.height), 0);
    std::vector<int> onPicture(
        static_cast<size_t>(page.picture.width) * static_cast<size_t>(page.picture.height), 0);
    const std::vector<PosterTile> tiles = PosterTiles(page, c.across, c.down);
    ASSERT_EQ(tiles.size(), static_cast<size_t>(c.across * c.down));
    for (const PosterTile& tile : tiles) {
      for (int y = tile.page.y; y < tile.page.y + tile.page.height; ++y)
        for (int x = tile.page.x; x < tile.page.x + tile.page.width; ++x)
          ++onPage[static_cast<size_t>(y) * page.width + x];
      for (int y = tile.picture.y; y < tile.picture.y + tile.picture.height; ++y)
        for (int x = tile.picture.x; x < tile.picture.x + tile.picture.width; ++x) {
          ++onPicture[static_cast<size_t>(y) * page.picture.width + x];
          // The same pixel seen through the page: inside this tile.
          const int px = x + page.picture.x;
          const int py = y + page.picture.y;
          EXPECT_TRUE(px >= tile.page.x && px < tile.page.x + tile.page.width && py >= tile.page.y &&
                      py < tile.page.y + tile.page.height);
        }
    }
    EXPECT_EQ(std::count(onPage.begin(), onPage.end(), 1), static_cast<long>(onPage.size()))
        << c.pictureWidth << " x " << c.pictureHeight << " on " << c.across << " x " << c.down;
    EXPECT_EQ(std::count(onPicture.begin(), onPicture.end(), 1), static_cast<long>(onPicture.size()))
        << c.pictureWidth << " x " << c.pictureHeight << " on " << c.across << " x " << c.down;
  }
}

TEST(PosterLayout, MarginSheetsAndFittingOnTheSheet) {
  // 10 x 5 on a square page: the picture fills the top half, so the lower
  // sheet of 1 x 2 is margin only.
  const PageLayout page = LayOutPage(100, 100, 10, 5, false, 1.0);
  const std::vector<PosterTile> tiles = PosterTiles(page, 1, 2);
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0].picture, (PixelRect{0, 0, 10, 5}));
  EXPECT_TRUE(tiles[1].picture.empty());
  // A 3 x 2 tile on a square sheet: full width, centred down.
  const SheetRect fitted = FitOnSheet(3, 2, 600, 600);
  EXPECT_DOUBLE_EQ(fitted.x, 0);
  EXPECT_DOUBLE_EQ(fitted.y, 100);
  EXPECT_DOUBLE_EQ(fitted.width, 600);
  EXPECT_DOUBLE_EQ(fitted.height, 400);
}

}  // namespace
}  // namespace tessellora
