#pragma once
// Memory for large buffers (pictures, grids, file contents), mapped so that
// filling it does not take one page fault per 4 KB page: from 1 MB on,
// regions of whole 2 MB steps, aligned to 2 MB and marked for transparent huge
// pages; from 128 KB on, pages mapped and filled in one call. On virtual
// machines a page fault costs 10 µs and more, which made allocating a
// 50-megapixel picture cost more than drawing it. Smaller requests, and
// builds with address checking (which must see every allocation), go to the
// ordinary allocator.

#include <cstddef>
#include <new>

namespace tessellora {

// From this many bytes on a request is mapped on its own.
inline constexpr size_t kLargeBufferBytes = size_t{128} << 10;

// Memory for `bytes` bytes (any size, contents undefined); throws
// std::bad_alloc.
void* AllocateLarge(size_t bytes);
// Gives back what AllocateLarge(bytes) returned, with the same `bytes`.
void FreeLarge(void* memory, size_t bytes) noexcept;

// A standard allocator over AllocateLarge, for std::vector and std::string.
template <typename T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <typename U>
  LargeAllocator(const LargeAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateLarge(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { FreeLarge(p, n * sizeof(T)); }
  template <typename U>
  friend bool operator==(const LargeAllocator&, const LargeAllocator<U>&) noexcept {
    return true;
  }
};

}  // namespace tessellora
