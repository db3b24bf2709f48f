// The PNG codec's two ways each: our decoder for common files against
// libpng, and the strip encoder's files read back by libpng.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "imaging/Imaging.h"
#include "imaging/ImagingInternal.h"

namespace tessellora {
namespace {

std::string Be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

std::string Chunk(const std::string& type, const std::string& data, bool rightCheckSum = true) {
  const std::string body = type + data;
  uint32_t crc = static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  if (!rightCheckSum) crc ^= 1;
  return Be32(static_cast<uint32_t>(data.size())) + body + Be32(crc);
}

// Pixels from few levels, so that the Paeth filter meets its ties (a tie of
// the above and the upper-left sample needs above = 3 upper-left - 2 left,
// as with 3, 1 and 0).
std::vector<uint32_t> Pixels(int width, int height, bool alpha, unsigned seed) {
  std::mt19937 random(seed);
  const uint32_t levels[] = {0, 1, 2, 3, 4, 6, 128, 255};
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (uint32_t& p : pixels) {
    p = levels[random() % 8] << 16 | levels[random() % 8] << 8 | levels[random() % 8];
    p |= (alpha ? levels[random() % 8] : 255u) << 24;
  }
  return pixels;
}

// The rows filtered as PNG files store them, row y with filters[y % size].
std::string Filtered(const std::vector<uint32_t>& pixels, int width, bool alpha,
                     const std::vector<int>& filters) {
  const int bpp = alpha ? 4 : 3;
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(bpp);
  std::vector<unsigned char> above(n, 0);
  std::string out;
  for (size_t y = 0; y * static_cast<size_t>(width) < pixels.size(); ++y) {
    std::vector<unsigned char> row;
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[y * static_cast<size_t>(width) + static_cast<size_t>(x)];
      row.insert(row.end(), {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                             static_cast<unsigned char>(p)});
      if (alpha) row.push_back(static_cast<unsigned char>(p >> 24));
    }
    const int filter = filters[y % filters.size()];
    out += static_cast<char>(filter);
    for (size_t i = 0; i < n; ++i) {
      const int a = i >= static_cast<size_t>(bpp) ? row[i - static_cast<size_t>(bpp)] : 0;
      const int b = above[i];
      const int c = i >= static_cast<size_t>(bpp) ? above[i - static_cast<size_t>(bpp)] : 0;
      const int pa = std::abs(b - c);
      const int pb = std::abs(a - c);
      const int pc = std::abs(a + b - 2 * c);
      const int predictors[] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
      out += static_cast<char>(row[i] - (filter <= 4 ? predictors[filter] : 0));
    }
    above = row;
  }
  return out;
}

std::string Compressed(const std::string& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 6);
  out.resize(size);
  return out;
}

// A file of the given parts: IHDR, `before`, the compressed data in IDAT
// chunks of `chunkBytes` (0: one chunk), `after`, IEND.
struct PngParts {
  int width = 5;
  int height = 4;
  int colourType = 2;
  int interlace = 0;
  std::string before;
  std::string data;
  size_t chunkBytes = 0;
  std::string after;
  std::string end = Chunk("IEND", "");
};

std::string Assemble(const PngParts& p) {
  const std::string header =
      Be32(static_cast<uint32_t>(p.width)) + Be32(static_cast<uint32_t>(p.height)) +
      std::string{8, static_cast<char>(p.colourType), 0, 0, static_cast<char>(p.interlace)};
  std::string file = std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + p.before;
  const size_t step = p.chunkBytes == 0 ? std::max<size_t>(p.data.size(), 1) : p.chunkBytes;
  for (size_t at = 0; at < p.data.size(); at += step) file += Chunk("IDAT", p.data.substr(at, step));
  return file + p.after + p.end;
}

void ExpectSameAsLibpng(const LoadedPicture& ours, const std::string& file) {
  auto theirs = imaging::DecodePngWithLibpng(file, kMaxPicturePixels);
  ASSERT_TRUE(theirs.ok()) << theirs.error();
  EXPECT_EQ(ours.image, theirs->image);
  EXPECT_EQ(ours.hasAlpha, theirs->hasAlpha);
}

TEST(DecodeCommonPng, ReadsWhatLibpngReads) {
  const struct {
    const char* name;
    int width, height;
    bool alpha;
    std::vector<int> filters;
    size_t chunkBytes;
    std::string before, after;
  } cases[] = {
      {"RGB, every filter in turn", 37, 41, false, {0, 1, 2, 3, 4}, 0, "", ""},
      {"RGBA, every filter in turn", 37, 41, true, {4, 3, 2, 1, 0}, 0, "", ""},
      {"Paeth only, one pixel wide", 1, 30, false, {4}, 0, "", ""},
      {"Average only, one row", 200, 1, true, {3}, 0, "", ""},
      {"data in chunks of 7 bytes", 50, 60, false, {4, 2}, 7, "", ""},
      {"ancillary chunks on both sides",
       20,
       20,
       true,
       {1, 4},
       100,
       Chunk("gAMA", Be32(45455)) + Chunk("tEXt", std::string("Comment\0hi", 10)),
       Chunk("tIME", std::string(7, '\1')) + Chunk("zzZz", "private")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PngParts parts;
    parts.width = c.width;
    parts.height = c.height;
    parts.colourType = c.alpha ? 6 : 2;
    parts.data = Compressed(Filtered(Pixels(c.width, c.height, c.alpha, 3), c.width, c.alpha, c.filters));
    parts.chunkBytes = c.chunkBytes;
    parts.before = c.before;
    parts.after = c.after;
    const std::string file = Assemble(parts);
    const auto ours = imaging::DecodeCommonPng(file, kMaxPicturePixels);
    ASSERT_TRUE(ours.has_value());
    ExpectSameAsLibpng(*ours, file);
  }
}

// Files our decoder does not take, or doubts, go to libpng: DecodePng then
// gives exactly what libpng gives, the pixels or the error.
TEST(DecodeCommonPng, LeavesEveryOtherFileToLibpng) {
  const std::vector<uint32_t> pixels = Pixels(30, 20, false, 5);
  const std::string raw = Filtered(pixels, 30, false, {4, 1});
  PngParts good;
  good.width = 30;
  good.height = 20;
  good.data = Compressed(raw);
  std::string badFilter = raw;
  badFilter[0] = 5;
  const std::string extraRow = raw + raw.substr(0, 91);
  std::string badAdler = good.data;
  badAdler.back() = static_cast<char>(badAdler.back() ^ 1);

  const struct {
    const char* name;
    std::function<void(PngParts&)> change;
  } cases[] = {
      {"interlaced", [](PngParts& p) { p.interlace = 1; }},
      {"RGBA header over RGB data", [](PngParts& p) { p.colourType = 6; }},
      {"grey header", [](PngParts& p) { p.colourType = 0; }},
      {"a transparent colour key", [](PngParts& p) { p.before = Chunk("tRNS", std::string(6, '\0')); }},
      {"a palette", [](PngParts& p) { p.before = Chunk("PLTE", std::string(3, '\0')); }},
      {"an unknown critical chunk", [](PngParts& p) { p.before = Chunk("CRIT", "x"); }},
      {"a chunk name that is no word", [](PngParts& p) { p.after = Chunk("ab1d", "x"); }},
      {"an ancillary chunk's check sum wrong",
       [](PngParts& p) { p.after = Chunk("tEXt", std::string("a\0b", 3), false); }},
      {"image data in two runs",
       [](PngParts& p) {
         const size_t half = p.data.size() / 2;
         p.after = Chunk("tEXt", std::string("a\0b", 3)) + Chunk("IDAT", p.data.substr(half));
         p.data.resize(half);
       }},
      {"an unknown filter", [&](PngParts& p) { p.data = Compressed(badFilter); }},
      {"a row of data too many", [&](PngParts& p) { p.data = Compressed(extraRow); }},
      {"data ending a row early", [&](PngParts& p) { p.data = Compressed(raw.substr(0, raw.size() - 31)); }},
      {"the stream cut short", [&](PngParts& p) { p.data.resize(p.data.size() - 9); }},
      {"bytes after the stream", [&](PngParts& p) { p.data += "junk"; }},
      {"the stream's check sum wrong", [&](PngParts& p) { p.data = badAdler; }},
      {"no IEND", [](PngParts& p) { p.end = ""; }},
      {"IEND with data", [](PngParts& p) { p.end = Chunk("IEND", "x"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PngParts parts = good;
    c.change(parts);
    const std::string file = Assemble(parts);
    EXPECT_FALSE(imaging::DecodeCommonPng(file, kMaxPicturePixels).has_value());
    const auto all = imaging::DecodePng(file, kMaxPicturePixels);
    const auto theirs = imaging::DecodePngWithLibpng(file, kMaxPicturePixels);
    ASSERT_EQ(all.ok(), theirs.ok());
    if (all.ok()) {
      EXPECT_EQ(all->image, theirs->image);
    } else {
      EXPECT_EQ(all.error(), theirs.error());
    }
  }
  // A wrong check sum of image data, found while inflating.
  std::string file = Assemble(good);
  file[file.find("IDAT") + 4 + good.data.size()] ^= 1;
  EXPECT_FALSE(imaging::DecodeCommonPng(file, kMaxPicturePixels).has_value());
  // Files too short for the signature, or with another one, are not read.
  std::string otherSignature = Assemble(good);
  otherSignature[1] = 'Q';
  for (const std::string& bytes : {std::string(), std::string("\x89PNG"), otherSignature})
    EXPECT_FALSE(imaging::DecodeCommonPng(bytes, kMaxPicturePixels).has_value()) << bytes.size();
}

// Strips of one row, of a few rows and the whole picture in one: libpng
// reads every pixel back; rows wider than deflate's window need the
// dictionary cut to its size.
TEST(EncodePngInStrips, LibpngReadsEveryPixelBack) {
  const struct {
    int width, height;
    bool alpha;
    int64_t stripBytes;
  } cases[] = {{31, 17, false, 1},
               {31, 17, true, 400},
               {64, 50, false, int64_t{1} << 30},
               {9000, 3, false, 1},
               {1, 1, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", strips of " +
                 std::to_string(c.stripBytes));
    Image image(c.width, c.height);
    const std::vector<uint32_t> pixels = Pixels(c.width, c.height, c.alpha, 9);
    std::copy(pixels.begin(), pixels.end(), image.data());
    // Flat rows among the noise, as a mosaic has them.
    for (int y = 1; y < c.height; y += 3) std::copy(image.row(y - 1), image.row(y), image.row(y));
    const auto file = imaging::EncodePngInStrips(image, c.alpha, c.stripBytes);
    ASSERT_TRUE(file.ok()) << file.error();
    const auto back = imaging::DecodePngWithLibpng(*file, kMaxPicturePixels);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->image, c.alpha ? image : DropAlpha(image));
    EXPECT_EQ(back->hasAlpha, c.alpha);
  }
}

}  // namespace
}  // namespace tessellora
