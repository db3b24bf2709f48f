// PackBits rows decode back to what was packed; the Photoshop writer
// refuses layers that do not fit its picture. Reading the files back is
// left to an independent reader (tests/cli/edit_command.sh).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/PsdWriter.h"

namespace tessellora {
namespace {

std::string Unpack(const std::string& packed) {
  std::string out;
  for (size_t i = 0; i < packed.size();) {
    const int header = static_cast<signed char>(packed[i++]);
    if (header >= 0) {
      out.append(packed, i, static_cast<size_t>(header) + 1);
      i += static_cast<size_t>(header) + 1;
    } else if (header != -128) {
      out.append(static_cast<size_t>(1 - header), packed[i++]);
    }
  }
  return out;
}

TEST(PsdWriterTest, PackBitsRoundTrips) {
  std::string mixed;
  for (int i = 0; i < 700; ++i) mixed.push_back(static_cast<char>(i % 7 < 4 ? 9 : i * 31));
  const std::vector<std::pair<const char*, std::string>> rows = {
      {"empty", ""},
      {"one byte", "a"},
      {"pair", "aa"},
      {"long run", std::string(300, 'x')},
      {"no runs", "abcdefghijklmnopqrstuvwxyz"},
      {"runs and literals", mixed},
  };
  for (const auto& [name, row] : rows) {
    const std::string packed = PackBits(reinterpret_cast<const uint8_t*>(row.data()), row.size());
    EXPECT_EQ(Unpack(packed), row) << name;
    EXPECT_LE(packed.size(), row.size() + (row.size() + 127) / 128) << name;
  }
  // A run is one header and one byte for every 128.
  EXPECT_EQ(PackBits(reinterpret_cast<const uint8_t*>(std::string(256, 'x').data()), 256).size(), 4u);
}

TEST(PsdWriterTest, RefusesLayersOfAnotherSize) {
  const Image background(4, 3, 0xFF808080u);
  const Image small(2, 3, 0xFF000000u);
  PsdDocument document{4, 3, {{"Background", &background, true}, {"Red", &small, true}}, nullptr};
  const Result<std::string> refused = EncodePsd(document);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("Red"), std::string::npos);

  document.layers.pop_back();
  const Result<std::string> bytes = EncodePsd(document);
  ASSERT_TRUE(bytes.ok());
  EXPECT_EQ(bytes->substr(0, 6), std::string("8BPS\0\1", 6));
}

TEST(PsdWriterTest, MergingLaysLayersOverEachOther) {
  const Image background(2, 1, 0xFF808080u);
  Image top(2, 1, 0x00FFFFFFu);
  top.at(1, 0) = 0xFF102030u;
  const PsdDocument document{2, 1, {{"Background", &background, true}, {"Top", &top, true}}, nullptr};
  const Image merged = MergeLayers(document);
  EXPECT_EQ(merged.at(0, 0), 0xFF808080u);
  EXPECT_EQ(merged.at(1, 0), 0xFF102030u);
}

}  // namespace
}  // namespace tessellora
