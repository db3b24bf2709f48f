// The BrickLink commands of the application: the price refresh offered when
// a table of an older catalogue is opened, and a table built from the
// catalogue made current.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/BricklinkCommands.h"
#include "app/Folders.h"
#include "app/ProjectCommands.h"
#include "app/StartUp.h"
#include "core/Files.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

// A started application in a scratch home with a two-part, two-colour
// catalogue in place of the shipped one.
struct Fixture {
  test::ScratchFolder scratch;
  test::RecordingPrompter prompter;
  ApplicationState app;

  Fixture() {
    const std::string home = scratch.path();
    app.session.folders = ResolveFolders([home](const std::string& name) -> std::optional<std::string> {
      if (name == "HOME" || name == "TESSELLORA_HOME") return home;
      return std::nullopt;
    });
    scratch.Write("data/Catalogue/Bricklink_Catalogue.xml",
                  "<c><p n='3024'><category>Plate</category><width>1</width><length>1</length></p>"
                  "<p n='3023'><category>Plate</category><width>1</width><length>2</length></p></c>");
    scratch.Write("data/Catalogue/Bricklink_Parts.xml",
                  "<c><b p='3024'><color>11</color></b><b p='3024'><color>5</color></b>"
                  "<b p='3023'><color>11</color></b></c>");
    scratch.Write("data/Catalogue/Bricklink_Colours.xml",
                  "<c><k n='11'><name>Black</name><hex>05131D</hex><red>5</red><green>19</green><blue>29</blue></k>"
                  "<k n='5'><name>Red</name><hex>C91A09</hex><red>201</red><green>26</green><blue>9</blue></k></c>");
    scratch.Write("data/Catalogue/Bricklink_Prices.xml",
                  "<c><e p='3024'><color>11</color><usedqty>50</usedqty><usedavg>0.125</usedavg></e>"
                  "<e p='3024'><color>5</color><usedqty>40</usedqty><usedavg>0.375</usedavg></e>"
                  "<e p='3023'><color>11</color><usedqty>30</usedqty><usedavg>0.2</usedavg></e></c>");
    RunStartUp(app, prompter);
    prompter.said.clear();
  }

  // A BrickLink table of 3024 in black and red at 99 cents, of `catalogue`.
  std::string WriteTable(const std::string& catalogue) const {
    std::string stones;
    for (const auto& [number, name] : std::map<int, std::string>{{11, "Black"}, {5, "Red"}})
      stones += "<color number=\"" + std::to_string(number) + "\"><name>" + name +
                "</name><width>1</width><height>1</height><cost>99</cost><amount>0</amount>"
                "<file>No file</file></color>";
    return scratch.Write("old.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><dataset><unity>100</unity>"
                                    "<library>Lego</library><folder/><bricklink>True</bricklink><catalogue>" +
                                        catalogue +
                                        "</catalogue><set number=\"2\"><color number=\"11\"><name>Black</name>"
                                        "<red>5</red><green>19</green><blue>29</blue></color>"
                                        "<color number=\"5\"><name>Red</name><red>201</red><green>26</green>"
                                        "<blue>9</blue></color></set><bricks><stone ID=\"3024\">" +
                                        stones + "</stone></bricks></dataset>");
  }
};

TEST(BricklinkCommands, AnOlderTableIsOfferedTheCataloguePricesAndSavedWhenWanted) {
  struct Case {
    const char* name;
    std::string catalogue;
    std::vector<bool> answers;
    int questions;
    int blackCost;  // after the read
    bool saved;
  };
  const Case cases[] = {
      // Refreshed (round half to even: 12.5 -> 12, 37.5 -> 38) and kept.
      {"refresh and save", "1999-01", {true, true}, 2, 12, true},
      {"refresh, not saved", "1999-01", {true, false}, 2, 12, false},
      {"declined", "1999-01", {false}, 1, 99, false},
      {"current version", std::string(kShippedCatalogueVersion), {}, 0, 99, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    const std::string file = f.WriteTable(c.catalogue);
    const std::string before = test::ReadFile(file);
    f.prompter.answers = c.answers;
    ASSERT_TRUE(OpenTable(f.app, file, f.prompter, WithCatalogueHooks(f.app, f.prompter)).ok());
    EXPECT_EQ(f.prompter.Count("ask"), c.questions);
    EXPECT_EQ(f.app.table.BrickCost(0, 0), c.blackCost);
    if (c.blackCost == 12) {
      EXPECT_EQ(f.app.table.BrickCost(0, 1), 38);
    }
    if (!c.saved) {
      EXPECT_EQ(test::ReadFile(file), before);
      continue;
    }
    // The file now holds the new prices and the current catalogue version.
    Fixture again;
    ASSERT_TRUE(OpenTable(again.app, file, again.prompter, WithCatalogueHooks(again.app, again.prompter)).ok());
    EXPECT_EQ(again.prompter.Count("ask"), 0);
    EXPECT_EQ(again.app.table.BrickCost(0, 1), 38);
  }
}

TEST(BricklinkCommands, ABuiltTableBecomesTheCurrentOne) {
  Fixture f;
  CatalogueMatrix matrix = CreateOverview(f.app.catalogue);
  AutoFillBricks(matrix);  // both parts have a price in black
  AutoFillColours(matrix);
  const std::string file = BricklinkTableFile(f.app, "Mine");
  EXPECT_EQ(file, f.app.session.folders.ColourTableFolder + "/Mine.xml");
  EXPECT_EQ(BricklinkTableFile(f.app, "../Mine"), "");
  ASSERT_TRUE(SaveBricklinkTable(f.app, matrix, file, f.prompter).ok());
  EXPECT_EQ(f.app.session.DataFile, file);
  EXPECT_EQ(f.app.table.BrickCount, 2);
  EXPECT_EQ(f.app.table.ColourCount, 2);
  EXPECT_TRUE(f.app.table.BricklinkTable);
  EXPECT_EQ(f.app.table.TableCatalogue, f.app.session.CatalogueVersion);
}

}  // namespace
}  // namespace tessellora
