// The readers of the catalogue copy and the look-ups the other BrickLink
// parts share.

#include "bricklink/Catalogue.h"

#include <pugixml.hpp>

#include <algorithm>
#include <utility>

#include "core/Files.h"
#include "core/Text.h"

namespace tessellora {

namespace {

// The parsed document of one catalogue file, or why it has none.
struct CatalogueDocument {
  pugi::xml_document document;
  pugi::xml_node root;
};

Status Parse(std::string_view text, CatalogueDocument& parsed) {
  const pugi::xml_parse_result result =
      parsed.document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) return Error{std::string("not an XML document: ") + result.description()};
  parsed.root = parsed.document.document_element();
  if (!parsed.root) return Error{"the document has no root element"};
  return {};
}

// Calls `entry` for every element child of the root that has a key (its
// first attribute, whatever its name); entries without one are skipped.
template <typename EntryFunction>
void ForEachEntry(pugi::xml_node root, EntryFunction&& entry) {
  for (pugi::xml_node child : root.children()) {
    if (child.type() != pugi::node_element) continue;
    const pugi::xml_attribute key = child.first_attribute();
    if (!key) continue;
    entry(child, std::string(key.value()));
  }
}

std::string TextOf(pugi::xml_node entry, const char* name) {
  return entry.child(name).text().as_string();
}

// Numbers a file gets wrong read as 0, as a missing element does.
int IntegerOf(std::string_view text) {
  return ParseInt32(text).value_or(0);
}

double RealOf(std::string_view text) {
  return ParseDouble(text).value_or(0.0);
}

uint8_t ChannelOf(pugi::xml_node entry, const char* name) {
  return static_cast<uint8_t>(std::clamp(IntegerOf(TextOf(entry, name)), 0, 255));
}

}  // namespace

Status ReadPartsXML(std::string_view text, Catalogue& catalogue) {
  CatalogueDocument parsed;
  if (Status status = Parse(text, parsed); !status) return status;
  std::vector<CataloguePart> parts;
  ForEachEntry(parsed.root, [&parts](pugi::xml_node entry, std::string key) {
    CataloguePart part;
    part.Number = std::move(key);
    part.Category = TextOf(entry, "category");
    part.Catalogue = IntegerOf(TextOf(entry, "catalogue"));
    part.Description = TextOf(entry, "description");
    part.Width = IntegerOf(TextOf(entry, "width"));
    part.Lengte = IntegerOf(TextOf(entry, "length"));
    part.Height = RealOf(TextOf(entry, "height"));
    parts.push_back(std::move(part));
  });
  catalogue.Parts = std::move(parts);
  return {};
}

Status ReadPartColorsXML(std::string_view text, Catalogue& catalogue) {
  CatalogueDocument parsed;
  if (Status status = Parse(text, parsed); !status) return status;
  std::vector<CatalogueBrick> bricks;
  ForEachEntry(parsed.root, [&bricks](pugi::xml_node entry, std::string key) {
    CatalogueBrick brick;
    brick.PartID = std::move(key);
    brick.ColorID = IntegerOf(TextOf(entry, "color"));
    brick.Sold = IntegerOf(TextOf(entry, "offered"));
    bricks.push_back(std::move(brick));
  });
  catalogue.Bricks = std::move(bricks);
  return {};
}

Status ReadColorsXML(std::string_view text, Catalogue& catalogue) {
  CatalogueDocument parsed;
  if (Status status = Parse(text, parsed); !status) return status;
  std::vector<CatalogueColour> colours;
  ForEachEntry(parsed.root, [&colours](pugi::xml_node entry, const std::string& key) {
    CatalogueColour colour;
    colour.Number = IntegerOf(key);
    colour.Name = TextOf(entry, "name");
    colour.Hex = TextOf(entry, "hex");
    colour.Red = ChannelOf(entry, "red");
    colour.Green = ChannelOf(entry, "green");
    colour.Blue = ChannelOf(entry, "blue");
    colours.push_back(std::move(colour));
  });
  catalogue.Colours = std::move(colours);
  return {};
}

Status ReadPricesXML(std::string_view text, Catalogue& catalogue) {
  CatalogueDocument parsed;
  if (Status status = Parse(text, parsed); !status) return status;
  std::vector<PriceRow> used;
  std::vector<PriceRow> fresh;
  ForEachEntry(parsed.root, [&used, &fresh](pugi::xml_node entry, const std::string& key) {
    const std::string colour = TextOf(entry, "color");
    used.push_back({key, colour, TextOf(entry, "usedlots"), TextOf(entry, "usedqty"), TextOf(entry, "usedmin"),
                    TextOf(entry, "usedavg"), TextOf(entry, "usedqtyavg"), TextOf(entry, "usedmax")});
    fresh.push_back({key, colour, TextOf(entry, "newlots"), TextOf(entry, "newqty"), TextOf(entry, "newmin"),
                     TextOf(entry, "newavg"), TextOf(entry, "newqtyavg"), TextOf(entry, "newmax")});
  });
  catalogue.UsedPrices = std::move(used);
  catalogue.NewPrices = std::move(fresh);
  catalogue.EstimatedPrices = std::string_view(parsed.root.attribute("origin").value()) == "estimated";
  return {};
}

Catalogue ReadCatalogue(const std::string& folder) {
  using Reader = Status (*)(std::string_view, Catalogue&);
  static constexpr std::pair<std::string_view, Reader> kReaders[] = {
      {kCatalogueFile, ReadPartsXML},
      {kPartColoursFile, ReadPartColorsXML},
      {kColoursFile, ReadColorsXML},
      {kPricesFile, ReadPricesXML},
  };
  Catalogue catalogue;
  for (const auto& [name, reader] : kReaders) {
    const Result<std::string> text = ReadTextFile(JoinPath(folder, std::string(name)));
    // A missing or broken file leaves its lists empty; the windows show
    // an empty matrix for it, and nobody is told.
    if (text) (void)reader(*text, catalogue);
  }
  return catalogue;
}

std::string CategoryOf(const Catalogue& catalogue, const std::string& partId) {
  const int part = FindCataloguePart(catalogue, partId);
  return part < 0 ? std::string() : catalogue.Parts[static_cast<size_t>(part)].Category;
}

PartCategoryLookup CategoryLookup(const Catalogue& catalogue) {
  return [&catalogue](const std::string& partId) { return CategoryOf(catalogue, partId); };
}

int FindCatalogueColour(const Catalogue& catalogue, int number) {
  const auto it = std::find_if(catalogue.Colours.begin(), catalogue.Colours.end(),
                               [number](const CatalogueColour& colour) { return colour.Number == number; });
  return it == catalogue.Colours.end() ? -1 : static_cast<int>(it - catalogue.Colours.begin());
}

int FindCataloguePart(const Catalogue& catalogue, std::string_view partId) {
  const auto it = std::find_if(catalogue.Parts.begin(), catalogue.Parts.end(),
                               [partId](const CataloguePart& part) { return part.Number == partId; });
  return it == catalogue.Parts.end() ? -1 : static_cast<int>(it - catalogue.Parts.begin());
}

const PriceRow* FindUsedPrice(const Catalogue& catalogue, std::string_view partId, std::string_view colorId) {
  for (const PriceRow& row : catalogue.UsedPrices)
    if (row.PartID == partId && row.ColorID == colorId) return &row;
  return nullptr;
}

}  // namespace tessellora
