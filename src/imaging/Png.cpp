// PNG reading and writing.
//
// Reading: the common file (8-bit RGB or RGBA, not interlaced, well formed)
// is read by our own decoder, which inflates on one thread while the calling
// thread unfilters the rows; every other file, and any file our decoder
// doubts, goes to libpng, which also words the errors.
//
// Writing: small pictures through libpng with its per-row choice of
// filters; large ones (rendered mosaics) by our strip encoder (see
// EncodePngInStrips).
//
// libpng reports errors by calling our error function, which leaves with
// png_longjmp back to the setjmp in RunDecode / RunEncode. Those two
// functions, their helpers and the callbacks own nothing: every C++ object
// (the picture, row pointers, output bytes) lives in a state struct the
// caller keeps, so the jump never skips a destructor, and the caller frees
// the libpng structures on both paths.

#include <png.h>
#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Parallel.h"
#include "imaging/ImagingInternal.h"

namespace tessellora::imaging {

namespace {

struct PngIo {
  std::string_view input;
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
  if (length > io->input.size() - io->position) png_error(png, "the file is truncated");
  std::memcpy(out, io->input.data() + io->position, length);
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

uint32_t ReadBe32(std::string_view bytes, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// The bytes the file's IDAT chunks hold, by the lengths the chunks give (a
// chunk cut short counts what is there). libpng checks everything else.
int64_t CompressedBytes(std::string_view bytes) {
  int64_t total = 0;
  size_t at = 8;  // past the signature
  while (at <= bytes.size() && bytes.size() - at >= 8) {
    const uint32_t length = ReadBe32(bytes, at);
    const bool idat = bytes.substr(at + 4, 4) == "IDAT";
    at += 8;
    const size_t present = std::min<size_t>(length, bytes.size() - at);
    if (idat) total += static_cast<int64_t>(present);
    at += present + 4;  // and the check sum
  }
  return total;
}

// The name of the first chunk other than IDAT whose length reaches past the
// end of the file, or "" when there is none. libpng allocates room for such
// a chunk before it reads it and finds the file too short, so a file of a
// few bytes could claim gigabytes; IDAT data is read piece by piece.
std::string ChunkPastTheEnd(std::string_view bytes) {
  size_t at = 8;  // past the signature
  while (at <= bytes.size() && bytes.size() - at >= 8) {
    const uint32_t length = ReadBe32(bytes, at);
    const std::string_view type = bytes.substr(at + 4, 4);
    if (type == "IEND") break;
    at += 8;
    if (type != "IDAT" && length > bytes.size() - at) return std::string(type);
    at += std::min<size_t>(length, bytes.size() - at) + 4;  // and the check sum
  }
  return "";
}

// The fewest IDAT bytes that can hold the picture's samples: every pixel is
// in the uncompressed data once (row filter bytes and interlacing only add
// to it), and deflate packs at most kDeflateMostBytesPerByte into a byte.
Status CheckPngDataSize(std::string_view bytes, png_uint_32 width, png_uint_32 height, int depth,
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
  state.sizeCheck = CheckPngDataSize(state.io.input, width, height, depth, colourType);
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

// libpng's writer, one step at a time; each step returns false when libpng
// failed (message in io.message).
struct EncodeState {
  PngIo io;
  int width = 0;
  int height = 0;
  bool withAlpha = false;
  std::vector<unsigned char> row;
};

bool BeginEncode(png_structp png, png_infop info, EncodeState& state) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &state.io, WriteToMemory, FlushMemory);
  png_set_IHDR(png, info, static_cast<png_uint_32>(state.width), static_cast<png_uint_32>(state.height), 8,
               state.withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  return true;
}

bool EncodeRow(png_structp png, EncodeState& state, const uint32_t* source) {
  if (setjmp(png_jmpbuf(png))) return false;
  const int channels = state.withAlpha ? 4 : 3;
  unsigned char* out = state.row.data();
  for (int x = 0; x < state.width; ++x) {
    const uint32_t p = source[x];
    out[0] = static_cast<unsigned char>(RedOf(p));
    out[1] = static_cast<unsigned char>(GreenOf(p));
    out[2] = static_cast<unsigned char>(BlueOf(p));
    if (state.withAlpha) out[3] = static_cast<unsigned char>(AlphaOf(p));
    out += channels;
  }
  png_write_row(png, state.row.data());
  return true;
}

bool EndEncode(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_end(png, info);
  return true;
}

// ---------------------------------------------------------------------------
// Our decoder for the common file.

// libpng's default limits: larger sides and larger chunks (other than image
// data) it refuses, so our decoder leaves such files to it.
constexpr uint32_t kLibpngMostSide =
    PNG_USER_WIDTH_MAX < PNG_USER_HEIGHT_MAX ? PNG_USER_WIDTH_MAX : PNG_USER_HEIGHT_MAX;
constexpr uint32_t kLibpngMostChunk = PNG_USER_CHUNK_MALLOC_MAX;
// More ancillary chunks than this and the file goes to libpng, which keeps
// count of them.
constexpr int kMostAncillaryChunks = 64;
// Smaller pictures are left to libpng: a second thread pays off from here on.
constexpr int64_t kCommonDecoderPixels = 64 * 1024;
// Rows of raw data between the inflating and the unfiltering thread.
constexpr int kRingRows = 64;

struct CommonPng {
  uint32_t width = 0;
  uint32_t height = 0;
  int channels = 0;
  // Each IDAT chunk: where its type starts (the check sum covers the type
  // and the data) and its data's length.
  std::vector<std::pair<size_t, uint32_t>> data;
};

bool IsChunkLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether the chunk whose type starts at `at` has the check sum it carries.
bool CheckSumRight(std::string_view bytes, size_t at, uint32_t length) {
  const auto* p = reinterpret_cast<const Bytef*>(bytes.data()) + at;
  return crc32_z(0, p, static_cast<z_size_t>(length) + 4) == ReadBe32(bytes, at + 4 + length);
}

// The file's layout when our decoder takes it: the signature; IHDR first,
// for 8-bit RGB or RGBA without interlacing within libpng's limits; one run
// of IDAT chunks; IEND; no PLTE, tRNS or other critical chunk; chunk names
// of letters, lengths within the file and libpng's limits, check sums right
// (those of IDAT chunks are checked as they are inflated). Anything after
// IEND is not read, as libpng does not read it.
std::optional<CommonPng> CommonLayout(std::string_view bytes) {
  if (bytes.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) return std::nullopt;
  CommonPng png;
  size_t at = 8;  // past the signature
  bool header = false;
  bool dataEnded = false;
  int ancillary = 0;
  for (;;) {
    if (bytes.size() - at < 12) return std::nullopt;
    const uint32_t length = ReadBe32(bytes, at);
    if (length > PNG_UINT_31_MAX || bytes.size() - at - 12 < length) return std::nullopt;
    const std::string_view type(bytes.data() + at + 4, 4);
    for (const char c : type)
      if (!IsChunkLetter(static_cast<unsigned char>(c))) return std::nullopt;
    const bool isData = type == "IDAT";
    if (!isData && !CheckSumRight(bytes, at + 4, length)) return std::nullopt;
    if (!header) {
      if (type != "IHDR" || length != 13) return std::nullopt;
      const auto* h = reinterpret_cast<const unsigned char*>(bytes.data()) + at + 8;
      png.width = ReadBe32(bytes, at + 8);
      png.height = ReadBe32(bytes, at + 12);
      const int depth = h[8];
      const int colourType = h[9];
      if (png.width == 0 || png.height == 0 || png.width > kLibpngMostSide || png.height > kLibpngMostSide ||
          depth != 8 || (colourType != PNG_COLOR_TYPE_RGB && colourType != PNG_COLOR_TYPE_RGB_ALPHA) ||
          h[10] != 0 || h[11] != 0 || h[12] != 0)
        return std::nullopt;
      png.channels = colourType == PNG_COLOR_TYPE_RGB ? 3 : 4;
      header = true;
    } else if (isData) {
      if (dataEnded) return std::nullopt;
      png.data.emplace_back(at + 4, length);
    } else {
      dataEnded = !png.data.empty();
      if (type == "IEND") {
        if (length != 0 || png.data.empty()) return std::nullopt;
        return png;
      }
      const bool critical = (type[0] & 0x20) == 0;
      if (critical || type == "tRNS" || ++ancillary > kMostAncillaryChunks || length > kLibpngMostChunk)
        return std::nullopt;
    }
    at += 12 + length;
  }
}

// Raw rows (filter byte and samples) handed from the inflating thread to
// the unfiltering one through a ring of whole rows. Each side publishes its
// progress in one counter and waits on the other's; a negative value says
// that side failed.
class RowRing {
 public:
  RowRing(size_t rowBytes, int rows) : rowBytes_(rowBytes), capacity_(rowBytes * static_cast<size_t>(rows)) {
    buffer_.resize(capacity_);
  }
  size_t RowBytes() const { return rowBytes_; }
  size_t Capacity() const { return capacity_; }
  unsigned char* At(int64_t byte) { return buffer_.data() + static_cast<size_t>(byte) % capacity_; }

  std::atomic<int64_t> inflated{0};  // bytes of raw rows written
  std::atomic<int64_t> released{0};  // rows the unfiltering side no longer reads

 private:
  size_t rowBytes_;
  size_t capacity_;
  std::vector<unsigned char> buffer_;
};

// Waits until the counter leaves `value`; returns its new value.
int64_t WaitPast(const std::atomic<int64_t>& counter, int64_t value) {
  counter.wait(value, std::memory_order_acquire);
  return counter.load(std::memory_order_acquire);
}

// The inflating side: every row of the image data into the ring, checking
// each IDAT chunk's check sum before its data is used. Fails (publishing -1)
// unless the zlib stream holds exactly the rows and ends with the data.
void InflateRows(std::string_view bytes, const CommonPng& png, RowRing& ring) {
  const int64_t total = static_cast<int64_t>(ring.RowBytes()) * png.height;
  const auto capacity = static_cast<int64_t>(ring.Capacity());
  z_stream z{};
  bool ok = inflateInit(&z) == Z_OK;
  size_t next = 0;  // the next IDAT chunk
  int64_t written = 0;
  bool ended = false;
  unsigned char beyond = 0;  // room for data past the rows, which must not exist
  while (ok && !ended) {
    if (z.avail_in == 0) {
      if (next == png.data.size()) break;  // the data ends before the stream
      const auto [type, length] = png.data[next++];
      ok = CheckSumRight(bytes, type, length);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data())) + type + 4;
      z.avail_in = length;
      continue;
    }
    if (written == total) {
      z.next_out = &beyond;
      z.avail_out = 1;
    } else {
      int64_t limit = ring.released.load(std::memory_order_acquire);
      while (limit >= 0 && written >= limit * static_cast<int64_t>(ring.RowBytes()) + capacity)
        limit = WaitPast(ring.released, limit);
      if (limit < 0) break;  // the other side failed
      const int64_t room = std::min({limit * static_cast<int64_t>(ring.RowBytes()) + capacity, total,
                                     (written / capacity + 1) * capacity});
      z.next_out = ring.At(written);
      z.avail_out = static_cast<uInt>(room - written);
    }
    const uInt space = z.avail_out;
    const int status = inflate(&z, Z_NO_FLUSH);
    if (written < total) {
      written += space - z.avail_out;
      ring.inflated.store(written, std::memory_order_release);
      ring.inflated.notify_one();
    } else if (z.avail_out == 0) {
      ok = false;  // data past the last row
    }
    if (status == Z_STREAM_END) {
      ended = true;
      ok = ok && written == total;
    } else if (status != Z_OK) {
      ok = false;
    }
  }
  // Nothing may follow the stream: no input left in its chunk or after it.
  ok = ok && ended && z.avail_in == 0;
  for (; ok && next < png.data.size(); ++next)
    ok = png.data[next].second == 0 && CheckSumRight(bytes, png.data[next].first, 0);
  inflateEnd(&z);
  if (!ok) {
    ring.inflated.store(-1, std::memory_order_release);
    ring.inflated.notify_one();
  }
}

// The Average and Paeth filters undone in place, pixel by pixel: each
// pixel's predictor depends on the pixel just made, so the channels go side
// by side through that chain, in vector lanes where there are some. Only
// the row's own bytes are read and written: the next row may be filling
// meanwhile.
#if defined(__SSE2__)
template <int bpp, bool paeth>
void UnfilterByPixel(unsigned char* row, const unsigned char* above, size_t n) {
  const __m128i zero = _mm_setzero_si128();
  // The channels' 16-bit lanes (a fourth byte read for bpp 3 is cleared).
  const __m128i channels = _mm_set_epi16(0, 0, 0, 0, bpp == 4 ? 0xFF : 0, 0xFF, 0xFF, 0xFF);
  auto magnitude = [&zero](__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(zero, x)); };
  auto select = [](__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
  };
  __m128i a = zero;  // left, already unfiltered
  __m128i c = zero;  // upper left
  // One pixel at i, reading and writing `count` bytes (a constant, so that
  // the copies become single moves).
  auto pixel = [&](size_t i, auto count) {
    int32_t word = 0;
    std::memcpy(&word, above + i, count);
    const __m128i b = _mm_and_si128(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), channels);
    __m128i predictor;
    if constexpr (paeth) {
      const __m128i pa = magnitude(_mm_sub_epi16(b, c));
      const __m128i pb = magnitude(_mm_sub_epi16(a, c));
      const __m128i pc = magnitude(_mm_add_epi16(_mm_sub_epi16(b, c), _mm_sub_epi16(a, c)));
      const __m128i least = _mm_min_epi16(pa, _mm_min_epi16(pb, pc));
      // a when pa is least, else b when pb is, else c: the filter's order of ties.
      predictor = select(_mm_cmpeq_epi16(least, pa), a, select(_mm_cmpeq_epi16(least, pb), b, c));
      c = b;
    } else {
      predictor = _mm_srli_epi16(_mm_add_epi16(a, b), 1);
    }
    // Bytes add with wrap-around; the cleared fourth lane leaves the byte
    // after a 3-byte pixel as it was.
    std::memcpy(&word, row + i, count);
    const __m128i sum = _mm_add_epi8(_mm_cvtsi32_si128(word), _mm_packus_epi16(predictor, zero));
    word = _mm_cvtsi128_si32(sum);
    std::memcpy(row + i, &word, count);
    a = _mm_and_si128(_mm_unpacklo_epi8(sum, zero), channels);
  };
  // Whole words while they stay within the row; a 3-byte row's last pixel
  // alone.
  size_t i = 0;
  for (; i + 4 <= n; i += bpp) pixel(i, std::integral_constant<size_t, 4>{});
  if (i < n) pixel(i, std::integral_constant<size_t, bpp>{});
}
#else
template <int bpp, bool paeth>
void UnfilterByPixel(unsigned char* row, const unsigned char* above, size_t n) {
  int left[bpp] = {};
  int upperLeft[bpp] = {};
  for (size_t i = 0; i < n; i += bpp) {
    for (int k = 0; k < bpp; ++k) {
      const int a = left[k];
      const int b = above[i + k];
      int predictor = (a + b) >> 1;
      if constexpr (paeth) {
        const int c = upperLeft[k];
        const int pa = std::abs(b - c);
        const int pb = std::abs(a - c);
        const int pc = std::abs(a + b - c - c);
        predictor = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        upperLeft[k] = b;
      }
      left[k] = (row[i + k] + predictor) & 0xFF;
      row[i + k] = static_cast<unsigned char>(left[k]);
    }
  }
}
#endif

// Undoes the row's filter in place. `above` is the row above, unfiltered
// (zeros for the first row); `bpp` is 3 or 4. False for an unknown filter.
// Sub keeps the left samples in variables: reading them back from the row
// just written would make every byte wait for the store before it.
template <int bpp>
bool Unfilter(int filter, unsigned char* row, const unsigned char* above, size_t n) {
  int left[bpp] = {};
  switch (filter) {
    case 0:
      return true;
    case 1:
      for (size_t i = 0; i < n; i += bpp) {
        for (int k = 0; k < bpp; ++k) {
          left[k] = (row[i + k] + left[k]) & 0xFF;
          row[i + k] = static_cast<unsigned char>(left[k]);
        }
      }
      return true;
    case 2:
      for (size_t i = 0; i < n; ++i) row[i] = static_cast<unsigned char>(row[i] + above[i]);
      return true;
    case 3:
      UnfilterByPixel<bpp, false>(row, above, n);
      return true;
    case 4:
      UnfilterByPixel<bpp, true>(row, above, n);
      return true;
    default:
      return false;
  }
}

// Where the unfiltering side puts the rows: row(y) gives the pixels to fill,
// done(y) is told when they are filled.
struct RowSink {
  std::function<uint32_t*(int y)> row;
  std::function<void(int y)> done;
};

// The unfiltering side: every row from the ring, unfiltered and turned into
// 0xAARRGGBB pixels. False when a row has an unknown filter or the
// inflating side failed.
bool UnfilterRows(RowRing& ring, const CommonPng& png, const RowSink& sink) {
  const size_t n = ring.RowBytes() - 1;
  const std::vector<unsigned char> zeros(n, 0);
  int64_t available = 0;
  for (int y = 0; y < static_cast<int>(png.height); ++y) {
    const int64_t needed = static_cast<int64_t>(y + 1) * static_cast<int64_t>(ring.RowBytes());
    while (available >= 0 && available < needed) available = WaitPast(ring.inflated, available);
    if (available < 0) return false;
    unsigned char* raw = ring.At(static_cast<int64_t>(y) * static_cast<int64_t>(ring.RowBytes()));
    const unsigned char* above =
        y == 0 ? zeros.data()
               : ring.At(static_cast<int64_t>(y - 1) * static_cast<int64_t>(ring.RowBytes())) + 1;
    const bool known =
        png.channels == 3 ? Unfilter<3>(raw[0], raw + 1, above, n) : Unfilter<4>(raw[0], raw + 1, above, n);
    if (!known) return false;
    const unsigned char* p = raw + 1;
    uint32_t* out = sink.row(y);
    if (png.channels == 3) {
      for (uint32_t x = 0; x < png.width; ++x, p += 3) out[x] = Argb(255, p[0], p[1], p[2]);
    } else {
      for (uint32_t x = 0; x < png.width; ++x, p += 4) out[x] = Argb(p[3], p[0], p[1], p[2]);
    }
    // Rows above this one may be overwritten; this one is the next row's above.
    ring.released.store(y, std::memory_order_release);
    ring.released.notify_one();
    sink.done(y);
  }
  return true;
}

// Our decoder on a file whose layout is known: inflating on a thread of its
// own, unfiltering on the calling thread, which hands the rows to `sink`.
// False when anything is wrong with the file.
bool RunCommon(std::string_view bytes, const CommonPng& png, const RowSink& sink) {
  RowRing ring(static_cast<size_t>(png.width) * static_cast<size_t>(png.channels) + 1, kRingRows);
  std::thread inflating([&] { InflateRows(bytes, png, ring); });
  bool ok = false;
  try {
    ok = UnfilterRows(ring, png, sink);
  } catch (...) {
    ok = false;
  }
  if (!ok) {
    ring.released.store(-1, std::memory_order_release);
    ring.released.notify_one();
  }
  inflating.join();
  return ok && ring.inflated.load() >= 0;
}

// The layout when our decoder takes the file and the picture passes the
// size checks (DecodePng's, so that libpng words a refusal).
std::optional<CommonPng> CheckedLayout(std::string_view bytes, int64_t maxPixels) {
  std::optional<CommonPng> png = CommonLayout(bytes);
  if (!png || !CheckPictureSize(png->width, png->height, maxPixels) ||
      !CheckPngDataSize(bytes, png->width, png->height, 8,
                        png->channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA))
    return std::nullopt;
  return png;
}

// The picture by our decoder, or nothing when the file is not one it takes,
// has fewer than `fewestPixels` or anything about it is wrong (libpng then
// reads it and words the error).
std::optional<LoadedPicture> DecodeCommon(std::string_view bytes, int64_t maxPixels, int64_t fewestPixels) {
  const std::optional<CommonPng> png = CheckedLayout(bytes, maxPixels);
  if (!png || static_cast<int64_t>(png->width) * png->height < fewestPixels) return std::nullopt;
  LoadedPicture picture;
  picture.hasAlpha = png->channels == 4;
  Image& image = picture.image;
  // Made when the first row is ready: meanwhile the data is being inflated.
  const RowSink sink{[&](int y) {
                       if (image.empty())
                         image = Image(static_cast<int>(png->width), static_cast<int>(png->height), 0);
                       return image.row(y);
                     },
                     [](int) {}};
  if (!RunCommon(bytes, *png, sink)) return std::nullopt;
  return picture;
}

// ---------------------------------------------------------------------------
// Our encoder for large pictures.

// From here on a picture is written by the strip encoder.
constexpr int64_t kStripEncoderPixels = 4'000'000;
// Raw bytes per strip, and the most bytes of compressed data per IDAT chunk.
constexpr int64_t kStripBytes = int64_t{4} << 20;
constexpr size_t kDataChunkBytes = size_t{1} << 20;
constexpr size_t kDeflateWindow = 32768;

void PutBe32(std::string& out, uint32_t value) {
  const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                         static_cast<char>(value >> 8), static_cast<char>(value)};
  out.append(bytes, 4);
}

void PutChunk(std::string& out, const char* type, std::string_view data) {
  PutBe32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.append(type, 4);
  out.append(data);
  const auto* p = reinterpret_cast<const Bytef*>(out.data()) + start;
  PutBe32(out, static_cast<uint32_t>(crc32_z(0, p, data.size() + 4)));
}

// The rows as they go into the compressed data: a filter byte and the R, G,
// B (and A) samples. The first row is unfiltered, every other one Up: a
// rendered mosaic's row mostly repeats the row above, so Up leaves runs of
// zeros, which make files as small as libpng's per-row choice of filters
// does on these pictures, at a fraction of its cost.
class FilteredRows {
 public:
  FilteredRows(const Image& image, bool withAlpha)
      : image_(image),
        channels_(withAlpha ? 4 : 3),
        samples_(static_cast<size_t>(image.width()) * channels_) {
    above_.resize(samples_);
    current_.resize(samples_);
    row_.resize(samples_ + 1);
  }
  size_t Bytes() const { return samples_ + 1; }

  // Row y; rows come in increasing order, as a rule one after the other.
  const unsigned char* Row(int y) {
    if (y == last_ + 1) {
      std::swap(above_, current_);  // the row packed last is the row above
    } else if (y > 0) {
      Pack(y - 1, above_.data());
    }
    last_ = y;
    Pack(y, current_.data());
    row_[0] = y == 0 ? 0 : 2;
    unsigned char* out = row_.data() + 1;
    if (y == 0) {
      std::copy(current_.begin(), current_.end(), out);
    } else {
      for (size_t i = 0; i < samples_; ++i) out[i] = static_cast<unsigned char>(current_[i] - above_[i]);
    }
    return row_.data();
  }

 private:
  void Pack(int y, unsigned char* out) const {
    const uint32_t* in = image_.row(y);
    if (channels_ == 3) {
      for (int x = 0; x < image_.width(); ++x, out += 3) {
        out[0] = static_cast<unsigned char>(RedOf(in[x]));
        out[1] = static_cast<unsigned char>(GreenOf(in[x]));
        out[2] = static_cast<unsigned char>(BlueOf(in[x]));
      }
    } else {
      for (int x = 0; x < image_.width(); ++x, out += 4) {
        out[0] = static_cast<unsigned char>(RedOf(in[x]));
        out[1] = static_cast<unsigned char>(GreenOf(in[x]));
        out[2] = static_cast<unsigned char>(BlueOf(in[x]));
        out[3] = static_cast<unsigned char>(AlphaOf(in[x]));
      }
    }
  }

  const Image& image_;
  size_t channels_;
  size_t samples_;
  int last_ = -2;
  std::vector<unsigned char> above_, current_, row_;
};

// One strip of rows as raw deflate data that ends on a byte boundary (a
// sync flush), or that ends the stream for the last strip; its Adler-32
// check sum and raw length let the sums of all strips combine.
struct Strip {
  int first = 0;
  int end = 0;
  std::string data;
  uLong adler = 1;
  int64_t length = 0;
  bool ok = false;
};

bool Deflate(z_stream& z, const unsigned char* in, size_t length, int flush, std::string& out) {
  unsigned char buffer[64 * 1024];
  z.next_in = const_cast<Bytef*>(in);
  z.avail_in = static_cast<uInt>(length);
  do {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    const int status = deflate(&z, flush);
    if (status == Z_STREAM_ERROR) return false;
    out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - z.avail_out);
  } while (z.avail_out == 0);
  return true;
}

void CompressStrip(const Image& image, bool withAlpha, bool last, Strip& strip) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  try {
    FilteredRows rows(image, withAlpha);
    const size_t n = rows.Bytes();
    bool ok = true;
    // The previous strip's last 32 KB of data, which the decoder has in its
    // window here: matches may reach back into them.
    if (strip.first > 0) {
      const int back = std::min(strip.first, static_cast<int>((kDeflateWindow + n - 1) / n));
      std::vector<unsigned char> before;
      for (int y = strip.first - back; y < strip.first; ++y) {
        const unsigned char* row = rows.Row(y);
        before.insert(before.end(), row, row + n);
      }
      const size_t keep = std::min(before.size(), kDeflateWindow);
      ok = deflateSetDictionary(&z, before.data() + before.size() - keep, static_cast<uInt>(keep)) == Z_OK;
    }
    for (int y = strip.first; ok && y < strip.end; ++y) {
      const unsigned char* row = rows.Row(y);
      strip.adler = adler32_z(strip.adler, row, n);
      strip.length += static_cast<int64_t>(n);
      const int flush = y + 1 < strip.end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
      ok = Deflate(z, row, n, flush, strip.data);
    }
    strip.ok = ok;
  } catch (...) {
    strip.ok = false;  // out of memory
  }
  deflateEnd(&z);
}

}  // namespace

Result<LoadedPicture> DecodePngWithLibpng(std::string_view bytes, int64_t maxPixels) {
  if (const std::string chunk = ChunkPastTheEnd(bytes); !chunk.empty())
    return Error{"Broken PNG file: its " + chunk + " chunk reaches past the end of the file."};
  DecodeState state;
  state.io.input = bytes;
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

std::optional<LoadedPicture> DecodeCommonPng(std::string_view bytes, int64_t maxPixels) {
  return DecodeCommon(bytes, maxPixels, 0);
}

bool DecodeCommonPngRows(std::string_view bytes, int64_t maxPixels,
                         const std::function<bool(int width, int height, bool hasAlpha)>& start,
                         const std::function<void(int y, const uint32_t* row)>& row) {
  const std::optional<CommonPng> png = CheckedLayout(bytes, maxPixels);
  if (!png || !start(static_cast<int>(png->width), static_cast<int>(png->height), png->channels == 4))
    return false;
  std::vector<uint32_t> pixels(png->width);
  const RowSink sink{[&](int) { return pixels.data(); }, [&](int y) { row(y, pixels.data()); }};
  return RunCommon(bytes, *png, sink);
}

Result<LoadedPicture> DecodePng(const std::string& bytes, int64_t maxPixels) {
  return DecodePngBytes(bytes, maxPixels);
}

Result<LoadedPicture> DecodePngBytes(std::string_view bytes, int64_t maxPixels) {
  if (auto picture = DecodeCommon(bytes, maxPixels, kCommonDecoderPixels)) return std::move(*picture);
  return DecodePngWithLibpng(bytes, maxPixels);
}

Result<std::string> EncodePngWithLibpng(const Image& image, bool withAlpha) {
  if (image.empty()) return Error{"The picture is empty."};
  PngRowWriter writer(image.width(), image.height(), withAlpha);
  for (int y = 0; y < image.height(); ++y) writer.WriteRow(image.row(y));
  return writer.Finish();
}

Result<std::string> EncodePngInStrips(const Image& image, bool withAlpha, int64_t stripBytes) {
  if (image.empty()) return Error{"The picture is empty."};
  const int64_t rowBytes = static_cast<int64_t>(image.width()) * (withAlpha ? 4 : 3) + 1;
  const int rowsPerStrip = static_cast<int>(std::clamp<int64_t>(stripBytes / rowBytes, 1, image.height()));
  std::vector<Strip> strips(static_cast<size_t>((image.height() + rowsPerStrip - 1) / rowsPerStrip));
  for (size_t i = 0; i < strips.size(); ++i) {
    strips[i].first = static_cast<int>(i) * rowsPerStrip;
    strips[i].end = std::min(image.height(), strips[i].first + rowsPerStrip);
  }
  // The strips are cut by size alone, so the file is the same whatever
  // number of threads compresses them.
  ParallelFor(static_cast<int>(strips.size()), ThreadsFor(static_cast<int64_t>(strips.size()), 2),
              [&](int i) {
                Strip& strip = strips[static_cast<size_t>(i)];
                CompressStrip(image, withAlpha, static_cast<size_t>(i) + 1 == strips.size(), strip);
              });

  std::string stream = "\x78\x9C";  // deflate, 32 KB window, default level
  uLong adler = 1;
  for (const Strip& strip : strips) {
    if (!strip.ok) return Error{"Cannot encode the PNG file: out of memory."};
    stream += strip.data;
    adler = adler32_combine(adler, strip.adler, static_cast<z_off_t>(strip.length));
  }
  PutBe32(stream, static_cast<uint32_t>(adler));

  std::string file = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBe32(header, static_cast<uint32_t>(image.width()));
  PutBe32(header, static_cast<uint32_t>(image.height()));
  header += {8, static_cast<char>(withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB), 0, 0, 0};
  PutChunk(file, "IHDR", header);
  for (size_t at = 0; at < stream.size(); at += kDataChunkBytes)
    PutChunk(file, "IDAT", std::string_view(stream).substr(at, kDataChunkBytes));
  PutChunk(file, "IEND", {});
  return file;
}

}  // namespace tessellora::imaging

namespace tessellora {

struct PngRowWriter::State {
  imaging::EncodeState encode;
  std::string bytes;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string failure;  // the first error
  int rows = 0;
};

bool PngRowWriter::Writes(int width, int height) {
  return static_cast<int64_t>(width) * height < imaging::kStripEncoderPixels;
}

PngRowWriter::PngRowWriter(int width, int height, bool withAlpha) : state_(std::make_unique<State>()) {
  State& s = *state_;
  if (width < 1 || height < 1) {
    s.failure = "The picture is empty.";
    return;
  }
  s.encode.io.output = &s.bytes;
  s.encode.width = width;
  s.encode.height = height;
  s.encode.withAlpha = withAlpha;
  s.encode.row.resize(static_cast<size_t>(width) * 4);
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s.encode.io, imaging::OnError, imaging::OnWarning);
  if (s.png != nullptr) s.info = png_create_info_struct(s.png);
  if (s.png == nullptr || s.info == nullptr) {
    s.failure = "Cannot start the PNG writer.";
  } else if (!imaging::BeginEncode(s.png, s.info, s.encode)) {
    s.failure = std::string("Cannot encode the PNG file: ") + s.encode.io.message + ".";
  }
}

PngRowWriter::~PngRowWriter() {
  if (state_ && state_->png != nullptr) png_destroy_write_struct(&state_->png, &state_->info);
}

void PngRowWriter::WriteRow(const uint32_t* row) {
  State& s = *state_;
  if (!s.failure.empty() || s.rows >= s.encode.height) return;
  ++s.rows;
  if (!imaging::EncodeRow(s.png, s.encode, row))
    s.failure = std::string("Cannot encode the PNG file: ") + s.encode.io.message + ".";
}

Result<std::string> PngRowWriter::Finish() {
  State& s = *state_;
  if (s.failure.empty() && s.rows < s.encode.height)
    s.failure = "Cannot encode the PNG file: rows are missing.";
  if (s.failure.empty() && !imaging::EndEncode(s.png, s.info))
    s.failure = std::string("Cannot encode the PNG file: ") + s.encode.io.message + ".";
  if (!s.failure.empty()) return Error{s.failure};
  return std::move(s.bytes);
}

Result<std::string> EncodePng(const Image& image, bool withAlpha) {
  if (!PngRowWriter::Writes(image.width(), image.height()))
    return imaging::EncodePngInStrips(image, withAlpha, imaging::kStripBytes);
  return imaging::EncodePngWithLibpng(image, withAlpha);
}

}  // namespace tessellora
