// Resampling with separable filter kernels, the edge-preserving reduction,
// the size guard applied when a picture is loaded, and rotation.
//
// Conventions: target pixel i has its centre at source coordinate
// (i + 0.5) * scale - 0.5, scale = sourceSize / targetSize. When shrinking
// the kernel is stretched by the scale (so its support widens and every
// source pixel contributes); when enlarging it is used as is. Outside the
// picture the border pixels repeat. Weights are normalised to sum 1.
//
// Colours are filtered premultiplied by alpha and divided back afterwards,
// so fully transparent pixels (whose colour is meaningless) lend no colour
// to their neighbours; alpha itself goes through the same kernel.

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "core/Numbers.h"
#include "imaging/Imaging.h"
#include "imaging/ImagingInternal.h"

namespace tessellora {

namespace {

using imaging::RoundToByte;

double Triangle(double x) {
  x = std::fabs(x);
  return x < 1.0 ? 1.0 - x : 0.0;
}

// Keys' cubic convolution with a = -0.5 (Catmull-Rom): interpolating, sharp.
double CatmullRom(double x) {
  constexpr double a = -0.5;
  x = std::fabs(x);
  if (x < 1.0) return ((a + 2.0) * x - (a + 3.0)) * x * x + 1.0;
  if (x < 2.0) return ((a * x - 5.0 * a) * x + 8.0 * a) * x - 4.0 * a;
  return 0.0;
}

double Lanczos3(double x) {
  x = std::fabs(x);
  if (x < 1e-12) return 1.0;
  if (x >= 3.0) return 0.0;
  const double px = std::numbers::pi * x;
  return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// Cubic B-spline: smooth and never negative, but blurs even at scale 1.
double BSpline(double x) {
  x = std::fabs(x);
  if (x < 1.0) return (4.0 + x * x * (3.0 * x - 6.0)) / 6.0;
  if (x < 2.0) {
    const double t = 2.0 - x;
    return t * t * t / 6.0;
  }
  return 0.0;
}

struct Kernel {
  double (*weight)(double);
  double support;  // the kernel is zero from here on
};

Kernel KernelOf(ResampleFilter filter) {
  switch (filter) {
    case ResampleFilter::Linear:
      return {Triangle, 1.0};
    case ResampleFilter::Bicubic:
      return {CatmullRom, 2.0};
    case ResampleFilter::Lanczos3:
      return {Lanczos3, 3.0};
    case ResampleFilter::BSpline:
      return {BSpline, 2.0};
    case ResampleFilter::Nearest:
      break;
  }
  return {Triangle, 1.0};
}

// Which source pixels contribute to each target pixel along one axis, and
// how much: target i reads `count[i]` pixels from `first[i]` on, with the
// weights at weights[i * taps ...].
struct Contributions {
  int taps = 0;
  std::vector<int> first;
  std::vector<int> count;
  std::vector<float> weights;
};

Contributions Contribute(int sourceSize, int targetSize, const Kernel& kernel) {
  const double scale = static_cast<double>(sourceSize) / targetSize;
  const double stretch = std::max(1.0, scale);
  const double support = kernel.support * stretch;
  Contributions result;
  result.taps = std::min(sourceSize, static_cast<int>(std::ceil(2.0 * support)) + 2);
  result.first.resize(static_cast<size_t>(targetSize));
  result.count.resize(static_cast<size_t>(targetSize));
  result.weights.assign(static_cast<size_t>(targetSize) * static_cast<size_t>(result.taps), 0.0f);
  std::vector<double> w;
  for (int i = 0; i < targetSize; ++i) {
    const double centre = (i + 0.5) * scale - 0.5;
    const int low = static_cast<int>(std::floor(centre - support));
    const int high = static_cast<int>(std::ceil(centre + support));
    const int first = std::clamp(low, 0, sourceSize - 1);
    const int last = std::clamp(high, 0, sourceSize - 1);
    w.assign(static_cast<size_t>(last - first + 1), 0.0);
    double sum = 0.0;
    for (int j = low; j <= high; ++j) {
      const double weight = kernel.weight((j - centre) / stretch);
      w[static_cast<size_t>(std::clamp(j, first, last) - first)] += weight;  // border repeats
      sum += weight;
    }
    int begin = 0;
    int end = static_cast<int>(w.size());
    while (begin < end && w[static_cast<size_t>(begin)] == 0.0) ++begin;
    while (end > begin && w[static_cast<size_t>(end - 1)] == 0.0) --end;
    if (begin == end || sum == 0.0) {  // cannot happen with these kernels; be safe
      begin = std::clamp(Round(centre), first, last) - first;
      end = begin + 1;
      w[static_cast<size_t>(begin)] = sum = 1.0;
    }
    result.first[static_cast<size_t>(i)] = first + begin;
    result.count[static_cast<size_t>(i)] = end - begin;
    float* out = result.weights.data() + static_cast<size_t>(i) * static_cast<size_t>(result.taps);
    for (int k = begin; k < end; ++k) out[k - begin] = static_cast<float>(w[static_cast<size_t>(k)] / sum);
  }
  return result;
}

// Runs work(begin, end) over 0..count, on two threads when there is enough
// to do for the second thread to pay off.
template <typename Work>
void SplitRows(int count, int64_t pixelsPerRow, Work work) {
  constexpr int64_t kWorthASecondThread = 200'000;
  if (count < 2 || count * pixelsPerRow < kWorthASecondThread || std::thread::hardware_concurrency() < 2) {
    work(0, count);
    return;
  }
  const int middle = count / 2;
  std::thread helper([&] { work(middle, count); });
  work(0, middle);
  helper.join();
}

// sum += weight * row over n floats (n a multiple of 4). The two never
// overlap, and with a pixel's four channels side by side the compiler turns
// each group into one vector operation.
void AddWeighted(float* __restrict sum, const float* __restrict row, float weight, size_t n) {
  for (size_t i = 0; i < n; i += 4) {
    sum[i] += weight * row[i];
    sum[i + 1] += weight * row[i + 1];
    sum[i + 2] += weight * row[i + 2];
    sum[i + 3] += weight * row[i + 3];
  }
}

// The horizontal pass over one source row: premultiplied, it becomes a row
// of the middle picture, whose pixels are four floats (A, R, G, B
// premultiplied) and as many as `across` has targets. `premultiplied` has
// room for the source row's floats.
void FilterRowAcross(const uint32_t* in, size_t sourceWidth, const Contributions& across, float* premultiplied,
                     float* out) {
  const int width = static_cast<int>(across.first.size());
  for (size_t x = 0; x < sourceWidth; ++x) {
    const uint32_t p = in[x];
    const float a = static_cast<float>(AlphaOf(p));
    const float f = a * (1.0f / 255.0f);
    float* q = premultiplied + 4 * x;
    q[0] = a;
    q[1] = static_cast<float>(RedOf(p)) * f;
    q[2] = static_cast<float>(GreenOf(p)) * f;
    q[3] = static_cast<float>(BlueOf(p)) * f;
  }
  for (int x = 0; x < width; ++x) {
    const float* w = across.weights.data() + static_cast<size_t>(x) * static_cast<size_t>(across.taps);
    const float* q = premultiplied + 4 * static_cast<size_t>(across.first[static_cast<size_t>(x)]);
    float s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    for (int k = 0, n = across.count[static_cast<size_t>(x)]; k < n; ++k, q += 4) {
      s0 += w[k] * q[0];
      s1 += w[k] * q[1];
      s2 += w[k] * q[2];
      s3 += w[k] * q[3];
    }
    out[4 * x + 0] = s0;
    out[4 * x + 1] = s1;
    out[4 * x + 2] = s2;
    out[4 * x + 3] = s3;
  }
}

// The horizontal pass over source rows begin..end-1 into the middle picture.
void FilterAcross(const Image& source, const Contributions& across, float* middle, int begin, int end) {
  const size_t sourceWidth = static_cast<size_t>(source.width());
  const size_t rowFloats = across.first.size() * 4;
  std::vector<float> premultiplied(sourceWidth * 4);
  for (int y = begin; y < end; ++y) {
    FilterRowAcross(source.row(y), sourceWidth, across, premultiplied.data(),
                    middle + static_cast<size_t>(y) * rowFloats);
  }
}

// The vertical pass into target rows begin..end-1, and back from
// premultiplied to plain colours. The middle picture starts at source row
// `middleTop` and the target at target row `targetTop`.
void FilterDown(const float* middle, const Contributions& down, Image& target, int begin, int end,
                int middleTop = 0, int targetTop = 0) {
  const int width = target.width();
  const size_t rowFloats = static_cast<size_t>(width) * 4;
  std::vector<float> sum(rowFloats);
  for (int y = begin; y < end; ++y) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    const float* w = down.weights.data() + static_cast<size_t>(y) * static_cast<size_t>(down.taps);
    const int first = down.first[static_cast<size_t>(y)] - middleTop;
    for (int k = 0, n = down.count[static_cast<size_t>(y)]; k < n; ++k) {
      AddWeighted(sum.data(), middle + static_cast<size_t>(first + k) * rowFloats, w[k], rowFloats);
    }
    uint32_t* out = target.row(y - targetTop);
    for (int x = 0; x < width; ++x) {
      const float* s = sum.data() + 4 * static_cast<size_t>(x);
      const int alpha = RoundToByte(s[0]);
      if (alpha == 0) {
        out[x] = 0;
        continue;
      }
      const float unpremultiply = 255.0f / s[0];
      out[x] = Argb(alpha, RoundToByte(s[1] * unpremultiply), RoundToByte(s[2] * unpremultiply),
                    RoundToByte(s[3] * unpremultiply));
    }
  }
}

// Whether target i reads source pixel i alone with weight 1, for every i:
// an interpolating kernel at the source's own size.
bool IsIdentity(const Contributions& c) {
  for (size_t i = 0; i < c.first.size(); ++i) {
    if (c.count[i] != 1 || c.first[i] != static_cast<int>(i) ||
        c.weights[i * static_cast<size_t>(c.taps)] != 1.0f)
      return false;
  }
  return true;
}

// A row when both axes are identities: each pixel is premultiplied and
// divided back exactly as the two passes do it (adding a weight of 1 times a
// value to 0 changes nothing), without their work or the middle picture.
void KeepRow(const uint32_t* in, uint32_t* out, int width) {
  for (int x = 0; x < width; ++x) {
    const uint32_t p = in[x];
    const float a = static_cast<float>(AlphaOf(p));
    const float f = a * (1.0f / 255.0f);
    const int alpha = RoundToByte(a);
    if (alpha == 0) {
      out[x] = 0;
      continue;
    }
    const float unpremultiply = 255.0f / a;
    out[x] = Argb(alpha, RoundToByte(static_cast<float>(RedOf(p)) * f * unpremultiply),
                  RoundToByte(static_cast<float>(GreenOf(p)) * f * unpremultiply),
                  RoundToByte(static_cast<float>(BlueOf(p)) * f * unpremultiply));
  }
}

void KeepRows(const Image& source, Image& target, int begin, int end) {
  for (int y = begin; y < end; ++y) KeepRow(source.row(y), target.row(y), source.width());
}

// Where nearest neighbour takes target pixel i from: the centre
// (i + 0.5) * scale - 0.5 rounded, that is floor((i + 0.5) * scale),
// computed exactly in integers.
int NearestIndex(int i, int sourceSize, int targetSize) {
  const int64_t j = (2 * static_cast<int64_t>(i) + 1) * sourceSize / (2 * static_cast<int64_t>(targetSize));
  return static_cast<int>(std::min<int64_t>(j, sourceSize - 1));
}

Image ResampleNearest(const Image& source, int width, int height) {
  std::vector<int> xs(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) xs[static_cast<size_t>(x)] = NearestIndex(x, source.width(), width);
  Image target(width, height);
  for (int y = 0; y < height; ++y) {
    const uint32_t* in = source.row(NearestIndex(y, source.height(), height));
    uint32_t* out = target.row(y);
    for (int x = 0; x < width; ++x) out[x] = in[xs[static_cast<size_t>(x)]];
  }
  return target;
}

}  // namespace

Image Resample(const Image& source, int width, int height, ResampleFilter filter) {
  if (width < 1 || height < 1 || source.empty()) return Image();
  if (filter == ResampleFilter::Nearest) return ResampleNearest(source, width, height);

  const Kernel kernel = KernelOf(filter);
  const Contributions across = Contribute(source.width(), width, kernel);
  const Contributions down = Contribute(source.height(), height, kernel);
  if (IsIdentity(across) && IsIdentity(down)) {
    Image target(width, height);
    SplitRows(height, width, [&](int begin, int end) { KeepRows(source, target, begin, end); });
    return target;
  }
  // Every entry is written before it is read, so it need not be zeroed.
  const auto middle = std::make_unique_for_overwrite<float[]>(static_cast<size_t>(source.height()) *
                                                              static_cast<size_t>(width) * 4);
  SplitRows(source.height(), static_cast<int64_t>(source.width()) + width,
            [&](int begin, int end) { FilterAcross(source, across, middle.get(), begin, end); });
  Image target(width, height);
  SplitRows(height, static_cast<int64_t>(width) * down.taps,
            [&](int begin, int end) { FilterDown(middle.get(), down, target, begin, end); });
  return target;
}

struct ResampleBands::Plan {
  int sourceWidth = 0;
  Contributions across;
  Contributions down;
};

ResampleBands::ResampleBands(int sourceWidth, int sourceHeight, int width, int height, ResampleFilter filter)
    : width_(width), height_(height) {
  if (width < 1 || height < 1 || sourceWidth < 1 || sourceHeight < 1) return;
  const Kernel kernel = KernelOf(filter);
  auto plan = std::make_shared<Plan>();
  plan->sourceWidth = sourceWidth;
  plan->across = Contribute(sourceWidth, width, kernel);
  plan->down = Contribute(sourceHeight, height, kernel);
  plan_ = std::move(plan);
}

int ResampleBands::BandTop(int y) const {
  return std::clamp(y, 0, std::max(height_ - 1, 0)) / kBandRows * kBandRows;
}

Image ResampleBands::Band(int top, const std::function<void(int y, uint32_t* row)>& sourceRow) const {
  if (!plan_ || top < 0 || top >= height_) return Image();
  const int end = std::min(top + kBandRows, height_);
  const Contributions& down = plan_->down;
  // The source rows the band's targets read, and only those.
  int first = down.first[static_cast<size_t>(top)];
  int last = first;
  for (int y = top; y < end; ++y) {
    first = std::min(first, down.first[static_cast<size_t>(y)]);
    last = std::max(last, down.first[static_cast<size_t>(y)] + down.count[static_cast<size_t>(y)] - 1);
  }
  const size_t sourceWidth = static_cast<size_t>(plan_->sourceWidth);
  const size_t rowFloats = static_cast<size_t>(width_) * 4;
  std::vector<uint32_t> in(sourceWidth);
  std::vector<float> premultiplied(sourceWidth * 4);
  std::vector<float> middle(static_cast<size_t>(last - first + 1) * rowFloats);
  for (int y = first; y <= last; ++y) {
    sourceRow(y, in.data());
    FilterRowAcross(in.data(), sourceWidth, plan_->across, premultiplied.data(),
                    middle.data() + static_cast<size_t>(y - first) * rowFloats);
  }
  Image band(width_, end - top);
  FilterDown(middle.data(), down, band, top, end, first, top);
  return band;
}

struct RowResampler::Work {
  ResampleFilter filter = ResampleFilter::Linear;
  int sourceWidth = 0;
  int sourceHeight = 0;
  Image target;
  int received = 0;     // source rows so far
  int nextTarget = 0;   // the first target row not yet made
  std::vector<int> xs;  // nearest neighbour: the source column of each target column
  bool keep = false;    // both axes identities (KeepRow)
  Contributions across;
  Contributions down;
  // The source rows a target row still to come may read (the least first
  // row of the targets from each on), filtered across: the middle picture
  // from row middleTop, middleRows of at most `capacity` rows.
  std::vector<int> firstFrom;
  std::vector<float> premultiplied;
  std::vector<float> middle;
  size_t rowFloats = 0;
  int middleTop = 0;
  int middleRows = 0;
  int capacity = 0;
};

RowResampler::RowResampler(int sourceWidth, int sourceHeight, int width, int height, ResampleFilter filter)
    : work_(std::make_unique<Work>()) {
  Work& w = *work_;
  if (width < 1 || height < 1 || sourceWidth < 1 || sourceHeight < 1) return;
  w.filter = filter;
  w.sourceWidth = sourceWidth;
  w.sourceHeight = sourceHeight;
  w.target = Image(width, height);
  if (filter == ResampleFilter::Nearest) {
    w.xs.resize(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) w.xs[static_cast<size_t>(x)] = NearestIndex(x, sourceWidth, width);
    return;
  }
  const Kernel kernel = KernelOf(filter);
  w.across = Contribute(sourceWidth, width, kernel);
  w.down = Contribute(sourceHeight, height, kernel);
  w.keep = IsIdentity(w.across) && IsIdentity(w.down);
  if (w.keep) return;
  w.firstFrom.assign(static_cast<size_t>(height) + 1, sourceHeight);
  for (int y = height - 1; y >= 0; --y)
    w.firstFrom[static_cast<size_t>(y)] =
        std::min(w.firstFrom[static_cast<size_t>(y) + 1], w.down.first[static_cast<size_t>(y)]);
  w.premultiplied.resize(static_cast<size_t>(sourceWidth) * 4);
  w.rowFloats = static_cast<size_t>(width) * 4;
  // Twice the rows a target reads, so that the rows are moved down rarely.
  w.capacity = 2 * std::max(w.down.taps, 1);
  w.middle.resize(static_cast<size_t>(w.capacity) * w.rowFloats);
}

RowResampler::~RowResampler() = default;
RowResampler::RowResampler(RowResampler&&) noexcept = default;
RowResampler& RowResampler::operator=(RowResampler&&) noexcept = default;

void RowResampler::AddRow(const uint32_t* row) {
  Work& w = *work_;
  if (w.target.empty() || w.received >= w.sourceHeight) return;
  const int y = w.received++;
  const int height = w.target.height();
  if (w.filter == ResampleFilter::Nearest) {
    for (; w.nextTarget < height && NearestIndex(w.nextTarget, w.sourceHeight, height) == y; ++w.nextTarget) {
      uint32_t* out = w.target.row(w.nextTarget);
      for (int x = 0; x < w.target.width(); ++x) out[x] = row[w.xs[static_cast<size_t>(x)]];
    }
    return;
  }
  if (w.keep) {
    KeepRow(row, w.target.row(y), w.sourceWidth);
    return;
  }
  if (w.middleRows == w.capacity) {
    // Rows no target still to come reads leave the middle picture.
    const int drop =
        std::clamp(w.firstFrom[static_cast<size_t>(w.nextTarget)] - w.middleTop, 0, w.middleRows);
    std::copy(w.middle.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(drop) * w.rowFloats),
              w.middle.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(w.middleRows) * w.rowFloats),
              w.middle.begin());
    w.middleTop += drop;
    w.middleRows -= drop;
    if (w.middleRows == w.capacity) {  // only for a kernel whose rows go back; never with ours
      w.capacity *= 2;
      w.middle.resize(static_cast<size_t>(w.capacity) * w.rowFloats);
    }
  }
  FilterRowAcross(row, static_cast<size_t>(w.sourceWidth), w.across, w.premultiplied.data(),
                  w.middle.data() + static_cast<size_t>(w.middleRows) * w.rowFloats);
  ++w.middleRows;
  // Every target row whose source rows are all in.
  while (w.nextTarget < height) {
    const auto t = static_cast<size_t>(w.nextTarget);
    if (w.down.first[t] + w.down.count[t] > w.middleTop + w.middleRows) break;
    FilterDown(w.middle.data(), w.down, w.target, w.nextTarget, w.nextTarget + 1, w.middleTop, 0);
    ++w.nextTarget;
  }
}

Image RowResampler::Finish() {
  return std::move(work_->target);
}

Image EdgePreservingResize(const Image& source, int width, int height) {
  if (width < 1 || height < 1 || source.empty()) return Image();
  if (source.width() < width || source.height() < height) {
    return Resample(source, width, height, ResampleFilter::Nearest);
  }
  // Alpha comes from the linear filter; colours from the opaque pixels of
  // the 3 x 3 source window at each target pixel.
  const Image alpha = Resample(source, width, height, ResampleFilter::Linear);
  Image target(width, height);
  for (int y = 0; y < height; ++y) {
    const int cy = Round(static_cast<double>(y) * source.height() / height);
    const int top = std::max(cy - 1, 0);
    const int bottom = std::min(cy + 1, source.height() - 1);
    for (int x = 0; x < width; ++x) {
      const int cx = Round(static_cast<double>(x) * source.width() / width);
      const int left = std::max(cx - 1, 0);
      const int right = std::min(cx + 1, source.width() - 1);
      int count = 0;
      int red = 0;
      int green = 0;
      int blue = 0;
      for (int sy = top; sy <= bottom; ++sy) {
        const uint32_t* in = source.row(sy);
        for (int sx = left; sx <= right; ++sx) {
          if (AlphaOf(in[sx]) != 255) continue;
          ++count;
          red += RedOf(in[sx]);
          green += GreenOf(in[sx]);
          blue += BlueOf(in[sx]);
        }
      }
      if (count == 0) {
        target.at(x, y) = 0;  // fully transparent
        continue;
      }
      const double n = count;
      target.at(x, y) = Argb(AlphaOf(alpha.at(x, y)), Round(red / n), Round(green / n), Round(blue / n));
    }
  }
  return target;
}

Image Rotate90(const Image& source) {
  // Source row y becomes target column height - 1 - y.
  Image target(source.height(), source.width());
  for (int y = 0; y < source.height(); ++y) {
    const uint32_t* in = source.row(y);
    const int column = source.height() - 1 - y;
    for (int x = 0; x < source.width(); ++x) target.at(column, x) = in[x];
  }
  return target;
}

Image ReduceToMaxSide(const Image& source, int maxSide) {
  const int w = source.width();
  const int h = source.height();
  if (maxSide < 1 || std::max(w, h) <= maxSide) return source;
  int width = maxSide;
  int height = maxSide;
  if (w >= h) {
    height = std::max(1, Round(static_cast<double>(h) / w * maxSide));
  } else {
    width = std::max(1, Round(static_cast<double>(w) / h * maxSide));
  }
  return Resample(source, width, height, ResampleFilter::Nearest);
}

}  // namespace tessellora
