#include "bricklink/WantedList.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "support/TestSupport.h"

namespace tessellora {
namespace {

// Three shapes in two colours (Black 11, Red 5); `used` per [shape][colour].
ColourTable UsedTable(const std::vector<std::vector<int>>& used) {
  ColourTable table;
  table.Allocate(2, 3);
  table.BrickIDs = {"3001", "3003", "3024"};
  table.ColourNumbers = {11, 5};
  table.ColourNames = {"Black", "Red", ""};
  for (int b = 0; b < 3; ++b)
    for (int c = 0; c < 2; ++c) table.BrickUsed(b, c) = used[static_cast<size_t>(b)][static_cast<size_t>(c)];
  return table;
}

Catalogue PricedCatalogue() {
  Catalogue catalogue;
  catalogue.Colours = {{11, "Black", "212121", 33, 33, 33}, {5, "Red, \"Bright\"", "B30006", 179, 0, 6}};
  catalogue.UsedPrices = {{"3001", "5", "4", "40", "0.01", "0.02", "0.03", "0.04"},
                          {"3001", "11", "10", "100", "0.05", "0.06", "0.07", "0.08"},
                          {"3001", "11", "99", "99", "9", "9", "9", "9"},
                          {"3024", "11", "1", "2", "0.1", "0.2", "0.3", "0.4"}};
  return catalogue;
}

WantedRow Row(std::initializer_list<std::string> cells) {
  WantedRow row;
  std::copy(cells.begin(), cells.end(), row.begin());
  return row;
}

TEST(WantedList, GridHasOneRowPerUsedPairShapeMajorWithTheFirstUsedPrice) {
  const ColourTable table = UsedTable({{3, 7}, {0, 0}, {1, 2}});
  const std::vector<WantedRow> rows = FillSingleExportGrid(table, PricedCatalogue());
  const std::vector<WantedRow> expected = {
      Row({"1", "3001", "11", "3", "10", "100", "0.05", "0.06", "0.07", "0.08", "0.06", "3", "N", "", "N"}),
      Row({"2", "3001", "5", "7", "4", "40", "0.01", "0.02", "0.03", "0.04", "0.02", "7", "N", "", "N"}),
      Row({"3", "3024", "11", "1", "1", "2", "0.1", "0.2", "0.3", "0.4", "0.2", "1", "N", "", "N"}),
      // No used price for 3024 in Red: the price cells stay empty.
      Row({"4", "3024", "5", "2", "", "", "", "", "", "", "", "2", "N", "", "N"}),
  };
  EXPECT_EQ(rows, expected);
  EXPECT_TRUE(FillSingleExportGrid(UsedTable({{0, 0}, {0, 0}, {0, 0}}), PricedCatalogue()).empty());
}

// The ITEM elements of a wanted list, each as (name, text) pairs in order.
std::vector<std::vector<std::pair<std::string, std::string>>> Items(const std::string& xml) {
  pugi::xml_document document;
  EXPECT_TRUE(document.load_string(xml.c_str()));
  const pugi::xml_node root = document.document_element();
  EXPECT_STREQ(root.name(), "INVENTORY");
  std::vector<std::vector<std::pair<std::string, std::string>>> items;
  for (pugi::xml_node item : root.children()) {
    EXPECT_STREQ(item.name(), "ITEM");
    auto& fields = items.emplace_back();
    for (pugi::xml_node field : item.children()) fields.emplace_back(field.name(), field.text().as_string());
  }
  return items;
}

TEST(WantedList, XmlHasEveryElementInOrderWithTheEditedValues) {
  std::vector<WantedRow> rows = FillSingleExportGrid(UsedTable({{3, 0}, {0, 0}, {0, 2}}), PricedCatalogue());
  ASSERT_EQ(rows.size(), 2u);
  rows[0][kWantedMinQty] = "5";    // the user's quantity is written
  rows[0][kWantedAmount] = "999";  // the amount is not
  rows[1][kWantedRemarks] = R"(<a & b> "c" 'd')";
  const std::string xml = WantedListXml(rows);

  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << xml;
  EXPECT_NE(xml.find("\n  <ITEM>\n    <ITEMTYPE>P</ITEMTYPE>\n"), std::string::npos) << xml;
  using Fields = std::vector<std::pair<std::string, std::string>>;
  const std::vector<Fields> expected = {
      {{"ITEMTYPE", "P"}, {"ITEMID", "3001"}, {"COLOR", "11"}, {"MAXPRICE", "0.06"}, {"MINQTY", "5"},
       {"CONDITION", "N"}, {"REMARKS", ""}, {"NOTIFY", "N"}},
      {{"ITEMTYPE", "P"}, {"ITEMID", "3024"}, {"COLOR", "5"}, {"MAXPRICE", ""}, {"MINQTY", "2"},
       {"CONDITION", "N"}, {"REMARKS", R"(<a & b> "c" 'd')"}, {"NOTIFY", "N"}},
  };
  EXPECT_EQ(Items(xml), expected);
  EXPECT_TRUE(Items(WantedListXml({})).empty());
}

TEST(WantedList, ExportWritesTheFileOrLogsE012) {
  test::ScratchFolder folder;
  Logbook log;
  const std::vector<WantedRow> rows = FillSingleExportGrid(UsedTable({{1, 0}, {0, 0}, {0, 0}}), PricedCatalogue());
  const std::string file = folder.File("wanted.xml");
  ASSERT_TRUE(ExportWantedListXML(file, rows, log));
  EXPECT_EQ(test::ReadFile(file), WantedListXml(rows));
  EXPECT_TRUE(log.Lines().empty());

  const std::string nowhere = folder.File("missing/wanted.xml");
  const Status failed = ExportWantedListXML(nowhere, rows, log);
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().find(nowhere), std::string::npos) << failed.error();
  EXPECT_TRUE(log.Contains("Error E012"));
}

TEST(WantedList, CsvListsQuoteFieldsThatNeedIt) {
  std::vector<WantedRow> rows = FillSingleExportGrid(UsedTable({{0, 2}, {0, 0}, {0, 0}}), PricedCatalogue());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(PickABrickCsv(rows), "ElementID,PartID,ColorID,Quantity\r\n,3001,5,2\r\n");
  rows[0][kWantedPartID] = "30\"01,\nb";
  EXPECT_EQ(PartsListCsv(rows, PricedCatalogue()),
            "PartID,ColorID,Colour,Quantity\r\n\"30\"\"01,\nb\",5,\"Red, \"\"Bright\"\"\",2\r\n");

  test::ScratchFolder folder;
  const std::string file = folder.File("parts.csv");
  ASSERT_TRUE(WriteCsvFile(file, PickABrickCsv(rows)));
  EXPECT_EQ(test::ReadFile(file), PickABrickCsv(rows));
  EXPECT_FALSE(WriteCsvFile(folder.File("missing/parts.csv"), "x"));
}

}  // namespace
}  // namespace tessellora
