// Loading and saving: the format is recognised by its first bytes, never by
// the file name, and every writer encodes into memory first so that the file
// itself is replaced in one atomic step.

#include <cstdint>
#include <cstring>
#include <string>

#include "core/Files.h"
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

bool StartsWith(const std::string& bytes, const char* magic, size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

Status SaveEncoded(const Result<std::string>& encoded, const std::string& path) {
  if (!encoded) return Error{"Cannot save " + path + ": " + encoded.error()};
  return WriteFileAtomically(path, encoded.value());
}

}  // namespace

Result<LoadedPicture> DecodePicture(const std::string& bytes, int64_t maxPixels) {
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) return imaging::DecodePng(bytes, maxPixels);
  if (StartsWith(bytes, "\xFF\xD8\xFF", 3)) return imaging::DecodeJpeg(bytes, maxPixels);
  if (StartsWith(bytes, "BM", 2)) return imaging::DecodeBmp(bytes, maxPixels);
  if (bytes.empty()) return Error{"The file is empty."};
  return Error{"Unknown picture format: not a PNG, JPEG or BMP file."};
}

Result<LoadedPicture> LoadPicture(const std::string& path, int64_t maxPixels) {
  auto bytes = ReadTextFile(path);
  if (!bytes) return Error{bytes.error()};
  auto picture = DecodePicture(bytes.value(), maxPixels);
  if (!picture) return Error{"Cannot load " + path + ": " + picture.error()};
  return picture;
}

Status SavePng(const Image& image, const std::string& path, bool withAlpha) {
  return SaveEncoded(EncodePng(image, withAlpha), path);
}

Status SaveJpeg(const Image& image, const std::string& path, int quality) {
  return SaveEncoded(EncodeJpeg(image, quality), path);
}

}  // namespace tessellora
