#include "core/Colour.h"

#include <cstdio>

namespace tessellora {

std::string HexRgb(const Rgb& c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", c.red & 0xFF, c.green & 0xFF, c.blue & 0xFF);
  return buffer;
}

namespace {
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}
}  // namespace

Rgb ParseHexRgb(const std::string& text, const Rgb& fallback) {
  if (text.size() != 6) return fallback;
  int v[6];
  for (int i = 0; i < 6; ++i) {
    v[i] = HexDigit(text[static_cast<size_t>(i)]);
    if (v[i] < 0) return fallback;
  }
  return {v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]};
}

}  // namespace tessellora
