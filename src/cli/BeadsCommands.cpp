// tessellora-cli beads ...: beads colour tables from the bead brands'
// palettes, as "Update colour set" on the beads page makes them.

#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "app/BeadsTables.h"
#include "app/Folders.h"
#include "cli/Commands.h"
#include "core/Logbook.h"
#include "core/Text.h"
#include "lang/LanguageTexts.h"
#include "tables/Palettes.h"
#include "tables/ShippedTables.h"

namespace tessellora::cli {

namespace {

struct BeadsTableOptions {
  std::string brands;    // comma-separated
  std::string palettes;  // folder of the palettes; the standards folder when empty
  std::string out;
  bool json = false;
};

std::optional<BeadBrand> BrandNamed(const std::string& name) {
  for (const BeadBrand brand : kBeadBrands)
    if (EqualsNoCase(Trim(name), BeadBrandName(brand))) return brand;
  return std::nullopt;
}

// The brands named on the command line as the "Use <brand>" switches.
Result<MosaicSettings> TickBrands(const std::string& list) {
  MosaicSettings settings;
  bool any = false;
  std::istringstream names(list);
  for (std::string name; std::getline(names, name, ',');) {
    if (Trim(name).empty()) continue;
    const std::optional<BeadBrand> brand = BrandNamed(name);
    if (!brand) return Error{"unknown bead brand \"" + name + "\" (known: artkal, hama, perler, nabbi)"};
    any = true;
    SetBeadBrandTicked(settings, *brand, true);
  }
  if (!any) return Error{"give at least one bead brand with --brands (artkal, hama, perler, nabbi)"};
  return settings;
}

// The user's standards folder with the shipped palettes installed in it, as
// the program's start does.
std::string StandardsFolderWithPalettes(Logbook& log) {
  const std::string folder = ResolveFolders().StandardsFolder;
  if (const Status installed = InstallShippedPalettes(folder); !installed) log.LogMessage(installed.error());
  return folder;
}

int Fail(const BeadsTableOptions& options, const std::string& reason, const Logbook& log) {
  if (options.json) {
    std::cout << nlohmann::json{{"file", options.out}, {"ok", false}, {"error", reason}, {"log", log.Lines()}}
                     .dump(2)
              << "\n";
  } else {
    for (const std::string& line : log.Lines()) std::cerr << line << "\n";
    std::cerr << "error: " << reason << "\n";
  }
  return 1;
}

int BeadsTable(const BeadsTableOptions& options) {
  Logbook log;
  const Result<MosaicSettings> settings = TickBrands(options.brands);
  if (!settings) return Fail(options, settings.error(), log);
  const std::string folder = options.palettes.empty() ? StandardsFolderWithPalettes(log) : options.palettes;
  const Result<BeadsTableWritten> written =
      WriteBeadsTable(*settings, folder, options.out, LanguageTexts::BuiltinEnglish(), log);
  if (!written) return Fail(options, written.error(), log);

  if (options.json) {
    std::cout << nlohmann::json{{"file", options.out},
                                {"ok", true},
                                {"palettes", folder},
                                {"brands", written->brands},
                                {"colourCount", written->colours},
                                {"log", log.Lines()}}
                     .dump(2)
              << "\n";
  } else {
    // Skipped palette lines are worth seeing even when the table was written.
    for (const std::string& line : log.Lines()) std::cerr << line << "\n";
    std::cout << "Wrote a beads table of " << written->colours << " colours (" << written->brands << ") to "
              << options.out << "\n";
  }
  return 0;
}

}  // namespace

void AddBeadsCommands(CLI::App& app, ExitStatus& status) {
  CLI::App* beads =
      app.add_subcommand("beads", "Ironing beads: colour tables from the bead brands' palettes");
  beads->require_subcommand(1);

  auto* table = beads->add_subcommand("table", "Make a beads colour table from the chosen brands' palettes");
  static BeadsTableOptions options;
  table->add_option("--brands", options.brands, "Brands, comma-separated: artkal, hama, perler, nabbi")
      ->required();
  table->add_option("--palettes", options.palettes,
                    "Folder of the palettes (<Brand>.dat); by default the standards folder");
  table->add_flag("--json", options.json, "Print a summary as JSON");
  table->add_option("OUT", options.out, "Colour table to write (.xml)")->required();
  table->callback([&status] { status.value = BeadsTable(options); });
}

}  // namespace tessellora::cli
