#pragma once
// Work shared out over the machine's cores. Each task does the same work
// whichever thread runs it and writes only results of its own, so results
// never depend on the number of threads (and no sum is ever split between
// threads, which would change how floating-point values are rounded).

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <type_traits>
#include <vector>

namespace tessellora {

// Threads worth starting for `work` units when a thread pays off from
// `workPerThread` units on: 1 up to the number of cores (at most 8).
inline int ThreadsFor(int64_t work, int64_t workPerThread) {
  const int64_t cores = std::clamp<int64_t>(std::thread::hardware_concurrency(), 1, 8);
  if (workPerThread <= 0) return static_cast<int>(cores);
  return static_cast<int>(std::clamp<int64_t>(work / workPerThread, 1, cores));
}

// Calls task(i) for every i in 0..count-1 on up to `threads` threads, the
// caller's own among them. Tasks are handed out in increasing order as
// threads come free; returns when all have run. A task that takes a second
// int is told which thread runs it (0..threads-1), for scratch memory of
// its own.
template <typename Task>
void ParallelFor(int count, int threads, Task&& task) {
  threads = std::clamp(threads, 1, std::max(count, 1));
  auto run = [&task](int i, int thread) {
    if constexpr (std::is_invocable_v<Task&, int, int>) {
      task(i, thread);
    } else {
      (void)thread;
      task(i);
    }
  };
  std::atomic<int> next{0};
  auto worker = [&](int thread) {
    for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) run(i, thread);
  };
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<size_t>(threads - 1));
  for (int t = 1; t < threads; ++t) helpers.emplace_back(worker, t);
  worker(0);
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace tessellora
