// The photo filter's layer blend modes.
//
// Conventions: a is the base (picture) channel, b the layer channel, both
// whole numbers 0..255, and every mode gives 0..255. The formulas are written
// on that scale (the unit-range formula f(A, B) with A = a / 255 becomes
// 255 * f(a / 255, b / 255)). Every quotient is rounded to the nearest whole
// number, halves to even as Round does; a quotient by 255 or 255 * 255 never
// falls on a half, so for those the rounding is plain. The modes that need
// real numbers (cosine interpolation, HSL, Rec. 709 luminosity) compute in
// double and round half to even, clamped to 0..255; the anaglyph matrices
// work in fixed point.
//
// Since the layer is one colour, BlendFill of a mode whose every output
// channel depends only on the same channel of the base turns into three
// 256-entry tables made from the mode's own rule (opacity folded in); the
// other modes run their rule on each pixel, with what they need of the layer
// worked out once. Either way a fill gives exactly what BlendPixel gives.

#include "imaging/Blend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include "core/Colour.h"
#include "core/Parallel.h"
#include "core/Text.h"
#include "imaging/Imaging.h"
#include "imaging/ImagingInternal.h"

namespace tessellora {

// In list order; the comments give the index of the next name.
const std::array<std::string_view, kBlendModeCount> kBlendModeNames = {
    // 0
    "Normal", "Additive", "Difference", "Divide", "Multiply",
    // 5
    "OR", "AND", "XOR", "Lighten (MAX)", "Darken (MIN)",
    // 10
    "Average", "Screen", "Negation", "Exclusion", "Overlay",
    // 15
    "Hard Light", "Soft Light", "X-Fader", "Color Edge", "Color Burn",
    // 20
    "Inverse Color ", "Dodge", "Inverse Color Burn", "Soft Dodge", "Soft Burn",
    // 25
    "Reflect", "Glow", "Freeze", "Eat", "Subtractive",
    // 30
    "Interpolation", "Stamp", "Red", "Green", "Blue",
    // 35
    "Hue", "Saturation", "Color", "Luminosity", "Stereo BW",
    // 40
    "Stereo Color", "Stereo Color ", "Dubois", "Stereo Even", "Stereo Odd",
    // 45
    "Luminosity II"};

namespace {

// n / d rounded to the nearest whole number, halves to even; n >= 0, d > 0.
constexpr int Quotient(int n, int d) {
  const int whole = n / d;
  const int twiceRest = 2 * (n % d);
  // Without branches: over a photo the rests are random, and the fills run
  // this per pixel.
  return whole + static_cast<int>((twiceRest > d) | ((twiceRest == d) & ((whole & 1) != 0)));
}

// n / 255 rounded, for n >= 0: never a half, so adding 127 rounds it.
constexpr int Div255(int n) {
  return (n + 127) / 255;
}

int ToByte(double unit) {
  return imaging::RoundToByte(unit * 255.0);
}

// ---- Modes of one channel: the result channel from the same channel of the
// base (a) and of the layer (b).

// b
int Normal(int, int b) {
  return b;
}
// min(a + b, 255)
int Additive(int a, int b) {
  return std::min(a + b, 255);
}
// |a - b|
int Difference(int a, int b) {
  return std::abs(a - b);
}
// min(a * 256 / (b + 1), 255): division without a zero divisor.
int Divide(int a, int b) {
  return std::min(Quotient(a * 256, b + 1), 255);
}
// a * b / 255
int Multiply(int a, int b) {
  return Div255(a * b);
}
int Or(int a, int b) {
  return a | b;
}
int And(int a, int b) {
  return a & b;
}
int Xor(int a, int b) {
  return a ^ b;
}
// max(a, b)
int Lighten(int a, int b) {
  return std::max(a, b);
}
// min(a, b)
int Darken(int a, int b) {
  return std::min(a, b);
}
// (a + b) / 2
int Average(int a, int b) {
  return Quotient(a + b, 2);
}
// 255 - (255 - a)(255 - b) / 255
int Screen(int a, int b) {
  return 255 - Div255((255 - a) * (255 - b));
}
// 255 - |255 - a - b|
int Negation(int a, int b) {
  return 255 - std::abs(255 - a - b);
}
// a + b - 2ab / 255
int Exclusion(int a, int b) {
  return a + b - Div255(2 * a * b);
}
// Multiply with 2b on a dark base, screen with 2b - 255 on a light one:
// a < 128: 2ab / 255; otherwise 255 - 2(255 - a)(255 - b) / 255.
int Overlay(int a, int b) {
  return a < 128 ? Div255(2 * a * b) : 255 - Div255(2 * (255 - a) * (255 - b));
}
// Overlay with base and layer exchanged: the layer decides (b < 128).
int HardLight(int a, int b) {
  return Overlay(b, a);
}
// Pegtop's soft light, (1 - 2B)A^2 + 2BA on the unit range, which is
// continuous and never leaves 0..255: a(255a + 2b(255 - a)) / 255^2.
int SoftLight(int a, int b) {
  return Quotient(a * (255 * a + 2 * b * (255 - a)), 255 * 255);
}
// Colour dodge: min(255, 255a / (255 - b)); a black base stays black (also
// under a white layer, where the quotient is 0 / 0), a white layer otherwise
// gives white.
int Dodge(int a, int b) {
  if (a == 0) return 0;
  if (b == 255) return 255;
  return std::min(Quotient(255 * a, 255 - b), 255);
}
// Colour burn: 255 - min(255, 255(255 - a) / b); a white base stays white,
// a black layer otherwise gives black.
int ColorBurn(int a, int b) {
  if (a == 255) return 255;
  if (b == 0) return 0;
  return 255 - std::min(Quotient(255 * (255 - a), b), 255);
}
// No common definition: the inverse colour dodge, the dodge with base and
// layer exchanged, min(255, 255b / (255 - a)), partner of Inverse Color Burn.
int ColorEdge(int a, int b) {
  return Dodge(b, a);
}
// The layer inverted: 255 - b.
int InverseColor(int, int b) {
  return 255 - b;
}
// Colour burn with base and layer exchanged: 255 - min(255, 255(255 - b) / a).
int InverseColorBurn(int a, int b) {
  return ColorBurn(b, a);
}
// Pegtop's soft dodge: a + b < 255: 255a / (2(255 - b));
// otherwise 255 - 255(255 - b) / (2a), and 0 where a = 0 (b = 255).
int SoftDodge(int a, int b) {
  if (a + b < 255) return Quotient(255 * a, 2 * (255 - b));
  if (a == 0) return 0;
  return 255 - Quotient(255 * (255 - b), 2 * a);
}
// Soft dodge with base and layer exchanged (Pegtop's soft burn).
int SoftBurn(int a, int b) {
  return SoftDodge(b, a);
}
// min(255, a^2 / (255 - b)); a black base stays black, a white layer
// otherwise gives white.
int Reflect(int a, int b) {
  if (a == 0) return 0;
  if (b == 255) return 255;
  return std::min(Quotient(a * a, 255 - b), 255);
}
// Reflect with base and layer exchanged: min(255, b^2 / (255 - a)).
int Glow(int a, int b) {
  return Reflect(b, a);
}
// Reflect of the inverted channels, inverted: 255 - min(255, (255 - a)^2 / b).
int Freeze(int a, int b) {
  return 255 - Reflect(255 - a, 255 - b);
}
// Freeze with base and layer exchanged ("heat"): 255 - min(255, (255 - b)^2 / a).
int Eat(int a, int b) {
  return Freeze(b, a);
}
// max(0, a + b - 255)
int Subtractive(int a, int b) {
  return std::max(a + b - 255, 0);
}
// Cosine interpolation: 255(1/2 - cos(pi a / 255) / 4 - cos(pi b / 255) / 4).
int Interpolation(int a, int b) {
  constexpr double kStep = std::numbers::pi / 255.0;
  return ToByte(0.5 - 0.25 * std::cos(kStep * a) - 0.25 * std::cos(kStep * b));
}
// clamp(a + 2b - 256, 0, 255)
int Stamp(int a, int b) {
  return std::clamp(a + 2 * b - 256, 0, 255);
}

// ---- Modes of the whole pixel. What they read of the layer is worked out
// once per layer colour (Layer), not once per pixel.

// HSL as the modes use it. A colour's lightness is (max + min) / 2 of its
// channels and its saturation (max - min) / (max + min), or
// (max - min) / (2 - max - min) when the lightness passes 1/2; its hue sets
// which channel is largest and where the middle one lies between the others,
// so it is kept as each channel's place between min (0) and max (1). A grey
// has no hue.
struct Hsl {
  double lightness = 0.0;   // 0..1
  double saturation = 0.0;  // 0..1
  bool grey = true;         // no hue: the places below mean nothing
  double place[3] = {};     // (channel - min) / (max - min) of red, green, blue
};

Hsl ToHsl(const Rgb& c) {
  const int high = std::max({c.red, c.green, c.blue});
  const int low = std::min({c.red, c.green, c.blue});
  Hsl hsl;
  hsl.lightness = (high + low) / 510.0;
  if (high == low) return hsl;
  const int sum = high + low;
  hsl.saturation = static_cast<double>(high - low) / (sum > 255 ? 510 - sum : sum);
  hsl.grey = false;
  const double unit = 1.0 / (high - low);
  hsl.place[0] = (c.red - low) * unit;
  hsl.place[1] = (c.green - low) * unit;
  hsl.place[2] = (c.blue - low) * unit;
  return hsl;
}

// The colour of a lightness, a saturation and the hue of `hue`'s places:
// max = l (1 + s) below lightness 1/2, l + s - l s from it; min = 2 l - max.
Rgb FromHsl(double lightness, double saturation, const Hsl& hue) {
  if (hue.grey || saturation <= 0.0) {
    const int grey = ToByte(lightness);
    return {grey, grey, grey};
  }
  const double high =
      lightness < 0.5 ? lightness * (1.0 + saturation) : lightness + saturation - lightness * saturation;
  const double low = 2.0 * lightness - high;
  auto channel = [&](int i) { return ToByte(low + (high - low) * hue.place[i]); };
  return {channel(0), channel(1), channel(2)};
}

// Rec. 709 luma Y = 0.2126 R + 0.7152 G + 0.0722 B, on the channels' scale.
double Luma709(double red, double green, double blue) {
  return 0.2126 * red + 0.7152 * green + 0.0722 * blue;
}

// Dubois' least-squares red-cyan anaglyph matrices (2001), for the left eye
// (the base) and the right eye (the layer), in steps of 1 / 65536 so that
// the mix is exact integer arithmetic.
constexpr int kDuboisOne = 65536;
constexpr int Fixed(double c) {
  return static_cast<int>(c * kDuboisOne + (c < 0.0 ? -0.5 : 0.5));
}
constexpr int kDuboisLeft[3][3] = {{Fixed(0.456100), Fixed(0.500484), Fixed(0.176381)},
                                   {Fixed(-0.0400822), Fixed(-0.0378246), Fixed(-0.0157589)},
                                   {Fixed(-0.0152161), Fixed(-0.0205971), Fixed(-0.00546856)}};
constexpr int kDuboisRight[3][3] = {{Fixed(-0.0434706), Fixed(-0.0879388), Fixed(0.00155529)},
                                    {Fixed(0.378476), Fixed(0.73364), Fixed(-0.0184503)},
                                    {Fixed(-0.0721527), Fixed(-0.112961), Fixed(1.2264)}};

// The layer colour and what the whole-pixel modes read of it.
struct Layer {
  explicit Layer(const Rgb& colour)
      : rgb(colour),
        hsl(ToHsl(colour)),
        lightness510(std::max({colour.red, colour.green, colour.blue}) +
                     std::min({colour.red, colour.green, colour.blue})),
        grey(GreyValue(DisplayValue(colour))),
        luma(Luma709(colour.red, colour.green, colour.blue)) {
    for (int i = 0; i < 3; ++i) {
      duboisRight[i] = kDuboisRight[i][0] * colour.red + kDuboisRight[i][1] * colour.green +
                       kDuboisRight[i][2] * colour.blue;
    }
  }
  Rgb rgb;
  Hsl hsl;
  int lightness510 = 0;  // max + min of the channels: HSL lightness * 510
  int grey = 0;          // Rec. 601 grey, as GreyValue
  double luma = 0.0;     // Rec. 709 luma, 0..255
  int duboisRight[3] = {};
};

// A cross-fade from base to layer by the layer's HSL lightness L:
// a + (b - a) L per channel, with L = (max + min) / 510 of the layer, so a
// white layer covers the picture and a black one leaves it.
Rgb XFader(const Rgb& a, const Layer& layer) {
  const int w = layer.lightness510;
  auto fade = [w](int base, int top) { return Quotient(base * (510 - w) + top * w, 510); };
  return {fade(a.red, layer.rgb.red), fade(a.green, layer.rgb.green), fade(a.blue, layer.rgb.blue)};
}

// The base with one channel taken from the layer.
Rgb Red(const Rgb& a, const Layer& layer) {
  return {layer.rgb.red, a.green, a.blue};
}
Rgb Green(const Rgb& a, const Layer& layer) {
  return {a.red, layer.rgb.green, a.blue};
}
Rgb Blue(const Rgb& a, const Layer& layer) {
  return {a.red, a.green, layer.rgb.blue};
}

// The HSL modes keep the base's HSL components but the named ones, which
// come from the layer. Where the hue would come from a grey, which has
// none, the colour stays as it was: Hue under a grey layer and Saturation
// on a grey base leave the base, Color of a grey layer is a grey.
//
// Hue: keeping the base's saturation and lightness keeps its largest and
// smallest channel values; the layer's hue places them.
Rgb Hue(const Rgb& a, const Layer& layer) {
  if (layer.hsl.grey) return a;
  const int high = std::max({a.red, a.green, a.blue});
  const int low = std::min({a.red, a.green, a.blue});
  auto channel = [&](int i) { return imaging::RoundToByte(low + (high - low) * layer.hsl.place[i]); };
  return {channel(0), channel(1), channel(2)};
}
Rgb Saturation(const Rgb& a, const Layer& layer) {
  const Hsl base = ToHsl(a);
  return FromHsl(base.lightness, layer.hsl.saturation, base);
}
// Hue and saturation of the layer, lightness of the base.
Rgb Color(const Rgb& a, const Layer& layer) {
  const int lightness510 = std::max({a.red, a.green, a.blue}) + std::min({a.red, a.green, a.blue});
  return FromHsl(lightness510 / 510.0, layer.hsl.saturation, layer.hsl);
}
Rgb Luminosity(const Rgb& a, const Layer& layer) {
  const Hsl base = ToHsl(a);
  return FromHsl(layer.hsl.lightness, base.saturation, base);
}

// Red-cyan anaglyphs, the base seen by the left eye (red), the layer by the
// right (green and blue). Stereo BW: the Rec. 601 grey of each.
Rgb StereoBw(const Rgb& a, const Layer& layer) {
  return {GreyValue(DisplayValue(a)), layer.grey, layer.grey};
}
// Red from the base, green and blue from the layer.
Rgb StereoColor(const Rgb& a, const Layer& layer) {
  return {a.red, layer.rgb.green, layer.rgb.blue};
}
// The eyes exchanged: red from the layer, green and blue from the base.
Rgb StereoColorSwapped(const Rgb& a, const Layer& layer) {
  return {layer.rgb.red, a.green, a.blue};
}

// Dubois: left * base + right * layer with the matrices above, applied to
// the 8-bit values as they are; rounded half to even, clamped to 0..255.
Rgb Dubois(const Rgb& a, const Layer& layer) {
  auto row = [&](int i) {
    const int sum = kDuboisLeft[i][0] * a.red + kDuboisLeft[i][1] * a.green + kDuboisLeft[i][2] * a.blue +
                    layer.duboisRight[i];
    return std::min(Quotient(std::max(sum, 0), kDuboisOne), 255);
  };
  return {row(0), row(1), row(2)};
}

// The base on even rows and the layer on odd rows (Stereo Even), and the
// reverse (Stereo Odd): line-interleaved stereo.
Rgb StereoEven(const Rgb& a, const Layer& layer, int y) {
  return (y & 1) == 0 ? a : layer.rgb;
}
Rgb StereoOdd(const Rgb& a, const Layer& layer, int y) {
  return (y & 1) == 0 ? layer.rgb : a;
}

// The base's colour with the layer's Rec. 709 luma: every channel shifted by
// the difference of the two lumas, then, where a channel left 0..255, all
// pulled towards that luma (which the pull keeps) until they fit. The
// non-separable luminosity of the W3C compositing rules, with Rec. 709
// weights where Luminosity uses HSL lightness.
Rgb LuminosityTwo(const Rgb& a, const Layer& layer) {
  const double l = layer.luma;
  const double shift = l - Luma709(a.red, a.green, a.blue);
  double c[3] = {a.red + shift, a.green + shift, a.blue + shift};
  const double low = std::min({c[0], c[1], c[2]});
  const double high = std::max({c[0], c[1], c[2]});
  // A uniform shift of channels within 0..255 leaves at most one side.
  double pull = 1.0;
  if (low < 0.0) pull = l / (l - low);
  if (high > 255.0) pull = (255.0 - l) / (high - l);
  auto channel = [&](double v) { return imaging::RoundToByte(l + (v - l) * pull); };
  return {channel(c[0]), channel(c[1]), channel(c[2])};
}

// ---- The list of modes.

// A mode on the whole pixel; y is the row.
using PixelRule = Rgb (*)(const Rgb& base, const Layer& layer, int y);

template <int (*Rule)(int, int)>
Rgb EachChannel(const Rgb& a, const Layer& layer, int) {
  return {Rule(a.red, layer.rgb.red), Rule(a.green, layer.rgb.green), Rule(a.blue, layer.rgb.blue)};
}
template <Rgb (*Rule)(const Rgb&, const Layer&)>
Rgb AnyRow(const Rgb& a, const Layer& layer, int) {
  return Rule(a, layer);
}

// The opacity mix: (blend * opacity + base * (255 - opacity)) / 255, rounded.
int Mix(int blend, int base, int opacity) {
  return Div255(blend * opacity + base * (255 - opacity));
}

// Rows are shared out over the cores once a thread has this many pixels.
constexpr int64_t kPixelsPerThread = 1 << 16;

template <typename RowTask>
void EachRow(Image& picture, RowTask&& task) {
  const int64_t pixels = static_cast<int64_t>(picture.width()) * picture.height();
  ParallelFor(picture.height(), ThreadsFor(pixels, kPixelsPerThread),
              [&](int y) { task(y, picture.row(y), picture.width()); });
}

// A fill of a mode whose every output channel depends only on the same
// channel of the base (for the given layer): three tables of the mixed
// result of each base value, ready shifted into place.
template <PixelRule Rule>
void FillByTables(Image& picture, const Layer& layer, int opacity) {
  std::array<uint32_t, 256> red{};
  std::array<uint32_t, 256> green{};
  std::array<uint32_t, 256> blue{};
  for (int v = 0; v < 256; ++v) {
    const Rgb blend = Rule(Rgb{v, v, v}, layer, 0);
    const auto i = static_cast<size_t>(v);
    red[i] = static_cast<uint32_t>(Mix(blend.red, v, opacity)) << 16;
    green[i] = static_cast<uint32_t>(Mix(blend.green, v, opacity)) << 8;
    blue[i] = static_cast<uint32_t>(Mix(blend.blue, v, opacity));
  }
  EachRow(picture, [&](int, uint32_t* row, int width) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      row[x] = (p & 0xFF000000u) | red[(p >> 16) & 0xFF] | green[(p >> 8) & 0xFF] | blue[p & 0xFF];
    }
  });
}

// A fill of any other mode, pixel by pixel. Everything a row calls is
// inlined into its loop (flatten): a call per pixel, with the colour
// returned through memory, took half the time of the HSL modes.
template <PixelRule Rule>
[[gnu::flatten]] void FillRow(uint32_t* row, int width, int y, const Layer& layer, int opacity) {
  for (int x = 0; x < width; ++x) {
    const uint32_t p = row[x];
    const Rgb base = RgbOf(p);
    const Rgb blend = Rule(base, layer, y);
    row[x] = Argb(AlphaOf(p), Mix(blend.red, base.red, opacity), Mix(blend.green, base.green, opacity),
                  Mix(blend.blue, base.blue, opacity));
  }
}

template <PixelRule Rule>
void FillByPixels(Image& picture, const Layer& layer, int opacity) {
  EachRow(picture, [&](int y, uint32_t* row, int width) { FillRow<Rule>(row, width, y, layer, opacity); });
}

struct Mode {
  PixelRule rule = nullptr;
  void (*fill)(Image& picture, const Layer& layer, int opacity) = nullptr;
};

template <int (*Rule)(int, int)>
constexpr Mode Channels() {
  return {EachChannel<Rule>, FillByTables<EachChannel<Rule>>};
}
// A whole-pixel rule whose output channels still each depend on the same
// base channel alone.
template <Rgb (*Rule)(const Rgb&, const Layer&)>
constexpr Mode ChannelsOfPixel() {
  return {AnyRow<Rule>, FillByTables<AnyRow<Rule>>};
}
template <Rgb (*Rule)(const Rgb&, const Layer&)>
constexpr Mode Pixels() {
  return {AnyRow<Rule>, FillByPixels<AnyRow<Rule>>};
}
template <PixelRule Rule>
constexpr Mode Rows() {
  return {Rule, FillByPixels<Rule>};
}

constexpr std::array<Mode, kBlendModeCount> kModes = {
    Channels<Normal>(),
    Channels<Additive>(),
    Channels<Difference>(),
    Channels<Divide>(),
    Channels<Multiply>(),
    Channels<Or>(),
    Channels<And>(),
    Channels<Xor>(),
    Channels<Lighten>(),
    Channels<Darken>(),
    Channels<Average>(),
    Channels<Screen>(),
    Channels<Negation>(),
    Channels<Exclusion>(),
    Channels<Overlay>(),
    Channels<HardLight>(),
    Channels<SoftLight>(),
    ChannelsOfPixel<XFader>(),
    Channels<ColorEdge>(),
    Channels<ColorBurn>(),
    Channels<InverseColor>(),
    Channels<Dodge>(),
    Channels<InverseColorBurn>(),
    Channels<SoftDodge>(),
    Channels<SoftBurn>(),
    Channels<Reflect>(),
    Channels<Glow>(),
    Channels<Freeze>(),
    Channels<Eat>(),
    Channels<Subtractive>(),
    Channels<Interpolation>(),
    Channels<Stamp>(),
    ChannelsOfPixel<Red>(),
    ChannelsOfPixel<Green>(),
    ChannelsOfPixel<Blue>(),
    Pixels<Hue>(),
    Pixels<Saturation>(),
    Pixels<Color>(),
    Pixels<Luminosity>(),
    Pixels<StereoBw>(),
    ChannelsOfPixel<StereoColor>(),
    ChannelsOfPixel<StereoColorSwapped>(),
    Pixels<Dubois>(),
    Rows<StereoEven>(),
    Rows<StereoOdd>(),
    Pixels<LuminosityTwo>(),
};

std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

int BlendModeIndex(std::string_view name) {
  for (int i = 0; i < kBlendModeCount; ++i) {
    if (kBlendModeNames[static_cast<size_t>(i)] == name) return i;
  }
  const std::string_view trimmed = WithoutTrailingBlanks(name);
  for (int i = 0; i < kBlendModeCount; ++i) {
    if (EqualsNoCase(WithoutTrailingBlanks(kBlendModeNames[static_cast<size_t>(i)]), trimmed)) return i;
  }
  return -1;
}

uint32_t BlendPixel(int mode, uint32_t base, uint32_t layer, int /*x*/, int y) {
  if (mode < 0 || mode >= kBlendModeCount) return base;
  const Rgb out = kModes[static_cast<size_t>(mode)].rule(RgbOf(base), Layer(RgbOf(layer)), y);
  return Argb(AlphaOf(base), out.red, out.green, out.blue);
}

bool BlendFill(Image& picture, uint32_t colour, int mode, int opacity) {
  if (mode < 0 || mode >= kBlendModeCount || opacity < 0 || opacity > 255) return false;
  if (opacity > 0 && !picture.empty()) {
    kModes[static_cast<size_t>(mode)].fill(picture, Layer(RgbOf(colour)), opacity);
  }
  return true;
}

}  // namespace tessellora
