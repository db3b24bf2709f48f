// Our own BMP reader and writer. The reader takes 1/4/8-bit palette pictures
// (8 and 4-bit also run-length encoded), 16, 24 and 32-bit ones (with bit-field
// masks; alpha when the header gives an alpha mask), bottom-up and top-down.
// The writer makes plain 24-bit bottom-up files with the 40-byte header.

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/ImagingInternal.h"

namespace tessellora::imaging {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

uint32_t Le16(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}

uint32_t Le32(const unsigned char* p) {
  return Le16(p) | (Le16(p + 2) << 16);
}

uint32_t ReadU16(const std::string& bytes, size_t at) {
  return Le16(reinterpret_cast<const unsigned char*>(bytes.data()) + at);
}

uint32_t ReadU32(const std::string& bytes, size_t at) {
  return Le32(reinterpret_cast<const unsigned char*>(bytes.data()) + at);
}

int32_t ReadS32(const std::string& bytes, size_t at) {
  return static_cast<int32_t>(ReadU32(bytes, at));
}

// One channel described by a bit mask, scaled to 0..255.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t maximum = 0;

  explicit Channel(uint32_t m) : mask(m) {
    if (mask == 0) return;
    shift = std::countr_zero(mask);
    maximum = mask >> shift;
  }
  int Extract(uint32_t value, int absent) const {
    if (maximum == 0) return absent;
    const uint32_t v = (value & mask) >> shift;
    if (v > maximum) return 255;  // masks with holes: clamp
    return static_cast<int>((static_cast<uint64_t>(v) * 255 + maximum / 2) / maximum);
  }
};

Error Broken(const std::string& why) {
  return Error{"Broken BMP file: " + why + "."};
}
Error Unsupported(const std::string& what) {
  return Error{"Unsupported BMP file: " + what + "."};
}

// Run-length encoded 8 and 4-bit pixels. Pairs (n, v) repeat v n times (for
// 4 bits v holds two indices used in turn); (0, 0) ends a row, (0, 1) the
// picture, (0, 2, dx, dy) skips ahead, and (0, n >= 3) is followed by n
// literal indices padded to an even number of bytes. Skipped pixels keep
// palette colour 0; runs past the right edge are clipped.
Status DecodeRle(const unsigned char* data, size_t size, uint32_t bitCount, bool topDown,
                 const std::vector<uint32_t>& palette, Image& image) {
  const int width = image.width();
  const int height = image.height();
  size_t at = 0;
  int x = 0;
  int fileRow = 0;
  auto put = [&](uint32_t index) {
    if (x >= width) return;  // clipped; x also never grows past the width
    image.at(x, topDown ? fileRow : height - 1 - fileRow) = palette[index];
    ++x;
  };
  while (fileRow < height) {
    if (size - at < 2) return Broken("the pixel data is truncated");
    const unsigned count = data[at];
    const unsigned value = data[at + 1];
    at += 2;
    if (count > 0) {
      for (unsigned i = 0; i < count; ++i) {
        put(bitCount == 8 ? value : (i % 2 == 0 ? value >> 4 : value & 0x0F));
      }
    } else if (value == 0) {
      x = 0;
      ++fileRow;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (size - at < 2) return Broken("the pixel data is truncated");
      x = std::min(x + data[at], width);
      fileRow += data[at + 1];  // the loop ends once past the last row
      at += 2;
    } else {
      const size_t literalBytes = bitCount == 8 ? value : (value + 1) / 2;
      const size_t padded = (literalBytes + 1) / 2 * 2;
      if (size - at < padded) return Broken("the pixel data is truncated");
      for (unsigned i = 0; i < value; ++i) {
        put(bitCount == 8 ? data[at + i] : (i % 2 == 0 ? data[at + i / 2] >> 4 : data[at + i / 2] & 0x0F));
      }
      at += padded;
    }
  }
  return {};
}

}  // namespace

Result<LoadedPicture> DecodeBmp(const std::string& bytes, int64_t maxPixels) {
  if (bytes.size() < kFileHeaderSize + 4) return Broken("the file is truncated");
  const uint32_t dataOffset = ReadU32(bytes, 10);
  const uint32_t headerSize = ReadU32(bytes, 14);
  if (headerSize != 12 && headerSize < kInfoHeaderSize) {
    return Unsupported("header of " + std::to_string(headerSize) + " bytes");
  }
  if (bytes.size() < kFileHeaderSize + headerSize) return Broken("the file is truncated");

  int64_t width = 0;
  int64_t height = 0;
  uint32_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t coloursUsed = 0;
  if (headerSize == 12) {  // the old OS/2 core header: 16-bit sizes, 3-byte palette entries
    width = ReadU16(bytes, 18);
    height = ReadU16(bytes, 20);
    bitCount = ReadU16(bytes, 24);
  } else {
    width = ReadS32(bytes, 18);
    height = ReadS32(bytes, 22);
    bitCount = ReadU16(bytes, 28);
    compression = ReadU32(bytes, 30);
    coloursUsed = ReadU32(bytes, 46);
  }
  const bool topDown = height < 0;
  height = std::abs(height);

  enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
    return Unsupported(std::to_string(bitCount) + " bits per pixel");
  }
  const bool rle = (compression == kRle8 && bitCount == 8) || (compression == kRle4 && bitCount == 4);
  const bool bitFields = compression == kBitFields || compression == kAlphaBitFields;
  if (compression != kRgb && !rle && !(bitFields && (bitCount == 16 || bitCount == 32))) {
    return Unsupported("compression " + std::to_string(compression));
  }
  if (Status size = CheckPictureSize(width, height, maxPixels); !size) return Error{size.error()};

  // Bit-field masks sit at offset 54 both inside the larger headers and right
  // after the 40-byte one; the alpha mask follows them.
  uint32_t masks[4] = {0, 0, 0, 0};
  size_t paletteOffset = kFileHeaderSize + headerSize;
  if (bitFields) {
    const size_t maskCount = (compression == kAlphaBitFields || headerSize >= 56) ? 4 : 3;
    if (bytes.size() < 54 + 4 * maskCount) return Broken("the file is truncated");
    for (size_t i = 0; i < maskCount; ++i) masks[i] = ReadU32(bytes, 54 + 4 * i);
    if (headerSize == kInfoHeaderSize) paletteOffset += 4 * maskCount;
  } else if (bitCount == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  } else if (bitCount == 32) {
    masks[0] = 0xFF0000;
    masks[1] = 0x00FF00;
    masks[2] = 0x0000FF;  // the fourth byte is unused in plain 32-bit files
  }
  const Channel red(masks[0]);
  const Channel green(masks[1]);
  const Channel blue(masks[2]);
  const Channel alpha(masks[3]);

  std::vector<uint32_t> palette;
  if (bitCount <= 8) {
    const size_t most = size_t{1} << bitCount;
    const size_t count = coloursUsed == 0 || coloursUsed > most ? most : coloursUsed;
    const size_t entrySize = headerSize == 12 ? 3 : 4;
    if (bytes.size() < paletteOffset + count * entrySize) return Broken("the palette is truncated");
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + paletteOffset;
    palette.resize(most, 0xFF000000u);  // indices past the palette read as black
    for (size_t i = 0; i < count; ++i, p += entrySize) palette[i] = Pack(255, p[2], p[1], p[0]);
  }

  if (dataOffset > bytes.size()) return Broken("the pixel data is missing");
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data()) + dataOffset;
  const size_t dataSize = bytes.size() - dataOffset;
  const int64_t stride = (width * bitCount + 31) / 32 * 4;
  if (!rle && static_cast<int64_t>(dataSize) < stride * height) return Broken("the pixel data is truncated");

  LoadedPicture picture;
  picture.hasAlpha = alpha.maximum != 0;
  picture.image =
      Image(static_cast<int>(width), static_cast<int>(height), palette.empty() ? 0xFF000000u : palette[0]);
  if (rle) {
    if (Status decoded = DecodeRle(data, dataSize, bitCount, topDown, palette, picture.image); !decoded) {
      return Error{decoded.error()};
    }
    return picture;
  }
  for (int64_t fileRow = 0; fileRow < height; ++fileRow) {
    const unsigned char* in = data + fileRow * stride;
    uint32_t* out = picture.image.row(static_cast<int>(topDown ? fileRow : height - 1 - fileRow));
    for (int64_t x = 0; x < width; ++x) {
      uint32_t pixel = 0;
      switch (bitCount) {
        case 1:
        case 4:
        case 8: {
          const int64_t bit = x * bitCount;
          const unsigned shift = static_cast<unsigned>(8 - bitCount - bit % 8);
          const uint32_t index = (in[bit / 8] >> shift) & ((1u << bitCount) - 1);
          pixel = palette[index];
          break;
        }
        case 24: {
          const unsigned char* p = in + 3 * x;
          pixel = Pack(255, p[2], p[1], p[0]);
          break;
        }
        default: {  // 16 and 32 bits through the channel masks
          const uint32_t v = bitCount == 16 ? Le16(in + 2 * x) : Le32(in + 4 * x);
          pixel = Pack(alpha.Extract(v, 255), red.Extract(v, 0), green.Extract(v, 0), blue.Extract(v, 0));
          break;
        }
      }
      out[x] = pixel;
    }
  }
  return picture;
}

}  // namespace tessellora::imaging

namespace tessellora {

namespace {

// Writes a 24-bit bottom-up BMP through `put`, which takes each piece of the
// file in order and returns false when it could not be written. Rows go out
// one at a time, so large pictures are never held twice in memory.
template <typename Put>
Status WriteBmp(const Image& image, Put&& put) {
  if (image.empty()) return Error{"The picture is empty."};
  const uint64_t stride = (static_cast<uint64_t>(image.width()) * 3 + 3) / 4 * 4;
  const uint64_t dataSize = stride * static_cast<uint64_t>(image.height());
  const uint64_t fileSize = imaging::kFileHeaderSize + imaging::kInfoHeaderSize + dataSize;
  if (fileSize > UINT32_MAX) return Error{"The picture is too large for a BMP file."};

  std::string header;
  auto put16 = [&](uint32_t v) {
    header.push_back(static_cast<char>(v & 0xFF));
    header.push_back(static_cast<char>((v >> 8) & 0xFF));
  };
  auto put32 = [&](uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  constexpr uint32_t kPixelsPerMetre = 2835;  // 72 dpi
  header += "BM";
  put32(static_cast<uint32_t>(fileSize));
  put32(0);
  put32(static_cast<uint32_t>(imaging::kFileHeaderSize + imaging::kInfoHeaderSize));
  put32(static_cast<uint32_t>(imaging::kInfoHeaderSize));
  put32(static_cast<uint32_t>(image.width()));
  put32(static_cast<uint32_t>(image.height()));  // positive: bottom-up rows
  put16(1);                                      // planes
  put16(24);                                     // bits per pixel
  put32(0);                                      // no compression
  put32(static_cast<uint32_t>(dataSize));
  put32(kPixelsPerMetre);
  put32(kPixelsPerMetre);
  put32(0);  // colours used
  put32(0);  // important colours
  if (!put(header.data(), header.size())) return Error{"Cannot write the BMP file."};
  std::string row(static_cast<size_t>(stride), '\0');
  for (int y = image.height() - 1; y >= 0; --y) {
    const uint32_t* in = image.row(y);
    for (int x = 0; x < image.width(); ++x) {
      row[3 * static_cast<size_t>(x)] = static_cast<char>(imaging::BlueOf(in[x]));
      row[3 * static_cast<size_t>(x) + 1] = static_cast<char>(imaging::GreenOf(in[x]));
      row[3 * static_cast<size_t>(x) + 2] = static_cast<char>(imaging::RedOf(in[x]));
    }
    if (!put(row.data(), row.size())) return Error{"Cannot write the BMP file."};
  }
  return {};
}

}  // namespace

Result<std::string> EncodeBmp(const Image& image) {
  std::string bytes;
  Status status = WriteBmp(image, [&](const char* data, size_t size) {
    bytes.append(data, size);
    return true;
  });
  if (!status) return Error{status.error()};
  return bytes;
}

Status SaveBmp(const Image& image, const std::string& path) {
  // Written beside the target and renamed over it, like every saved file.
  const std::string partPath = path + ".part";
  std::FILE* file = std::fopen(partPath.c_str(), "wb");
  if (file == nullptr) return Error{"Cannot write " + path + ": " + std::strerror(errno)};
  Status status = WriteBmp(
      image, [&](const char* data, size_t size) { return std::fwrite(data, 1, size, file) == size; });
  const bool closed = std::fclose(file) == 0;
  if (!status || !closed || std::rename(partPath.c_str(), path.c_str()) != 0) {
    const std::string reason = status ? std::string(std::strerror(errno)) : status.error();
    std::remove(partPath.c_str());
    return Error{"Cannot write " + path + ": " + reason};
  }
  return {};
}

}  // namespace tessellora
