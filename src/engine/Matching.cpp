#include "engine/Matching.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "core/Numbers.h"

namespace tessellora {

int32_t ColourDistance(const Rgb& p, const Rgb& c) {
  return std::abs(p.red - c.red) + std::abs(p.green - c.green) + std::abs(p.blue - c.blue);
}

int HueStep(const Rgb& colour) {
  const double r = colour.red / 255.0;
  const double g = colour.green / 255.0;
  const double b = colour.blue / 255.0;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  const double d = max - min;
  double h = 0.0;
  if (d != 0.0) {
    double h6;
    if (r == max) {
      h6 = (g - b) / d;
    } else if (g == max) {
      h6 = (b - r) / d + 2.0;
    } else {
      h6 = (r - g) / d + 4.0;
    }
    h = h6 / 6.0;
    if (h < 0.0) h += 1.0;
  }
  return Round(h * 255.0);
}

int32_t HueDistance(const Rgb& pixel, const Rgb& colour) {
  return HueStepDistance(HueStep(pixel), HueStep(colour));
}

int NearestColourEuclid(const ColourTable& table, const std::vector<uint8_t>& active, const Rgb& p) {
  float bound = 196608.0f;
  int best = -1;
  for (int c = 0; c < table.ColourCount; ++c) {
    if (static_cast<size_t>(c) >= active.size() || active[static_cast<size_t>(c)] == 0) continue;
    const Rgb& k = table.ColourRGB[static_cast<size_t>(c)];
    const float dr = static_cast<float>(p.red - k.red);
    const float dg = static_cast<float>(p.green - k.green);
    const float db = static_cast<float>(p.blue - k.blue);
    const float d = dr * dr + dg * dg + db * db;
    if (d < bound) {
      bound = d;
      best = c;
    }
  }
  if (best < 0) best = std::min(1, table.ColourCount - 1);
  return std::max(best, 0);
}

ColourMatcher::ColourMatcher(const ColourTable& table, const std::vector<uint8_t>& active, bool useHue)
    : count_(table.ColourCount), useHue_(useHue) {
  const auto n = static_cast<size_t>(count_);
  red_.resize(n);
  green_.resize(n);
  blue_.resize(n);
  hue_.resize(n);
  excluded_.resize(n);
  values_.resize(n);
  for (size_t c = 0; c < n; ++c) {
    const Rgb& k = table.ColourRGB[c];
    values_[c] = DisplayValue(k);
    red_[c] = static_cast<int16_t>(k.red);
    green_[c] = static_cast<int16_t>(k.green);
    blue_[c] = static_cast<int16_t>(k.blue);
    hue_[c] = static_cast<int16_t>(HueStep(k));
    excluded_[c] = c < active.size() && active[c] != 0 ? 0 : kExcludedDistance;
    if (excluded_[c] == 0) {
      activeRed_.push_back(red_[c]);
      activeGreen_.push_back(green_[c]);
      activeBlue_.push_back(blue_[c]);
      activeHue_.push_back(hue_[c]);
      activeIndex_.push_back(static_cast<int>(c));
    }
  }
  while (activeRed_.size() % 16 != 0) {
    activeRed_.push_back(2000);
    activeGreen_.push_back(2000);
    activeBlue_.push_back(2000);
    activeHue_.push_back(0);
  }
}

void ColourMatcher::Distances(const Rgb& p, int32_t* out) const {
  const int pr = p.red;
  const int pg = p.green;
  const int pb = p.blue;
  // Plain loops over parallel arrays so that the compiler can vectorise them.
  for (int c = 0; c < count_; ++c) {
    out[c] = std::abs(pr - red_[static_cast<size_t>(c)]) + std::abs(pg - green_[static_cast<size_t>(c)]) +
             std::abs(pb - blue_[static_cast<size_t>(c)]);
  }
  if (useHue_) {
    const int ph = HueStep(p);
    for (int c = 0; c < count_; ++c) out[c] += HueStepDistance<int>(ph, hue_[static_cast<size_t>(c)]);
  }
  // An excluded colour's distance is the sentinel alone, not added to.
  for (int c = 0; c < count_; ++c)
    if (excluded_[static_cast<size_t>(c)] != 0) out[c] = kExcludedDistance;
}

namespace {

// Runs the candidate sort on the distances of colours 0..n-1: afterwards
// d[1..n] holds the distances in order and id[1..n] the colour index + 1 of
// each.
void SortedCandidates(const int32_t* distances, int n, std::vector<int32_t>& d, std::vector<int32_t>& id) {
  d.resize(static_cast<size_t>(n) + 1);
  id.resize(static_cast<size_t>(n) + 1);
  for (int j = 1; j <= n; ++j) {
    d[static_cast<size_t>(j)] = distances[j - 1];
    id[static_cast<size_t>(j)] = j;
  }
  SortCandidates(d, id, n);
}

// Built for the plain and the AVX2 instruction sets, chosen when the program
// loads; a ThreadSanitizer build has one plain version (the choosing runs
// before its run-time is ready).
#ifndef TESSELLORA_NO_TARGET_CLONES
#define TESSELLORA_DISTANCE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TESSELLORA_DISTANCE_CLONES
#endif

// Distances of the pixel to n (a multiple of 16) colours in 16-bit lanes and
// their minimum.
TESSELLORA_DISTANCE_CLONES int16_t ActiveDistances(
    const int16_t* __restrict red, const int16_t* __restrict green, const int16_t* __restrict blue,
    const int16_t* __restrict hue, int n, int16_t pr, int16_t pg, int16_t pb, int16_t ph, bool useHue,
    int16_t* __restrict out) {
  for (int c = 0; c < n; ++c) {
    const int16_t dr = static_cast<int16_t>(pr - red[c]);
    const int16_t dg = static_cast<int16_t>(pg - green[c]);
    const int16_t db = static_cast<int16_t>(pb - blue[c]);
    out[c] = static_cast<int16_t>((dr < 0 ? -dr : dr) + (dg < 0 ? -dg : dg) + (db < 0 ? -db : db));
  }
  if (useHue) {
    for (int c = 0; c < n; ++c) out[c] = static_cast<int16_t>(out[c] + HueStepDistance(ph, hue[c]));
  }
  int16_t min = out[0];
  for (int c = 1; c < n; ++c) min = std::min(min, out[c]);
  return min;
}

}  // namespace

int ColourMatcher::Best(const Rgb& pixel) const {
  if (count_ <= 0) return 0;
  const int n = static_cast<int>(activeRed_.size());
  if (n > 0) {
    // A unique minimum among the active colours is what the candidate sort
    // puts first; only a shared minimum needs the sort to decide the tie.
    thread_local std::vector<int16_t> distances;
    distances.resize(static_cast<size_t>(n));
    const int16_t min = ActiveDistances(
        activeRed_.data(), activeGreen_.data(), activeBlue_.data(), activeHue_.data(), n,
        static_cast<int16_t>(pixel.red), static_cast<int16_t>(pixel.green), static_cast<int16_t>(pixel.blue),
        static_cast<int16_t>(useHue_ ? HueStep(pixel) : 0), useHue_, distances.data());
    int shared = 0;
    int at = 0;
    for (int k = 0; k < n; ++k) {
      if (distances[static_cast<size_t>(k)] == min) {
        if (shared++ == 0) at = k;
      }
    }
    if (shared == 1) return activeIndex_[static_cast<size_t>(at)];
  }
  return CandidateOrder(pixel)[1] - 1;
}

std::array<int, 3> ColourMatcher::BestThree(const Rgb& pixel) const {
  std::array<int, 3> best{-1, -1, -1};
  if (count_ <= 0) return best;
  const std::vector<int32_t>& order = CandidateOrder(pixel);
  for (int k = 0; k < 3 && k < count_; ++k)
    best[static_cast<size_t>(k)] = order[static_cast<size_t>(k) + 1] - 1;
  return best;
}

const std::vector<int32_t>& ColourMatcher::CandidateOrder(const Rgb& pixel) const {
  thread_local std::vector<int32_t> distances, sorted, order;
  distances.resize(static_cast<size_t>(count_));
  Distances(pixel, distances.data());
  SortedCandidates(distances.data(), count_, sorted, order);
  return order;
}

namespace {

// A small direct-mapped memory of pixel colours already matched by one
// worker: photos repeat colours, and a hit skips the whole distance pass.
class MatchMemo {
 public:
  struct Entry {
    uint32_t key = 0xFFFFFFFFu;  // no colour has this key
    std::array<int, 3> ranks{};
  };
  Entry& Slot(uint32_t rgb) {
    const uint32_t hash = (rgb * 2654435761u) >> (32 - kBits);
    return entries_[hash];
  }

 private:
  static constexpr int kBits = 15;
  std::vector<Entry> entries_ = std::vector<Entry>(size_t{1} << kBits);
};

}  // namespace

MatchOutput MatchPicture(const Image& picture, const ColourMatcher& matcher, bool wantRanked,
                         Progress& progress) {
  MatchOutput out;
  const int width = picture.width();
  const int height = picture.height();
  out.matched = picture;
  out.grid.Resize(width, height);
  if (wantRanked)
    for (auto& image : out.ranked) image = Image(width, height, 0xFF000000u);
  progress.SetMaximum(height - 1);
  if (matcher.ColourCount() <= 0) return out;  // nothing to match against

  std::atomic<int> nextRow{0};
  std::atomic<int> rowsDone{0};
  auto worker = [&] {
    MatchMemo memo;
    for (;;) {
      if (progress.Cancelled()) return;
      const int y = nextRow.fetch_add(1);
      if (y >= height) return;
      const uint32_t* in = picture.row(y);
      uint32_t* matched = out.matched.row(y);
      for (int x = 0; x < width; ++x) {
        const uint32_t key = in[x] & 0xFFFFFFu;
        MatchMemo::Entry& slot = memo.Slot(key);
        if (slot.key != key) {
          const Rgb rgb = RgbOf(in[x]);
          slot.ranks = wantRanked ? matcher.BestThree(rgb) : std::array<int, 3>{matcher.Best(rgb), -1, -1};
          slot.key = key;
        }
        const int best = slot.ranks[0];
        out.grid(x, y) = best;
        matched[x] = matcher.Value(best);
        if (wantRanked) {
          for (size_t k = 0; k < 3; ++k) {
            const int c = slot.ranks[k] >= 0 ? slot.ranks[k] : best;
            out.ranked[k].at(x, y) = matcher.Value(c);
          }
        }
      }
      progress.SetPosition(rowsDone.fetch_add(1) + 1);
    }
  };
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int threads = static_cast<long long>(width) * height >= 8192 ? std::min(cores, 8) : 1;
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (auto& thread : pool) thread.join();
  out.completed = rowsDone.load() == height;
  return out;
}

}  // namespace tessellora
