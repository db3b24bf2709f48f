// Loading and saving: the format is recognised by its first bytes, never by
// the file name, and every writer encodes into memory first so that the file
// itself is replaced in one atomic step.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "core/Files.h"
#include "core/LargeBuffer.h"
#include "imaging/Imaging.h"
#include "imaging/ImagingInternal.h"

namespace tessellora {

namespace imaging {

Status CheckPictureSize(int64_t width, int64_t height, int64_t maxPixels) {
  if (width <= 0 || height <= 0) {
    return Error{"The picture has no pixels (" + std::to_string(width) + " x " + std::to_string(height) +
                 ")."};
  }
  // Width and height each fit in 32 bits, so the product cannot overflow.
  if (width > INT32_MAX || height > INT32_MAX || width * height > maxPixels) {
    return Error{"The picture is " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels; pictures above " + std::to_string(maxPixels) + " pixels are refused."};
  }
  return {};
}

Status CheckDataSize(const char* format, int64_t width, int64_t height, const char* what, int64_t needed,
                     int64_t held) {
  if (held >= needed) return {};
  return Error{std::string("Broken ") + format + " file: " + std::to_string(width) + " x " +
               std::to_string(height) + " pixels need at least " + std::to_string(needed) + " bytes of " +
               what + ", the file holds " + std::to_string(held) + "."};
}

}  // namespace imaging

namespace {

bool StartsWith(std::string_view bytes, const char* magic, size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

// A file's bytes in memory of their own, read in one go, in large-buffer
// memory: a page fault for each page would cost more than reading the file.
class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(FileBytes&& other) noexcept { *this = std::move(other); }
  FileBytes& operator=(FileBytes&& other) noexcept {
    std::swap(memory_, other.memory_);
    std::swap(mapped_, other.mapped_);
    std::swap(size_, other.size_);
    std::swap(grown_, other.grown_);
    return *this;
  }
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes() {
    if (memory_ != nullptr) FreeLarge(memory_, mapped_);
  }

  std::string_view view() const {
    return memory_ != nullptr ? std::string_view(static_cast<const char*>(memory_), size_) : grown_;
  }

  // Reads the open file; false on a read error.
  bool Read(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return false;
    // One byte more than the file holds shows that it grew meanwhile.
    const size_t room = static_cast<size_t>(std::max<off_t>(status.st_size, 0)) + 1;
    void* memory = nullptr;
    try {
      memory = AllocateLarge(room);
    } catch (const std::bad_alloc&) {
      memory = nullptr;
    }
    if (memory != nullptr) {
      memory_ = memory;
      mapped_ = room;
      auto* bytes = static_cast<char*>(memory);
      while (size_ < room) {
        const ssize_t got = ::read(fd, bytes + size_, room - size_);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        size_ += static_cast<size_t>(got);
      }
      grown_.assign(bytes, size_);
      FreeLarge(memory_, mapped_);
      memory_ = nullptr;
    }
    // The file grew, or no memory could be mapped: the rest into a string.
    char more[16 * 1024];
    for (;;) {
      const ssize_t got = ::read(fd, more, sizeof more);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return false;
      if (got == 0) return true;
      grown_.append(more, static_cast<size_t>(got));
    }
  }

 private:
  void* memory_ = nullptr;
  size_t mapped_ = 0;
  size_t size_ = 0;
  std::string grown_;
};

Result<FileBytes> ReadPictureFile(const std::string& path) {
  if (DirectoryExists(path)) return Error{"Cannot read " + path + ": it is a folder"};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Error{"Cannot open " + path + ": " + std::strerror(errno)};
  FileBytes bytes;
  const bool ok = bytes.Read(fd);
  ::close(fd);
  if (!ok) return Error{"Cannot read " + path};
  return bytes;
}

Result<LoadedPicture> DecodeBytes(std::string_view bytes, int64_t maxPixels) {
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) return imaging::DecodePngBytes(bytes, maxPixels);
  if (StartsWith(bytes, "\xFF\xD8\xFF", 3)) return imaging::DecodeJpegBytes(bytes, maxPixels);
  if (StartsWith(bytes, "BM", 2)) return imaging::DecodeBmp(std::string(bytes), maxPixels);
  if (bytes.empty()) return Error{"The file is empty."};
  return Error{"Unknown picture format: not a PNG, JPEG or BMP file."};
}

Status SaveEncoded(const Result<std::string>& encoded, const std::string& path) {
  if (!encoded) return Error{"Cannot save " + path + ": " + encoded.error()};
  return WriteFileAtomically(path, encoded.value());
}

}  // namespace

Result<LoadedPicture> DecodePicture(const std::string& bytes, int64_t maxPixels) {
  if (StartsWith(bytes, "BM", 2)) return imaging::DecodeBmp(bytes, maxPixels);  // no copy for the BMP reader
  return DecodeBytes(bytes, maxPixels);
}

Result<LoadedPicture> LoadPicture(const std::string& path, int64_t maxPixels) {
  auto bytes = ReadPictureFile(path);
  if (!bytes) return Error{bytes.error()};
  auto picture = DecodeBytes(bytes->view(), maxPixels);
  if (!picture) return Error{"Cannot load " + path + ": " + picture.error()};
  return picture;
}

namespace {

// The plan's rectangle of the picture (no copy when it is the whole).
Image Cut(const Image& picture, const ResamplePlan& plan) {
  if (plan.x1 == 0 && plan.y1 == 0 && plan.x2 == picture.width() && plan.y2 == picture.height())
    return picture;
  Image out(plan.x2 - plan.x1, plan.y2 - plan.y1);
  for (int y = plan.y1; y < plan.y2; ++y)
    std::copy(picture.row(y) + plan.x1, picture.row(y) + plan.x2, out.row(y - plan.y1));
  return out;
}

}  // namespace

Result<LoadedResampled> LoadResampled(
    const std::string& path, const std::function<std::optional<ResamplePlan>(int width, int height)>& plan,
    int64_t maxPixels) {
  auto bytes = ReadPictureFile(path);
  if (!bytes) return Error{bytes.error()};
  LoadedResampled loaded;
  std::optional<ResamplePlan> chosen;
  bool asked = false;
  // A common PNG file is resampled row by row as it is decoded.
  if (StartsWith(bytes->view(), "\x89PNG\r\n\x1a\n", 8)) {
    std::optional<RowResampler> resampler;
    const auto start = [&](int width, int height, bool hasAlpha) {
      loaded.pictureWidth = width;
      loaded.pictureHeight = height;
      loaded.hasAlpha = hasAlpha;
      chosen = plan(width, height);
      asked = true;
      if (!chosen) return false;
      resampler.emplace(chosen->x2 - chosen->x1, chosen->y2 - chosen->y1, chosen->width, chosen->height,
                        chosen->filter);
      return true;
    };
    const auto row = [&](int y, const uint32_t* pixels) {
      if (y >= chosen->y1 && y < chosen->y2) resampler->AddRow(pixels + chosen->x1);
    };
    if (imaging::DecodeCommonPngRows(bytes->view(), maxPixels, start, row)) {
      loaded.image = resampler->Finish();
      loaded.resampled = true;
      return loaded;
    }
  }
  // Every other file is decoded whole first.
  auto picture = DecodeBytes(bytes->view(), maxPixels);
  if (!picture) return Error{"Cannot load " + path + ": " + picture.error()};
  loaded.pictureWidth = picture->image.width();
  loaded.pictureHeight = picture->image.height();
  loaded.hasAlpha = picture->hasAlpha;
  if (!asked) chosen = plan(loaded.pictureWidth, loaded.pictureHeight);
  if (chosen) {
    loaded.image = Resample(Cut(picture->image, *chosen), chosen->width, chosen->height, chosen->filter);
    loaded.resampled = true;
  } else {
    loaded.image = std::move(picture->image);
  }
  return loaded;
}

Status SavePng(const Image& image, const std::string& path, bool withAlpha) {
  return SaveEncoded(EncodePng(image, withAlpha), path);
}

Status SaveJpeg(const Image& image, const std::string& path, int quality) {
  return SaveEncoded(EncodeJpeg(image, quality), path);
}

}  // namespace tessellora
