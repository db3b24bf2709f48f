// Layered Photoshop files: header, empty colour-mode and resource sections,
// the layer section (records, then each layer's channels PackBits
// compressed with their row byte counts) and the merged picture, also
// PackBits compressed. Every number is big-endian.

#include "builder/PsdWriter.h"

#include <algorithm>
#include <array>

#include "core/Files.h"

namespace tessellora {

namespace {

constexpr int kMaxPsdSide = 30000;
constexpr int kChannels = 4;  // red, green, blue, transparency
// Channel ids in the order written: transparency first, as Photoshop does.
constexpr std::array<int, kChannels> kLayerChannelIds = {-1, 0, 1, 2};

class Bytes {
 public:
  void U8(unsigned value) { text_.push_back(static_cast<char>(value & 0xFFu)); }
  void U16(unsigned value) {
    U8(value >> 8);
    U8(value);
  }
  void U32(uint32_t value) {
    U16(value >> 16);
    U16(value & 0xFFFFu);
  }
  void I16(int value) { U16(static_cast<unsigned>(value) & 0xFFFFu); }
  void I32(int value) { U32(static_cast<uint32_t>(value)); }
  void Text(const std::string& text) { text_ += text; }
  void PadTo(size_t multiple, size_t from = 0) {
    while ((text_.size() - from) % multiple != 0) U8(0);
  }
  // A 32-bit length written now and filled in by Close.
  size_t OpenLength() {
    const size_t at = text_.size();
    U32(0);
    return at;
  }
  void CloseLength(size_t at) {
    const auto length = static_cast<uint32_t>(text_.size() - at - 4);
    for (int i = 0; i < 4; ++i)
      text_[at + static_cast<size_t>(i)] = static_cast<char>((length >> (24 - 8 * i)) & 0xFFu);
  }
  size_t size() const { return text_.size(); }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

// The byte of channel `id` of a pixel 0xAARRGGBB.
uint8_t ChannelByte(uint32_t pixel, int id) {
  switch (id) {
    case 0:
      return static_cast<uint8_t>(pixel >> 16);
    case 1:
      return static_cast<uint8_t>(pixel >> 8);
    case 2:
      return static_cast<uint8_t>(pixel);
    default:
      return static_cast<uint8_t>(pixel >> 24);
  }
}

// One channel of a picture, PackBits compressed row by row.
struct PackedChannel {
  std::vector<uint16_t> rowCounts;
  std::string data;
};

PackedChannel PackChannel(const Image& picture, int id) {
  PackedChannel packed;
  std::vector<uint8_t> row(static_cast<size_t>(picture.width()));
  packed.rowCounts.reserve(static_cast<size_t>(picture.height()));
  for (int y = 0; y < picture.height(); ++y) {
    const uint32_t* pixels = picture.row(y);
    for (int x = 0; x < picture.width(); ++x) row[static_cast<size_t>(x)] = ChannelByte(pixels[x], id);
    const std::string bytes = PackBits(row.data(), row.size());
    packed.rowCounts.push_back(static_cast<uint16_t>(bytes.size()));
    packed.data += bytes;
  }
  return packed;
}

// UTF-8 to code points; a broken sequence gives U+FFFD for its first byte.
std::vector<uint32_t> CodePoints(const std::string& text) {
  std::vector<uint32_t> points;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const int extra = lead < 0x80               ? 0
                      : (lead & 0xE0u) == 0xC0u ? 1
                      : (lead & 0xF0u) == 0xE0u ? 2
                      : (lead & 0xF8u) == 0xF0u ? 3
                                                : -1;
    bool valid = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
    uint32_t point = extra <= 0 ? lead : lead & (0x7Fu >> (extra + 1));
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
      valid = (next & 0xC0u) == 0x80u;
      point = (point << 6) | (next & 0x3Fu);
    }
    if (!valid) {
      points.push_back(0xFFFD);
      ++i;
      continue;
    }
    points.push_back(point);
    i += static_cast<size_t>(extra) + 1;
  }
  return points;
}

// The Pascal string of the name: Latin-1 ('?' for what it lacks), at most
// 255 bytes, padded with its length byte to a multiple of 4.
void WritePascalName(Bytes& out, const std::vector<uint32_t>& name) {
  std::string latin;
  for (const uint32_t point : name) {
    if (latin.size() == 255) break;
    latin.push_back(point < 256 ? static_cast<char>(point) : '?');
  }
  const size_t start = out.size();
  out.U8(static_cast<unsigned>(latin.size()));
  out.Text(latin);
  out.PadTo(4, start);
}

// The 'luni' block: the name in UTF-16 (big-endian) with its length in
// code units.
void WriteUnicodeName(Bytes& out, const std::vector<uint32_t>& name) {
  std::vector<uint16_t> units;
  for (uint32_t point : name) {
    if (point > 0x10FFFF) point = 0xFFFD;
    if (point >= 0x10000) {
      point -= 0x10000;
      units.push_back(static_cast<uint16_t>(0xD800 + (point >> 10)));
      units.push_back(static_cast<uint16_t>(0xDC00 + (point & 0x3FF)));
    } else {
      units.push_back(static_cast<uint16_t>(point));
    }
  }
  out.Text("8BIMluni");
  const size_t length = out.OpenLength();
  const size_t start = out.size();
  out.U32(static_cast<uint32_t>(units.size()));
  for (const uint16_t unit : units) out.U16(unit);
  out.PadTo(4, start);
  out.CloseLength(length);
}

void WriteHeader(Bytes& out, const PsdDocument& document) {
  out.Text("8BPS");
  out.U16(1);  // version
  for (int i = 0; i < 6; ++i) out.U8(0);
  out.U16(kChannels);
  out.U32(static_cast<uint32_t>(document.height));
  out.U32(static_cast<uint32_t>(document.width));
  out.U16(8);  // bits per channel
  out.U16(3);  // RGB
  out.U32(0);  // colour mode data
  out.U32(0);  // image resources
}

void WriteLayerRecord(Bytes& out, const PsdDocument& document, const PsdLayer& layer,
                      const std::array<PackedChannel, kChannels>& channels) {
  out.I32(0);  // top, left, bottom, right
  out.I32(0);
  out.I32(document.height);
  out.I32(document.width);
  out.U16(kChannels);
  for (size_t i = 0; i < kChannels; ++i) {
    out.I16(kLayerChannelIds[i]);
    out.U32(static_cast<uint32_t>(2 + 2 * channels[i].rowCounts.size() + channels[i].data.size()));
  }
  out.Text("8BIMnorm");
  out.U8(255);  // opacity
  out.U8(0);    // clipping: base
  // Bit 1: hidden; bit 3: bit 4 is meaningful (pixel data is relevant).
  out.U8((layer.visible ? 0u : 0x02u) | 0x08u);
  out.U8(0);  // filler
  const size_t extra = out.OpenLength();
  out.U32(0);  // no layer mask
  out.U32(0);  // no blending ranges
  const std::vector<uint32_t> name = CodePoints(layer.name);
  WritePascalName(out, name);
  WriteUnicodeName(out, name);
  out.CloseLength(extra);
}

void WriteChannel(Bytes& out, const PackedChannel& channel) {
  out.U16(1);  // PackBits
  for (const uint16_t count : channel.rowCounts) out.U16(count);
  out.Text(channel.data);
}

void WriteLayerSection(Bytes& out, const PsdDocument& document) {
  const size_t section = out.OpenLength();
  const size_t info = out.OpenLength();
  out.I16(static_cast<int>(document.layers.size()));
  std::vector<std::array<PackedChannel, kChannels>> packed(document.layers.size());
  for (size_t l = 0; l < document.layers.size(); ++l) {
    for (size_t i = 0; i < kChannels; ++i)
      packed[l][i] = PackChannel(*document.layers[l].picture, kLayerChannelIds[i]);
    WriteLayerRecord(out, document, document.layers[l], packed[l]);
  }
  for (const auto& channels : packed) {
    for (const PackedChannel& channel : channels) WriteChannel(out, channel);
  }
  out.PadTo(2, info + 4);
  out.CloseLength(info);
  out.U32(0);  // no global layer mask
  out.CloseLength(section);
}

void WriteMergedImage(Bytes& out, const Image& merged) {
  out.U16(1);  // PackBits
  std::array<PackedChannel, kChannels> channels;
  for (int id = 0; id < kChannels; ++id)
    channels[static_cast<size_t>(id)] = PackChannel(merged, id < 3 ? id : -1);
  for (const PackedChannel& channel : channels) {
    for (const uint16_t count : channel.rowCounts) out.U16(count);
  }
  for (const PackedChannel& channel : channels) out.Text(channel.data);
}

uint32_t Over(uint32_t below, uint32_t above) {
  const uint32_t a = above >> 24;
  if (a == 255) return above;
  if (a == 0) return below;
  const uint32_t b = below >> 24;
  const uint32_t outAlpha = a + (b * (255 - a) + 127) / 255;
  uint32_t out = outAlpha << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t s = (above >> shift) & 0xFFu;
    const uint32_t d = (below >> shift) & 0xFFu;
    // Colours weighed by their coverage, divided by the coverage of both.
    const uint32_t weighed = s * a * 255 + d * b * (255 - a);
    const uint32_t channel = outAlpha == 0 ? 0 : (weighed + outAlpha * 255 / 2) / (outAlpha * 255);
    out |= std::min(channel, 255u) << shift;
  }
  return out;
}

}  // namespace

std::string PackBits(const uint8_t* bytes, size_t count) {
  std::string out;
  size_t i = 0;
  while (i < count) {
    size_t run = 1;
    while (i + run < count && run < 128 && bytes[i + run] == bytes[i]) ++run;
    if (run >= 3) {
      out.push_back(static_cast<char>(1 - static_cast<int>(run)));
      out.push_back(static_cast<char>(bytes[i]));
      i += run;
      continue;
    }
    // Literals up to the next run of three.
    size_t literal = 0;
    while (i + literal < count && literal < 128) {
      const size_t at = i + literal;
      if (at + 2 < count && bytes[at] == bytes[at + 1] && bytes[at] == bytes[at + 2]) break;
      ++literal;
    }
    out.push_back(static_cast<char>(literal - 1));
    out.append(reinterpret_cast<const char*>(bytes + i), literal);
    i += literal;
  }
  return out;
}

Image MergeLayers(const PsdDocument& document) {
  Image merged(document.width, document.height, 0u);
  for (const PsdLayer& layer : document.layers) {
    if (!layer.visible || layer.picture == nullptr) continue;
    const Image& picture = *layer.picture;
    const int width = std::min(document.width, picture.width());
    const int height = std::min(document.height, picture.height());
    for (int y = 0; y < height; ++y) {
      uint32_t* out = merged.row(y);
      const uint32_t* in = picture.row(y);
      for (int x = 0; x < width; ++x) out[x] = Over(out[x], in[x]);
    }
  }
  return merged;
}

Result<std::string> EncodePsd(const PsdDocument& document) {
  if (document.width <= 0 || document.height <= 0) return Error{"the picture is empty"};
  if (document.width > kMaxPsdSide || document.height > kMaxPsdSide)
    return Error{"the picture is larger than 30000 pixels a side"};
  const auto fits = [&document](const Image* picture) {
    return picture != nullptr && picture->width() == document.width && picture->height() == document.height;
  };
  for (const PsdLayer& layer : document.layers) {
    if (!fits(layer.picture)) return Error{"the layer \"" + layer.name + "\" is not of the picture's size"};
  }
  if (document.layers.size() > 0x7FFF) return Error{"too many layers"};
  Image merged;
  if (document.merged == nullptr)
    merged = MergeLayers(document);
  else if (!fits(document.merged))
    return Error{"the merged picture is not of the picture's size"};
  Bytes out;
  WriteHeader(out, document);
  WriteLayerSection(out, document);
  WriteMergedImage(out, document.merged != nullptr ? *document.merged : merged);
  return std::move(out.text());
}

Status SaveToPSD(const std::string& file, const BuilderLayers& layers) {
  PsdDocument document;
  document.width = layers.background.width();
  document.height = layers.background.height();
  document.layers.push_back(PsdLayer{"Background", &layers.background, true});
  for (const BuilderLayer& layer : layers.layers)
    document.layers.push_back(PsdLayer{layer.name, &layer.picture, true});
  Result<std::string> bytes = EncodePsd(document);
  if (!bytes) return Error{"The layers could not be saved as " + file + ": " + bytes.error()};
  return WriteFileAtomically(file, *bytes);
}

}  // namespace tessellora
