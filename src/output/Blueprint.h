#pragma once
// What the blueprints (PDF, XLSX) read of a finished mosaic. The caller binds
// it to its session; the outputs change nothing.

#include <string>
#include <vector>

#include "core/Image.h"
#include "lang/LanguageTexts.h"
#include "tables/ColourTable.h"
#include "tables/LayoutGrid.h"

namespace tessellora {

struct BlueprintInputs {
  const ColourTable* table = nullptr;
  const LayoutGrid* layout = nullptr;  // anchors hold colour and extents; colour < 0 is an empty stud
  const Image* result = nullptr;       // the rendered mosaic (cover picture)
  const LanguageTexts* texts = nullptr;
  int MosaicWidth = 0;
  int MosaicHeight = 0;
  float CellAspect = 1.0f;
  bool IsDuplo = false;
  bool EvenBrickSet = false;
  bool Sideways = false;   // "Bricked like a wall"
  float TotalCost = 0.0f;  // in the table's price unit
  int Unity = 100;         // pieces per price
  std::string CurrencyCode = "EUR";
  std::string ProjectName;  // the source picture's file name without folder and extension
  std::string SizeText;     // the size label of the main window, e.g. "Size: 76.8 x 67.2 cm (12 MB)"
  // Ministeck sets and strips per colour, and the set and strip prices as typed.
  std::vector<int> MinisteckSets;
  std::vector<int> MinisteckStrips;
  std::string SetPrice;
  std::string StripPrice;
  // Sets times the set price plus strips times the strip price, in the
  // currency (a Ministeck table's pieces cost nothing of their own).
  float MinisteckCost = 0.0f;
  // How close the colours come to the picture (mean and 95th percentile of
  // the CIEDE2000 per stud); below 0 when the mosaic was not measured.
  double MeanDeltaE2000 = -1;
  double P95DeltaE2000 = -1;
};

}  // namespace tessellora
