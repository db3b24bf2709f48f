#pragma once
// The local copy of the BrickLink catalogue: the parts with their sizes and
// categories, the colours, which part is sold in which colour, and the price
// guide (used and new) per part and colour. Four XML files in the catalogue
// folder; each root element has one child per entry, in the order that gives
// the entry's index; the entry's key is its first attribute, whatever its
// name, and its values are the texts of its child elements. The names of
// the root and entry elements are not checked.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "layout/BrickKind.h"

namespace tessellora {

inline constexpr std::string_view kCatalogueFile = "Bricklink_Catalogue.xml";
inline constexpr std::string_view kPartColoursFile = "Bricklink_Parts.xml";
inline constexpr std::string_view kColoursFile = "Bricklink_Colours.xml";
inline constexpr std::string_view kPricesFile = "Bricklink_Prices.xml";
inline constexpr std::array<std::string_view, 4> kCatalogueFiles = {kCatalogueFile, kPartColoursFile,
                                                                    kColoursFile, kPricesFile};

// One part of "Bricklink_Catalogue.xml".
struct CataloguePart {
  std::string Number;    // BrickLink part ID, "3001"
  std::string Category;  // "Plate", "Brick", "Tile", "Plate, Round", "Duplo, Brick" ...
  int Catalogue = 0;
  std::string Description;
  int Width = 0;   // studs
  int Lengte = 0;  // studs
  double Height = 0;
};

// One part-colour combination of "Bricklink_Parts.xml".
struct CatalogueBrick {
  std::string PartID;
  int ColorID = 0;
  int Sold = 0;  // offers
};

// One colour of "Bricklink_Colours.xml".
struct CatalogueColour {
  int Number = 0;
  std::string Name;
  std::string Hex;  // RRGGBB
  uint8_t Red = 0, Green = 0, Blue = 0;
};

// One row of a price table (used or new), all texts as the file gives them.
struct PriceRow {
  std::string PartID;
  std::string ColorID;
  std::string Lots, Qty, Min, Avg, QtyAvg, Max;
};

struct Catalogue {
  std::vector<CataloguePart> Parts;
  std::vector<CatalogueBrick> Bricks;
  std::vector<CatalogueColour> Colours;
  // One row per entry of "Bricklink_Prices.xml", in file order; matched to
  // Bricks by position, not by key.
  std::vector<PriceRow> UsedPrices;
  std::vector<PriceRow> NewPrices;
  // The prices file's root says its values are estimates (origin="estimated"),
  // as in the copy we ship: windows say so beside them.
  bool EstimatedPrices = false;

  bool empty() const { return Parts.empty() && Bricks.empty() && Colours.empty() && UsedPrices.empty(); }
};

// The four readers on a document's text. A text that is not XML or has no
// root element leaves the lists unchanged and returns an error; an entry
// without a key attribute is skipped.
Status ReadPartsXML(std::string_view text, Catalogue& catalogue);      // Bricklink_Catalogue.xml
Status ReadPartColorsXML(std::string_view text, Catalogue& catalogue); // Bricklink_Parts.xml
Status ReadColorsXML(std::string_view text, Catalogue& catalogue);     // Bricklink_Colours.xml
Status ReadPricesXML(std::string_view text, Catalogue& catalogue);     // Bricklink_Prices.xml

// Reads the four files of a folder; a missing or unreadable file leaves its
// lists empty (no message).
Catalogue ReadCatalogue(const std::string& folder);

// The category of a part ID, "" when the catalogue has no such part.
std::string CategoryOf(const Catalogue& catalogue, const std::string& partId);
// CategoryOf as the brick-kind recognition asks it. The lookup refers to
// the catalogue, which must outlive it.
PartCategoryLookup CategoryLookup(const Catalogue& catalogue);

// The index of the first colour with this number, -1 when none.
int FindCatalogueColour(const Catalogue& catalogue, int number);
// The index of the first part with this ID, -1 when none.
int FindCataloguePart(const Catalogue& catalogue, std::string_view partId);
// The first used-price row of this part and colour number, nullptr if none.
const PriceRow* FindUsedPrice(const Catalogue& catalogue, std::string_view partId, std::string_view colorId);

// The catalogue shipped with the program (resources/catalogue/) and its
// version text; installed into the catalogue folder when that folder holds
// none of the four files, which leaves a downloaded catalogue alone.
inline constexpr std::string_view kShippedCatalogueVersion = "2026-12";
// True when it installed the files.
Result<bool> InstallShippedCatalogue(const std::string& catalogueFolder);

}  // namespace tessellora
