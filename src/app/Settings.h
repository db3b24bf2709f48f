#pragma once
// The settings file: one INI file, folders.SettingsFile, read at start-up and
// written at exit. Its keys live in three places:
//  - MosaicSettings (what the engine reads): TilesHorizontal (Width),
//    BasePlate, MaxColours, MatchAccuracy, SetLimit, Autocrop, ApplyPlateSize,
//    AutoVerSize, ResizeMethod, FilterTransparency, FilterEffect, Show3D,
//    BrickDepth, SizeMultiplier, ShadeDepth, AutomaticSave, ApplyMosaic,
//    UsePictures, SaveAsBMP/JPG/PNG, ShowOrigBead, Use1x1, UseLshape,
//    OptimizeMini; and from the section [Mosaic] ColourMode, DitherMix,
//    UseHue, UseCartoon, CartoonColours, IterateToTarget, IterationSpeed,
//    ShowAs (the display choice), FilterColor, KeyTolerance, KeyFeather,
//    MinisteckSetPrice, MinisteckStripPrice and MinisteckSeed, which
//    [Settings] has no keys for;
//  - MosaicSession: Directories/DataFile, OldDataFile, SourceFolder and
//    ResultFolder (the last two in folders), Language (LanguageName),
//    Catalogue (CatalogueVersion), and CurrencyCode derived from Currency;
//  - Preferences below: everything else, RecentFiles for Files/Source_NN,
//    and from the section [Bricklink] UpdateSource (CatalogueUpdateSource).
// The price unit the text of Unity gives is the table's Unity.

#include <array>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/Result.h"

namespace tessellora {

struct ApplicationState;
struct MosaicSession;
struct SessionFolders;

// The first start: the settings file is not there yet.
bool IsFirstStart(const SessionFolders& folders);

// The spreadsheet cell edge colour the program always uses, whatever the file
// says (packed red + green * 256 + blue * 65536).
inline constexpr int kExcelEdgeColour = 15062992;

struct Preferences {
  bool UseHighDPI = true;
  bool UseVisualStyles = true;          // read, never written
  std::string VisualStyle = "Diamond";  // "windows" in any case: the plain look
  bool Metric = true;                   // cm and 24-hour times
  int Currency = 0;                     // index into CurrencyList()
  std::string Unity = "100";            // the price-unit field as typed
  bool ShowGuides = false;
  bool ShowEditPanel = false;
  bool PDFExtraPage = false;
  bool PDFLargeFont = false;
  bool UseName = false;
  bool UseCode = false;
  bool UseSequence = true;
  bool UpdateAtStart = false;
  int ExcelEdges = kExcelEdgeColour;
  int BuilderMax = 1200;  // read, never written
  int AnimPenWidth = 50;
  int PathComplexity = 3;
  int BricksDropping = 15;
  int DropSpeed = 70;
  Rgb PlateColor{255, 255, 255};
  int ShadeType = 3;  // 0 solid black, 1 solid white, 2 white with shade, 3 gradient white
  // The address of the catalogue's information page ("key=value" lines
  // naming the version and the zip); empty: no update source is set.
  std::string CatalogueUpdateSource;
  friend bool operator==(const Preferences&, const Preferences&) = default;
};

// The recent source pictures, newest first, and the menu that shows them.
struct RecentFiles {
  static constexpr int kMax = 8;
  std::array<std::string, kMax + 1> Slots;  // 1..8; slot 0 is scratch
  int RecentCount = 0;                      // 0..8
  int RecentIndex = 0;                      // the checked menu entry, 1-based; 0 none
  std::vector<std::string> MenuEntries;     // "1.  cat.jpg", one per slot 1..RecentCount
};

// Reads every key of the file. A missing file reads nothing and leaves every
// value as it is. A number outside the range of its setting (NaN and
// infinities included) reads as the key's default, as a missing key does.
// Afterwards, file or not: a DataFile that does not exist becomes
// OldDataFile, and when that is missing too, the emergency table in the
// temporary folder; the spreadsheet edge colour becomes kExcelEdgeColour;
// the logbook's time format follows Metric. An error when the file exists
// but cannot be read (nothing is logged: the start-up marks its code).
Status LoadSettings(ApplicationState& app);

// Reads ResizeMethod, Currency and Unity again and derives CurrencyCode and
// the table's price unit. A Unity text that is not a whole number above zero
// leaves the price unit as it is. Logs "Config error E2" and returns false
// when the file cannot be read, or when Currency names no entry (which then
// falls back to entry 0). Nothing happens without a file.
bool LoadCurrencySettings(ApplicationState& app);

// Writes the settings into the file, keeping its other keys and sections
// (UseVisualStyles, BuilderMax, VisualStyle and the Mondriaan section are
// never written here). Recent slots beyond RecentCount are removed. The file
// is replaced atomically: on a failure the old file stays as it was, whole,
// and "Config error E1" is logged.
bool SaveSettings(ApplicationState& app);

// Sets and writes only the visual style; "Config error E1" on failure.
bool SaveVisualStyle(ApplicationState& app, const std::string& style);

// Drops the recent entries whose files no longer exist, closes the gaps,
// rebuilds the menu texts, checks the first entry and makes it SourceFile.
void BuildRecentMenu(ApplicationState& app);

// A new picture was opened: it goes to slot 1, the others move down one and
// the oldest falls off past eight. The same file twice is listed twice.
void AddRecent(ApplicationState& app, const std::string& file);

// Recent entry `index` (1-based) was opened: it moves to slot 1 and those
// above it move down one. An index outside the list changes nothing.
void PromoteRecent(ApplicationState& app, int index);

// The table files of the settings file and their fallback: a missing
// DataFile becomes OldDataFile, and when that is missing too, the emergency
// table in the temporary folder.
void ApplyDataFileFallback(MosaicSession& session);

}  // namespace tessellora
