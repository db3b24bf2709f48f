#include "core/Numbers.h"

#include <cassert>
#include <cmath>

namespace tessellora {

int Round(double value) {
  return static_cast<int>(Round64(value));
}

int64_t Round64(double value) {
  // std::nearbyint follows the current rounding mode, which is round to
  // nearest even unless someone changed it; do not rely on that.
  const double floor = std::floor(value);
  const double diff = value - floor;
  double result = floor;
  if (diff > 0.5) {
    result = floor + 1.0;
  } else if (diff == 0.5) {
    result = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
  }
  return static_cast<int64_t>(result);
}

void SortCandidates(std::span<int32_t> distance, std::span<int32_t> candidate, int n) {
  assert(n < 0 || (distance.size() > static_cast<size_t>(n) && candidate.size() > static_cast<size_t>(n)));
  int gap = 1;
  do {
    gap = 3 * gap + 1;
  } while (gap <= n);
  do {
    gap /= 3;
    for (int i = gap + 1; i <= n; ++i) {
      const int32_t d = distance[i];
      const int32_t c = candidate[i];
      int k = i;
      while (k > gap && distance[k - gap] > d) {
        distance[k] = distance[k - gap];
        candidate[k] = candidate[k - gap];
        k -= gap;
      }
      distance[k] = d;
      candidate[k] = c;
    }
  } while (gap > 1);
}

}  // namespace tessellora
