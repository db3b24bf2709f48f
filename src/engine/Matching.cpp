#include "engine/Matching.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "core/LargeBuffer.h"
#include "core/Numbers.h"
#include "core/Parallel.h"

namespace tessellora {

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

ColourMatcher::ColourMatcher(const ColourTable& table, const std::vector<uint8_t>& active, bool useHue,
                             ColourMetric metric)
    : count_(table.ColourCount), useHue_(useHue && metric == ColourMetric::Rgb), metric_(metric) {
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
    if (metric_ != ColourMetric::Rgb) lab_.push_back(LabOf(k));
    excluded_[c] = c < active.size() && active[c] != 0 ? 0 : kExcludedDistance;
    if (excluded_[c] == 0) {
      activeRed_.push_back(red_[c]);
      activeGreen_.push_back(green_[c]);
      activeBlue_.push_back(blue_[c]);
      activeHue_.push_back(hue_[c]);
      activeIndex_.push_back(static_cast<int>(c));
      if (metric_ != ColourMetric::Rgb) {
        activeL_.push_back(lab_[c].L);
        activeA_.push_back(lab_[c].a);
        activeB_.push_back(lab_[c].b);
        activeChroma_.push_back(std::hypot(lab_[c].a, lab_[c].b));
      }
    }
  }
  while (activeRed_.size() % 16 != 0) {
    activeRed_.push_back(2000);
    activeGreen_.push_back(2000);
    activeBlue_.push_back(2000);
    activeHue_.push_back(0);
  }
}

int32_t ColourMatcher::PerceptualDistance(const Lab& pixel, int c) const {
  const double distance = tessellora::PerceptualDistance(metric_, pixel, lab_[static_cast<size_t>(c)]);
  return static_cast<int32_t>(std::lround(distance * kPerceptualScale));
}

void ColourMatcher::Distances(const Rgb& p, int32_t* out) const {
  if (metric_ != ColourMetric::Rgb) {
    const Lab pixel = LabOf(p);
    for (int c = 0; c < count_; ++c)
      out[c] = excluded_[static_cast<size_t>(c)] != 0 ? kExcludedPerceptual : PerceptualDistance(pixel, c);
    return;
  }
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

// The least of the distances and how many colours are at it.
struct Least {
  int16_t distance;
  int colours;
};

// Distances of the pixel to n (a multiple of 16) colours in 16-bit lanes and
// their minimum. The count is a loop of its own, without branches, so that
// it is vectorised too.
TESSELLORA_DISTANCE_CLONES Least ActiveDistances(const int16_t* __restrict red,
                                                 const int16_t* __restrict green,
                                                 const int16_t* __restrict blue,
                                                 const int16_t* __restrict hue, int n, int16_t pr, int16_t pg,
                                                 int16_t pb, int16_t ph, bool useHue,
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
  int at = 0;
  for (int c = 0; c < n; ++c) at += out[c] == min ? 1 : 0;
  return {min, at};
}

// The colour the candidate sort puts first among `tied` colours (ascending
// indices of a table of n) that share the least distance, all others being
// farther. Each pass of the sort leaves every chain of positions (a gap
// apart) stably sorted, so the tied colours go to the front of their chain
// in the order they had, whatever the farther colours' distances are: where
// they stand is all that counts, and the last pass (gap 1) puts the one
// standing first before all others.
int FirstOfTied(const std::vector<int>& tied, int n) {
  thread_local std::vector<int> holder;  // the tied colour at each position 1..n, or -1
  holder.assign(static_cast<size_t>(n) + 1, -1);
  for (int c : tied) holder[static_cast<size_t>(c) + 1] = c;
  int gap = 1;
  do {
    gap = 3 * gap + 1;
  } while (gap <= n);
  for (gap /= 3; gap > 1; gap /= 3) {
    for (int start = 1; start <= gap && start <= n; ++start) {
      int front = start;  // the chain's next position for a tied colour
      for (int at = start; at <= n; at += gap) {
        const int c = holder[static_cast<size_t>(at)];
        if (c < 0) continue;
        holder[static_cast<size_t>(at)] = -1;
        holder[static_cast<size_t>(front)] = c;
        front += gap;
      }
    }
  }
  for (int at = 1; at <= n; ++at)
    if (holder[static_cast<size_t>(at)] >= 0) return holder[static_cast<size_t>(at)];
  return tied.empty() ? 0 : tied.front();
}

}  // namespace

int ColourMatcher::Best(const Rgb& pixel) const {
  bool alone = false;
  return Best(pixel, alone);
}

namespace {

// The squares of cheap floors under the perceptual distances of pixel x to
// n colours held as parallel arrays, and the squared CIE76 distances. For
// CIE76 and CIE94 (x the reference, whose weights are fixed per pixel) the
// floor is the distance itself. Under CIEDE2000 the lightness term keeps its
// exact weight S_L; in the chroma-hue plane the primed differences span at
// least the plain a*b* distance (a' stretches a by 1 + G >= 1), their
// weights S_C >= S_H stay below 1 + 0.045 x 0.75 (C1 + C2) (C' <= 1.5 C),
// and the rotation term, |R_T| < 2 sin 60°, leaves at least 1 - sin 60° >
// 0.1339 of the two squares.
TESSELLORA_DISTANCE_CLONES void PerceptualFloors(ColourMetric metric, const double* __restrict lightness,
                                                 const double* __restrict aStar,
                                                 const double* __restrict bStar,
                                                 const double* __restrict chroma, int n, const Lab& x,
                                                 double chromaX, double* __restrict floors,
                                                 double* __restrict plain) {
  // One loop per metric, without branches, so that each is vectorised.
  for (int k = 0; k < n; ++k) {
    const double dl = lightness[k] - x.L;
    const double da = aStar[k] - x.a;
    const double db = bStar[k] - x.b;
    plain[k] = dl * dl + da * da + db * db;
  }
  if (metric == ColourMetric::Cie94) {
    const double sc = 1 + 0.045 * chromaX;
    const double sh = 1 + 0.015 * chromaX;
    for (int k = 0; k < n; ++k) {
      const double dl = lightness[k] - x.L;
      const double dc = chromaX - chroma[k];
      const double hue = std::max(0.0, plain[k] - dl * dl - dc * dc);
      floors[k] = dl * dl + dc * dc / (sc * sc) + hue / (sh * sh);
    }
  } else if (metric == ColourMetric::Ciede2000) {
    for (int k = 0; k < n; ++k) {
      const double dl = lightness[k] - x.L;
      const double meanL = (x.L + lightness[k]) / 2 - 50;
      const double sl = 1 + 0.015 * meanL * meanL / std::sqrt(20 + meanL * meanL);
      const double sc = 1 + 0.03375 * (chromaX + chroma[k]);
      floors[k] = dl * dl / (sl * sl) + 0.1339 * (plain[k] - dl * dl) / (sc * sc);
    }
  } else {
    for (int k = 0; k < n; ++k) floors[k] = plain[k];
  }
}

}  // namespace

int ColourMatcher::BestPerceptual(const Rgb& pixel, bool& alone) const {
  if (activeIndex_.empty()) return CandidateOrder(pixel)[1] - 1;
  const Lab lab = LabOf(pixel);
  const size_t n = activeIndex_.size();
  thread_local std::vector<int32_t> distances;
  thread_local std::vector<double> floors, plain;
  distances.assign(n, kExcludedPerceptual);
  floors.resize(n);
  plain.resize(n);
  PerceptualFloors(metric_, activeL_.data(), activeA_.data(), activeB_.data(), activeChroma_.data(),
                   static_cast<int>(n), lab, std::hypot(lab.a, lab.b), floors.data(), plain.data());
  // Measure first the colour nearest in Lab, then only the colours whose
  // floor does not lie beyond the least distance found (with a unit to
  // spare for the rounding): every colour at the least distance is measured,
  // so the tie rule sees them all.
  const std::vector<double>& guess = metric_ == ColourMetric::Ciede2000 ? plain : floors;
  const size_t first = static_cast<size_t>(std::min_element(guess.begin(), guess.end()) - guess.begin());
  int32_t least = distances[first] = PerceptualDistance(lab, activeIndex_[first]);
  double limit = (least + 1.0) / kPerceptualScale;
  for (size_t k = 0; k < n; ++k) {
    if (k == first || floors[k] > limit * limit) continue;
    distances[k] = PerceptualDistance(lab, activeIndex_[k]);
    if (distances[k] < least) {
      least = distances[k];
      limit = (least + 1.0) / kPerceptualScale;
    }
  }
  thread_local std::vector<int> tied;
  tied.clear();
  for (size_t k = 0; k < activeIndex_.size(); ++k)
    if (distances[k] == least) tied.push_back(activeIndex_[k]);
  alone = tied.size() == 1;
  return alone ? tied.front() : FirstOfTied(tied, count_);
}

int ColourMatcher::Best(const Rgb& pixel, bool& alone) const {
  alone = false;
  if (count_ <= 0) return 0;
  if (metric_ != ColourMetric::Rgb) return BestPerceptual(pixel, alone);
  const int n = static_cast<int>(activeRed_.size());
  if (n > 0) {
    // A unique minimum among the active colours is what the candidate sort
    // puts first; only a shared minimum needs the sort to decide the tie.
    thread_local std::vector<int16_t> distances;
    distances.resize(static_cast<size_t>(n));
    const Least least = ActiveDistances(
        activeRed_.data(), activeGreen_.data(), activeBlue_.data(), activeHue_.data(), n,
        static_cast<int16_t>(pixel.red), static_cast<int16_t>(pixel.green), static_cast<int16_t>(pixel.blue),
        static_cast<int16_t>(useHue_ ? HueStep(pixel) : 0), useHue_, distances.data());
    if (least.colours == 1) {
      alone = true;
      const auto at = std::find(distances.begin(), distances.end(), least.distance) - distances.begin();
      return activeIndex_[static_cast<size_t>(at)];
    }
    // A shared least distance: the candidate sort decides, and for its first
    // place only where the tied colours stand counts.
    thread_local std::vector<int> tied;
    tied.clear();
    for (size_t k = 0; k < activeIndex_.size(); ++k)
      if (distances[k] == least.distance) tied.push_back(activeIndex_[k]);
    return FirstOfTied(tied, count_);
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
    bool alone = false;
    std::array<int, 3> ranks{};
  };
  // Room for about twice the pixels one worker sees, at most 2^15 entries:
  // a small picture does not pay for a large memory it never fills.
  explicit MatchMemo(int64_t pixels) {
    while (bits_ < 15 && (int64_t{1} << bits_) < 2 * pixels) ++bits_;
    entries_.resize(size_t{1} << bits_);
  }
  Entry& Slot(uint32_t rgb) {
    const uint32_t hash = (rgb * 2654435761u) >> (32 - bits_);
    return entries_[hash];
  }

 private:
  int bits_ = 8;
  std::vector<Entry, LargeAllocator<Entry>> entries_;
};

// The entry of a pixel colour, matched on a miss.
const MatchMemo::Entry& Matched(MatchMemo& memo, const ColourMatcher& matcher, uint32_t pixel,
                                bool wantRanked) {
  const uint32_t key = pixel & 0xFFFFFFu;
  MatchMemo::Entry& slot = memo.Slot(key);
  if (slot.key != key) {
    const Rgb rgb = RgbOf(pixel);
    if (wantRanked) {
      slot.ranks = matcher.BestThree(rgb);
      slot.alone = false;
    } else {
      slot.ranks = {matcher.Best(rgb, slot.alone), -1, -1};
    }
    slot.key = key;
  }
  return slot;
}

// Runs match(y, memo) over the rows on all cores, each worker with a memo of
// its own; the cancel flag is polled before each row and the progress moves
// once per row. Returns whether every row was matched.
template <typename MatchRow>
bool MatchRows(int width, int height, Progress& progress, MatchRow match) {
  progress.SetMaximum(height - 1);
  std::atomic<int> rowsDone{0};
  const int threads = static_cast<int64_t>(width) * height >= 8192 ? ThreadsFor(height, 1) : 1;
  std::vector<MatchMemo> memos;
  memos.reserve(static_cast<size_t>(threads));
  for (int t = 0; t < threads; ++t) memos.emplace_back(static_cast<int64_t>(width) * height / threads);
  ParallelFor(height, threads, [&](int y, int thread) {
    if (progress.Cancelled()) return;
    match(y, memos[static_cast<size_t>(thread)]);
    progress.SetPosition(rowsDone.fetch_add(1) + 1);
  });
  return rowsDone.load() == height;
}

}  // namespace

MatchOutput MatchPicture(Image picture, const ColourMatcher& matcher, bool wantRanked, Progress& progress,
                         std::vector<uint8_t>* alone,
                         const std::function<void(int y, const uint32_t* row)>& rowDone) {
  MatchOutput out;
  const int width = picture.width();
  const int height = picture.height();
  // Each pixel is read before its matched colour takes its place.
  out.matched = std::move(picture);
  out.grid.Resize(width, height);
  if (wantRanked)
    for (auto& image : out.ranked) image = Image(width, height, 0xFF000000u);
  if (alone) alone->assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  progress.SetMaximum(height - 1);
  if (matcher.ColourCount() <= 0) return out;  // nothing to match against

  out.completed = MatchRows(width, height, progress, [&](int y, MatchMemo& memo) {
    uint32_t* matched = out.matched.row(y);
    for (int x = 0; x < width; ++x) {
      const MatchMemo::Entry& slot = Matched(memo, matcher, matched[x], wantRanked);
      const int best = slot.ranks[0];
      out.grid(x, y) = best;
      matched[x] = matcher.Value(best);
      if (alone)
        (*alone)[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = slot.alone;
      if (wantRanked) {
        for (size_t k = 0; k < 3; ++k) {
          const int c = slot.ranks[k] >= 0 ? slot.ranks[k] : best;
          out.ranked[k].at(x, y) = matcher.Value(c);
        }
      }
    }
    if (rowDone) rowDone(y, matched);
  });
  return out;
}

bool RematchAfterSwitchingOff(const Image& picture, const ColourMatcher& matcher, MatchOutput& out,
                              std::vector<uint8_t>& alone, Progress& progress) {
  const int width = picture.width();
  const int height = picture.height();
  progress.SetMaximum(height - 1);
  if (matcher.ColourCount() <= 0) return false;  // as MatchPicture: nothing to match against
  return MatchRows(width, height, progress, [&](int y, MatchMemo& memo) {
    const uint32_t* in = picture.row(y);
    uint32_t* matched = out.matched.row(y);
    uint8_t* lone = alone.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) {
      int& colour = out.grid(x, y);
      if (lone[x] != 0 && matcher.IsActive(colour)) continue;
      const MatchMemo::Entry& slot = Matched(memo, matcher, in[x], false);
      colour = slot.ranks[0];
      matched[x] = matcher.Value(colour);
      lone[x] = slot.alone;
    }
  });
}

}  // namespace tessellora
