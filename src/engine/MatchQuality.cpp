#include "engine/MatchQuality.h"

#include <algorithm>
#include <unordered_map>

#include "core/ColourScience.h"

namespace tessellora {

MatchQuality MeasureMatchQuality(const Image& reference, const Image& matched, const ColourTable& table) {
  MatchQuality quality;
  if (reference.empty() || reference.width() != matched.width() || reference.height() != matched.height())
    return quality;
  quality.width = matched.width();
  quality.height = matched.height();
  const size_t studs = static_cast<size_t>(quality.width) * static_cast<size_t>(quality.height);
  quality.errors.reserve(studs);

  // The table colour of a stud's value: the first colour with it.
  std::unordered_map<uint32_t, int> colourOf;
  for (int c = table.ColourCount - 1; c >= 0; --c)
    colourOf[table.ColourValues[static_cast<size_t>(c)] | 0xFF000000u] = c;
  std::unordered_map<uint64_t, double> measured;  // (reference, stud) colour pair -> difference
  std::vector<double> sums(static_cast<size_t>(std::max(0, table.ColourCount)), 0.0);
  std::vector<int> counts(sums.size(), 0);
  std::vector<double> all;
  all.reserve(studs);
  for (int y = 0; y < quality.height; ++y) {
    for (int x = 0; x < quality.width; ++x) {
      const uint32_t from = reference.at(x, y) & 0xFFFFFFu;
      const uint32_t to = matched.at(x, y) | 0xFF000000u;
      const uint64_t key = (static_cast<uint64_t>(from) << 32) | to;
      auto [at, added] = measured.try_emplace(key, 0.0);
      if (added) at->second = DeltaE2000(LabOf(RgbOf(from)), LabOf(RgbOf(to)));
      const double error = at->second;
      all.push_back(error);
      quality.errors.push_back(static_cast<float>(error));
      if (const auto c = colourOf.find(to); c != colourOf.end()) {
        sums[static_cast<size_t>(c->second)] += error;
        ++counts[static_cast<size_t>(c->second)];
      }
    }
  }
  for (size_t c = 0; c < counts.size(); ++c)
    if (counts[c] > 0) quality.perColour.push_back({static_cast<int>(c), counts[c], sums[c] / counts[c]});
  const ErrorSummary summary = SummariseErrors(std::move(all));
  quality.meanDeltaE2000 = summary.mean;
  quality.p95DeltaE2000 = summary.p95;
  return quality;
}

}  // namespace tessellora
