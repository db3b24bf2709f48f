// Saving the result picture: the format from the save filter, names without
// double extensions, and failures that name the file.

#include <gtest/gtest.h>

#include "core/Files.h"
#include "imaging/Imaging.h"
#include "output/MosaicPictures.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

TEST(MosaicPictures, TheFilterChoosesTheFormat) {
  const struct {
    int filter;
    PictureFormat format;
    const char* extension;
  } cases[] = {{1, PictureFormat::Jpeg, ".jpg"},
               {2, PictureFormat::Jpeg, ".jpg"},
               {3, PictureFormat::Bmp, ".bmp"},
               {4, PictureFormat::Png, ".png"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FormatOfSaveFilter(c.filter), c.format) << c.filter;
    EXPECT_STREQ(PictureExtension(c.format), c.extension) << c.filter;
  }
}

TEST(MosaicPictures, NamesLoseOnlyTheirOwnExtension) {
  const struct {
    const char* chosen;
    const char* base;
  } cases[] = {
      {"/p/cat.png", "/p/cat"},         {"/p/cat", "/p/cat"},
      {"/p/cat.jpg.png", "/p/cat.jpg"}, {"/p.d/cat", "/p.d/cat"},  // a dot in the folder
      {"/p/.hidden", "/p/.hidden"},     {"cat.JPEG", "cat"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutExtension(c.chosen), c.base) << c.chosen;
  EXPECT_EQ(PictureFileName(WithoutExtension("/p/cat.png"), PictureFormat::Jpeg), "/p/cat.jpg");

  EXPECT_EQ(FormatOfExtension("a/b.JPEG"), PictureFormat::Jpeg);
  EXPECT_EQ(FormatOfExtension("b.bmp"), PictureFormat::Bmp);
  EXPECT_EQ(FormatOfExtension("b.Png"), PictureFormat::Png);
  EXPECT_EQ(FormatOfExtension("b.gif"), std::nullopt);
  EXPECT_EQ(FormatOfExtension("a.png/b"), std::nullopt);
}

TEST(MosaicPictures, SavesEachFormatAndReadsBack) {
  test::ScratchFolder scratch;
  Image picture(7, 5, 0xFF2040C0u);
  const struct {
    PictureFormat format;
    const char* magic;
  } cases[] = {
      {PictureFormat::Jpeg, "\xFF\xD8"}, {PictureFormat::Bmp, "BM"}, {PictureFormat::Png, "\x89PNG"}};
  for (const auto& c : cases) {
    const Result<std::string> saved = SaveMosaicPicture(picture, scratch.File("out"), c.format, 90);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(*saved, scratch.File("out") + PictureExtension(c.format));
    EXPECT_EQ(test::ReadFile(*saved).rfind(c.magic, 0), 0u) << *saved;
    const auto loaded = LoadPicture(*saved);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->image.width(), 7);
    EXPECT_EQ(loaded->image.height(), 5);
  }
}

TEST(MosaicPictures, AFailureNamesTheFileAndTheCause) {
  test::ScratchFolder scratch;
  const std::string base = scratch.File("missing/out");
  const Result<std::string> saved = SaveMosaicPicture(Image(4, 4, 0xFF000000u), base, PictureFormat::Png, 90);
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error().find(base + ".png"), std::string::npos) << saved.error();
  EXPECT_NE(saved.error().find("No such file"), std::string::npos) << saved.error();

  const Result<std::string> empty = SaveMosaicPicture(Image(), scratch.File("out"), PictureFormat::Bmp, 90);
  ASSERT_FALSE(empty);
  EXPECT_NE(empty.error().find(scratch.File("out.bmp")), std::string::npos) << empty.error();
  EXPECT_FALSE(FileExists(scratch.File("out.bmp")));
}

}  // namespace
}  // namespace tessellora
