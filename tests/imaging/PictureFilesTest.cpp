// Loading and saving pictures: round trips through our writers, files built
// byte by byte for the kinds our writers never make, damaged files and
// decompression bombs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "JpegSamples.h"
#include "core/Files.h"
#include "imaging/Imaging.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

// A picture with every channel varying, alpha included.
Image Noisy(int width, int height, unsigned seed = 7) {
  std::mt19937 random(seed);
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.at(x, y) = static_cast<uint32_t>(random());
  return image;
}

// A smooth opaque picture: what JPEG is made for.
Image Smooth(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.at(x, y) = 0xFF000000u | static_cast<uint32_t>((x * 255 / width) << 16) |
                       static_cast<uint32_t>((y * 255 / height) << 8) | 0x60u;
  return image;
}

std::vector<uint32_t> PixelsOf(const Image& image) {
  return std::vector<uint32_t>(image.data(), image.data() + image.width() * image.height());
}

// --- Building PNG files by hand -------------------------------------------

std::string Be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

uint32_t Crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string Chunk(const std::string& type, const std::string& payload) {
  return Be32(static_cast<uint32_t>(payload.size())) + type + payload + Be32(Crc32(type + payload));
}

// A zlib stream of stored (uncompressed) blocks.
std::string Zlib(const std::string& raw) {
  std::string out = "\x78\x01";
  size_t at = 0;
  do {
    const size_t n = std::min<size_t>(raw.size() - at, 65535);
    const bool last = at + n == raw.size();
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>(n >> 8);
    out += static_cast<char>(~n & 0xFF);
    out += static_cast<char>((~n >> 8) & 0xFF);
    out += raw.substr(at, n);
    at += n;
  } while (at < raw.size());
  uint32_t a = 1;
  uint32_t b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  return out + Be32((b << 16) | a);
}

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

std::string Png(uint32_t width, uint32_t height, int depth, int colourType, const std::string& extraChunks,
                const std::string& scanlines) {
  const std::string header = Be32(width) + Be32(height) + Bytes({depth, colourType, 0, 0, 0});
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + extraChunks +
         Chunk("IDAT", Zlib(scanlines)) + Chunk("IEND", "");
}

struct PngCase {
  const char* name;
  uint32_t width;
  uint32_t height;
  int depth;
  int colourType;
  std::string extraChunks;
  std::string scanlines;  // each row starts with filter byte 0
  std::vector<uint32_t> expected;
  bool hasAlpha;
};

TEST(LoadPng, EveryColourTypeAndDepthBecomesArgb) {
  const PngCase cases[] = {
      {"grey 8-bit, two rows",
       3,
       2,
       8,
       0,
       "",
       Bytes({0, 0, 128, 255, 0, 1, 2, 3}),
       {0xFF000000, 0xFF808080, 0xFFFFFFFF, 0xFF010101, 0xFF020202, 0xFF030303},
       false},
      {"grey 2-bit",
       4,
       1,
       2,
       0,
       "",
       Bytes({0, 0b00011011}),
       {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF},
       false},
      {"grey with alpha", 1, 1, 8, 4, "", Bytes({0, 200, 100}), {0x64C8C8C8}, true},
      {"RGB 16-bit", 1, 1, 16, 2, "", Bytes({0, 0xFF, 0xFF, 0, 0, 0x80, 0x80}), {0xFFFF0080}, false},
      {"RGBA 16-bit", 1, 1, 16, 6, "", Bytes({0, 0, 0, 0xFF, 0xFF, 0, 0, 0x80, 0x80}), {0x8000FF00}, true},
      {"palette 2-bit with transparency",
       3,
       1,
       2,
       3,
       Chunk("PLTE", Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255})) + Chunk("tRNS", Bytes({0, 0x80})),
       Bytes({0, 0b00011000}),
       {0x00FF0000, 0x8000FF00, 0xFF0000FF},
       true},
      {"RGB with a transparent colour key",
       2,
       1,
       8,
       2,
       Chunk("tRNS", Bytes({0, 10, 0, 20, 0, 30})),
       Bytes({0, 10, 20, 30, 1, 2, 3}),
       {0x000A141E, 0xFF010203},
       true},
  };
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto loaded = DecodePicture(Png(c.width, c.height, c.depth, c.colourType, c.extraChunks, c.scanlines));
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded->image.width(), static_cast<int>(c.width));
    EXPECT_EQ(PixelsOf(loaded->image), c.expected);
    EXPECT_EQ(loaded->hasAlpha, c.hasAlpha);
  }
}

// --- Building BMP files by hand -------------------------------------------

struct BmpCase {
  const char* name;
  int width;
  int height;  // negative: rows stored top-down
  int bitCount;
  uint32_t compression;
  uint32_t headerSize;
  std::vector<uint32_t> masks;    // R, G, B[, A] for bit-field files
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  std::vector<std::string> rows;  // top row first, without padding; or the run-length stream
  std::vector<uint32_t> expected;
  bool hasAlpha = false;
};

std::string Le(uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

std::string Bmp(const BmpCase& c) {
  const size_t stride = (static_cast<size_t>(c.width) * static_cast<size_t>(c.bitCount) + 31) / 32 * 4;
  std::string header = Le(c.headerSize, 4) + Le(static_cast<uint32_t>(c.width), 4) +
                       Le(static_cast<uint32_t>(c.height), 4) + Le(1, 2) +
                       Le(static_cast<uint32_t>(c.bitCount), 2) + Le(c.compression, 4) +
                       Le(static_cast<uint32_t>(stride * c.rows.size()), 4) + Le(2835, 4) + Le(2835, 4) +
                       Le(static_cast<uint32_t>(c.palette.size()), 4) + Le(0, 4);
  std::string masks;
  for (uint32_t m : c.masks) masks += Le(m, 4);
  if (c.headerSize > 40) {
    header += masks;
    masks.clear();
  }
  header.resize(c.headerSize, '\0');
  std::string palette;
  for (uint32_t p : c.palette) palette += Le(p, 4);
  std::string pixels;
  const bool runLength = c.compression == 1 || c.compression == 2;
  for (size_t i = 0; i < c.rows.size(); ++i) {
    std::string row = c.rows[c.height < 0 || runLength ? i : c.rows.size() - 1 - i];
    if (!runLength) row.resize(stride, '\0');
    pixels += row;
  }
  const uint32_t offset = static_cast<uint32_t>(14 + header.size() + masks.size() + palette.size());
  return "BM" + Le(static_cast<uint32_t>(offset + pixels.size()), 4) + Le(0, 4) + Le(offset, 4) + header +
         masks + palette + pixels;
}

TEST(LoadBmp, UncompressedKindsBothRowOrders) {
  const std::vector<std::string> rgb24 = {Bytes({0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77}),
                                          Bytes({0xCC, 0xBB, 0xAA, 0, 0, 0, 0xFF, 0xFF, 0xFF})};
  const std::vector<uint32_t> rgb24Pixels = {0xFF112233, 0xFF445566, 0xFF778899,
                                             0xFFAABBCC, 0xFF000000, 0xFFFFFFFF};
  const BmpCase cases[] = {
      {"24-bit bottom-up", 3, 2, 24, 0, 40, {}, {}, rgb24, rgb24Pixels},
      {"24-bit top-down", 3, -2, 24, 0, 40, {}, {}, rgb24, rgb24Pixels},
      {"32-bit, fourth byte unused",
       2,
       1,
       32,
       0,
       40,
       {},
       {},
       {Bytes({0x33, 0x22, 0x11, 0x00, 0x66, 0x55, 0x44, 0x7F})},
       {0xFF112233, 0xFF445566}},
      {"32-bit with an alpha mask (V5 header)",
       2,
       1,
       32,
       3,
       124,
       {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
       {},
       {Bytes({0x33, 0x22, 0x11, 0x80, 0x00, 0x00, 0xFF, 0x00})},
       {0x80112233, 0x00FF0000},
       true},
      {"16-bit 5-5-5", 2, 1, 16, 0, 40, {}, {}, {Bytes({0x00, 0x7C, 0x10, 0x00})}, {0xFFFF0000, 0xFF000084}},
      {"16-bit 5-6-5 bit fields",
       1,
       1,
       16,
       3,
       40,
       {0xF800, 0x07E0, 0x001F},
       {},
       {Bytes({0xE0, 0x07})},
       {0xFF00FF00}},
      {"8-bit palette, padded rows",
       3,
       2,
       8,
       0,
       40,
       {},
       {0x000000, 0xFF0000, 0x00FF00, 0x0000FF},
       {Bytes({1, 2, 3}), Bytes({0, 3, 1})},
       {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000, 0xFF0000FF, 0xFFFF0000}},
      {"1-bit palette",
       10,
       1,
       1,
       0,
       40,
       {},
       {0x000000, 0xFFFFFF},
       {Bytes({0b10110000, 0b01000000})},
       {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
        0xFF000000, 0xFFFFFFFF}},
      {"4-bit palette, high nibble first",
       3,
       1,
       4,
       0,
       40,
       {},
       {0x000000, 0xFF0000, 0x00FF00, 0x0000FF},
       {Bytes({0x12, 0x30})},
       {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}},
  };
  for (const BmpCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto loaded = DecodePicture(Bmp(c));
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded->image.width(), c.width);
    EXPECT_EQ(loaded->image.height(), std::abs(c.height));
    EXPECT_EQ(PixelsOf(loaded->image), c.expected);
    EXPECT_EQ(loaded->hasAlpha, c.hasAlpha);
  }
}

TEST(LoadBmp, RunLengthEncoded) {
  const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  const uint32_t k = 0xFF000000, r = 0xFFFF0000, g = 0xFF00FF00, b = 0xFF0000FF;
  const BmpCase cases[] = {
      // Bottom row: a run of 3 reds, then the row ends early (black stays).
      // Top row: 3 literal indices (padded to 4 bytes), then a run of 1.
      {"8-bit runs, literals, early row end",
       4,
       2,
       8,
       1,
       40,
       {},
       palette,
       {Bytes({3, 1, 0, 0, 0, 3, 2, 3, 1, 0, 1, 2, 0, 1})},
       {g, b, r, g, r, r, r, k}},
      {"8-bit skip to the middle",
       3,
       3,
       8,
       1,
       40,
       {},
       palette,
       {Bytes({0, 2, 1, 1, 1, 3, 0, 1})},
       {k, k, k, k, b, k, k, k, k}},
      // Bottom: literals 2 1 0 (2 bytes, no padding needed), run of two 1s.
      // Top: a run of 5 alternating 1 and 2.
      {"4-bit runs and literals",
       5,
       2,
       4,
       2,
       40,
       {},
       palette,
       {Bytes({0, 3, 0x21, 0x00, 2, 0x11, 0, 0, 5, 0x12, 0, 1})},
       {r, g, r, g, r, g, r, k, r, r}},
  };
  for (const BmpCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto loaded = DecodePicture(Bmp(c));
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(PixelsOf(loaded->image), c.expected);
  }
  BmpCase unfinished{"", 4, 2, 8, 1, 40, {}, palette, {Bytes({3, 1})}, {}};
  EXPECT_FALSE(DecodePicture(Bmp(unfinished)).ok());
}

// The old OS/2 header: 12 bytes with 16-bit sizes, and palette entries of
// three bytes (B, G, R) right after it.
TEST(LoadBmp, CoreHeaderWithThreeBytePalette) {
  const std::string header = Le(12, 4) + Le(3, 2) + Le(2, 2) + Le(1, 2) + Le(1, 2);
  const std::string palette = Bytes({0x30, 0x20, 0x10, 0xCC, 0xBB, 0xAA});
  const std::string pixels = Bytes({0b01000000, 0, 0, 0, 0b10100000, 0, 0, 0});  // bottom row first
  const uint32_t offset = static_cast<uint32_t>(14 + header.size() + palette.size());
  const std::string file = "BM" + Le(static_cast<uint32_t>(offset + pixels.size()), 4) + Le(0, 4) +
                           Le(offset, 4) + header + palette + pixels;
  auto loaded = DecodePicture(file);
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  EXPECT_EQ(PixelsOf(loaded->image),
            (std::vector<uint32_t>{0xFFAABBCC, 0xFF102030, 0xFFAABBCC, 0xFF102030, 0xFFAABBCC, 0xFF102030}));
}

// Each part of the file is checked before it is read; the message says which.
TEST(LoadBmp, DamagedPartsAreNamed) {
  const BmpCase rgb{"", 2, 2, 24, 0, 40, {}, {}, {Bytes({1, 2, 3, 4, 5, 6}), Bytes({7, 8, 9, 1, 2, 3})}, {}};
  const BmpCase palette{"", 2, 1, 8, 0, 40, {}, {0x112233, 0x445566}, {Bytes({0, 1})}, {}};
  const BmpCase masks{"", 1, 1, 16, 3, 40, {0xF800, 0x07E0, 0x001F}, {}, {Bytes({0, 0})}, {}};
  BmpCase shortHeader = rgb;
  shortHeader.headerSize = 20;
  BmpCase threeBits = rgb;
  threeBits.bitCount = 3;
  std::string farData = Bmp(rgb);
  farData.replace(10, 4, Le(static_cast<uint32_t>(farData.size() + 1), 4));
  const std::pair<std::string, const char*> cases[] = {
      {Bmp(rgb).substr(0, 16), "Broken BMP file: the file is truncated."},
      {Bmp(shortHeader), "Unsupported BMP file: header of 20 bytes."},
      {Bmp(rgb).substr(0, 40), "Broken BMP file: the file is truncated."},
      {Bmp(threeBits), "Unsupported BMP file: 3 bits per pixel."},
      {Bmp(masks).substr(0, 60), "Broken BMP file: the file is truncated."},
      {Bmp(palette).substr(0, 14 + 40 + 6), "Broken BMP file: the palette is truncated."},
      {farData, "Broken BMP file: the pixel data is missing."},
      {Bmp(rgb).substr(0, Bmp(rgb).size() - 1), "Broken BMP file: the pixel data is truncated."},
  };
  for (const auto& [bytes, message] : cases) {
    auto loaded = DecodePicture(bytes);
    ASSERT_FALSE(loaded.ok()) << message;
    EXPECT_EQ(loaded.error(), message);
  }
}

TEST(LoadBmp, EmbeddedJpegIsRefusedClearly) {
  BmpCase embedded{"", 2, 1, 24, 4, 40, {}, {}, {Bytes({0, 0, 0, 0, 0, 0})}, {}};
  auto loaded = DecodePicture(Bmp(embedded));
  ASSERT_FALSE(loaded.ok());
  EXPECT_NE(loaded.error().find("Unsupported BMP"), std::string::npos) << loaded.error();
}

// --- Round trips through our writers ----------------------------------------

// The three writers, by extension.
const std::pair<const char*, std::function<Status(const Image&, const std::string&)>> kWriters[] = {
    {"png", [](const Image& image, const std::string& path) { return SavePng(image, path); }},
    {"jpg", [](const Image& image, const std::string& path) { return SaveJpeg(image, path); }},
    {"bmp", [](const Image& image, const std::string& path) { return SaveBmp(image, path); }},
};

// The names in a folder (hidden ones too), sorted.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SavePicture, PngKeepsEveryPixelAndAlphaOnRequest) {
  test::ScratchFolder folder;
  const Image image = Noisy(37, 23);
  ASSERT_TRUE(SavePng(image, folder.File("alpha.png"), true).ok());
  auto withAlpha = LoadPicture(folder.File("alpha.png"));
  ASSERT_TRUE(withAlpha.ok()) << withAlpha.error();
  EXPECT_EQ(withAlpha->image, image);
  EXPECT_TRUE(withAlpha->hasAlpha);

  ASSERT_TRUE(SavePng(image, folder.File("opaque.png")).ok());
  auto opaque = LoadPicture(folder.File("opaque.png"));
  ASSERT_TRUE(opaque.ok()) << opaque.error();
  EXPECT_EQ(opaque->image, DropAlpha(image));
  EXPECT_FALSE(opaque->hasAlpha);
}

TEST(SavePicture, BmpRoundTripForEveryRowPadding) {
  test::ScratchFolder folder;
  for (int width = 1; width <= 5; ++width) {
    const Image image = DropAlpha(Noisy(width, 3, static_cast<unsigned>(width)));
    ASSERT_TRUE(SaveBmp(image, folder.File("p.bmp")).ok());
    auto loaded = LoadPicture(folder.File("p.bmp"));
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded->image, image) << "width " << width;
    EXPECT_FALSE(loaded->hasAlpha);
  }
}

// A stopped BMP write leaves the old file as it was and nothing beside it.
TEST(SavePicture, StoppedBmpWriteKeepsTheOldFile) {
  test::ScratchFolder folder;
  const Image old(2, 2, 0xFF102030u);
  ASSERT_TRUE(SaveBmp(old, folder.File("p.bmp")).ok());
  int rows = 0;
  const Status stopped = SaveBmp(Image(8, 8), folder.File("p.bmp"), [&rows] { return ++rows > 3; });
  EXPECT_FALSE(stopped.ok());
  EXPECT_EQ(LoadPicture(folder.File("p.bmp"))->image, old);
  EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"p.bmp"});
}

TEST(SavePicture, JpegRoundTripStaysClose) {
  test::ScratchFolder folder;
  const Image image = Smooth(64, 48);
  ASSERT_TRUE(SaveJpeg(image, folder.File("p.jpg"), 95).ok());
  auto loaded = LoadPicture(folder.File("p.jpg"));
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  ASSERT_EQ(loaded->image.width(), 64);
  ASSERT_EQ(loaded->image.height(), 48);
  EXPECT_FALSE(loaded->hasAlpha);
  int worst = 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      const uint32_t a = image.at(x, y);
      const uint32_t b = loaded->image.at(x, y);
      EXPECT_EQ(b >> 24, 0xFFu);
      for (int shift = 0; shift < 24; shift += 8) {
        worst = std::max(
            worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
      }
    }
  }
  EXPECT_LE(worst, 6);
}

TEST(SavePicture, EmptyPictureOrMissingFolderGivesAnError) {
  test::ScratchFolder folder;
  for (const auto& [name, save] : kWriters) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(save(Image(), folder.File(std::string("a.") + name)).ok());
    const std::string missing = folder.File(std::string("no/such/folder/a.") + name);
    const Status status = save(Image(2, 2), missing);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), "Cannot write " + missing + ": No such file or directory");
  }
  EXPECT_TRUE(FilesIn(folder.path()).empty());
}

// A link planted beside the target, under the fixed name the BMP writer
// once used or a name like its temporary ones, is never written through.
TEST(SavePicture, PlantedLinksAreNeverFollowed) {
  for (const auto& [name, save] : kWriters) {
    SCOPED_TRACE(name);
    test::ScratchFolder folder;
    test::ScratchFolder elsewhere;
    const std::string victim = elsewhere.Write("victim", "precious");
    const std::string target = std::string("p.") + name;
    const std::vector<std::string> planted = {target + ".part", "." + target + ".tmp-XXXXXX"};
    for (const std::string& link : planted) std::filesystem::create_symlink(victim, folder.File(link));
    ASSERT_TRUE(save(Smooth(16, 16), folder.File(target)).ok());
    EXPECT_TRUE(LoadPicture(folder.File(target)).ok());
    EXPECT_EQ(test::ReadFile(victim), "precious");
    EXPECT_EQ(FilesIn(folder.path()).size(), planted.size() + 1);
  }
}

// --- JPEG kinds our writer does not make --------------------------------------

TEST(LoadJpeg, GreyscaleBecomesGreyArgb) {
  auto loaded = DecodePicture(test::BytesOf(test::kGreyJpeg));
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  const Image& image = loaded->image;
  ASSERT_EQ(image.width(), 16);
  ASSERT_EQ(image.height(), 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      const uint32_t p = image.at(x, y);
      EXPECT_EQ(p >> 24, 0xFFu);
      EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF);
      EXPECT_EQ((p >> 8) & 0xFF, p & 0xFF);
    }
  }
  EXPECT_LT(image.at(0, 0) & 0xFF, 40u);
  EXPECT_GT(image.at(0, 7) & 0xFF, 215u);
}

TEST(LoadJpeg, CmykIsRefusedClearly) {
  auto loaded = DecodePicture(test::BytesOf(test::kCmykJpeg));
  ASSERT_FALSE(loaded.ok());
  EXPECT_NE(loaded.error().find("CMYK"), std::string::npos) << loaded.error();
}

// --- Damaged files and bombs ---------------------------------------------------

class DamagedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const Image image = Noisy(64, 64);
    png = EncodePng(image, true).value();
    jpeg = EncodeJpeg(image).value();
    bmp = EncodeBmp(image).value();
  }
  std::string png;
  std::string jpeg;
  std::string bmp;
};

TEST_F(DamagedFiles, GiveAnErrorNeverACrash) {
  std::string corruptPng = png;
  corruptPng[corruptPng.size() / 2] ^= 0x55;  // inside IDAT: the chunk check fails
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"unknown format", "GIF89a and more"},
      {"PNG cut in half", png.substr(0, png.size() / 2)},
      {"PNG cut inside the header", png.substr(0, 20)},
      {"PNG with a damaged byte", corruptPng},
      {"PNG signature then garbage", png.substr(0, 8) + std::string(200, '\x42')},
      {"JPEG cut in half", jpeg.substr(0, jpeg.size() / 2)},
      // libjpeg only warns and fills the missing half with grey.
      {"JPEG cut in half, end marker appended", jpeg.substr(0, jpeg.size() / 2) + "\xFF\xD9"},
      {"JPEG cut inside the header", jpeg.substr(0, 40)},
      {"JPEG marker then garbage", jpeg.substr(0, 3) + std::string(200, '\x42')},
      {"BMP cut in half", bmp.substr(0, bmp.size() / 2)},
      {"BMP cut inside the header", bmp.substr(0, 20)},
  };
  for (const auto& [name, bytes] : cases) {
    auto loaded = DecodePicture(bytes);
    EXPECT_FALSE(loaded.ok()) << name;
    if (!loaded.ok()) {
      EXPECT_FALSE(loaded.error().empty()) << name;
    }
  }
}

// A text chunk claiming 1.9 GB in a file of 60 bytes: libpng would allocate
// the room before finding the file too short.
TEST_F(DamagedFiles, ChunkClaimingMoreThanTheFileIsRefusedFirst) {
  const std::string text = std::string("\x74\x52\x4e\x53", 4) + "tEXtComment";
  const std::string file = png.substr(0, 33) + text + png.substr(png.find("IDAT") - 4);
  const auto loaded = DecodePicture(file);
  ASSERT_FALSE(loaded.ok());
  EXPECT_NE(loaded.error().find("tEXt chunk reaches past the end of the file"), std::string::npos)
      << loaded.error();
}

TEST_F(DamagedFiles, MissingFileNamesThePath) {
  test::ScratchFolder folder;
  auto loaded = LoadPicture(folder.File("absent.png"));
  ASSERT_FALSE(loaded.ok());
  EXPECT_NE(loaded.error().find("absent.png"), std::string::npos) << loaded.error();
}

// The JPEG with the size in its frame header changed.
std::string WithJpegSize(std::string jpeg, int width, int height) {
  const size_t sof = jpeg.find("\xFF\xC0");
  if (sof == std::string::npos) return "";
  jpeg.replace(sof + 5, 4, Bytes({height >> 8, height & 0xFF, width >> 8, width & 0xFF}));
  return jpeg;
}

// Headers claiming enormous pictures in tiny files: refused from the header
// alone, above the pixel budget or beyond what the file's data can fill.
// Allocating the pixels first would need 400 MB (within the budget) to 40 GB.
TEST_F(DamagedFiles, OversizedHeadersAreRefusedBeforeAllocating) {
  BmpCase bmpBomb{"", 100000, 100000, 24, 0, 40, {}, {}, {}, {}};
  // Run-length data that ends the picture at once: valid, all colour 0.
  BmpCase rleBomb{"", 10000, 10000, 8, 1, 40, {}, {0}, {Bytes({0, 1})}, {}};
  const std::pair<std::string, const char*> cases[] = {
      {Png(100000, 100000, 8, 6, "", ""), "100000 x 100000 pixels; pictures above"},
      {Bmp(bmpBomb), "100000 x 100000 pixels; pictures above"},
      {WithJpegSize(jpeg, 60000, 60000), "60000 x 60000 pixels; pictures above"},
      {Png(10000, 10000, 8, 6, "", ""), "Broken PNG file: 10000 x 10000 pixels need at least 387597 bytes"},
      {Bmp(rleBomb), "Broken BMP file: 10000 x 10000 pixels need at least 392157 bytes"},
      {WithJpegSize(jpeg, 10000, 10000), "Broken JPEG file: 10000 x 10000 pixels need at least 292969 bytes"},
  };
  for (const auto& [bytes, message] : cases) {
    auto loaded = DecodePicture(bytes);
    ASSERT_FALSE(loaded.ok()) << message;
    EXPECT_NE(loaded.error().find(message), std::string::npos) << loaded.error();
  }
}

// The bound from the file's size never refuses a real picture: flat ones
// compress the most, and our writers' flat pictures all load.
TEST(LoadPicture, FlatPicturesAreNotMistakenForBombs) {
  const Image flat(2000, 2000, 0xFF808080u);
  const Result<std::string> files[] = {EncodePng(flat), EncodeJpeg(flat, 1), EncodeBmp(flat)};
  for (const Result<std::string>& bytes : files) {
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    auto loaded = DecodePicture(*bytes);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded->image.at(1999, 1999), 0xFF808080u);
  }
}

TEST_F(DamagedFiles, BudgetIsExactForEveryFormat) {
  for (const std::string& bytes : {png, jpeg, bmp}) {
    EXPECT_TRUE(DecodePicture(bytes, 64 * 64).ok());
    EXPECT_FALSE(DecodePicture(bytes, 64 * 64 - 1).ok());
  }
}

// --- Real photographs ----------------------------------------------------------

TEST(LoadPicture, SamplePhotographs) {
  const std::string samples = TESSELLORA_SAMPLES;
  const std::tuple<const char*, int, int> cases[] = {
      {"rocket.jpg", 640, 427}, {"hubble_deep_field.jpg", 1000, 872}, {"astronaut.png", 512, 512}};
  for (const auto& [name, width, height] : cases) {
    auto loaded = LoadPicture(samples + "/" + name);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded->image.width(), width) << name;
    EXPECT_EQ(loaded->image.height(), height) << name;
  }
}

}  // namespace
}  // namespace tessellora
