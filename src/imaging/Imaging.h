#pragma once
// Our own picture layer: loading and saving, resampling with real filter
// kernels, grey and black-and-white conversions, dithering and colour
// quantising. Pictures are Image values (0xAARRGGBB); functions return new
// pictures and never change their input.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Image.h"
#include "core/Result.h"

namespace tessellora {

// Pictures with more pixels than this are refused when loaded (a guard
// against decompression bombs): 100 megapixels.
inline constexpr int64_t kMaxPicturePixels = 100'000'000;

struct LoadedPicture {
  Image image;
  bool hasAlpha = false;  // the file carried an alpha channel
};

// Loads PNG, JPEG or BMP, recognised by content. Pixels as stored; alpha kept
// (255 where the file has none). A clear error for broken, unsupported or
// oversized files.
Result<LoadedPicture> LoadPicture(const std::string& path, int64_t maxPixels = kMaxPicturePixels);
Result<LoadedPicture> DecodePicture(const std::string& bytes, int64_t maxPixels = kMaxPicturePixels);

// Writers. PNG keeps alpha when withAlpha is set; pictures of 4 megapixels
// and more (rendered mosaics) are compressed on all cores, in a file that
// does not depend on their number. JPEG quality 1..100; BMP is 24-bit.
// Files are written atomically.
Status SavePng(const Image& image, const std::string& path, bool withAlpha = false);
Status SaveJpeg(const Image& image, const std::string& path, int quality = 90);
// A BMP write stops (writing nothing) when `stop` answers true between
// rows: the picture is large and its writer may be cancelled.
Status SaveBmp(const Image& image, const std::string& path, const std::function<bool()>& stop = {});
// Row y of a picture written row by row: a pointer to its pixels, either the
// caller's own or `scratch` (room for one row) filled by the source.
using BmpRowSource = std::function<const uint32_t*(int y, uint32_t* scratch)>;
// A BMP of width x height whose rows are made as they are written (bottom
// row first), so that no picture of the whole size need exist.
Status SaveBmpRows(int width, int height, const BmpRowSource& rowAt, const std::string& path,
                   const std::function<bool()>& stop = {});

// EncodePng of a picture whose rows come one after another, top to bottom,
// for the sizes EncodePng writes row by row (Writes): the same file, made
// while later rows are still being made. An error stays until Finish.
class PngRowWriter {
 public:
  static bool Writes(int width, int height);
  PngRowWriter(int width, int height, bool withAlpha = false);
  ~PngRowWriter();
  PngRowWriter(const PngRowWriter&) = delete;
  PngRowWriter& operator=(const PngRowWriter&) = delete;

  void WriteRow(const uint32_t* row);  // width pixels
  // The file, once every row was written.
  Result<std::string> Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The same encoders into memory: the bytes of a complete file.
Result<std::string> EncodePng(const Image& image, bool withAlpha = false);
Result<std::string> EncodeJpeg(const Image& image, int quality = 90);
Result<std::string> EncodeBmp(const Image& image);

enum class ResampleFilter {
  Nearest,  // nearest neighbour
  Linear,   // triangle
  Bicubic,  // Catmull-Rom (a = -0.5)
  Lanczos3,
  BSpline,  // cubic B-spline
};

// Resamples to width x height with the filter; when shrinking the kernel
// widens with the scale so that every source pixel contributes. Alpha is
// resampled with the same kernel. Sizes below 1 give an empty picture.
Image Resample(const Image& source, int width, int height, ResampleFilter filter);

// Resample (with a weighing filter, not Nearest) of a picture that is made
// row by row, one band of target rows at a time: only the source rows a
// band reads are made, and no picture of either whole size is held. The
// pixels are those Resample gives.
class ResampleBands {
 public:
  ResampleBands(int sourceWidth, int sourceHeight, int width, int height, ResampleFilter filter);
  // The first target row of the band that holds target row y.
  int BandTop(int y) const;
  // The band from target row `top` (a BandTop), asking `sourceRow` to fill
  // each source row it reads, in increasing order.
  Image Band(int top, const std::function<void(int y, uint32_t* row)>& sourceRow) const;

 private:
  static constexpr int kBandRows = 64;
  struct Plan;
  std::shared_ptr<const Plan> plan_;
  int width_ = 0;
  int height_ = 0;
};

// Resample of a picture that arrives row by row, top to bottom, as a decoder
// makes it: the result is what Resample gives for the whole picture, which
// never needs to exist. Only the rows the target rows still to come read are
// held.
class RowResampler {
 public:
  RowResampler(int sourceWidth, int sourceHeight, int width, int height, ResampleFilter filter);
  ~RowResampler();
  RowResampler(RowResampler&&) noexcept;
  RowResampler& operator=(RowResampler&&) noexcept;

  // The next source row, sourceWidth pixels.
  void AddRow(const uint32_t* row);
  // The resampled picture, once every source row has come.
  Image Finish();

 private:
  struct Work;
  std::unique_ptr<Work> work_;
};

// How LoadResampled cuts and resizes a picture while it loads: columns
// x1..x2-1 and rows y1..y2-1 (within the picture), resampled to
// width x height with the filter.
struct ResamplePlan {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  int width = 1;
  int height = 1;
  ResampleFilter filter = ResampleFilter::Linear;
};

struct LoadedResampled {
  Image image;             // resampled by the plan, or the whole picture without one
  bool resampled = false;  // a plan was followed
  bool hasAlpha = false;   // the file carried an alpha channel
  int pictureWidth = 0;    // the size of the picture in the file
  int pictureHeight = 0;
};

// LoadPicture, then Resample of the plan's rectangle, when `plan` (asked
// with the picture's size) gives one; the whole picture when it gives none.
// The pixels are the same either way, but a PNG file of 8-bit RGB or RGBA
// without interlacing is resampled as it is decoded, without the whole
// picture ever existing.
// The errors are LoadPicture's.
Result<LoadedResampled> LoadResampled(
    const std::string& path, const std::function<std::optional<ResamplePlan>(int width, int height)>& plan,
    int64_t maxPixels = kMaxPicturePixels);

// Resize method 3 ("Smart (preserve edges)"): nearest neighbour when
// enlarging; otherwise the average of the opaque pixels of the 3 x 3 window
// around each target pixel's centre, transparent when there are none.
Image EdgePreservingResize(const Image& source, int width, int height);

// 90 degrees clockwise.
Image Rotate90(const Image& source);

// The size guard of picture intake: a picture whose larger side exceeds
// maxSide is reduced with nearest neighbour so that its larger side is
// exactly maxSide (4000 x 3000 with 1296 becomes 1296 x 972). Smaller
// pictures come back unchanged.
Image ReduceToMaxSide(const Image& source, int maxSide);

// Grey value of a pixel and conversion of a whole picture (alpha kept).
int GreyValue(uint32_t argb);
Image ToGrey(const Image& source);

// Symmetric nearest neighbour smoothing of size 3 ("Despeckle colours").
Image SymmetricNearestNeighbour(const Image& source);

// Black and white with an automatic threshold: Otsu's method (auto) and the
// iterative intermeans (Ridler-Calvard) method (max).
int OtsuThreshold(const Image& source);
int IntermeansThreshold(const Image& source);
Image Threshold(const Image& source, int threshold);  // grey >= threshold is white

// Black and white by ordered (8 x 8 Bayer) dithering, and by Floyd-Steinberg
// error diffusion.
Image OrderedDitherBW(const Image& source);
Image FloydSteinbergBW(const Image& source);

// Reduces the picture to at most maxColours colours with a dithering
// quantiser (libimagequant). Alpha is dropped (the picture is opaque).
Result<Image> QuantiseColours(const Image& source, int maxColours);

// Lays `top` over `bottom` with opacity 0..255 (0 keeps bottom, 255 gives
// top), per channel: bottom + (top - bottom) * opacity / 255, rounded.
Image BlendOver(const Image& bottom, const Image& top, int opacity);

// Every pixel opaque (alpha 255), colours unchanged.
Image DropAlpha(const Image& source);

// --- Blur and edges (the Goo guide) ---

// A Gaussian blur of the given radius (sigma radius / 2, 2 x radius + 1 taps
// each way); rows and columns beyond the edge repeat the edge pixel. Alpha
// becomes opaque.
Image GaussianBlur(const Image& source, int radius);

// The Shen-Castan (ISEF) edge detector on the grey values of a picture.
struct ShenCastanParameters {
  // Fraction of all pixels whose adaptive gradient lies below the high
  // hysteresis threshold; the low threshold is half the high one.
  double thresholdRatio = 0.99;
  // Smoothing factor b of the recursive exponential filter, 0 < b < 1:
  // larger values smooth more.
  double smoothing = 0.9;
  // Side of the square window of the adaptive gradient (odd).
  int window = 7;
};
// Black edge pixels (0xFF000000) on white, of the source's size: the zero
// crossings of the band-limited Laplacian whose adaptive gradient passes
// hysteresis thresholding.
Image ShenCastanEdges(const Image& source, const ShenCastanParameters& parameters = {});

}  // namespace tessellora
