#pragma once
// Our own writer of layered Adobe Photoshop files (version 1, RGB, 8 bits
// per channel): one layer per picture with its name, red, green, blue and
// transparency channels compressed with PackBits, and the merged picture
// after them so that readers without layer support see the whole.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "builder/BuilderModel.h"
#include "core/Image.h"
#include "core/Result.h"

namespace tessellora {

struct PsdLayer {
  std::string name;                // written as a Pascal string (Latin-1, at most 255 bytes) and as Unicode
  const Image* picture = nullptr;  // ARGB; placed at the document's top-left corner
  bool visible = true;
};

// The layers bottom first, all of the document's size (others are cut or
// left transparent where they fall short), and the merged picture (its
// alpha kept; of the document's size).
struct PsdDocument {
  int width = 0;
  int height = 0;
  std::vector<PsdLayer> layers;
  const Image* merged = nullptr;
};

// The bytes of the file. An error for a document without size, larger than
// 30000 pixels a side, or a picture of another size.
Result<std::string> EncodePsd(const PsdDocument& document);

// The visible layers blended over each other, bottom first ("normal" mode).
Image MergeLayers(const PsdDocument& document);

// PackBits of one row: runs of 3..128 equal bytes as (1 - n, byte), the
// rest as literal groups (n - 1, then the n bytes) of at most 128.
std::string PackBits(const uint8_t* bytes, size_t count);

// SaveToPSD: the background named "Background" and every colour layer named
// by its colour, written atomically. The error names the file and the
// cause; the caller logs errors::kSaveLayers.
Status SaveToPSD(const std::string& file, const BuilderLayers& layers);

}  // namespace tessellora
