// tessellora-cli bricklink ...: the catalogue copy (what it holds, tables
// built from it, updates) and the wanted list of a project's mosaic.

#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/BricklinkCommands.h"
#include "app/PictureIntake.h"
#include "app/Settings.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "core/Files.h"
#include "core/Text.h"

namespace tessellora::cli {

namespace {

int Fail(const std::string& message) {
  std::cerr << "error: " << message << "\n";
  return 1;
}

std::vector<std::string> CommaList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream stream(text);
  for (std::string item; std::getline(stream, item, ',');)
    if (!Trim(item).empty()) items.push_back(Trim(item));
  return items;
}

// --- info ----------------------------------------------------------------------

struct InfoOptions {
  bool json = false;
};

int RunInfo(const InfoOptions& o) {
  CliPrompter prompter(true, false);
  ApplicationState app;
  if (!StartUp(app, "", "", prompter)) return 1;
  ReadBricklinkCatalogue(app);
  const Catalogue& c = app.catalogue;
  const std::string source = app.preferences.CatalogueUpdateSource;
  if (o.json) {
    nlohmann::ordered_json info = {{"folder", app.session.folders.CatalogueFolder},
                                   {"version", app.session.CatalogueVersion},
                                   {"parts", c.Parts.size()},
                                   {"colours", c.Colours.size()},
                                   {"combinations", c.Bricks.size()},
                                   {"priceRows", c.UsedPrices.size()},
                                   {"estimatedPrices", c.EstimatedPrices},
                                   {"updateSource", source}};
    std::cout << info.dump(2) << "\n";
    return 0;
  }
  std::cout << "BrickLink catalogue " << app.session.CatalogueVersion << " in "
            << app.session.folders.CatalogueFolder << "\n"
            << "  " << c.Parts.size() << " parts, " << c.Colours.size() << " colours, " << c.Bricks.size()
            << " part-colour combinations, " << c.UsedPrices.size() << " price rows"
            << (c.EstimatedPrices ? " (estimated prices, not live price-guide data)" : "") << "\n"
            << "  update source: " << (source.empty() ? "none set" : source) << "\n";
  return 0;
}

// --- table ---------------------------------------------------------------------

struct TableOptions {
  std::string parts;
  std::string colours;
  std::string price = "used-avg";
  int unity = 100;
  std::string out;
};

// The price option's names, in the order of the price kinds.
constexpr const char* kPriceOptions[kPriceKinds] = {"used-min", "used-avg", "used-qtyavg", "used-max",
                                                    "new-min",  "new-avg",  "new-qtyavg",  "new-max"};

int RunTable(const TableOptions& o) {
  CliPrompter prompter(true, false);
  ApplicationState app;
  if (!StartUp(app, "", "", prompter)) return 1;
  ReadBricklinkCatalogue(app);
  const Catalogue& c = app.catalogue;
  if (c.Parts.empty() || c.Colours.empty())
    return Fail("the BrickLink catalogue in " + app.session.folders.CatalogueFolder + " is empty or missing");
  int kind = 0;
  while (kind < kPriceKinds && o.price != kPriceOptions[kind]) ++kind;
  CatalogueMatrix matrix = CreateOverview(c, kind);
  std::fill(matrix.PartMarks.begin(), matrix.PartMarks.end(), SelectionMark::None);
  std::fill(matrix.ColourMarks.begin(), matrix.ColourMarks.end(), SelectionMark::None);
  for (const std::string& part : CommaList(o.parts)) {
    const int index = FindCataloguePart(c, part);
    if (index < 0) return Fail("the catalogue has no part " + part);
    matrix.PartMarks[static_cast<size_t>(index)] = SelectionMark::Selected;
  }
  if (o.colours == "all") {
    AutoFillColours(matrix);
  } else {
    for (const std::string& colour : CommaList(o.colours)) {
      const std::optional<int32_t> number = ParseInt32(colour);
      const int index = number ? FindCatalogueColour(c, *number) : -1;
      if (index < 0) return Fail("the catalogue has no colour " + colour + " (BrickLink colour numbers)");
      matrix.ColourMarks[static_cast<size_t>(index)] = SelectionMark::Selected;
    }
  }
  Result<ColourTable> built = CreateNewTable(c, matrix, o.unity, app.session.CatalogueVersion);
  if (!built) return Fail(built.error());
  if (const Status saved =
          SaveNewBricklinkSet(o.out, *built, WriteContextOf(app.session, app.settings), app.log);
      !saved)
    return Fail(saved.error());
  std::cout << "wrote " << o.out << ": " << built->BrickCount << " parts in " << built->ColourCount
            << " colours" << (c.EstimatedPrices ? " (estimated prices)" : "") << "\n";
  return 0;
}

// --- update --------------------------------------------------------------------

struct UpdateOptions {
  std::string url;
  std::string zip;
  std::string version;
  bool check = false;
  bool quiet = false;
};

int RunUpdate(const UpdateOptions& o) {
  CliPrompter prompter(true, false);
  ApplicationState app;
  if (!StartUp(app, "", "", prompter)) return 1;
  ReadBricklinkCatalogue(app);
  const std::string before = app.session.CatalogueVersion;
  if (!o.zip.empty()) {
    if (const Status imported = ImportCatalogueZip(app, o.zip, o.version); !imported)
      return Fail("the catalogue was not updated (the old one stays). " + imported.error());
  } else {
    if (!o.url.empty()) app.preferences.CatalogueUpdateSource = o.url;
    Progress progress;
    ProgressBar bar(progress, o.quiet);
    const Result<CatalogueUpdateInfo> info = UpdateCatalogueFromWeb(app, progress, o.check);
    if (!info)
      return Fail(o.check ? info.error()
                          : "the catalogue was not updated (the old one stays). " + info.error());
    if (!info->Newer || o.check) {
      std::cout << "catalogue on the web: " << info->Version << "; yours: " << before << " ("
                << (info->Newer ? "a newer catalogue is available" : "up to date") << ")\n";
      return 0;
    }
  }
  // The new version is the program's from now on.
  if (app.session.CatalogueVersion != before && !SaveSettings(app))
    return Fail("the catalogue was updated but the settings file could not keep its version");
  std::cout << "catalogue updated: " << app.catalogue.Parts.size() << " parts, "
            << app.catalogue.Colours.size() << " colours, version " << app.session.CatalogueVersion << "\n";
  return 0;
}

// --- wanted --------------------------------------------------------------------

struct WantedOptions {
  std::string project;
  std::string xml;
  std::string csv;
  std::string partsCsv;
  bool quiet = false;
};

}  // namespace

bool WriteWantedLists(ApplicationState& app, const std::string& xml, const std::string& csv,
                      const std::string& partsCsv, std::vector<std::string>& written) {
  const std::vector<WantedRow> rows = WantedListRows(app);
  bool ok = true;
  auto add = [&](const std::string& file, const Status& status) {
    if (file.empty()) return;
    if (status) {
      written.push_back(file);
    } else {
      std::cerr << "error: " << status.error() << "\n";
      ok = false;
    }
  };
  if (!xml.empty()) add(xml, ExportWantedListXML(xml, rows, app.log));
  if (!csv.empty()) add(csv, WriteCsvFile(csv, PickABrickCsv(rows)));
  if (!partsCsv.empty()) add(partsCsv, WriteCsvFile(partsCsv, PartsListCsv(rows, app.catalogue)));
  return ok;
}

namespace {

int RunWanted(const WantedOptions& o) {
  CliPrompter prompter(true, true);
  ApplicationState app;
  if (!StartUp(app, "", "", prompter)) return 1;
  ReadBricklinkCatalogue(app);
  app.settings.AutomaticSave = false;  // only the lists asked for are written
  Progress progress;
  CreateOutcome outcome;
  {
    ProgressBar bar(progress, o.quiet);
    outcome = OpenProject(app, o.project, prompter, progress);
  }
  for (const std::string& line : app.log.Lines()) std::cerr << line << "\n";
  if (!outcome.completed) return Fail("the project " + o.project + " could not be made into a mosaic");
  std::vector<std::string> written;
  const bool ok = WriteWantedLists(app, o.xml, o.csv, o.partsCsv, written);
  if (!o.quiet)
    for (const std::string& file : written) std::cout << "wrote " << file << "\n";
  return ok ? 0 : 1;
}

}  // namespace

void AddBricklinkCommands(CLI::App& app, ExitStatus& status) {
  auto* bricklink = app.add_subcommand("bricklink", "The BrickLink catalogue copy and wanted lists");
  bricklink->require_subcommand(1);

  static InfoOptions info;
  auto* infoCmd =
      bricklink->add_subcommand("info", "What the catalogue copy holds, its version and update source");
  infoCmd->add_flag("--json", info.json, "As JSON");
  infoCmd->callback([&status] { status.value = RunInfo(info); });

  static TableOptions table;
  auto* tableCmd = bricklink->add_subcommand("table", "Build a colour table of catalogue parts and colours");
  tableCmd->add_option("--parts", table.parts, "BrickLink part IDs, comma-separated (3024,3023)")->required();
  tableCmd
      ->add_option("--colours", table.colours,
                   "BrickLink colour numbers, comma-separated (1,11,86), or \"all\": every colour "
                   "that has a price for one of the parts")
      ->required();
  tableCmd->add_option("--price", table.price, "The price-guide figure that becomes the cost")
      ->check(CLI::IsMember(std::vector<std::string>(std::begin(kPriceOptions), std::end(kPriceOptions))));
  tableCmd->add_option("--unity", table.unity, "Price units per currency unit (100: cents)")
      ->check(CLI::Range(1, 1000000));
  tableCmd->add_option("OUT", table.out, "The colour table file to write")->required();
  tableCmd->callback([&status] { status.value = RunTable(table); });

  static UpdateOptions update;
  auto* updateCmd =
      bricklink->add_subcommand("update", "Update the catalogue copy from the web or a zip file");
  auto* url = updateCmd->add_option("--url", update.url,
                                    "Address of the catalogue's information page (instead of the settings' "
                                    "[Bricklink] UpdateSource)");
  auto* zip = updateCmd->add_option("--zip", update.zip, "A catalogue zip file to install")
                  ->check(CLI::ExistingFile)
                  ->excludes(url);
  updateCmd->add_option("--catalogue-version", update.version, "The version the zip's catalogue gets")
      ->needs(zip);
  updateCmd->add_flag("--check", update.check, "Only say whether a newer catalogue is available")
      ->excludes(zip);
  updateCmd->add_flag("--quiet", update.quiet, "No progress bar");
  updateCmd->callback([&status] { status.value = RunUpdate(update); });

  static WantedOptions wanted;
  auto* wantedCmd =
      bricklink->add_subcommand("wanted", "Write the BrickLink wanted list of a project's mosaic");
  wantedCmd->add_option("PROJECT", wanted.project, "The project file")->required()->check(CLI::ExistingFile);
  wantedCmd->add_option("OUT", wanted.xml, "The wanted list (BrickLink XML) to write")->required();
  wantedCmd->add_option("--csv", wanted.csv, "Also a Pick a Brick style CSV of the list");
  wantedCmd->add_option("--parts-csv", wanted.partsCsv, "Also a plain CSV parts list");
  wantedCmd->add_flag("--quiet", wanted.quiet, "No progress bar and no list of written files");
  wantedCmd->callback([&status] { status.value = RunWanted(wanted); });
}

}  // namespace tessellora::cli
