// The poster written as a PDF: one page per sheet in print order, each sheet
// enlarging its tile of the page picture.

#include "output/PosterPdf.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/Files.h"
#include "output/PdfReadBack.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

// 40 x 20: red on the left half, blue on the right.
Image HalfAndHalf() {
  Image picture(40, 20, 0xFFFF0000u);
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) picture.at(x, y) = 0xFF0000FFu;
  return picture;
}

// Within a unit or two: the PDF's picture passes a colour conversion.
bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.red - b.red) <= 2 && std::abs(a.green - b.green) <= 2 && std::abs(a.blue - b.blue) <= 2;
}

TEST(PosterPdf, EachSheetEnlargesItsTileInPrintOrder) {
  REQUIRE_POPPLER();
  test::ScratchFolder scratch;
  PosterRequest request;
  request.across = 2;
  request.down = 1;
  const Result<std::string> pdf = PosterPdfText(HalfAndHalf(), request);
  ASSERT_TRUE(pdf) << pdf.error();
  const std::string file = JoinPath(scratch.path(), "poster.pdf");
  ASSERT_TRUE(WriteFileAtomically(file, *pdf));
  ASSERT_EQ(test::PageCount(file), 2);
  // Two across, one down: portrait sheets, each holding half of the page
  // picture, whose top part is the picture filling the page's width.
  const Rgb red{255, 0, 0};
  const Rgb blue{0, 0, 255};
  const Rgb white{255, 255, 255};
  for (int page = 1; page <= 2; ++page) {
    const test::Raster sheet = test::RenderPage(file, page);
    ASSERT_GT(sheet.width, 0);
    ASSERT_LT(sheet.width, sheet.height);
    EXPECT_TRUE(Near(sheet.At(sheet.width / 2, sheet.height / 8), page == 1 ? red : blue)) << "page " << page;
    EXPECT_TRUE(Near(sheet.At(sheet.width / 2, sheet.height * 7 / 8), white)) << "page " << page;
  }
}

TEST(PosterPdf, RefusesWhatCannotBePrinted) {
  PosterRequest request;
  EXPECT_FALSE(PosterPdfText(Image(), request));
  request.across = 21;
  EXPECT_FALSE(PosterPdfText(HalfAndHalf(), request));
  request.across = 0;
  EXPECT_FALSE(PosterPdfText(HalfAndHalf(), request));
}

}  // namespace
}  // namespace tessellora
