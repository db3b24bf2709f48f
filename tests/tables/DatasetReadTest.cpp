// Reading dataset files: the reading rules, the validator's messages, project
// settings and blue prints, and broken files.

#include <gtest/gtest.h>

#include "tables/DatasetFixture.h"

namespace tessellora {
namespace {

using test::Colour;
using test::Dataset;
using test::DatasetFixture;
using test::Entry;
using test::Stone;

const std::string kTwoColours =
    "<set number=\"2\">" + Colour(1, "White", 255, 255, 255) + Colour(11, "Black", 33, 33, 33) + "</set>";
const std::string kOneBrick = "<bricks>" + Stone("3004", Entry(1, 1, 2, 4)) + "</bricks>";

// Found by fuzzing: bricks that name no colour of the set left a table
// without any brick, accepted, then written without bricks and refused.
TEST(ReadDataset, BricksInNoColourOfTheSetAreRefused) {
  DatasetFixture f;
  const std::string bricks = "<bricks>" + Stone("3004", Entry(5, 1, 2, 4)) + "</bricks>";
  const DatasetReadOutcome outcome = f.ReadTable(Dataset(kTwoColours, bricks));
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, "no brick is available in a colour of the set");
  EXPECT_EQ(f.table.ColourCount, 0);
}

TEST(ReadDataset, RepeatedColourNumbersLinkEveryColourAndCostLandsOnTheLast) {
  DatasetFixture f;
  const std::string set = "<set>" + Colour(5, "Red", 200, 0, 0) + Colour(7, "Blue", 0, 0, 200) +
                          Colour(5, "Red again", 201, 0, 0) + "</set>";
  const std::string bricks = "<bricks>" + Stone("3001", Entry(5, 2, 4, 12, 3) + Entry(99, 2, 4, 50)) +
                             Stone("3003", Entry(7, 2, 2, 6) + Entry(7, 3, 3, 8)) + "</bricks>";
  ASSERT_TRUE(f.ReadTable(Dataset(set, bricks)).ok);
  const ColourTable& t = f.table;
  EXPECT_EQ(t.ColourCount, 3);
  EXPECT_EQ(t.BrickAvailable(0, 0), 1);
  EXPECT_EQ(t.BrickAvailable(0, 1), 0);
  EXPECT_EQ(t.BrickAvailable(0, 2), 1);
  EXPECT_EQ(t.BrickCost(0, 0), 0);
  EXPECT_EQ(t.BrickCost(0, 2), 12);
  EXPECT_EQ(t.BrickAmount(0, 2), 3);
  EXPECT_EQ(t.BrickCostText(0, 0), "0");  // available, so it has a text
  EXPECT_EQ(t.BrickCostText(0, 1), "");   // not available
  // An entry whose number is not in the set changes nothing; the last entry
  // of a stone decides its size.
  EXPECT_EQ(t.BrickSizes[1], (BrickSize{3, 3}));
  EXPECT_EQ(t.BrickCost(1, 1), 8);
  EXPECT_EQ(t.ColourNames[3], "Corrected 1x1 bricks");
  EXPECT_EQ(t.ColourValues[0], 0xFFC80000u);
  EXPECT_EQ(t.ActiveCount(), 3);
}

TEST(ReadDataset, PositionsNotNamesAndTheTwoBooleanForms) {
  DatasetFixture f;
  // Colour children and attributes are taken by position, whatever their names.
  const std::string set =
      "<set><color code=\"3\"><title>Yellow</title><r>250</r><g>200</g><b>0</b></color>"
      "<color number=\"x\"><name>Odd</name><red>0</red><green>0</green><blue>0</blue></color>"
      "<comment>not a colour</comment></set>";
  const std::string bricks = "<bricks>" + Stone("3005", Entry(3, 1, 1, 3)) + "</bricks>";
  const std::string head =
      "<unity>100</unity><library>Lego</library><folder/><bricklink>yes</bricklink><combo>1</combo>";
  ASSERT_TRUE(f.ReadTable(Dataset(set, bricks, head)).ok);
  const ColourTable& t = f.table;
  EXPECT_EQ(t.ColourNumbers[0], 3);
  EXPECT_EQ(t.ColourNames[0], "Yellow");
  EXPECT_EQ(t.ColourRGB[0], (Rgb{250, 200, 0}));
  EXPECT_EQ(t.ColourNumbers[1], 0);           // unreadable attribute reads as 0
  EXPECT_EQ(t.ColourRGB[1], (Rgb{1, 1, 1}));  // black is never exactly 0
  EXPECT_EQ(t.ColourCount, 3);                // the comment element is a slot
  EXPECT_EQ(t.ColourNames[2], "");
  EXPECT_EQ(t.ColourRGB[2], (Rgb{0, 0, 0}));
  EXPECT_EQ(t.ColourKept[2], 0);
  EXPECT_TRUE(t.BricklinkTable);
  EXPECT_FALSE(t.ComboTable);
  EXPECT_EQ(t.TableCatalogue, "unknown");
}

TEST(ReadDataset, LibraryKinds) {
  DatasetFixture f;
  ASSERT_TRUE(
      f.ReadTable(Dataset(kTwoColours, kOneBrick, "<unity>1000</unity><library>Beads</library><folder/>"))
          .ok);
  EXPECT_EQ(f.table.LibraryName, Library::Lego);
  EXPECT_TRUE(f.table.IsBeads);
  EXPECT_EQ(f.settings.Display, StudDisplay::Tube);  // beads show as tubes
  EXPECT_FALSE(f.table.PictureBricksReady);

  const std::string ministeck = "<bricks>" + Stone("1x3", Entry(1, 1, 3, 75)) +
                                Stone("L-shape", Entry(1, 2, 2, 75) + Entry(11, 2, 2, 75)) + "</bricks>";
  f.settings.Sideways = true;
  ASSERT_TRUE(f.ReadTable(Dataset(kTwoColours, ministeck,
                                  "<unity>10000</unity><library>Ministeck</library><folder/>"))
                  .ok);
  EXPECT_EQ(f.table.LShapeBrick, 1);
  EXPECT_EQ(f.table.MaxBrickSide, 0);
  EXPECT_FALSE(f.settings.Sideways);  // only for LEGO tables
  EXPECT_EQ(f.settings.MaxColours, 70);
}

TEST(ReadDataset, PictureFilesOfLegoTables) {
  DatasetFixture f;
  const std::string folder = f.scratch.File("bricks");
  f.scratch.Write("bricks/white_1x2.png", "png");
  const std::string head = "<unity>100</unity><library>Lego</library><folder>" + folder + "</folder>";
  const std::string bricks =
      "<bricks>" +
      Stone("3004", Entry(1, 1, 2, 4, 0, "white_1x2.png") + Entry(11, 1, 2, 4, 0, "black_1x2.png")) +
      "</bricks>";
  ASSERT_TRUE(f.ReadTable(Dataset(kTwoColours, bricks, head)).ok);
  EXPECT_TRUE(f.table.PictureBricksReady);
  EXPECT_EQ(f.table.PictureFile(0, 1, 2), "white_1x2.png");
  EXPECT_EQ(f.table.MaxBrickSide, 2);
  EXPECT_EQ(f.brickPictureFolder, folder);
  const auto warnings = f.prompter.Texts("warn");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "The following files:\n\n\"" + folder +
                             "/black_1x2.png\",\n\nwere not found in the input file data.\n"
                             "These files will be excluded from the library.");
}

TEST(ValidateDataset, EveryProblemIsListedUnderTheHeading) {
  struct Case {
    std::string xml;
    std::vector<std::string> lines;
  };
  const std::string badColours = "<set>" + Colour(1, "", 255, 255, 255) + "<other/>" +
                                 Colour(-2, "Minus", 1, 2, 3) + Colour(3, "Bright", 256, 0, 0) + "</set>";
  const Case cases[] = {
      {"<?xml version=\"1.0\"?><dataset><bricks/></dataset>",
       {"- No valid dataset was found", "- No bricks are associated with a colour set"}},
      {Dataset(kTwoColours, ""), {"- No valid brick data was found"}},
      {Dataset(badColours, kOneBrick),
       {"- Colour data is not valid for a colour 0", "- Colour data is not valid for a colour 2",
        "- Colour data is not valid for a colour 3"}},
      {Dataset(kTwoColours, "<bricks>" + Stone("3001", "") + Stone("", Entry(1, 2, 4, 5)) +
                                Stone("3002", Entry(1, 0, 3, 5) + Entry(1, 2, 3, -1) + Entry(-1, 2, 3, 5) +
                                                  Entry(1, 2, 65, 5) + Entry(1, 2, 3, 5, -4)) +
                                "</bricks>"),
       {"- Brick data is missing for set 0", "-  Brick data is not valid for brick 0",
        "-  Brick data is not valid for brick 0", "-  Brick data is not valid for brick 1",
        "-  Brick data is not valid for brick 2", "-  Brick data is not valid for brick 3",
        "-  Brick data is not valid for brick 4"}},
      {Dataset(kTwoColours, kOneBrick, "<unity>100</unity><library>Lego</library><folder/>",
               "<settings/><data/>"),
       {"- Settings data is missing", "- Mosaic blue print data is missing"}},
      {Dataset("<set>" + Colour(1, "White", 255, 255, 255).replace(41, 3, "abc") + "</set>", kOneBrick),
       {"ERROR: failed to read the data file"}},
      {"<dataset><unity>100</unity>", {"ERROR: failed to read the data file"}},
      {std::string("\x89PNG\r\n\x1a\n\0\0garbage", 16), {"ERROR: failed to read the data file"}},
  };
  for (const auto& test : cases) {
    DatasetFixture f;
    const std::string path = f.scratch.Write("t.xml", test.xml);
    std::vector<std::string> expected{"Table cannot be read. Errors were detected :"};
    expected.insert(expected.end(), test.lines.begin(), test.lines.end());
    EXPECT_EQ(DatasetProblems(path, LanguageTexts::BuiltinEnglish()), expected) << test.xml;
  }
}

TEST(ValidateDataset, RefusedTableWarnsOnceAndRevertsToTheOldFile) {
  DatasetFixture f;
  ASSERT_TRUE(f.ReadTable(Dataset(kTwoColours, kOneBrick), "good.xml").ok);
  const std::string good = f.files.DataFile;
  const DatasetReadOutcome outcome = f.ReadTable("<dataset><set/><bricks/></dataset>", "bad.xml");
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.rejected);
  EXPECT_EQ(f.files.DataFile, good);
  EXPECT_EQ(f.prompter.Count("warn"), 1);
  EXPECT_EQ(f.prompter.Texts("warn")[0],
            "Table cannot be read. Errors were detected :\n- No bricks are associated with a colour set");
  EXPECT_EQ(f.table.ColourCount, 2);  // the loaded table is untouched
}

TEST(ValidateDataset, MissingTableFileFallsBackToTheEmergencyTable) {
  DatasetFixture f;
  f.files.DataFile = f.scratch.File("gone.xml");
  ASSERT_TRUE(f.Read().ok);
  EXPECT_EQ(f.files.DataFile, EmergencyTablePath(f.files.TempFolder));
  EXPECT_EQ(f.table.ColourCount, 8);
}

TEST(ReadDataset, BrokenContentKeepsThePreviousTable) {
  // Files the validator lets through but that cannot be read: a colour index
  // or a size that is no number, a missing "file" child of a LEGO entry.
  const std::string withBadDepth =
      Dataset(kTwoColours, kOneBrick, "<unity>100</unity><library>Lego</library><folder/>",
              "<settings><sourcefile>x</sourcefile><horsize>abc</horsize></settings>");
  const std::string missingFile =
      Dataset(kTwoColours,
              "<bricks><stone ID=\"3004\"><color number=\"1\"><name>White</name><width>1</width>"
              "<height>2</height><cost>4</cost><amount>0</amount></color></stone></bricks>");
  const std::string badUnity =
      Dataset(kTwoColours, kOneBrick, "<unity>lots</unity><library>Lego</library><folder/>");
  for (const std::string& xml : {withBadDepth, missingFile, badUnity}) {
    DatasetFixture f;
    ASSERT_TRUE(f.Read().ok);  // the emergency table
    const std::string before = f.files.DataFile;
    const DatasetReadOutcome outcome = f.ReadTable(xml);
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.rejected);
    EXPECT_EQ(f.prompter.Texts("inform").back(),
              "Error in reading project file. Please repair the file and try again.");
    EXPECT_EQ(f.table.ColourCount, 8) << xml;
    EXPECT_EQ(f.table.BrickCount, 14);
    EXPECT_EQ(f.files.DataFile, before);
  }
}

std::string ProjectSettings(const std::string& extra, const std::string& active) {
  return "<settings><sourcefile>/nowhere/cat.jpg</sourcefile><horsize>3</horsize><versize>2</versize>"
         "<autocrop>False</autocrop><applyfilter>True</applyfilter><filteramount>30</filteramount>"
         "<filtertype>4</filtertype><filtercolor>255</filtercolor><3Ddepth>No</3Ddepth><depth>7</depth>"
         "<multiplier>12</multiplier>" +
         extra +
         "<colortype>2</colortype><dithermix>40</dithermix><redweight>1</redweight>"
         "<greenweight>-2</greenweight><blueweight>3</blueweight>" +
         active + "</settings>";
}

const std::string kExtended =
    "<sideways>True</sideways><board>True</board><base>2</base><rotate>True</rotate><autosize>False</"
    "autosize>"
    "<uselimit>5</uselimit><limitperc>1</limitperc><collimit>20</collimit><iterqual>7</iterqual>"
    "<climit>True</climit><citer>True</citer><usehue>True</usehue><contrast>-4</contrast>"
    "<saturation>6</saturation><usemini1x1>True</usemini1x1><uselshape>False</uselshape>"
    "<optimmini>False</optimmini><useartkal>True</useartkal><usehama>True</usehama>"
    "<useperler>True</useperler><usenabbi>True</usenabbi>";
const std::string kActive =
    "<activecolors><color>False</color><color>1</color><color>False</color></activecolors>";

TEST(ReadDataset, ProjectSettingsBaseAndExtendedGroups) {
  // activecolors at position 16 (Ministeck projects) or 17 (old projects)
  // restores the first group only; further down, the extended group too.
  struct Case {
    std::string sharpedges;
    std::string extended;
    bool extendedRead;
    int resize;
  };
  const Case cases[] = {
      {"", "", false, 2},                                   // position 16, no sharpedges
      {"<sharpedges>1</sharpedges>", "", false, 1},         // position 17
      {"<sharpedges>zz</sharpedges>", kExtended, true, 2},  // position 38
  };
  for (const auto& test : cases) {
    DatasetFixture f;
    f.settings.Contrast = 9;
    const std::string xml =
        Dataset(kTwoColours, kOneBrick, "<unity>100</unity><library>Lego</library><folder/>",
                ProjectSettings(test.sharpedges, test.extended + kActive));
    ASSERT_TRUE(f.ReadProject(xml).ok) << test.extended;
    const MosaicSettings& s = f.settings;
    EXPECT_EQ(f.sourceFile, "/nowhere/cat.jpg");
    EXPECT_EQ(f.mosaicWidth, 3);
    EXPECT_EQ(f.mosaicHeight, 2);
    EXPECT_FALSE(s.AutoCrop);
    EXPECT_TRUE(s.ApplyFilter);
    EXPECT_EQ(s.FilterTransparency, 30);
    EXPECT_EQ(s.FilterColor, 255);
    EXPECT_FALSE(s.Show3D);
    EXPECT_EQ(s.BrickDepth, 7);
    EXPECT_EQ(s.SizeMultiplier, 12);
    EXPECT_EQ(s.ResizeMethod, test.resize);
    EXPECT_EQ(s.ColourMode, 2);
    EXPECT_EQ(s.DitherMix, 40);
    EXPECT_EQ(s.GreenWeight, -2);
    EXPECT_EQ(s.Contrast, test.extendedRead ? -4 : 9);
    EXPECT_EQ(s.Sideways, test.extendedRead);
    EXPECT_EQ(s.UseNabbi, test.extendedRead);
    EXPECT_EQ(s.MaxColours, test.extendedRead ? 20 : 70);
    // Two marks for two colours; the third mark is ignored.
    EXPECT_EQ(f.table.Active, (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(f.savedLayout.Width(), 3);
    // The missing source picture is reported.
    EXPECT_EQ(f.prompter.Texts("inform").at(0),
              "The project source file could not be found.\n(\"/nowhere/cat.jpg\")\n"
              "The current source picture will be used instead.");
  }
}

// The dither mix is stored as a decimal number, with a point or, from a
// system that writes decimal commas, a comma; it reads back exactly.
TEST(ReadDataset, DitherMixReadsDecimals) {
  for (const auto& [text, mix] : {std::pair{"40", 40.0}, {"50.5", 50.5}, {"50,5", 50.5}, {"12.25", 12.25}}) {
    DatasetFixture f;
    std::string settings = ProjectSettings("", kActive);
    settings.replace(settings.find("40</dithermix>"), 2, text);
    ASSERT_TRUE(f.ReadProject(Dataset(kTwoColours, kOneBrick, "<unity>100</unity><library>Lego</library><folder/>",
                                      settings))
                    .ok)
        << text;
    EXPECT_DOUBLE_EQ(f.settings.DitherMix, mix) << text;
  }
  DatasetFixture f;
  std::string settings = ProjectSettings("", kActive);
  settings.replace(settings.find("40</dithermix>"), 2, "half");
  EXPECT_FALSE(
      f.ReadProject(Dataset(kTwoColours, kOneBrick, "<unity>100</unity><library>Lego</library><folder/>", settings))
          .ok);
}

TEST(ReadDataset, BluePrintEntriesOutsideTheMosaicOrTableAreIgnored) {
  DatasetFixture f;
  const std::string data =
      "<data><ver column=\"0\"><hor row=\"0\"><color>1</color><studhor>2</studhor><studver>1</studver></hor>"
      "<hor row=\"3\"><color>0</color><studhor>1</studhor><studver>1</studver></hor></ver>"
      "<ver column=\"1\"><hor row=\"2\"><color>5</color><studhor>1</studhor><studver>1</studver></hor>"
      "<hor row=\"1\"><color>0</color><studhor>1</studhor><studver>1</studver><shape>0</shape></hor>"
      "<hor row=\"0\"><color>0</color><studhor>1</studhor><studver>1</studver><shape>9</shape></hor></ver>"
      "<ver column=\"7\"><hor row=\"0\"><color>0</color><studhor>1</studhor><studver>1</studver></hor></ver>"
      "</data>";
  const std::string xml =
      Dataset(kTwoColours, kOneBrick, "<unity>100</unity><library>Lego</library><folder/>",
              ProjectSettings("", kActive) + data);
  ASSERT_TRUE(f.ReadProject(xml).ok);
  EXPECT_EQ(f.savedLayout(0, 0), (LayoutCell{1, 2, 1}));
  EXPECT_EQ(f.savedLayout(1, 1), (LayoutCell{0, 1, 1, 0}));  // with its recorded shape
  EXPECT_EQ(f.savedLayout(0, 1), (LayoutCell{0, 1, 1, -1}));  // no shape 9: found by its footprint
  EXPECT_EQ(f.savedLayout(2, 1), (LayoutCell{}));  // colour 5 is not in the table
  int anchors = 0;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) anchors += f.savedLayout(x, y).across > 0 ? 1 : 0;
  EXPECT_EQ(anchors, 3);
}

std::string BluePrintCell(int x, int colour, const std::string& across, const std::string& down) {
  return "<hor row=\"" + std::to_string(x) + "\"><color>" + std::to_string(colour) + "</color><studhor>" +
         across + "</studhor><studver>" + down + "</studver></hor>";
}

// A brick no shape can have, or one that runs past the mosaic's edge, would
// overflow the drawing or vanish from the counts: the file is refused, the
// reason naming the cell, and what was loaded stays.
TEST(ReadDataset, BluePrintBricksMustFitTheMosaic) {
  struct Case {
    int x, y;
    std::string across, down;
    std::string reason;
  };
  const Case cases[] = {
      {0, 0, "2147483647", "1", "blue print cell (0, 0): studhor 2147483647 out of range (1..64)"},
      {1, 1, "1", "100000", "blue print cell (1, 1): studver 100000 out of range (1..64)"},
      {0, 0, "1000", "1000", "blue print cell (0, 0): studhor 1000 out of range (1..64)"},
      {2, 1, "0", "1", "blue print cell (2, 1): studhor 0 out of range (1..64)"},
      {0, 1, "1", "-1", "blue print cell (0, 1): studver -1 out of range (1..64)"},
      {2, 0, "2", "1", "blue print cell (2, 0): a 2 x 1 brick runs past the 3 x 2 mosaic"},
      {0, 1, "1", "2", "blue print cell (0, 1): a 1 x 2 brick runs past the 3 x 2 mosaic"},
  };
  for (const Case& c : cases) {
    DatasetFixture f;
    const std::string data = "<data><ver column=\"" + std::to_string(c.y) + "\">" +
                             BluePrintCell(c.x, 0, c.across, c.down) + "</ver></data>";
    const DatasetReadOutcome outcome =
        f.ReadProject(Dataset(kTwoColours, kOneBrick, "<unity>100</unity><library>Lego</library><folder/>",
                              ProjectSettings("", kActive) + data));
    EXPECT_FALSE(outcome.ok) << c.reason;
    EXPECT_EQ(outcome.error, c.reason);
    EXPECT_EQ(f.prompter.Texts("inform").size(), 1u) << c.reason;
    EXPECT_EQ(f.table.ColourCount, 0) << c.reason;
    EXPECT_EQ(f.savedLayout.Width(), 0) << c.reason;
  }
}

// Every number of a project's settings lies in its setting's range, or the
// file is refused with the reason.
TEST(ReadDataset, ProjectSettingsOutsideTheirRangeRefuseTheFile) {
  struct Case {
    std::string written;
    std::string bad;
    std::string reason;
  };
  const Case cases[] = {
      {"<depth>7</depth>", "<depth>2147483647</depth>", "out of range: depth 2147483647 (1..10)"},
      {"<depth>7</depth>", "<depth>0</depth>", "out of range: depth 0 (1..10)"},
      {"<horsize>3</horsize>", "<horsize>1297</horsize>", "out of range: horsize 1297 (1..1296)"},
      {"<versize>2</versize>", "<versize>-2</versize>", "out of range: versize -2 (1..1296)"},
      {"<multiplier>12</multiplier>", "<multiplier>61</multiplier>", "out of range: multiplier 61 (1..60)"},
      {"<filteramount>30</filteramount>", "<filteramount>101</filteramount>",
       "out of range: filteramount 101 (0..100)"},
      {"<filtertype>4</filtertype>", "<filtertype>46</filtertype>", "out of range: filtertype 46 (0..45)"},
      {"<filtercolor>255</filtercolor>", "<filtercolor>16777216</filtercolor>",
       "out of range: filtercolor 16777216 (0..16777215)"},
      {"<colortype>2</colortype>", "<colortype>8</colortype>", "out of range: colortype 8 (0..7)"},
      {"<dithermix>40</dithermix>", "<dithermix>100.5</dithermix>", "out of range: dithermix (0..100)"},
      {"<redweight>1</redweight>", "<redweight>11</redweight>", "out of range: redweight 11 (-10..10)"},
      {"<base>2</base>", "<base>6</base>", "out of range: base 6 (0..5)"},
      {"<uselimit>5</uselimit>", "<uselimit>-1</uselimit>", "out of range: uselimit -1 (0..1679616)"},
      {"<limitperc>1</limitperc>", "<limitperc>101</limitperc>", "out of range: limitperc 101 (0..100)"},
      {"<collimit>20</collimit>", "<collimit>0</collimit>", "out of range: collimit 0 (1..250)"},
      {"<iterqual>7</iterqual>", "<iterqual>11</iterqual>", "out of range: iterqual 11 (1..10)"},
      {"<contrast>-4</contrast>", "<contrast>-21</contrast>", "out of range: contrast -21 (-20..20)"},
      {"<saturation>6</saturation>", "<saturation>2147483647</saturation>",
       "out of range: saturation 2147483647 (-20..20)"},
  };
  for (const Case& c : cases) {
    DatasetFixture f;
    std::string settings = ProjectSettings("", kExtended + kActive);
    ASSERT_NE(settings.find(c.written), std::string::npos) << c.written;
    settings.replace(settings.find(c.written), c.written.size(), c.bad);
    const DatasetReadOutcome outcome = f.ReadProject(
        Dataset(kTwoColours, kOneBrick, "<unity>100</unity><library>Lego</library><folder/>", settings));
    EXPECT_FALSE(outcome.ok) << c.bad;
    EXPECT_EQ(outcome.error, c.reason);
    EXPECT_EQ(f.settings.BrickDepth, MosaicSettings{}.BrickDepth) << c.bad;
  }
  // An unknown resize method reads as the balanced one, as an unreadable one does.
  DatasetFixture f;
  ASSERT_TRUE(
      f.ReadProject(Dataset(kTwoColours, kOneBrick, "<unity>100</unity><library>Lego</library><folder/>",
                            ProjectSettings("<sharpedges>4</sharpedges>", kActive)))
          .ok);
  EXPECT_EQ(f.settings.ResizeMethod, 2);
}

// Element names that start with a digit are made readable in tags only:
// text, CDATA, comments and attribute values keep their characters.
TEST(ReadDataset, DigitLedNamesChangeOnlyInTags) {
  DatasetFixture f;
  const std::string set =
      "<set><!-- <1st> colour --><color number=\"1\"><name><![CDATA[a<1b]]></name>"
      "<red>1</red><green>2</green><blue>3</blue></color>" +
      Colour(2, "c&lt;2d", 4, 5, 6) + "</set>";
  const std::string bricks = "<bricks><stone ID=\"x>1 '<2'\">" + Entry(1, 1, 1, 3) + "</stone></bricks>";
  ASSERT_TRUE(f.ReadProject(Dataset(set, bricks, "<unity>100</unity><library>Lego</library><folder/>",
                                    ProjectSettings("", kActive)))
                  .ok);
  EXPECT_EQ(f.table.ColourNames[0], "a<1b");
  EXPECT_EQ(f.table.ColourNames[1], "c<2d");
  EXPECT_EQ(f.table.BrickIDs[0], "x>1 '<2'");
  EXPECT_FALSE(f.settings.Show3D);  // <3Ddepth>No</3Ddepth> is still found
}

TEST(ReadDataset, OutdatedCatalogueSignatureAsksBeforeRefreshing) {
  DatasetFixture f;
  f.files.CatalogueVersion = "3.0";
  int refreshed = 0;
  DatasetHooks hooks;
  hooks.RefreshBricklinkPrices = [&](ColourTable&) { ++refreshed; };
  f.files.DataFile = EmergencyTablePath(f.files.TempFolder);
  ProjectTarget target{f.settings,    f.sourceFile, f.brickPictureFolder, f.mosaicWidth, f.mosaicHeight,
                       f.savedLayout, f.layout};
  f.prompter.answers = {false, true};
  ASSERT_TRUE(ReadDataset(f.files, f.table, target, f.Services(), hooks).ok);
  ASSERT_TRUE(ReadDataset(f.files, f.table, target, f.Services(), hooks).ok);
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(f.prompter.Texts("ask").at(0),
            "The colour table has an outdated \xE2\x80\x9C"
            "Bricklink\xE2\x80\x9D Database signature (2.2.2.5).\n"
            "The pricing and availability data may be incorrect.   \n\n"
            "Do you wish to replace the old values with the current database values?");
}

TEST(ReadDataset, HugeTablesAreRefusedBeforeAllocating) {
  DatasetFixture f;
  std::string set = "<set>";
  for (int i = 0; i < 10001; ++i) set += "<c/>";
  set += "</set>";
  const DatasetReadOutcome outcome = f.ReadTable(Dataset(set, kOneBrick));
  EXPECT_TRUE(outcome.rejected);
  EXPECT_NE(f.prompter.Texts("warn").at(0).find("The table is too large to be read (10001 x 1)"),
            std::string::npos);
}

}  // namespace
}  // namespace tessellora
