#include "output/MosaicPictures.h"

#include "core/Files.h"
#include "core/Text.h"
#include "imaging/Imaging.h"

namespace tessellora {

PictureFormat FormatOfSaveFilter(int filterIndex) {
  switch (filterIndex) {
    case 3:
      return PictureFormat::Bmp;
    case 4:
      return PictureFormat::Png;
    default:
      return PictureFormat::Jpeg;
  }
}

const char* PictureExtension(PictureFormat format) {
  switch (format) {
    case PictureFormat::Bmp:
      return ".bmp";
    case PictureFormat::Png:
      return ".png";
    case PictureFormat::Jpeg:
      break;
  }
  return ".jpg";
}

namespace {

// Where the extension of the path's file name starts; npos for none.
size_t ExtensionStart(const std::string& file) {
  const size_t nameStart = file.size() - FileNameOf(file).size();
  const size_t dot = file.find_last_of('.');
  if (dot == std::string::npos || dot <= nameStart) return std::string::npos;
  return dot;
}

}  // namespace

std::optional<PictureFormat> FormatOfExtension(const std::string& file) {
  const size_t dot = ExtensionStart(file);
  if (dot == std::string::npos) return std::nullopt;
  const std::string extension = ToLower(file.substr(dot));
  if (extension == ".jpg" || extension == ".jpeg") return PictureFormat::Jpeg;
  if (extension == ".bmp") return PictureFormat::Bmp;
  if (extension == ".png") return PictureFormat::Png;
  return std::nullopt;
}

std::string WithoutExtension(const std::string& file) {
  const size_t dot = ExtensionStart(file);
  return dot == std::string::npos ? file : file.substr(0, dot);
}

std::string PictureFileName(const std::string& baseName, PictureFormat format) {
  return baseName + PictureExtension(format);
}

Result<std::string> SaveMosaicPicture(const Image& picture, const std::string& baseName, PictureFormat format,
                                      int jpegQuality) {
  const std::string file = PictureFileName(baseName, format);
  if (picture.empty()) return Error{"Cannot save " + file + ": there is no mosaic picture"};
  const Status saved = format == PictureFormat::Jpeg  ? SaveJpeg(picture, file, jpegQuality)
                       : format == PictureFormat::Bmp ? SaveBmp(picture, file)
                                                      : SavePng(picture, file);
  if (!saved) return Error{saved.error()};
  return file;
}

}  // namespace tessellora
