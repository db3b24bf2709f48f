#include "app/SourcePicture.h"

#include <algorithm>

#include "core/Files.h"
#include "core/Numbers.h"
#include "imaging/Imaging.h"

namespace tessellora {

Result<SourcePicture> LoadSourcePicture(const std::string& file, bool rotate) {
  if (!FileExists(file)) return Error{"The picture " + file + " does not exist."};
  auto loaded = LoadPicture(file);
  if (!loaded) return Error{loaded.error()};
  SourcePicture source;
  source.untouched = std::move(loaded->image);
  source.hasAlpha = loaded->hasAlpha;
  source.picture = rotate ? Rotate90(source.untouched) : source.untouched;
  source.picture = ReduceToMaxSide(source.picture, kMaxSourceSide);
  source.SourceWidth = source.picture.width();
  source.SourceHeight = source.picture.height();
  return source;
}

int AutomaticHeight(int sourceWidth, int sourceHeight, int width, double cellAspect) {
  if (sourceWidth <= 0 || cellAspect <= 0) return std::max(1, width);
  return std::max(1, Round(static_cast<double>(sourceHeight) / sourceWidth * width / cellAspect));
}

}  // namespace tessellora
