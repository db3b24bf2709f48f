#include "core/LargeBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <mutex>

namespace tessellora {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kHugeFrom = size_t{1} << 20;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnPages = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kOwnPages = false;
#else
constexpr bool kOwnPages = true;
#endif
#else
constexpr bool kOwnPages = true;
#endif

bool OwnPages(size_t bytes) {
  return kOwnPages && bytes >= kLargeBufferBytes;
}

// The mapped length of a request of `bytes`.
size_t MappedLength(size_t bytes) {
  const size_t step = bytes >= kHugeFrom ? kHugePage : static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return (bytes + step - 1) / step * step;
}

void* MapHuge(size_t length) {
  // One huge page more than needed, so that an aligned start lies inside;
  // the ends around it are given back at once.
  void* mapped =
      ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto base = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t start = (base + kHugePage - 1) & ~(kHugePage - 1);
  if (start > base) ::munmap(mapped, start - base);
  const uintptr_t end = base + length + kHugePage;
  if (end > start + length) ::munmap(reinterpret_cast<void*>(start + length), end - start - length);
  // Advice only: where huge pages are off, the region is filled page by page.
  ::madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(start);
}

// Regions given back lately, kept for the next request of the same mapped
// length: a loop that makes and drops a picture of one size (a benchmark, a
// window redrawn) then reuses pages already made instead of mapping and
// filling new ones each time. A few regions and a few MB at most, the oldest
// given back first, so that memory once freed does not stay taken for long.
class FreedRegions {
 public:
  void* Take(size_t length) {
    std::lock_guard lock(mutex_);
    for (Region& region : regions_)
      if (region.memory != nullptr && region.length == length) {
        void* memory = region.memory;
        kept_ -= length;
        region = {};
        return memory;
      }
    return nullptr;
  }

  // False when the region is not kept (the caller unmaps it).
  bool Keep(void* memory, size_t length) {
    if (length > kMostBytes) return false;
    std::lock_guard lock(mutex_);
    for (;;) {
      Region* empty = nullptr;
      Region* oldest = nullptr;
      for (Region& region : regions_) {
        if (region.memory == nullptr) {
          empty = &region;
        } else if (oldest == nullptr || region.age < oldest->age) {
          oldest = &region;
        }
      }
      if (empty != nullptr && kept_ + length <= kMostBytes) {
        *empty = {memory, length, ++age_};
        kept_ += length;
        return true;
      }
      ::munmap(oldest->memory, oldest->length);
      kept_ -= oldest->length;
      *oldest = {};
    }
  }

 private:
  static constexpr size_t kMostBytes = size_t{32} << 20;
  struct Region {
    void* memory = nullptr;
    size_t length = 0;
    uint64_t age = 0;  // when it was kept
  };
  std::mutex mutex_;
  std::array<Region, 8> regions_{};
  size_t kept_ = 0;
  uint64_t age_ = 0;
};

// Never destroyed: pictures may be freed by other objects' destructors at exit.
FreedRegions& Freed() {
  static auto* regions = new FreedRegions;
  return *regions;
}

}  // namespace

void* AllocateLarge(size_t bytes) {
  if (!OwnPages(bytes)) return ::operator new(bytes);
  if (bytes > static_cast<size_t>(-1) - 2 * kHugePage) throw std::bad_alloc();
  const size_t length = MappedLength(bytes);
  if (void* memory = Freed().Take(length)) return memory;
  if (bytes >= kHugeFrom) return MapHuge(length);
  void* mapped =
      ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  return mapped;
}

void FreeLarge(void* memory, size_t bytes) noexcept {
  if (memory == nullptr) return;
  if (!OwnPages(bytes)) {
    ::operator delete(memory);
    return;
  }
  const size_t length = MappedLength(bytes);
  if (!Freed().Keep(memory, length)) ::munmap(memory, length);
}

}  // namespace tessellora
