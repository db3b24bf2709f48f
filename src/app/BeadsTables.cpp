#include "app/BeadsTables.h"

#include <filesystem>
#include <system_error>

#include "bricklink/Catalogue.h"
#include "core/Files.h"
#include "tables/Dataset.h"
#include "tables/Palettes.h"

namespace tessellora {

namespace {

struct MadeTable {
  ColourTable table;
  std::string brands;
};

Result<MadeTable> MakeBeadsTable(const MosaicSettings& settings, const std::string& standardsFolder,
                                 const LanguageTexts& texts, Logbook& log) {
  const Result<Palette> palette = CreateNewBeadsSet(settings, standardsFolder, texts, log);
  if (!palette) return Error{palette.error()};
  return MadeTable{ApplyStandardSet(*palette, true), palette->name};
}

DatasetWriteContext BeadsWriteContext() {
  DatasetWriteContext context;
  context.CatalogueVersion = std::string(kShippedCatalogueVersion);
  return context;
}

}  // namespace

Result<BeadsTableWritten> WriteBeadsTable(const MosaicSettings& settings, const std::string& standardsFolder,
                                          const std::string& file, const LanguageTexts& texts, Logbook& log) {
  const Result<MadeTable> made = MakeBeadsTable(settings, standardsFolder, texts, log);
  if (!made) return Error{made.error()};
  if (const Status written = WriteBrickTable(file, made->table, BeadsWriteContext(), false, log); !written)
    return Error{written.error()};
  return BeadsTableWritten{file, made->brands, made->table.ColourCount};
}

Result<BeadsTableWritten> WriteBeadsColourSet(const MosaicSettings& settings,
                                              const std::string& standardsFolder,
                                              const std::string& colourTableFolder,
                                              const LanguageTexts& texts, Logbook& log) {
  const Result<MadeTable> made = MakeBeadsTable(settings, standardsFolder, texts, log);
  if (!made) return Error{made.error()};
  std::string brands;
  for (BeadBrand brand : kBeadBrands) {
    if (!BeadBrandTicked(settings, brand)) continue;
    if (!brands.empty()) brands += "+";
    brands += BeadBrandName(brand);
  }
  const std::string text = BrickTableText(made->table, BeadsWriteContext(), false);
  for (int n = 1;; ++n) {
    const std::string name = "Beads " + brands + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ".xml";
    const std::string file = JoinPath(colourTableFolder, name);
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
      const Result<std::string> held = ReadTextFile(file);
      if (held && *held == text) return BeadsTableWritten{file, made->brands, made->table.ColourCount};
      continue;
    }
    if (const Status written = WriteBrickTable(file, made->table, BeadsWriteContext(), false, log); !written)
      return Error{written.error()};
    return BeadsTableWritten{file, made->brands, made->table.ColourCount};
  }
}

}  // namespace tessellora
