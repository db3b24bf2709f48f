#include "app/Settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>

#include "app/ApplicationState.h"
#include "core/ErrorCodes.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "core/Text.h"
#include "output/Currencies.h"
#include "tables/Dataset.h"

namespace tessellora {

namespace {

constexpr const char* kSettings = "Settings";
constexpr const char* kDirectories = "Directories";
constexpr const char* kFiles = "Files";
// The window's matching, limiting and display choices that the classic keys
// of [Settings] do not hold; a restart keeps them too.
constexpr const char* kMosaic = "Mosaic";

// A whole number 0..2^64-1 without sign or blanks.
std::optional<uint64_t> ParseSeed(const std::string& text) {
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}
// Where the catalogue update comes from.
constexpr const char* kBricklink = "Bricklink";

// The colour limit every table read sets; a value the file gives outside the
// limit's range reads as this too.
constexpr int kTableColourLimit = 70;
// What the file holds for the edge colour when it says nothing.
constexpr int kStoredExcelEdges = 16777215;

// A folder in the file's place counts as a file that cannot be read.
bool SettingsFileThere(const std::string& file) {
  return FileExists(file) || DirectoryExists(file);
}

std::string RecentKey(int slot) {
  char key[32];
  std::snprintf(key, sizeof key, "Source_%2.2d", slot);
  return key;
}

// An integer that is stored as a float: "70" as well as "70.0" reads as 70.
int ReadWholeNumber(const IniFile& ini, const char* key, int fallback) {
  const double value = ini.ReadFloat(kSettings, key, fallback);
  if (!std::isfinite(value) || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max())
    return fallback;
  return static_cast<int>(std::nearbyint(value));
}

// A value of the file kept in its range: outside it, or not a number at all
// (NaN and infinities included), the key reads as its default.
int ReadIntegerIn(const IniFile& ini, const char* section, const char* key, int low, int high, int fallback) {
  const int value = ini.ReadInteger(section, key, fallback);
  return value >= low && value <= high ? value : fallback;
}

double ReadFloatIn(const IniFile& ini, const char* section, const char* key, double low, double high,
                   double fallback) {
  const double value = ini.ReadFloat(section, key, fallback);
  return std::isfinite(value) && value >= low && value <= high ? value : fallback;
}

// The choices of the animation's backdrop and path complexity.
constexpr int kShadeTypes = 4;
constexpr int kPathComplexities = 5;

// The [Mosaic] keys, each kept in its range (a value outside reads as the
// default).
void ReadMosaicChoices(const IniFile& ini, MosaicSettings& s) {
  const MosaicSettings ds;
  s.ColourMode = ReadIntegerIn(ini, kMosaic, "ColourMode", 0, kColourModes - 1, ds.ColourMode);
  s.DitherMix = ReadFloatIn(ini, kMosaic, "DitherMix", 0, 100, ds.DitherMix);
  s.UseHue = ini.ReadBool(kMosaic, "UseHue", ds.UseHue);
  s.Metric = ColourMetricOfName(ini.ReadString(kMosaic, "ColourMetric", ColourMetricName(ds.Metric)))
                 .value_or(ds.Metric);
  s.UseCartoon = ini.ReadBool(kMosaic, "UseCartoon", ds.UseCartoon);
  s.CartoonColours = ReadIntegerIn(ini, kMosaic, "CartoonColours", 1, 250, ds.CartoonColours);
  s.Iterate = ini.ReadBool(kMosaic, "IterateToTarget", ds.Iterate);
  s.IterationSpeed = ReadIntegerIn(ini, kMosaic, "IterationSpeed", 1, 10, ds.IterationSpeed);
  s.Display =
      static_cast<StudDisplay>(ReadIntegerIn(ini, kMosaic, "ShowAs", 0, 2, static_cast<int>(ds.Display)));
  s.FilterColor = ReadIntegerIn(ini, kMosaic, "FilterColor", 0, 0xFFFFFF, ds.FilterColor);
  s.KeyTolerance = ReadIntegerIn(ini, kMosaic, "KeyTolerance", 0, kMaxKeyTolerance, ds.KeyTolerance);
  s.KeyFeather = ReadIntegerIn(ini, kMosaic, "KeyFeather", 0, kMaxKeyFeather, ds.KeyFeather);
  s.SetPrice = ini.ReadString(kMosaic, "MinisteckSetPrice", ds.SetPrice);
  s.StripPrice = ini.ReadString(kMosaic, "MinisteckStripPrice", ds.StripPrice);
  // A seed that is no whole number draws from the clock, as 0 does.
  const std::string seed = ini.ReadString(kMosaic, "MinisteckSeed", "0");
  s.MinisteckSeed = ParseSeed(seed).value_or(0);
  s.UseArtkal = ini.ReadBool(kMosaic, "UseArtkal", ds.UseArtkal);
  s.UseHama = ini.ReadBool(kMosaic, "UseHama", ds.UseHama);
  s.UsePerler = ini.ReadBool(kMosaic, "UsePerler", ds.UsePerler);
  s.UseNabbi = ini.ReadBool(kMosaic, "UseNabbi", ds.UseNabbi);
  s.ApplyPegboard = ini.ReadBool(kMosaic, "ApplyPegboard", ds.ApplyPegboard);
  s.Pegboard = ini.ReadString(kMosaic, "Pegboard", ds.Pegboard);
  s.PegSizeCorrection = ReadIntegerIn(ini, kMosaic, "PegSizeCorrection", -10, 10, ds.PegSizeCorrection);
}

void WriteMosaicChoices(const MosaicSettings& s, IniFile& ini) {
  ini.WriteInteger(kMosaic, "ColourMode", s.ColourMode);
  ini.WriteFloat(kMosaic, "DitherMix", s.DitherMix);
  ini.WriteBool(kMosaic, "UseHue", s.UseHue);
  ini.WriteString(kMosaic, "ColourMetric", ColourMetricName(s.Metric));
  ini.WriteBool(kMosaic, "UseCartoon", s.UseCartoon);
  ini.WriteInteger(kMosaic, "CartoonColours", s.CartoonColours);
  ini.WriteBool(kMosaic, "IterateToTarget", s.Iterate);
  ini.WriteInteger(kMosaic, "IterationSpeed", s.IterationSpeed);
  ini.WriteInteger(kMosaic, "ShowAs", static_cast<int>(s.Display));
  ini.WriteInteger(kMosaic, "FilterColor", s.FilterColor);
  ini.WriteInteger(kMosaic, "KeyTolerance", s.KeyTolerance);
  ini.WriteInteger(kMosaic, "KeyFeather", s.KeyFeather);
  ini.WriteString(kMosaic, "MinisteckSetPrice", s.SetPrice);
  ini.WriteString(kMosaic, "MinisteckStripPrice", s.StripPrice);
  ini.WriteString(kMosaic, "MinisteckSeed", std::to_string(s.MinisteckSeed));
  ini.WriteBool(kMosaic, "UseArtkal", s.UseArtkal);
  ini.WriteBool(kMosaic, "UseHama", s.UseHama);
  ini.WriteBool(kMosaic, "UsePerler", s.UsePerler);
  ini.WriteBool(kMosaic, "UseNabbi", s.UseNabbi);
  ini.WriteBool(kMosaic, "ApplyPegboard", s.ApplyPegboard);
  ini.WriteString(kMosaic, "Pegboard", s.Pegboard);
  ini.WriteInteger(kMosaic, "PegSizeCorrection", s.PegSizeCorrection);
}

// Every key, in the order of the file's documentation; a missing key gives
// its default.
void ReadSettings(const IniFile& ini, ApplicationState& app) {
  const Preferences dp;
  const MosaicSettings ds;
  const MosaicSession dss;
  Preferences& p = app.preferences;
  MosaicSettings& s = app.settings;
  MosaicSession& session = app.session;

  p.UseHighDPI = ini.ReadBool(kSettings, "UseHighDPI", dp.UseHighDPI);
  p.UseVisualStyles = ini.ReadBool(kSettings, "UseVisualStyles", dp.UseVisualStyles);
  p.VisualStyle = ini.ReadString(kSettings, "VisualStyle", dp.VisualStyle);
  session.folders.SourceFolder = ini.ReadString(kDirectories, "SourceFolder", session.folders.SourceFolder);
  session.folders.ResultFolder = ini.ReadString(kDirectories, "ResultFolder", "");
  session.LanguageName = ini.ReadString(kSettings, "Language", dss.LanguageName);
  p.Metric = ini.ReadBool(kSettings, "Metric", dp.Metric);
  session.OldDataFile = ini.ReadString(kDirectories, "OldDataFile", dss.OldDataFile);
  session.DataFile = ini.ReadString(kDirectories, "DataFile", dss.DataFile);
  s.Width = ReadFloatIn(ini, kSettings, "TilesHorizontal", 1, kMaxMosaicSide, ds.Width);
  s.BasePlate = ReadIntegerIn(ini, kSettings, "BasePlate", 0, kBasePlateSizes - 1, ds.BasePlate);
  s.MaxColours = ReadWholeNumber(ini, "MaxColours", kTableColourLimit);
  if (s.MaxColours < kMinColourLimit || s.MaxColours > kMaxColourLimit) s.MaxColours = kTableColourLimit;
  s.MatchAccuracy = ReadIntegerIn(ini, kSettings, "MatchAccuracy", 20, 90, ds.MatchAccuracy);
  s.SetLimit = ini.ReadBool(kSettings, "SetLimit", ds.SetLimit);
  s.AutoCrop = ini.ReadBool(kSettings, "Autocrop", ds.AutoCrop);
  s.ApplyPlateSize = ini.ReadBool(kSettings, "ApplyPlateSize", ds.ApplyPlateSize);
  s.AutoVerSize = ini.ReadBool(kSettings, "AutoVerSize", ds.AutoVerSize);
  s.ResizeMethod = ReadIntegerIn(ini, kSettings, "ResizeMethod", 0, kResizeMethods - 1, ds.ResizeMethod);
  s.FilterTransparency = ReadIntegerIn(ini, kSettings, "FilterTransparency", 0, 100, ds.FilterTransparency);
  s.FilterEffect = ReadIntegerIn(ini, kSettings, "FilterEffect", 0, kBlendModes - 1, ds.FilterEffect);
  s.Show3D = ini.ReadBool(kSettings, "Show3D", ds.Show3D);
  s.BrickDepth = ReadFloatIn(ini, kSettings, "BrickDepth", kMinBrickDepth, kMaxBrickDepth, ds.BrickDepth);
  s.SizeMultiplier = ReadFloatIn(ini, kSettings, "SizeMultiplier", 1, kMaxStudPixels, ds.SizeMultiplier);
  s.ShadeDepth = ReadFloatIn(ini, kSettings, "ShadeDepth", kMinShadeDepth, kMaxShadeDepth, ds.ShadeDepth);
  s.AutomaticSave = ini.ReadBool(kSettings, "AutomaticSave", ds.AutomaticSave);
  s.ApplyMosaic = ini.ReadBool(kSettings, "ApplyMosaic", ds.ApplyMosaic);
  s.UsePictures = ini.ReadBool(kSettings, "UsePictures", ds.UsePictures);
  s.SaveAsBMP = ini.ReadBool(kSettings, "SaveAsBMP", ds.SaveAsBMP);
  s.SaveAsJPG = ini.ReadBool(kSettings, "SaveAsJPG", ds.SaveAsJPG);
  s.SaveAsPNG = ini.ReadBool(kSettings, "SaveAsPNG", ds.SaveAsPNG);
  s.ShowOrigBead = ini.ReadBool(kSettings, "ShowOrigBead", ds.ShowOrigBead);
  p.Currency = ini.ReadInteger(kSettings, "Currency", dp.Currency);
  p.Unity = ini.ReadString(kSettings, "Unity", dp.Unity);
  s.Use1x1 = ini.ReadBool(kSettings, "Use1x1", ds.Use1x1);
  s.UseLShape = ini.ReadBool(kSettings, "UseLshape", ds.UseLShape);
  s.OptimizeMini = ini.ReadBool(kSettings, "OptimizeMini", ds.OptimizeMini);
  p.ShowGuides = ini.ReadBool(kSettings, "ShowGuides", dp.ShowGuides);
  p.ShowEditPanel = ini.ReadBool(kSettings, "ShowEditPanel", dp.ShowEditPanel);
  session.CatalogueVersion = ini.ReadString(kSettings, "Catalogue", dss.CatalogueVersion);
  p.PDFExtraPage = ini.ReadBool(kSettings, "PDFExtraPage", dp.PDFExtraPage);
  p.PDFLargeFont = ini.ReadBool(kSettings, "PDFLargeFont", dp.PDFLargeFont);
  p.UseName = ini.ReadBool(kSettings, "UseName", dp.UseName);
  p.UseCode = ini.ReadBool(kSettings, "UseCode", dp.UseCode);
  p.UseSequence = ini.ReadBool(kSettings, "UseSequence", dp.UseSequence);
  p.UpdateAtStart = ini.ReadBool(kSettings, "UpdateAtStart", dp.UpdateAtStart);
  p.ExcelEdges = ini.ReadInteger(kSettings, "ExcelEdges", kStoredExcelEdges);
  p.BuilderMax = ini.ReadInteger(kSettings, "BuilderMax", dp.BuilderMax);
  p.AnimPenWidth = ReadIntegerIn(ini, kSettings, "AnimPenWidth", 10, 50, dp.AnimPenWidth);
  p.PathComplexity =
      ReadIntegerIn(ini, kSettings, "PathComplexity", 0, kPathComplexities - 1, dp.PathComplexity);
  p.BricksDropping = ReadIntegerIn(ini, kSettings, "BricksDropping", 6, 20, dp.BricksDropping);
  p.DropSpeed = ReadIntegerIn(ini, kSettings, "DropSpeed", 5, 100, dp.DropSpeed);
  // Six hex digits; anything else, three digits included, is white.
  p.PlateColor = ParseHexRgb(ini.ReadString(kSettings, "PlateColor", "FFFFFF"), Rgb{255, 255, 255});
  p.ShadeType = ReadIntegerIn(ini, kSettings, "ShadeType", 0, kShadeTypes - 1, dp.ShadeType);
  for (int slot = 1; slot <= RecentFiles::kMax; ++slot)
    app.recent.Slots[static_cast<size_t>(slot)] = ini.ReadString(kFiles, RecentKey(slot), "");
  ReadMosaicChoices(ini, s);
  p.CatalogueUpdateSource = ini.ReadString(kBricklink, "UpdateSource", dp.CatalogueUpdateSource);
}

void WriteSettings(const ApplicationState& app, IniFile& ini) {
  const Preferences& p = app.preferences;
  const MosaicSettings& s = app.settings;
  const MosaicSession& session = app.session;

  ini.WriteString(kDirectories, "DataFile", session.DataFile);
  ini.WriteString(kDirectories, "OldDataFile", session.OldDataFile);
  ini.WriteString(kDirectories, "ResultFolder", session.folders.ResultFolder);
  ini.WriteString(kDirectories, "SourceFolder", session.folders.SourceFolder);

  // Only the entries present: a shorter list must not bring back old ones.
  for (int slot = 1; slot <= RecentFiles::kMax; ++slot) {
    if (slot <= app.recent.RecentCount)
      ini.WriteString(kFiles, RecentKey(slot), app.recent.Slots[static_cast<size_t>(slot)]);
    else
      ini.EraseKey(kFiles, RecentKey(slot));
  }

  // The price unit as a whole number: the typed text when it is one, else
  // the unit in force.
  const int unity = ParseInt32(p.Unity).value_or(app.table.Unity);

  ini.WriteInteger(kSettings, "AnimPenWidth", p.AnimPenWidth);
  ini.WriteBool(kSettings, "ApplyMosaic", s.ApplyMosaic);
  ini.WriteBool(kSettings, "ApplyPlateSize", s.ApplyPlateSize);
  ini.WriteBool(kSettings, "Autocrop", s.AutoCrop);
  ini.WriteBool(kSettings, "AutomaticSave", s.AutomaticSave);
  ini.WriteBool(kSettings, "AutoVerSize", s.AutoVerSize);
  ini.WriteInteger(kSettings, "BasePlate", s.BasePlate);
  ini.WriteFloat(kSettings, "BrickDepth", s.BrickDepth);
  ini.WriteInteger(kSettings, "BricksDropping", p.BricksDropping);
  ini.WriteString(kSettings, "Catalogue", session.CatalogueVersion);
  ini.WriteInteger(kSettings, "Currency", p.Currency);
  ini.WriteInteger(kSettings, "DropSpeed", p.DropSpeed);
  ini.WriteInteger(kSettings, "ExcelEdges", p.ExcelEdges);
  ini.WriteInteger(kSettings, "FilterEffect", s.FilterEffect);
  ini.WriteInteger(kSettings, "FilterTransparency", s.FilterTransparency);
  ini.WriteString(kSettings, "Language", session.LanguageName);
  ini.WriteInteger(kSettings, "MatchAccuracy", s.MatchAccuracy);
  ini.WriteFloat(kSettings, "MaxColours", static_cast<double>(s.MaxColours));
  ini.WriteBool(kSettings, "Metric", p.Metric);
  ini.WriteBool(kSettings, "OptimizeMini", s.OptimizeMini);
  ini.WriteInteger(kSettings, "PathComplexity", p.PathComplexity);
  ini.WriteBool(kSettings, "PDFExtraPage", p.PDFExtraPage);
  ini.WriteBool(kSettings, "PDFLargeFont", p.PDFLargeFont);
  ini.WriteString(kSettings, "PlateColor", HexRgb(p.PlateColor));
  ini.WriteInteger(kSettings, "ResizeMethod", s.ResizeMethod);
  ini.WriteBool(kSettings, "SaveAsBMP", s.SaveAsBMP);
  ini.WriteBool(kSettings, "SaveAsJPG", s.SaveAsJPG);
  ini.WriteBool(kSettings, "SaveAsPNG", s.SaveAsPNG);
  ini.WriteBool(kSettings, "SetLimit", s.SetLimit);
  ini.WriteFloat(kSettings, "ShadeDepth", s.ShadeDepth);
  ini.WriteInteger(kSettings, "ShadeType", p.ShadeType);
  ini.WriteBool(kSettings, "Show3D", s.Show3D);
  ini.WriteBool(kSettings, "ShowEditPanel", p.ShowEditPanel);
  ini.WriteBool(kSettings, "ShowGuides", p.ShowGuides);
  ini.WriteBool(kSettings, "ShowOrigBead", s.ShowOrigBead);
  ini.WriteFloat(kSettings, "SizeMultiplier", s.SizeMultiplier);
  ini.WriteFloat(kSettings, "TilesHorizontal", s.Width);
  ini.WriteInteger(kSettings, "Unity", unity);
  ini.WriteBool(kSettings, "UpdateAtStart", p.UpdateAtStart);
  ini.WriteBool(kSettings, "Use1x1", s.Use1x1);
  ini.WriteBool(kSettings, "UseCode", p.UseCode);
  ini.WriteBool(kSettings, "UseHighDPI", p.UseHighDPI);
  ini.WriteBool(kSettings, "UseLshape", s.UseLShape);
  ini.WriteBool(kSettings, "UseName", p.UseName);
  ini.WriteBool(kSettings, "UsePictures", s.UsePictures);
  ini.WriteBool(kSettings, "UseSequence", p.UseSequence);
  WriteMosaicChoices(s, ini);
  ini.WriteString(kBricklink, "UpdateSource", p.CatalogueUpdateSource);
}

// Reads the file as it is, changes it with `change` and puts it back
// atomically, so that keys and sections written by others survive.
bool UpdateSettingsFile(ApplicationState& app, const std::function<void(IniFile&)>& change) {
  const std::string& file = app.session.folders.SettingsFile;
  IniFile ini;
  bool ok = true;
  if (SettingsFileThere(file)) {
    auto existing = IniFile::Load(file);
    if (existing)
      ini = std::move(*existing);
    else
      ok = false;  // never replace a file we could not read
  }
  if (ok) {
    change(ini);
    ok = EnsureDirectory(FolderOf(file)) && ini.Save(file);
  }
  if (!ok) app.log.LogMessage(errors::kSettingsWrite);
  return ok;
}

}  // namespace

bool IsFirstStart(const SessionFolders& folders) {
  return !SettingsFileThere(folders.SettingsFile);
}

void ApplyDataFileFallback(MosaicSession& session) {
  if (FileExists(session.DataFile)) return;
  session.DataFile = session.OldDataFile;
  if (!FileExists(session.DataFile)) session.DataFile = EmergencyTablePath(session.folders.TempFolder);
}

Status LoadSettings(ApplicationState& app) {
  const std::string& file = app.session.folders.SettingsFile;
  Status status;
  if (SettingsFileThere(file)) {
    auto ini = IniFile::Load(file);
    if (ini)
      ReadSettings(*ini, app);
    else
      status = Error{ini.error()};
  }
  ApplyDataFileFallback(app.session);
  app.preferences.ExcelEdges = kExcelEdgeColour;
  app.log.SetMetric(app.preferences.Metric);
  return status;
}

bool LoadCurrencySettings(ApplicationState& app) {
  const std::string& file = app.session.folders.SettingsFile;
  if (!SettingsFileThere(file)) return true;
  auto ini = IniFile::Load(file);
  if (!ini) {
    app.log.LogMessage(errors::kCurrencySettings);
    return false;
  }
  Preferences& p = app.preferences;
  app.settings.ResizeMethod =
      ReadIntegerIn(*ini, kSettings, "ResizeMethod", 0, kResizeMethods - 1, MosaicSettings{}.ResizeMethod);
  p.Unity = ini->ReadString(kSettings, "Unity", Preferences{}.Unity);
  if (const auto unity = ParseInt32(p.Unity); unity && *unity > 0) app.table.Unity = *unity;

  const int currency = ini->ReadInteger(kSettings, "Currency", Preferences{}.Currency);
  const bool known = currency >= 0 && static_cast<size_t>(currency) < CurrencyList().size();
  p.Currency = known ? currency : 0;
  app.session.CurrencyCode = CurrencyCodeAt(p.Currency);
  if (!known) app.log.LogMessage(errors::kCurrencySettings);
  return known;
}

bool SaveSettings(ApplicationState& app) {
  return UpdateSettingsFile(app, [&app](IniFile& ini) { WriteSettings(app, ini); });
}

bool SaveVisualStyle(ApplicationState& app, const std::string& style) {
  app.preferences.VisualStyle = style;
  return UpdateSettingsFile(app,
                            [&style](IniFile& ini) { ini.WriteString(kSettings, "VisualStyle", style); });
}

void BuildRecentMenu(ApplicationState& app) {
  RecentFiles& r = app.recent;
  decltype(r.Slots) kept;
  kept[0] = r.Slots[0];
  int count = 0;
  for (int slot = 1; slot <= RecentFiles::kMax; ++slot) {
    const std::string& file = r.Slots[static_cast<size_t>(slot)];
    if (FileExists(file)) kept[static_cast<size_t>(++count)] = file;
  }
  r.Slots = std::move(kept);
  r.RecentCount = count;
  r.MenuEntries.clear();
  for (int k = 1; k <= count; ++k)
    r.MenuEntries.push_back(std::to_string(k) + ".  " + FileNameOf(r.Slots[static_cast<size_t>(k)]));
  r.RecentIndex = count > 0 ? 1 : 0;
  if (count > 0) app.session.SourceFile = r.Slots[1];
}

void AddRecent(ApplicationState& app, const std::string& file) {
  RecentFiles& r = app.recent;
  r.RecentCount = std::min(r.RecentCount + 1, RecentFiles::kMax);
  for (int slot = r.RecentCount; slot >= 2; --slot)
    r.Slots[static_cast<size_t>(slot)] = r.Slots[static_cast<size_t>(slot - 1)];
  r.Slots[1] = file;
  app.session.SourceFile = file;
  BuildRecentMenu(app);
}

void PromoteRecent(ApplicationState& app, int index) {
  RecentFiles& r = app.recent;
  if (index < 1 || index > r.RecentCount) return;
  r.Slots[0] = r.Slots[static_cast<size_t>(index)];
  for (int slot = index; slot >= 1; --slot)
    r.Slots[static_cast<size_t>(slot)] = r.Slots[static_cast<size_t>(slot - 1)];
  app.session.SourceFile = r.Slots[1];
  BuildRecentMenu(app);
}

}  // namespace tessellora
