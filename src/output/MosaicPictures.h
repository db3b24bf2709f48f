#pragma once
// Saving the result picture: the formats, the names the files get, and the
// one save that "Save mosaic" and the automatic save after a mosaic share.

#include <optional>
#include <string>

#include "core/Image.h"
#include "core/Result.h"

namespace tessellora {

enum class PictureFormat { Jpeg, Bmp, Png };

// The picture save dialog's filter: "All", JPG, BMP, PNG in that order.
inline constexpr const char* kPictureSaveFilter =
    "All (*.jpg;*.bmp;*.png)|*.jpg;*.bmp;*.png|Compressed bitmaps (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp|"
    "Portable Network Graphics (*.png)|*.png";

// The format of the dialog's chosen filter, 1-based: "All" and 2 save JPEG,
// 3 BMP, 4 PNG. The extension the user typed never chooses the format.
PictureFormat FormatOfSaveFilter(int filterIndex);

// ".jpg", ".bmp" or ".png".
const char* PictureExtension(PictureFormat format);

// The format a file name's extension names (".jpg", ".jpeg", ".bmp", ".png",
// any case); none for no extension or another one.
std::optional<PictureFormat> FormatOfExtension(const std::string& file);

// The chosen name without its extension: "a/cat.png" -> "a/cat". Only the
// last extension of the file name goes; a dot in a folder name or at the
// start of the name ("a.b/.hidden") is no extension.
std::string WithoutExtension(const std::string& file);

// The file a picture of `format` is saved to under `baseName`.
std::string PictureFileName(const std::string& baseName, PictureFormat format);

// Saves `picture` as baseName plus the format's extension, atomically (a
// failed save leaves an existing file as it was). The file written, or an
// error naming the file and the cause.
Result<std::string> SaveMosaicPicture(const Image& picture, const std::string& baseName, PictureFormat format,
                                      int jpegQuality);

}  // namespace tessellora
