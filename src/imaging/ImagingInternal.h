#pragma once
// Helpers shared by the picture layer's source files; not part of its
// interface. Channel access and packing come from core/Colour.h.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/Colour.h"
#include "core/Result.h"
#include "imaging/Imaging.h"

namespace tessellora::imaging {

// Clamps to 0..255 and rounds half to even: the same rule as Round, applied
// inline because the resampler converts four channels per target pixel and an
// out-of-line call per channel would cost most of its time.
inline int RoundToByte(double value) {
  if (!(value > 0.0)) return 0;  // also NaN
  if (value >= 255.0) return 255;
  const int whole = static_cast<int>(value);  // truncation is floor here
  const double rest = value - whole;
  // Written without branches: the fractions are random, so branches would
  // mispredict half the time.
  const bool up = (rest > 0.5) | ((rest == 0.5) & ((whole & 1) != 0));
  const int rounded = whole + static_cast<int>(up);
  // Tells the compiler what the checks above guarantee, so that packing the
  // result needs no masking.
  if (rounded < 0 || rounded > 255) __builtin_unreachable();
  return rounded;
}

// The refusal every decoder gives for a picture above the pixel budget; the
// decoders call it right after reading the header, before any pixel memory
// is allocated. Also refuses sizes of zero.
Status CheckPictureSize(int64_t width, int64_t height, int64_t maxPixels);

// The refusal for a header whose size the file's data cannot fill: each
// decoder knows the fewest bytes of data a real file of that size holds
// (derived in its comments) and calls this before allocating the pixels, so
// that a tiny damaged or crafted file never costs hundreds of megabytes.
// `what` names the data ("compressed data"); nothing happens when `held` is
// at least `needed`.
Status CheckDataSize(const char* format, int64_t width, int64_t height, const char* what, int64_t needed,
                     int64_t held);

Result<LoadedPicture> DecodePng(const std::string& bytes, int64_t maxPixels);
// The same decoders on bytes held elsewhere (a file read into memory of
// its own).
Result<LoadedPicture> DecodePngBytes(std::string_view bytes, int64_t maxPixels);
Result<LoadedPicture> DecodeJpegBytes(std::string_view bytes, int64_t maxPixels);
// The two ways of each PNG codec, which the tests compare. DecodePng uses
// our decoder for larger common files (8-bit RGB or RGBA, not interlaced,
// well formed), libpng for everything else; ours answers nothing for a file
// it does not take. EncodePng uses libpng for small pictures and the strip
// encoder (strips of about `stripBytes` raw bytes) for large ones.
Result<LoadedPicture> DecodePngWithLibpng(std::string_view bytes, int64_t maxPixels);
std::optional<LoadedPicture> DecodeCommonPng(std::string_view bytes, int64_t maxPixels);
// Our PNG decoder row by row: `start` is told the picture's size and
// whether it has alpha once the file is known to be one our decoder takes,
// and may decline (false); then every row, top to bottom, goes to `row` on
// the calling thread. Returns whether every row came; false also when
// declined or when anything is wrong with the file (rows already handed out
// are then to be thrown away).
bool DecodeCommonPngRows(std::string_view bytes, int64_t maxPixels,
                         const std::function<bool(int width, int height, bool hasAlpha)>& start,
                         const std::function<void(int y, const uint32_t* row)>& row);
Result<std::string> EncodePngWithLibpng(const Image& image, bool withAlpha);
Result<std::string> EncodePngInStrips(const Image& image, bool withAlpha, int64_t stripBytes);
Result<LoadedPicture> DecodeJpeg(const std::string& bytes, int64_t maxPixels);
Result<LoadedPicture> DecodeBmp(const std::string& bytes, int64_t maxPixels);

}  // namespace tessellora::imaging
