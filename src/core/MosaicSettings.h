#pragma once
// Every setting the engine reads, as plain values. The windows mirror these
// in their controls and the CLI in its options; the engine never reads a
// control. Defaults are those of a first start without a settings file.

#include <cstdint>
#include <string>

#include "core/ColourScience.h"

namespace tessellora {

// The largest mosaic side in studs (across or down); pictures are reduced to
// it in pixels, so that a stud never has less than one pixel.
inline constexpr int kMaxMosaicSide = 1296;

// How studs are shown in the result: "As brick", "As tube", "As pearl".
enum class StudDisplay { Brick = 0, Tube = 1, Pearl = 2 };

// The range of "Limit to # of colours".
inline constexpr int kMinColourLimit = 1;
inline constexpr int kMaxColourLimit = 250;

// The ranges of "Depth intensity" and "Shade colour depth" of the 3D
// display, and the most pixels per stud of a result.
inline constexpr int kMinBrickDepth = 1;
inline constexpr int kMaxBrickDepth = 10;
inline constexpr int kMinShadeDepth = 2;
inline constexpr int kMaxShadeDepth = 12;
inline constexpr int kMaxStudPixels = 60;

// How many entries the choices have that settings store as an index.
inline constexpr int kBasePlateSizes = 6;
inline constexpr int kResizeMethods = 4;
inline constexpr int kColourModes = 8;
inline constexpr int kBlendModes = 46;
// The colour weights run from -kMaxColourWeight to kMaxColourWeight, contrast
// and saturation from -kMaxContrast to kMaxContrast.
inline constexpr int kMaxColourWeight = 10;
inline constexpr int kMaxContrast = 20;
inline constexpr int kMaxKeyTolerance = 10;
inline constexpr int kMaxKeyFeather = 5;

struct MosaicSettings {
  // Size and intake.
  double Width = 96;            // mosaic width in studs (8..1296)
  double Height = 84;           // mosaic height in studs (8..1296)
  bool AutoCrop = true;         // "Automatic crop according to size"
  bool AutoVerSize = true;      // automatic vertical size
  bool ApplyPlateSize = false;  // baseplate " Apply"
  int BasePlate = 0;            // baseplate size index
  bool Rotate = false;          // rotate the source picture

  // Source preparation.
  int RedWeight = 0;  // -10..10
  int GreenWeight = 0;
  int BlueWeight = 0;
  int Contrast = 0;    // -20..20
  int Saturation = 0;  // -20..20
  bool ApplyFilter = false;
  int FilterTransparency = 50;  // photo filter transparency, 0..100
  int FilterEffect = 17;        // photo filter blend mode index
  int FilterColor = 0;          // 24-bit colour 0x00BBGGRR
  // The chroma key: the colour made see-through when "Apply transparency"
  // is on (-1 while none is picked), its tolerance and its feather.
  int KeyColour = -1;    // 24-bit colour 0x00BBGGRR
  int KeyTolerance = 5;  // 0..10, used as KeyTolerance / 100
  int KeyFeather = 1;    // 0..5

  // Resampling and matching.
  int ResizeMethod = 0;  // 0 smooth, 1 sharp, 2 balanced, 3 smart
  int ColourMode = 0;    // 0..7
  double DitherMix = 100;
  bool UseHue = false;
  // The colour distance of matching: RGB by default, or a CIELAB metric.
  ColourMetric Metric = ColourMetric::Rgb;
  bool UseCartoon = false;
  int CartoonColours = 8;

  // Colour limiting.
  bool SetLimit = false;   // "Limit to # of colours"
  int MaxColours = 70;     // colour limit N, kMinColourLimit..kMaxColourLimit
  bool Iterate = false;    // "Iteration speed to target"
  int IterationSpeed = 5;  // 1..10
  int UseLimit = 0;        // minimum pieces per colour, absolute
  double LimitPercent = 0;
  int MatchAccuracy = 80;

  // Layout.
  bool Sideways = false;  // "Bricked like a wall"
  bool Use1x1 = false;    // Ministeck: minimise 1x1
  bool UseLShape = true;  // Ministeck: use L-shapes
  bool OptimizeMini = true;
  // The Ministeck prices of one set and of one strip of single squares, as
  // typed (a text that is no number counts as 0.15), and the seed of the
  // random pieces: 0 draws a new one from the clock for every layout.
  std::string SetPrice = "0.15";
  std::string StripPrice = "0.15";
  uint64_t MinisteckSeed = 0;
  bool UseArtkal = false;
  bool UseHama = false;
  bool UsePerler = false;
  bool UseNabbi = false;
  // Pegboards: "Apply pegboard", the chosen board (its file name in the
  // pegboard folder, or a path from the root) and the "Peg size correction"
  // of the beads (-10..10).
  bool ApplyPegboard = false;
  std::string Pegboard;
  int PegSizeCorrection = 0;

  // Rendering.
  bool Show3D = true;
  double BrickDepth = 5;
  double SizeMultiplier = 20;  // pixels per stud
  double ShadeDepth = 4;
  StudDisplay Display = StudDisplay::Brick;
  bool ShowOrigBead = false;

  // Photo mosaic.
  bool ApplyMosaic = false;
  bool UsePictures = false;

  // Automatic save.
  bool AutomaticSave = true;
  bool SaveAsBMP = false;
  bool SaveAsJPG = false;
  bool SaveAsPNG = true;
};

}  // namespace tessellora
