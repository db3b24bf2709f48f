// The PNG decoder on any bytes: see fuzz::CheckDecoder. Our own decoder of
// common PNGs is also run on every input, whatever its size: a file it takes
// must be one libpng reads to the same pixels, and its row-by-row form must
// hand over the same rows.

#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "imaging/ImagingInternal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessellora;
  fuzz::CheckDecoder(imaging::DecodePng, data, size);

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto ours = imaging::DecodeCommonPng(bytes, kMaxPicturePixels);
  if (!ours) return 0;
  const auto libpng = imaging::DecodePngWithLibpng(bytes, kMaxPicturePixels);
  fuzz::Check(libpng.ok(), "our decoder took a file libpng refuses");
  fuzz::Check(libpng->hasAlpha == ours->hasAlpha, "the decoders disagree on alpha");
  fuzz::Check(libpng->image == ours->image, "the decoders disagree on the pixels");

  std::vector<uint32_t> rows;
  const bool taken = imaging::DecodeCommonPngRows(
      bytes, kMaxPicturePixels, [](int, int, bool) { return true; },
      [&](int, const uint32_t* row) { rows.insert(rows.end(), row, row + ours->image.width()); });
  fuzz::Check(taken, "the row decoder refused what the decoder took");
  fuzz::Check(std::vector<uint32_t>(ours->image.data(),
                                    ours->image.data() + ours->image.width() * ours->image.height()) == rows,
              "the row decoder handed over other rows");
  return 0;
}
