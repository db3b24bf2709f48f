#include "core/LargeBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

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

}  // namespace

void* AllocateLarge(size_t bytes) {
  if (!OwnPages(bytes)) return ::operator new(bytes);
  if (bytes > static_cast<size_t>(-1) - 2 * kHugePage) throw std::bad_alloc();
  const size_t length = MappedLength(bytes);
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
  ::munmap(memory, MappedLength(bytes));
}

}  // namespace tessellora
