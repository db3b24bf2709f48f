#pragma once
// Number conventions shared by every module: real-to-integer conversion rounds
// half to even, and the Shell sort that decides every tie order of the product.

#include <cstdint>
#include <span>

namespace tessellora {

// Nearest integer, halves to the even neighbour: Round(2.5) = 2, Round(3.5) = 4,
// Round(-0.5) = 0.
int Round(double value);
int64_t Round64(double value);

// Sorts positions 1..n of two parallel 1-based arrays (index 0 unused) by
// ascending distance with the Shell sort of gaps 1, 4, 13, 40, 121, ...
// An entry moves only past strictly greater keys, so the order of equal keys
// is exactly what this gap sequence produces; callers rely on it for ties.
// Both spans must hold at least n + 1 entries.
void SortCandidates(std::span<int32_t> distance, std::span<int32_t> candidate, int n);

}  // namespace tessellora
