#pragma once
// The size arithmetic of a mosaic: baseplates, the size change with its
// clamps and pixels per stud, the size label, the minimum amounts, the
// automatic height and the names of automatically saved results.

#include <cstdint>
#include <string>
#include <vector>

#include "app/MosaicSession.h"
#include "core/MosaicSettings.h"
#include "lang/LanguageTexts.h"
#include "tables/ColourTable.h"

namespace tessellora {

struct BoardSize {
  int width;
  int height;
};

// LEGO baseplates (0..2), Ministeck plates (3..6), bead pegboards (7..12).
inline constexpr BoardSize kBoardSizes[13] = {{16, 16}, {32, 32}, {48, 48}, {16, 16}, {16, 32},
                                              {32, 32}, {32, 64}, {29, 29}, {30, 30}, {50, 50},
                                              {57, 57}, {49, 69}, {69, 49}};
enum class BoardGroup { Lego = 0, Ministeck = 3, Beads = 7 };
BoardGroup BoardGroupOf(const ColourTable& table);

// The pixels per stud a user may choose; mosaics from 257 studs on get fewer
// (see SizeChange).
inline constexpr int kMinPixelsPerStud = 8;
inline constexpr int kMaxPixelsPerStud = 60;

// Centimetres per stud of bead pegboards for the three peg sizes.
inline constexpr double kPegPitch[3] = {0.25, 0.26, 0.5};

// The entries of the baseplate list for the table's group (the second entry
// is the one selected after filling).
std::vector<std::string> FillBaseplateList(BoardGroup group, bool metric, const LanguageTexts& texts);

// Steps and minima of the two size fields and the print width.
struct SizeLimits {
  int widthStep = 1;
  int heightStep = 1;
  int minWidth = 8;
  int minHeight = 8;
  int printWidth = 32;
};

// With the baseplate applied the sizes step by the plate and are rounded
// down to whole plates (never below one plate); otherwise free from 8 studs.
SizeLimits SetBoardSize(MosaicSettings& settings, BoardGroup group, int selected, bool apply);

struct SizeState {
  int pixelsPerStudMax = 60;
  float ImageMB = 0.0f;
  std::string sizeLabel;    // "Size: 76.8 x 51.2 cm (5.63 MB)"
  std::string heightLabel;  // "Vertical studs" or "Maximum size exceeded!"
  double cropAspect = 1.0;  // of the crop rectangle: height / width in studs
};

struct SizeInputs {
  bool widthChanged = false;  // the width was what changed
  bool metric = true;
  int pegSize = 0;  // index into kPegPitch
  SizeLimits limits;
};

// What happens when a size field changes: clamps, plate rounding, pixels per
// stud (large mosaics get Round(6221 x max(W, H)^-0.972)), the picture's
// size in MB, the automatic height, the size label and the height warning.
// Writes settings.Width/Height/SizeMultiplier and the session's sizes.
SizeState SizeChange(MosaicSettings& settings, MosaicSession& session, const ColourTable& table,
                     const SizeInputs& inputs, const LanguageTexts& texts);

// The sizes of the next mosaic once its options are set, as the window comes
// to them control by control: the baseplate rounding, then the size change
// as after a change of the width, so that the automatic height follows the
// width and the wall's cell proportions (SetSidewaysMosaic sets those).
struct SettledSizes {
  SizeLimits limits;
  SizeState state;
};
SettledSizes SettleSizes(MosaicSettings& settings, MosaicSession& session, const ColourTable& table,
                         SizeInputs inputs, const LanguageTexts& texts);

// "Size: 76.8 x 51.2 cm (5.63 MB)": the physical size of the session's
// mosaic and the size of its rendered picture.
std::string SizeLabel(const MosaicSession& session, const ColourTable& table, bool metric, int pegSize,
                      float imageMB, const LanguageTexts& texts);

// The mosaic height that keeps the picture's proportions (when the
// automatic height is on); writes settings.Height and the session's height.
void SetAutomaticSize(MosaicSettings& settings, MosaicSession& session);

// Estimated size of the rendered result in MB: W x H x StudPixels^2 / 1024000 x 3.
float ImageMB(int width, int height, int studPixels);

// The minimum amount and its percentage of all studs, each from the other.
double PercentFromMinimum(int minimum, int width, int height);
int MinimumFromPercent(double percent, int width, int height);

// "C:/P/cat.jpg" -> "C:/P/cat_Result"; saved results add ".jpg", ".bmp" or
// ".png" (the picture's own extension is dropped, so a PNG result of a JPEG
// is cat_Result.png, never cat_Result.jpg.png).
std::string ResultBaseName(const std::string& sourceFile);

// The builder is offered while the rendered picture times the colours used
// stays below its budget.
bool BuilderOffered(int builderMax, float imageMB, int coloursUsed);

// "Amount of colours used: 7".
std::string ColoursUsedLabel(const LanguageTexts& texts, int used);

// "Est. Cost: 12 EUR".
std::string EstimatedCostLabel(const LanguageTexts& texts, int64_t cost, const std::string& currencyCode);
// After a Ministeck layout: "Est. Cost: %3.2f %s" with the cost of its sets
// and strips.
std::string MinisteckCostLabel(const LanguageTexts& texts, float cost, const std::string& currencyCode);

}  // namespace tessellora
