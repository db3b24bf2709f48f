// PNG through libpng. libpng reports errors by calling our error function,
// which leaves with png_longjmp back to the setjmp in RunDecode / RunEncode.
// Those two functions, their helpers and the callbacks own nothing: every
// C++ object (the picture, row pointers, output bytes) lives in a state
// struct the caller keeps, so the jump never skips a destructor, and the
// caller frees the libpng structures on both paths.

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/ImagingInternal.h"

namespace tessellora::imaging {

namespace {

struct PngIo {
  const std::string* input = nullptr;
  size_t position = 0;
  std::string* output = nullptr;
  char message[256] = {};
};

void OnError(png_structp png, png_const_charp message) {
  auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
  std::snprintf(io->message, sizeof io->message, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
  if (length > io->input->size() - io->position) png_error(png, "the file is truncated");
  std::memcpy(out, io->input->data() + io->position, length);
  io->position += length;
}

void WriteToMemory(png_structp png, png_bytep data, size_t length) {
  auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
  bool failed = false;
  try {
    io->output->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    failed = true;
  }
  if (failed) png_error(png, "out of memory");
}

void FlushMemory(png_structp) {}

// Asks libpng for 8-bit R, G, B, A samples whatever the file holds:
// palettes and low grey depths expand, transparency chunks become alpha,
// 16-bit samples are scaled (not truncated) to 8 bits, and pictures without
// alpha get 255. No gamma processing: pixels come out as stored. Returns
// whether the file carries alpha.
bool RequestRgba8(png_structp png, png_infop info, int colourType, int depth) {
  const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  const bool hasAlphaChannel = (colourType & PNG_COLOR_MASK_ALPHA) != 0;
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (hasTrns) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_scale_16(png);
  if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  if (!hasAlphaChannel && !hasTrns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  return hasAlphaChannel || hasTrns;
}

// The rows hold R, G, B, A bytes; each becomes a 0xAARRGGBB word in place.
void RgbaBytesToArgb(Image& image) {
  for (int y = 0; y < image.height(); ++y) {
    uint32_t* row = image.row(y);
    const auto* bytes = reinterpret_cast<const unsigned char*>(row);
    for (int x = 0; x < image.width(); ++x) {
      const unsigned char* p = bytes + 4 * x;
      row[x] = Argb(p[3], p[0], p[1], p[2]);
    }
  }
}

// Deflate gives at best 258 bytes (its longest match) for two bits (one-bit
// codes for the length and the distance): 1032 bytes per byte of zlib data.
constexpr int64_t kDeflateMostBytesPerByte = 1032;

uint32_t ReadBe32(const std::string& bytes, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// The bytes the file's IDAT chunks hold, by the lengths the chunks give (a
// chunk cut short counts what is there). libpng checks everything else.
int64_t CompressedBytes(const std::string& bytes) {
  int64_t total = 0;
  size_t at = 8;  // past the signature
  while (at <= bytes.size() && bytes.size() - at >= 8) {
    const uint32_t length = ReadBe32(bytes, at);
    const bool idat = bytes.compare(at + 4, 4, "IDAT") == 0;
    at += 8;
    const size_t present = std::min<size_t>(length, bytes.size() - at);
    if (idat) total += static_cast<int64_t>(present);
    at += present + 4;  // and the check sum
  }
  return total;
}

// The fewest IDAT bytes that can hold the picture's samples: every pixel is
// in the uncompressed data once (row filter bytes and interlacing only add
// to it), and deflate packs at most kDeflateMostBytesPerByte into a byte.
Status CheckPngDataSize(const std::string& bytes, png_uint_32 width, png_uint_32 height, int depth,
                        int colourType) {
  int channels = 1;  // grey, palette
  if (colourType == PNG_COLOR_TYPE_RGB) channels = 3;
  if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA) channels = 2;
  if (colourType == PNG_COLOR_TYPE_RGB_ALPHA) channels = 4;
  // Called after the pixel budget, so the product stays far inside 64 bits.
  const int64_t sampleBytes = (static_cast<int64_t>(width) * height * depth * channels + 7) / 8;
  const int64_t needed = (sampleBytes + kDeflateMostBytesPerByte - 1) / kDeflateMostBytesPerByte;
  return CheckDataSize("PNG", width, height, "compressed data", needed, CompressedBytes(bytes));
}

struct DecodeState {
  PngIo io;
  int64_t maxPixels = 0;
  Status sizeCheck;
  LoadedPicture picture;
  std::vector<png_bytep> rows;
};

// False when libpng failed (message in state.io.message); a refused size is
// reported through state.sizeCheck.
bool RunDecode(png_structp png, png_infop info, DecodeState& state) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &state.io, ReadFromMemory);
  png_read_info(png, info);

  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int depth = 0;
  int colourType = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
  state.sizeCheck = CheckPictureSize(width, height, state.maxPixels);
  if (!state.sizeCheck) return true;
  state.sizeCheck = CheckPngDataSize(*state.io.input, width, height, depth, colourType);
  if (!state.sizeCheck) return true;

  state.picture.hasAlpha = RequestRgba8(png, info, colourType, depth);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
    png_error(png, "unexpected pixel layout");
  }

  state.picture.image = Image(static_cast<int>(width), static_cast<int>(height), 0);
  Image& image = state.picture.image;
  state.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    state.rows[y] = reinterpret_cast<png_bytep>(image.row(static_cast<int>(y)));
  }
  png_read_image(png, state.rows.data());
  png_read_end(png, nullptr);
  RgbaBytesToArgb(image);
  return true;
}

struct EncodeState {
  PngIo io;
  const Image* image = nullptr;
  bool withAlpha = false;
  std::vector<unsigned char> row;
};

bool RunEncode(png_structp png, png_infop info, EncodeState& state) {
  if (setjmp(png_jmpbuf(png))) return false;
  const Image& image = *state.image;
  png_set_write_fn(png, &state.io, WriteToMemory, FlushMemory);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()),
               8, state.withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const int channels = state.withAlpha ? 4 : 3;
  for (int y = 0; y < image.height(); ++y) {
    const uint32_t* source = image.row(y);
    unsigned char* out = state.row.data();
    for (int x = 0; x < image.width(); ++x) {
      const uint32_t p = source[x];
      out[0] = static_cast<unsigned char>(RedOf(p));
      out[1] = static_cast<unsigned char>(GreenOf(p));
      out[2] = static_cast<unsigned char>(BlueOf(p));
      if (state.withAlpha) out[3] = static_cast<unsigned char>(AlphaOf(p));
      out += channels;
    }
    png_write_row(png, state.row.data());
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

Result<LoadedPicture> DecodePng(const std::string& bytes, int64_t maxPixels) {
  DecodeState state;
  state.io.input = &bytes;
  state.maxPixels = maxPixels;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state.io, OnError, OnWarning);
  if (png == nullptr) return Error{"Cannot start the PNG reader."};
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return Error{"Cannot start the PNG reader."};
  }
  const bool ok = RunDecode(png, info, state);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) return Error{std::string("Broken PNG file: ") + state.io.message + "."};
  if (!state.sizeCheck) return Error{state.sizeCheck.error()};
  return std::move(state.picture);
}

}  // namespace tessellora::imaging

namespace tessellora {

Result<std::string> EncodePng(const Image& image, bool withAlpha) {
  if (image.empty()) return Error{"The picture is empty."};
  std::string bytes;
  imaging::EncodeState state;
  state.io.output = &bytes;
  state.image = &image;
  state.withAlpha = withAlpha;
  state.row.resize(static_cast<size_t>(image.width()) * 4);
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &state.io, imaging::OnError, imaging::OnWarning);
  if (png == nullptr) return Error{"Cannot start the PNG writer."};
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return Error{"Cannot start the PNG writer."};
  }
  const bool ok = imaging::RunEncode(png, info, state);
  png_destroy_write_struct(&png, &info);
  if (!ok) return Error{std::string("Cannot encode the PNG file: ") + state.io.message + "."};
  return bytes;
}

}  // namespace tessellora
