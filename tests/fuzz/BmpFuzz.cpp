// The BMP decoder on any bytes: see fuzz::CheckDecoder.

#include "FuzzSupport.h"
#include "imaging/ImagingInternal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tessellora::fuzz::CheckDecoder(tessellora::imaging::DecodeBmp, data, size);
  return 0;
}
