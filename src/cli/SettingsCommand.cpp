// tessellora-cli settings show: the settings the program starts with, read
// from the settings file the way the start-up reads it (defaults when there
// is no file).

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/ApplicationState.h"
#include "app/Folders.h"
#include "app/Settings.h"
#include "cli/Commands.h"
#include "core/Files.h"
#include "output/Currencies.h"

namespace tessellora::cli {

namespace {

struct ShowOptions {
  std::string file;
  bool json = false;
};

// The effective value of every key, by section, in the file's order.
nlohmann::ordered_json Listing(const ApplicationState& app) {
  const Preferences& p = app.preferences;
  const MosaicSettings& s = app.settings;
  const MosaicSession& session = app.session;
  nlohmann::ordered_json directories = {{"SourceFolder", session.folders.SourceFolder},
                                        {"ResultFolder", session.folders.ResultFolder},
                                        {"OldDataFile", session.OldDataFile},
                                        {"DataFile", session.DataFile}};
  nlohmann::ordered_json settings = {{"UseHighDPI", p.UseHighDPI},
                                     {"UseVisualStyles", p.UseVisualStyles},
                                     {"VisualStyle", p.VisualStyle},
                                     {"Language", session.LanguageName},
                                     {"Metric", p.Metric},
                                     {"TilesHorizontal", s.Width},
                                     {"BasePlate", s.BasePlate},
                                     {"MaxColours", s.MaxColours},
                                     {"MatchAccuracy", s.MatchAccuracy},
                                     {"SetLimit", s.SetLimit},
                                     {"Autocrop", s.AutoCrop},
                                     {"ApplyPlateSize", s.ApplyPlateSize},
                                     {"AutoVerSize", s.AutoVerSize},
                                     {"ResizeMethod", s.ResizeMethod},
                                     {"FilterTransparency", s.FilterTransparency},
                                     {"FilterEffect", s.FilterEffect},
                                     {"Show3D", s.Show3D},
                                     {"BrickDepth", s.BrickDepth},
                                     {"SizeMultiplier", s.SizeMultiplier},
                                     {"ShadeDepth", s.ShadeDepth},
                                     {"AutomaticSave", s.AutomaticSave},
                                     {"ApplyMosaic", s.ApplyMosaic},
                                     {"UsePictures", s.UsePictures},
                                     {"SaveAsBMP", s.SaveAsBMP},
                                     {"SaveAsJPG", s.SaveAsJPG},
                                     {"SaveAsPNG", s.SaveAsPNG},
                                     {"ShowOrigBead", s.ShowOrigBead},
                                     {"Currency", p.Currency},
                                     {"Unity", p.Unity},
                                     {"Use1x1", s.Use1x1},
                                     {"UseLshape", s.UseLShape},
                                     {"OptimizeMini", s.OptimizeMini},
                                     {"ShowGuides", p.ShowGuides},
                                     {"ShowEditPanel", p.ShowEditPanel},
                                     {"Catalogue", session.CatalogueVersion},
                                     {"PDFExtraPage", p.PDFExtraPage},
                                     {"PDFLargeFont", p.PDFLargeFont},
                                     {"UseName", p.UseName},
                                     {"UseCode", p.UseCode},
                                     {"UseSequence", p.UseSequence},
                                     {"UpdateAtStart", p.UpdateAtStart},
                                     {"ExcelEdges", p.ExcelEdges},
                                     {"BuilderMax", p.BuilderMax},
                                     {"AnimPenWidth", p.AnimPenWidth},
                                     {"PathComplexity", p.PathComplexity},
                                     {"BricksDropping", p.BricksDropping},
                                     {"DropSpeed", p.DropSpeed},
                                     {"PlateColor", HexRgb(p.PlateColor)},
                                     {"ShadeType", p.ShadeType}};
  nlohmann::ordered_json mosaic = {{"ColourMode", s.ColourMode},
                                   {"DitherMix", s.DitherMix},
                                   {"UseHue", s.UseHue},
                                   {"ColourMetric", ColourMetricName(s.Metric)},
                                   {"UseCartoon", s.UseCartoon},
                                   {"CartoonColours", s.CartoonColours},
                                   {"IterateToTarget", s.Iterate},
                                   {"IterationSpeed", s.IterationSpeed},
                                   {"ShowAs", static_cast<int>(s.Display)}};
  nlohmann::ordered_json files = nlohmann::ordered_json::object();
  for (int slot = 1; slot <= app.recent.RecentCount; ++slot) {
    char key[32];
    std::snprintf(key, sizeof key, "Source_%2.2d", slot);
    files[key] = app.recent.Slots[static_cast<size_t>(slot)];
  }
  const size_t entry = static_cast<size_t>(p.Currency);
  nlohmann::ordered_json derived = {{"CurrencyCode", session.CurrencyCode},
                                    {"CurrencyEntry", CurrencyList()[entry]},
                                    {"PriceUnit", app.table.Unity},
                                    {"SourceFile", session.SourceFile}};
  return {{"Directories", directories},
          {"Settings", settings},
          {"Mosaic", mosaic},
          {"Files", files},
          {"Derived", derived}};
}

std::string PlainText(const nlohmann::ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "1" : "0";  // as the file writes it
  return value.dump();
}

int RunShow(const ShowOptions& o) {
  ApplicationState app;
  app.session.folders = ResolveFolders();
  if (!o.file.empty()) app.session.folders.SettingsFile = o.file;
  const std::string& file = app.session.folders.SettingsFile;
  const bool exists = FileExists(file) || DirectoryExists(file);
  // A file asked for by name must be there; the program's own may be
  // missing (its defaults are shown).
  if (!o.file.empty() && !exists) {
    std::cerr << "error: the settings file " << o.file << " does not exist\n";
    return 1;
  }
  const Status loaded = LoadSettings(app);
  LoadCurrencySettings(app);
  BuildRecentMenu(app);
  for (const std::string& line : app.log.Lines()) std::cerr << line << "\n";
  if (!loaded) {
    std::cerr << "error: " << loaded.error() << "\n";
    return 1;
  }

  const nlohmann::ordered_json listing = Listing(app);
  if (o.json) {
    nlohmann::ordered_json out = {{"file", file}, {"exists", exists}};
    out.update(listing);
    std::cout << out.dump(2) << "\n";
    return 0;
  }
  // INI text, so that the output can serve as a settings file; what the
  // program derives from the keys follows as comments.
  std::cout << "; " << file << (exists ? "" : " (not found: defaults)") << "\n";
  for (const char* section : {"Directories", "Settings", "Mosaic", "Files"}) {
    std::cout << "\n[" << section << "]\n";
    for (const auto& [key, value] : listing[section].items())
      std::cout << key << "=" << PlainText(value) << "\n";
  }
  std::cout << "\n";
  for (const auto& [key, value] : listing["Derived"].items())
    std::cout << "; " << key << ": " << PlainText(value) << "\n";
  return 0;
}

}  // namespace

void AddSettingsCommand(CLI::App& app, ExitStatus& status) {
  static ShowOptions o;
  auto* settings = app.add_subcommand("settings", "The settings file");
  settings->require_subcommand(1);
  auto* show = settings->add_subcommand("show", "Print the settings the program starts with");
  show->add_option("--file", o.file, "Settings file to read (default: the one in the data folder)");
  show->add_flag("--json", o.json, "Print them as JSON");
  show->callback([&status] { status.value = RunShow(o); });
}

}  // namespace tessellora::cli
