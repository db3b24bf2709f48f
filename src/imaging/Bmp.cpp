// Our own BMP reader and writer. The reader takes 1/4/8-bit palette pictures
// (8 and 4-bit also run-length encoded), 16, 24 and 32-bit ones (with bit-field
// masks; alpha when the header gives an alpha mask), bottom-up and top-down.
// The writer makes plain 24-bit bottom-up files with the 40-byte header.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "core/Files.h"
#include "imaging/ImagingInternal.h"

namespace tessellora::imaging {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kCoreHeaderSize = 12;  // the old OS/2 header: 16-bit sizes, 3-byte palette entries
constexpr size_t kInfoHeaderSize = 40;
// Bit-field masks sit right after the 40-byte header, which is also where
// the larger headers keep them.
constexpr size_t kMasksOffset = kFileHeaderSize + kInfoHeaderSize;

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

uint32_t Le16(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}

uint32_t Le32(const unsigned char* p) {
  return Le16(p) | (Le16(p + 2) << 16);
}

const unsigned char* BytesAt(const std::string& bytes, size_t at) {
  return reinterpret_cast<const unsigned char*>(bytes.data()) + at;
}

uint32_t ReadU16(const std::string& bytes, size_t at) {
  return Le16(BytesAt(bytes, at));
}

uint32_t ReadU32(const std::string& bytes, size_t at) {
  return Le32(BytesAt(bytes, at));
}

int32_t ReadS32(const std::string& bytes, size_t at) {
  return static_cast<int32_t>(ReadU32(bytes, at));
}

Error Broken(const std::string& why) {
  return Error{"Broken BMP file: " + why + "."};
}
Error Unsupported(const std::string& what) {
  return Error{"Unsupported BMP file: " + what + "."};
}

// What the file and info headers say about the picture, checked to be a
// kind this reader takes.
struct BmpHeader {
  uint32_t dataOffset = 0;  // where the pixel data starts
  uint32_t headerSize = 0;  // of the info header
  int64_t width = 0;
  int64_t height = 0;  // rows, positive
  bool topDown = false;
  uint32_t bitCount = 0;
  uint32_t compression = kRgb;
  uint32_t coloursUsed = 0;  // palette entries stored; 0 for all
  bool runLength = false;    // 8 or 4-bit run-length encoded
  bool bitFields = false;    // 16 or 32-bit with masks in the file
};

Result<BmpHeader> ReadHeader(const std::string& bytes) {
  if (bytes.size() < kFileHeaderSize + 4) return Broken("the file is truncated");
  BmpHeader h;
  h.dataOffset = ReadU32(bytes, 10);
  h.headerSize = ReadU32(bytes, 14);
  if (h.headerSize != kCoreHeaderSize && h.headerSize < kInfoHeaderSize) {
    return Unsupported("header of " + std::to_string(h.headerSize) + " bytes");
  }
  if (bytes.size() < kFileHeaderSize + h.headerSize) return Broken("the file is truncated");
  if (h.headerSize == kCoreHeaderSize) {
    h.width = ReadU16(bytes, 18);
    h.height = ReadU16(bytes, 20);
    h.bitCount = ReadU16(bytes, 24);
  } else {
    h.width = ReadS32(bytes, 18);
    h.height = ReadS32(bytes, 22);
    h.bitCount = ReadU16(bytes, 28);
    h.compression = ReadU32(bytes, 30);
    h.coloursUsed = ReadU32(bytes, 46);
  }
  h.topDown = h.height < 0;
  h.height = std::abs(h.height);

  const uint32_t bits = h.bitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    return Unsupported(std::to_string(bits) + " bits per pixel");
  }
  h.runLength = (h.compression == kRle8 && bits == 8) || (h.compression == kRle4 && bits == 4);
  h.bitFields =
      (h.compression == kBitFields || h.compression == kAlphaBitFields) && (bits == 16 || bits == 32);
  if (h.compression != kRgb && !h.runLength && !h.bitFields) {
    return Unsupported("compression " + std::to_string(h.compression));
  }
  return h;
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

// How 16 and 32-bit values split into channels; no alpha mask means opaque.
struct ChannelMasks {
  Channel red;
  Channel green;
  Channel blue;
  Channel alpha;

  uint32_t Pixel(uint32_t value) const {
    return Argb(alpha.Extract(value, 255), red.Extract(value, 0), green.Extract(value, 0),
                blue.Extract(value, 0));
  }
};

// The masks of a bit-field file (the alpha mask follows the three colour
// ones for compression 6 and in headers of 56 bytes and more), or the fixed
// 5-5-5 and 8-8-8 layouts of plain 16 and 32-bit files. Pictures of other
// depths do not use them.
Result<ChannelMasks> ReadMasks(const std::string& bytes, const BmpHeader& h) {
  uint32_t masks[4] = {0, 0, 0, 0};
  if (h.bitFields) {
    const size_t maskCount = (h.compression == kAlphaBitFields || h.headerSize >= 56) ? 4 : 3;
    if (bytes.size() < kMasksOffset + 4 * maskCount) return Broken("the file is truncated");
    for (size_t i = 0; i < maskCount; ++i) masks[i] = ReadU32(bytes, kMasksOffset + 4 * i);
  } else if (h.bitCount == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  } else if (h.bitCount == 32) {
    masks[0] = 0xFF0000;
    masks[1] = 0x00FF00;
    masks[2] = 0x0000FF;  // the fourth byte is unused in plain 32-bit files
  }
  return ChannelMasks{Channel(masks[0]), Channel(masks[1]), Channel(masks[2]), Channel(masks[3])};
}

// The palette of a picture of up to 8 bits, right after the info header
// (palette pictures never carry bit-field masks); always 2^bits entries,
// those past the stored ones black. Empty for deeper pictures.
Result<std::vector<uint32_t>> ReadPalette(const std::string& bytes, const BmpHeader& h) {
  std::vector<uint32_t> palette;
  if (h.bitCount > 8) return palette;
  const size_t most = size_t{1} << h.bitCount;
  const size_t count = h.coloursUsed == 0 || h.coloursUsed > most ? most : h.coloursUsed;
  const size_t entrySize = h.headerSize == kCoreHeaderSize ? 3 : 4;
  const size_t offset = kFileHeaderSize + h.headerSize;
  if (bytes.size() < offset + count * entrySize) return Broken("the palette is truncated");
  const unsigned char* p = BytesAt(bytes, offset);
  palette.resize(most, 0xFF000000u);
  for (size_t i = 0; i < count; ++i, p += entrySize) palette[i] = Argb(255, p[2], p[1], p[0]);
  return palette;
}

// Bytes of one uncompressed row, padded to a multiple of four.
int64_t RowStride(const BmpHeader& h) {
  return (h.width * h.bitCount + 31) / 32 * 4;
}

// A run of the run-length formats gives at most 255 pixels for its two
// bytes. Rows may also end early or be skipped (those pixels keep colour 0),
// which real files use sparingly, so a file may hold twice that ratio:
// 255 pixels per byte. A header promising more is damaged or crafted.
constexpr int64_t kRunLengthPixelsPerByte = 255;

// The pixel data from its offset to the end of the file; uncompressed rows
// must all be there, and run-length data must be able to fill the picture.
// Checked before the picture is allocated.
Result<std::span<const unsigned char>> PixelData(const std::string& bytes, const BmpHeader& h) {
  if (h.dataOffset > bytes.size()) return Broken("the pixel data is missing");
  const std::span<const unsigned char> data(BytesAt(bytes, h.dataOffset), bytes.size() - h.dataOffset);
  const auto held = static_cast<int64_t>(data.size());
  if (!h.runLength && held < RowStride(h) * h.height) return Broken("the pixel data is truncated");
  if (h.runLength) {
    const int64_t needed = (h.width * h.height + kRunLengthPixelsPerByte - 1) / kRunLengthPixelsPerByte;
    if (Status enough = CheckDataSize("BMP", h.width, h.height, "run-length data", needed, held); !enough) {
      return Error{enough.error()};
    }
  }
  return data;
}

// The picture row that a row of the file fills.
int PictureRow(const BmpHeader& h, int64_t fileRow) {
  return static_cast<int>(h.topDown ? fileRow : h.height - 1 - fileRow);
}

// Uncompressed rows: palette indices of 1, 4 or 8 bits (the leftmost pixel
// in the highest bits), B, G, R bytes, or 16 and 32-bit little-endian values
// split by the channel masks.
Image DecodeRows(std::span<const unsigned char> data, const BmpHeader& h,
                 const std::vector<uint32_t>& palette, const ChannelMasks& masks) {
  Image image(static_cast<int>(h.width), static_cast<int>(h.height));
  const int64_t stride = RowStride(h);
  const uint32_t bits = h.bitCount;
  for (int64_t fileRow = 0; fileRow < h.height; ++fileRow) {
    const unsigned char* in = data.data() + fileRow * stride;
    uint32_t* out = image.row(PictureRow(h, fileRow));
    for (int64_t x = 0; x < h.width; ++x) {
      switch (bits) {
        case 1:
        case 4:
        case 8: {
          const int64_t bit = x * bits;
          const unsigned shift = static_cast<unsigned>(8 - bits - bit % 8);
          out[x] = palette[(in[bit / 8] >> shift) & ((1u << bits) - 1)];
          break;
        }
        case 24: {
          const unsigned char* p = in + 3 * x;
          out[x] = Argb(255, p[2], p[1], p[0]);
          break;
        }
        default:
          out[x] = masks.Pixel(bits == 16 ? Le16(in + 2 * x) : Le32(in + 4 * x));
          break;
      }
    }
  }
  return image;
}

// The i-th of the two 4-bit indices a byte holds, the high one first.
unsigned HalfByte(unsigned byte, unsigned i) {
  return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

// Run-length encoded 8 and 4-bit pixels. Pairs (n, v) repeat v n times (for
// 4 bits v holds two indices used in turn); (0, 0) ends a row, (0, 1) the
// picture, (0, 2, dx, dy) skips ahead, and (0, n >= 3) is followed by n
// literal indices padded to an even number of bytes. Skipped pixels keep
// palette colour 0; runs past the right edge are clipped.
Result<Image> DecodeRle(std::span<const unsigned char> data, const BmpHeader& h,
                        const std::vector<uint32_t>& palette) {
  Image image(static_cast<int>(h.width), static_cast<int>(h.height), palette[0]);
  const int width = image.width();
  const bool eightBits = h.bitCount == 8;
  const size_t size = data.size();
  size_t at = 0;
  int x = 0;
  int fileRow = 0;
  auto put = [&](uint32_t index) {
    if (x >= width) return;  // clipped; x also never grows past the width
    image.at(x, PictureRow(h, fileRow)) = palette[index];
    ++x;
  };
  while (fileRow < image.height()) {
    if (size - at < 2) return Broken("the pixel data is truncated");
    const unsigned count = data[at];
    const unsigned value = data[at + 1];
    at += 2;
    if (count > 0) {
      for (unsigned i = 0; i < count; ++i) put(eightBits ? value : HalfByte(value, i));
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
      const size_t literalBytes = eightBits ? value : (value + 1) / 2;
      const size_t padded = (literalBytes + 1) / 2 * 2;
      if (size - at < padded) return Broken("the pixel data is truncated");
      for (unsigned i = 0; i < value; ++i) put(eightBits ? data[at + i] : HalfByte(data[at + i / 2], i));
      at += padded;
    }
  }
  return image;
}

}  // namespace

Result<LoadedPicture> DecodeBmp(const std::string& bytes, int64_t maxPixels) {
  auto header = ReadHeader(bytes);
  if (!header) return Error{header.error()};
  if (Status size = CheckPictureSize(header->width, header->height, maxPixels); !size) {
    return Error{size.error()};
  }
  auto masks = ReadMasks(bytes, *header);
  if (!masks) return Error{masks.error()};
  auto palette = ReadPalette(bytes, *header);
  if (!palette) return Error{palette.error()};
  auto data = PixelData(bytes, *header);
  if (!data) return Error{data.error()};

  LoadedPicture picture;
  picture.hasAlpha = masks->alpha.maximum != 0;
  if (!header->runLength) {
    picture.image = DecodeRows(*data, *header, *palette, *masks);
    return picture;
  }
  auto image = DecodeRle(*data, *header, *palette);
  if (!image) return Error{image.error()};
  picture.image = std::move(*image);
  return picture;
}

}  // namespace tessellora::imaging

namespace tessellora {

namespace {

// Writes a 24-bit bottom-up BMP through `put`, which takes each piece of the
// file in order and returns why it could not be written; that error is
// passed on as it is. Rows go out one at a time, so large pictures are never
// held twice in memory.
template <typename Put>
Status WriteBmp(int width, int height, const BmpRowSource& rowAt, Put&& put) {
  const uint64_t stride = (static_cast<uint64_t>(width) * 3 + 3) / 4 * 4;
  const uint64_t dataSize = stride * static_cast<uint64_t>(height);
  const uint64_t fileSize = imaging::kFileHeaderSize + imaging::kInfoHeaderSize + dataSize;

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
  put32(static_cast<uint32_t>(width));
  put32(static_cast<uint32_t>(height));  // positive: bottom-up rows
  put16(1);                                      // planes
  put16(24);                                     // bits per pixel
  put32(0);                                      // no compression
  put32(static_cast<uint32_t>(dataSize));
  put32(kPixelsPerMetre);
  put32(kPixelsPerMetre);
  put32(0);  // colours used
  put32(0);  // important colours
  if (Status written = put(header.data(), header.size()); !written) return written;
  std::string row(static_cast<size_t>(stride), '\0');
  std::vector<uint32_t> pixels(static_cast<size_t>(width));
  for (int y = height - 1; y >= 0; --y) {
    const uint32_t* in = rowAt(y, pixels.data());
    for (int x = 0; x < width; ++x) {
      row[3 * static_cast<size_t>(x)] = static_cast<char>(BlueOf(in[x]));
      row[3 * static_cast<size_t>(x) + 1] = static_cast<char>(GreenOf(in[x]));
      row[3 * static_cast<size_t>(x) + 2] = static_cast<char>(RedOf(in[x]));
    }
    if (Status written = put(row.data(), row.size()); !written) return written;
  }
  return {};
}

template <typename Put>
Status WriteBmp(const Image& image, Put&& put) {
  return WriteBmp(image.width(), image.height(), [&image](int y, uint32_t*) { return image.row(y); }, put);
}

// Whether a picture of the size can be a BMP file: not empty, and under 4 GB.
Status CheckBmpWritable(int width, int height) {
  if (width <= 0 || height <= 0) return Error{"The picture is empty."};
  const uint64_t stride = (static_cast<uint64_t>(width) * 3 + 3) / 4 * 4;
  const uint64_t fileSize =
      imaging::kFileHeaderSize + imaging::kInfoHeaderSize + stride * static_cast<uint64_t>(height);
  if (fileSize > UINT32_MAX) return Error{"The picture is too large for a BMP file."};
  return {};
}

}  // namespace

Result<std::string> EncodeBmp(const Image& image) {
  if (Status writable = CheckBmpWritable(image.width(), image.height()); !writable) return Error{writable.error()};
  std::string bytes;
  Status status = WriteBmp(image, [&](const char* data, size_t size) {
    bytes.append(data, size);
    return Status{};
  });
  if (!status) return Error{status.error()};
  return bytes;
}

Status SaveBmp(const Image& image, const std::string& path, const std::function<bool()>& stop) {
  return SaveBmpRows(image.width(), image.height(), [&image](int y, uint32_t*) { return image.row(y); }, path,
                     stop);
}

Status SaveBmpRows(int width, int height, const BmpRowSource& rowAt, const std::string& path,
                   const std::function<bool()>& stop) {
  if (Status writable = CheckBmpWritable(width, height); !writable) {
    return Error{"Cannot save " + path + ": " + writable.error()};
  }
  return WriteFileAtomically(path, [&](AtomicFile& file) {
    return WriteBmp(width, height, rowAt, [&](const char* data, size_t size) {
      if (stop && stop()) return Status{Error{"Writing " + path + " was stopped."}};
      return file.Write(data, size);
    });
  });
}

}  // namespace tessellora
