#include "app/BeadsTables.h"

#include "bricklink/Catalogue.h"
#include "core/Files.h"
#include "tables/Dataset.h"
#include "tables/Palettes.h"

namespace tessellora {

Result<BeadsTableWritten> WriteBeadsTable(const MosaicSettings& settings, const std::string& standardsFolder,
                                          const std::string& file, const LanguageTexts& texts, Logbook& log) {
  const Result<Palette> palette = CreateNewBeadsSet(settings, standardsFolder, texts, log);
  if (!palette) return Error{palette.error()};
  const ColourTable table = ApplyStandardSet(*palette, true);
  DatasetWriteContext context;
  context.CatalogueVersion = std::string(kShippedCatalogueVersion);
  if (const Status written = WriteBrickTable(file, table, context, false, log); !written)
    return Error{written.error()};
  return BeadsTableWritten{palette->name, table.ColourCount};
}

std::string BeadsTableFile(const std::string& colourTableFolder, const MosaicSettings& settings) {
  std::string brands;
  for (BeadBrand brand : kBeadBrands) {
    if (!BeadBrandTicked(settings, brand)) continue;
    if (!brands.empty()) brands += "+";
    brands += BeadBrandName(brand);
  }
  return JoinPath(colourTableFolder, "Beads " + brands + ".xml");
}

}  // namespace tessellora
