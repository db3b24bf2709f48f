#pragma once
// A 32-bit picture: pixels 0xAARRGGBB in native order, rows top to bottom
// without padding, so a QImage::Format_ARGB32 or a cairo ARGB32 surface with
// stride width * 4 can wrap the buffer without a copy.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/LargeBuffer.h"

namespace tessellora {

class Image {
 public:
  Image() = default;
  Image(int width, int height, uint32_t fill = 0xFF000000u)
      : width_(width < 0 ? 0 : width),
        height_(height < 0 ? 0 : height),
        pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }

  uint32_t& at(int x, int y) {
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  }
  uint32_t at(int x, int y) const {
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  }
  uint32_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
  const uint32_t* row(int y) const {
    return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
  }
  uint32_t* data() { return pixels_.data(); }
  const uint32_t* data() const { return pixels_.data(); }
  int strideBytes() const { return width_ * 4; }

  void fill(uint32_t value) { pixels_.assign(pixels_.size(), value); }

  friend bool operator==(const Image&, const Image&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t, LargeAllocator<uint32_t>> pixels_;
};

}  // namespace tessellora
