// Resampling while a picture loads: row by row it gives Resample's pixels,
// for every kind of file, and LoadPicture's errors.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "imaging/Imaging.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

Image Noisy(int width, int height, bool alpha) {
  std::mt19937 random(17);
  Image image(width, height);
  for (int i = 0; i < width * height; ++i)
    image.data()[i] = static_cast<uint32_t>(random()) | (alpha ? 0u : 0xFF000000u);
  return image;
}

// Shrinking and enlarging, the picture's own size and one row or column.
TEST(RowResampler, RowByRowGivesResamplesPixels) {
  const Image source = Noisy(61, 47, true);
  const struct { int width, height; } sizes[] = {{20, 15}, {61, 47}, {130, 90}, {61, 5}, {1, 100}, {7, 1}};
  for (const ResampleFilter filter :
       {ResampleFilter::Nearest, ResampleFilter::Linear, ResampleFilter::Bicubic, ResampleFilter::Lanczos3,
        ResampleFilter::BSpline}) {
    for (const auto& size : sizes) {
      RowResampler rows(source.width(), source.height(), size.width, size.height, filter);
      for (int y = 0; y < source.height(); ++y) rows.AddRow(source.row(y));
      EXPECT_EQ(rows.Finish(), Resample(source, size.width, size.height, filter))
          << static_cast<int>(filter) << " to " << size.width << " x " << size.height;
    }
  }
}

// The file kinds: a PNG our decoder reads as it goes, a palette PNG and a
// BMP decoded whole first; with a cut or the whole picture, and without a
// plan the whole picture.
TEST(LoadResampled, EveryFileGivesTheResampledCut) {
  const test::ScratchFolder folder;
  const Image picture = Noisy(300, 250, false);  // large enough for our PNG decoder
  const std::string png = folder.File("photo.png");
  const std::string bmp = folder.File("photo.bmp");
  ASSERT_TRUE(SavePng(picture, png).ok());
  ASSERT_TRUE(SaveBmp(picture, bmp).ok());
  const ResamplePlan plans[] = {{0, 0, 300, 250, 40, 30, ResampleFilter::Linear},
                                {25, 10, 275, 240, 90, 77, ResampleFilter::Bicubic},
                                {0, 5, 300, 245, 300, 240, ResampleFilter::Linear},
                                {3, 3, 50, 60, 47, 57, ResampleFilter::Nearest}};
  for (const std::string& file : {png, bmp}) {
    for (const ResamplePlan& plan : plans) {
      SCOPED_TRACE(file + ", to " + std::to_string(plan.width) + " x " + std::to_string(plan.height));
      int asked = 0;
      const auto loaded = LoadResampled(file, [&](int width, int height) -> std::optional<ResamplePlan> {
        ++asked;
        EXPECT_EQ(width, 300);
        EXPECT_EQ(height, 250);
        return plan;
      });
      ASSERT_TRUE(loaded.ok()) << loaded.error();
      EXPECT_EQ(asked, 1);
      EXPECT_TRUE(loaded->resampled);
      Image cut(plan.x2 - plan.x1, plan.y2 - plan.y1);
      for (int y = 0; y < cut.height(); ++y)
        for (int x = 0; x < cut.width(); ++x) cut.at(x, y) = picture.at(plan.x1 + x, plan.y1 + y);
      EXPECT_EQ(loaded->image, Resample(cut, plan.width, plan.height, plan.filter));
    }
    const auto whole = LoadResampled(file, [](int, int) { return std::optional<ResamplePlan>(); });
    ASSERT_TRUE(whole.ok());
    EXPECT_FALSE(whole->resampled);
    EXPECT_EQ(whole->image, picture);
  }
}

// A wrong check sum deep in the image data shows only while decoding, after
// the plan was made; a missing file before.
TEST(LoadResampled, ErrorsAreLoadPicturesOwn) {
  const test::ScratchFolder folder;
  std::string file = *EncodePng(Noisy(300, 250, false));
  file[file.size() / 2] = static_cast<char>(file[file.size() / 2] ^ 0x10);
  for (const std::string& path : {folder.Write("damaged.png", file), folder.File("missing.png")}) {
    const auto loaded = LoadResampled(path, [](int, int) {
      return std::optional<ResamplePlan>(ResamplePlan{0, 0, 300, 250, 10, 10, ResampleFilter::Linear});
    });
    const auto expected = LoadPicture(path);
    ASSERT_FALSE(loaded.ok());
    ASSERT_FALSE(expected.ok());
    EXPECT_EQ(loaded.error(), expected.error());
  }
}

}  // namespace
}  // namespace tessellora
