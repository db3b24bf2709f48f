#include "bricklink/Catalogue.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace tessellora {
namespace {

// Keys under different attribute names, an entry without a key, and texts
// that are not numbers.
constexpr const char* kPartsXml = R"(<?xml version="1.0"?>
<CATALOG>
  <ITEM number="3001"><category>Brick</category><catalogue>5</catalogue>
    <description>Brick 2 x 4</description><width>2</width><length>4</length><height>1.2</height></ITEM>
  <part id="3024"><category>Plate</category><width>1</width><length>1</length><height>x</height></part>
  <ITEM><category>no key</category></ITEM>
  <ITEM number="3001"><category>Duplicate</category></ITEM>
</CATALOG>)";

constexpr const char* kColoursXml = R"(<colours>
  <colour number="11"><name>Black</name><hex>212121</hex><red>33</red><green>33</green><blue>33</blue></colour>
  <c id="5"><name>Red</name><hex>B30006</hex><red>179</red><green>0</green><blue>6</blue></c>
</colours>)";

constexpr const char* kPartColoursXml = R"(<parts>
  <part partid="3001"><color>11</color><offered>420</offered></part>
  <x key="3024"><color>5</color></x>
</parts>)";

constexpr const char* kPricesXml = R"(<prices origin="estimated">
  <price part="3001"><color>11</color><usedlots>10</usedlots><newlots>20</newlots><usedqty>100</usedqty>
    <newqty>200</newqty><usedmin>0.01</usedmin><newmin>0.02</newmin><usedavg>0.05</usedavg><newavg>0.06</newavg>
    <usedqtyavg>0.04</usedqtyavg><newqtyavg>0.07</newqtyavg><usedmax>0.3</usedmax><newmax>0.4</newmax></price>
  <price part="3024"><color>5</color></price>
  <price part="3001"><color>11</color><usedavg>9.99</usedavg></price>
</prices>)";

Catalogue ReadAll() {
  Catalogue catalogue;
  EXPECT_TRUE(ReadPartsXML(kPartsXml, catalogue));
  EXPECT_TRUE(ReadColorsXML(kColoursXml, catalogue));
  EXPECT_TRUE(ReadPartColorsXML(kPartColoursXml, catalogue));
  EXPECT_TRUE(ReadPricesXML(kPricesXml, catalogue));
  return catalogue;
}

TEST(CatalogueReaders, TakeTheFirstAttributeAsKeyAndElementTextsAsValues) {
  const Catalogue catalogue = ReadAll();

  ASSERT_EQ(catalogue.Parts.size(), 3u);  // the entry without a key is skipped
  const CataloguePart& brick = catalogue.Parts[0];
  EXPECT_EQ(brick.Number, "3001");
  EXPECT_EQ(brick.Category, "Brick");
  EXPECT_EQ(brick.Catalogue, 5);
  EXPECT_EQ(brick.Description, "Brick 2 x 4");
  EXPECT_EQ(brick.Width, 2);
  EXPECT_EQ(brick.Lengte, 4);
  EXPECT_DOUBLE_EQ(brick.Height, 1.2);
  EXPECT_EQ(catalogue.Parts[1].Number, "3024");
  EXPECT_DOUBLE_EQ(catalogue.Parts[1].Height, 0.0);  // "x" is not a number

  ASSERT_EQ(catalogue.Colours.size(), 2u);
  const CatalogueColour& red = catalogue.Colours[1];
  EXPECT_EQ(red.Number, 5);
  EXPECT_EQ(red.Name, "Red");
  EXPECT_EQ(red.Hex, "B30006");
  EXPECT_EQ((std::array<int, 3>{red.Red, red.Green, red.Blue}), (std::array<int, 3>{179, 0, 6}));

  ASSERT_EQ(catalogue.Bricks.size(), 2u);
  EXPECT_EQ(catalogue.Bricks[0].PartID, "3001");
  EXPECT_EQ(catalogue.Bricks[0].ColorID, 11);
  EXPECT_EQ(catalogue.Bricks[0].Sold, 420);
  EXPECT_EQ(catalogue.Bricks[1].PartID, "3024");
  EXPECT_EQ(catalogue.Bricks[1].Sold, 0);

  ASSERT_EQ(catalogue.UsedPrices.size(), 3u);
  ASSERT_EQ(catalogue.NewPrices.size(), 3u);
  const PriceRow used{"3001", "11", "10", "100", "0.01", "0.05", "0.04", "0.3"};
  const PriceRow fresh{"3001", "11", "20", "200", "0.02", "0.06", "0.07", "0.4"};
  auto fields = [](const PriceRow& r) {
    return std::array<std::string, 8>{r.PartID, r.ColorID, r.Lots, r.Qty, r.Min, r.Avg, r.QtyAvg, r.Max};
  };
  EXPECT_EQ(fields(catalogue.UsedPrices[0]), fields(used));
  EXPECT_EQ(fields(catalogue.NewPrices[0]), fields(fresh));
  EXPECT_EQ(fields(catalogue.UsedPrices[1]), fields(PriceRow{"3024", "5", "", "", "", "", "", ""}));
  EXPECT_TRUE(catalogue.EstimatedPrices);
}

TEST(CatalogueReaders, BrokenTextLeavesTheListsAsTheyWere) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"declaration only", "<?xml version=\"1.0\"?>"},
      {"not XML", "3001,Brick,2,4"},
      {"cut in half", "<CATALOG><ITEM number=\"3001\"><width>2</wi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Catalogue catalogue = ReadAll();
    EXPECT_FALSE(ReadPartsXML(c.text, catalogue));
    EXPECT_FALSE(ReadColorsXML(c.text, catalogue));
    EXPECT_FALSE(ReadPartColorsXML(c.text, catalogue));
    EXPECT_FALSE(ReadPricesXML(c.text, catalogue));
    EXPECT_EQ(catalogue.Parts.size(), 3u);
    EXPECT_EQ(catalogue.Colours.size(), 2u);
    EXPECT_EQ(catalogue.Bricks.size(), 2u);
    EXPECT_EQ(catalogue.UsedPrices.size(), 3u);
    EXPECT_TRUE(catalogue.EstimatedPrices);
  }
}

TEST(CatalogueReaders, AnEmptyRootEmptiesTheListsAndPricesAreRealWithoutOrigin) {
  Catalogue catalogue = ReadAll();
  ASSERT_TRUE(ReadPartsXML("<CATALOG/>", catalogue));
  ASSERT_TRUE(ReadPricesXML("<prices><p id=\"3001\"><color>1</color></p></prices>", catalogue));
  EXPECT_TRUE(catalogue.Parts.empty());
  EXPECT_EQ(catalogue.UsedPrices.size(), 1u);
  EXPECT_FALSE(catalogue.EstimatedPrices);
}

TEST(CatalogueReaders, ReadCatalogueLeavesMissingFilesEmpty) {
  test::ScratchFolder folder;
  folder.Write(std::string(kCatalogueFile), kPartsXml);
  folder.Write(std::string(kColoursFile), "not xml at all");
  const Catalogue catalogue = ReadCatalogue(folder.path());
  EXPECT_EQ(catalogue.Parts.size(), 3u);
  EXPECT_TRUE(catalogue.Colours.empty());
  EXPECT_TRUE(catalogue.Bricks.empty());
  EXPECT_TRUE(catalogue.UsedPrices.empty());

  EXPECT_TRUE(ReadCatalogue(folder.File("no such folder")).empty());
}

TEST(CatalogueLookups, FindTheFirstMatch) {
  const Catalogue catalogue = ReadAll();
  EXPECT_EQ(FindCataloguePart(catalogue, "3001"), 0);
  EXPECT_EQ(FindCataloguePart(catalogue, "3003"), -1);
  EXPECT_EQ(CategoryOf(catalogue, "3001"), "Brick");  // not the later duplicate
  EXPECT_EQ(CategoryLookup(catalogue)("3024"), "Plate");
  EXPECT_EQ(CategoryOf(catalogue, "3003"), "");
  EXPECT_EQ(FindCatalogueColour(catalogue, 5), 1);
  EXPECT_EQ(FindCatalogueColour(catalogue, 6), -1);

  const PriceRow* price = FindUsedPrice(catalogue, "3001", "11");
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->Avg, "0.05");  // the first row, not the later 9.99
  EXPECT_EQ(FindUsedPrice(catalogue, "3001", "5"), nullptr);
}

}  // namespace
}  // namespace tessellora
