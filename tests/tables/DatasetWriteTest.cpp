// Writing dataset files: the worked example byte for byte, the emergency
// table, Ministeck tables, presets and failed saves.

#include <gtest/gtest.h>

#include <filesystem>

#include "tables/DatasetFixture.h"

namespace tessellora {
namespace {

using test::DatasetFixture;

// The two-colour project with one 1 x 2 brick of the format's worked example.
ColourTable WorkedExampleTable() {
  ColourTable t;
  t.Allocate(2, 1);
  t.LibraryName = Library::Lego;
  t.BricklinkTable = true;
  t.ColourNames = {"White", "Black", kCorrectedBricksName};
  t.ColourNumbers = {1, 11};
  t.ColourRGB = {{255, 255, 255}, {33, 33, 33}};
  t.ColourKept = {1, 1};
  t.Active = {1, 0};
  t.BrickIDs = {"3004"};
  t.BrickSizes = {{1, 2}};
  t.BrickKept = {1};
  t.BrickAvailable(0, 0) = 1;
  t.BrickCost(0, 0) = 4;
  t.SetPictureFile(0, 1, 2, "No file");
  BuildEditTexts(t);
  return t;
}

TEST(WriteBrickTable, WorkedExampleByteForByteAndBack) {
  DatasetFixture f;
  const ColourTable t = WorkedExampleTable();
  MosaicSettings settings;
  settings.Width = 2;
  settings.Height = 1;
  LayoutGrid layout(2, 1);
  layout(0, 0) = {0, 2, 1};
  DatasetWriteContext context;
  context.BrickPictureFolder = "/somewhere/Bricks";
  context.CatalogueVersion = "2.2.2.5";
  context.settings = &settings;
  context.SourceFile = "C:\\Pictures\\cat.jpg";
  context.MosaicDone = true;
  context.layout = &layout;
  const std::string path = f.scratch.File("example.xml");
  ASSERT_TRUE(WriteBrickTable(path, t, context, true, f.log));
  EXPECT_EQ(test::ReadFile(path), test::ReadFile(std::string(TESSELLORA_FIXTURES) + "/worked_example.xml"));

  ASSERT_TRUE(f.ReadProject(test::ReadFile(path)).ok);
  EXPECT_EQ(f.table.ColourCount, 2);
  EXPECT_EQ(f.table.BrickCount, 1);
  EXPECT_EQ(f.table.BrickAvailable(0, 0), 1);
  EXPECT_EQ(f.table.BrickAvailable(0, 1), 0);
  EXPECT_EQ(f.table.BrickCost(0, 0), 4);
  EXPECT_EQ(f.table.BrickSizes[0], (BrickSize{1, 2}));
  EXPECT_FALSE(f.table.PictureBricksReady);
  EXPECT_EQ(f.table.Active, (std::vector<uint8_t>{1, 0}));
  EXPECT_EQ(f.savedLayout(0, 0), (LayoutCell{0, 2, 1}));
}

// The size fields changed after the mosaic was made: the project names the
// layout's size, so that its bricks fit and it opens again.
TEST(WriteBrickTable, ProjectSizeIsTheLayoutsSize) {
  DatasetFixture f;
  const ColourTable t = WorkedExampleTable();
  MosaicSettings settings;
  settings.Width = 1;
  settings.Height = 1;
  LayoutGrid layout(2, 1);
  layout(0, 0) = {0, 2, 1};
  DatasetWriteContext context;
  context.settings = &settings;
  context.MosaicDone = true;
  context.layout = &layout;
  const std::string text = BrickTableText(t, context, true);
  EXPECT_NE(text.find("<horsize>2</horsize>"), std::string::npos);
  ASSERT_TRUE(f.ReadProject(text).ok);
  EXPECT_EQ(f.savedLayout(0, 0), (LayoutCell{0, 2, 1}));
}

TEST(WriteBrickTable, ProjectWithoutMosaicHasNoBluePrint) {
  const ColourTable t = WorkedExampleTable();
  MosaicSettings settings;
  DatasetWriteContext context;
  context.settings = &settings;
  const std::string text = BrickTableText(t, context, true);
  EXPECT_NE(text.find("<activecolors>"), std::string::npos);
  EXPECT_EQ(text.find("<data>"), std::string::npos);
  EXPECT_EQ(BrickTableText(t, context, false).find("<settings"), std::string::npos);
}

TEST(WriteBrickTable, KeepsBeadsAndBlackAndLeavesRemovedEntriesOut) {
  DatasetFixture f;
  const std::string xml = test::Dataset(
      "<set>" + test::Colour(1, "Black", 0, 0, 0) + test::Colour(2, "Pink", 250, 150, 200) + "</set>",
      "<bricks>" + test::Stone("1 x 1", test::Entry(1, 1, 1, 2) + test::Entry(2, 1, 1, 2)) + "</bricks>",
      "<unity>1000</unity><library>Beads</library><folder/>");
  ASSERT_TRUE(f.ReadTable(xml).ok);
  f.table.ColourKept[1] = 0;  // removed in the editor
  const std::string text = BrickTableText(f.table, {}, false);
  EXPECT_NE(text.find("<library>Beads</library>"), std::string::npos);
  EXPECT_NE(text.find("<red>1</red>\n      <green>1</green>\n      <blue>1</blue>"), std::string::npos);
  EXPECT_EQ(text.find("Pink</name>\n      <red>"), std::string::npos);  // not in the set
  EXPECT_NE(text.find("<set number=\"2\">"), std::string::npos);
}

TEST(EmergencyTable, EightColoursFourteenStonesAsBuiltIn) {
  DatasetFixture f;
  f.files.DataFile = EmergencyTablePath(f.files.TempFolder);
  ASSERT_TRUE(f.Read().ok);
  const ColourTable& t = f.table;
  ASSERT_EQ(t.ColourCount, 8);
  ASSERT_EQ(t.BrickCount, 14);
  EXPECT_EQ(t.ColourNames[7], "Dark Purple");
  EXPECT_EQ(t.ColourNumbers[7], 89);
  EXPECT_EQ(t.ColourRGB[3], (Rgb{255, 126, 20}));
  EXPECT_EQ(t.BrickIDs[0], "2465");
  EXPECT_EQ(t.BrickSizes[0], (BrickSize{1, 16}));
  EXPECT_EQ(t.BrickAvailable(0, 3), 0);  // no orange 1 x 16
  EXPECT_EQ(t.BrickCost(0, 6), 50);
  EXPECT_EQ(t.BrickCost(7, 5), 174);     // green 2 x 8
  EXPECT_EQ(t.BrickAvailable(8, 4), 0);  // no yellow 1 x 8
  EXPECT_EQ(t.BrickCost(8, 7), 99);
  EXPECT_EQ(t.BrickCost(13, 3), 96);
  int available = 0;
  for (int b = 0; b < 14; ++b)
    for (int c = 0; c < 8; ++c) {
      available += t.BrickAvailable(b, c);
      if (t.BrickAvailable(b, c)) {
        EXPECT_EQ(t.BrickAmount(b, c), 0);
        EXPECT_EQ(t.PictureFile(c, t.BrickSizes[b].width, t.BrickSizes[b].height), "No file");
      }
    }
  EXPECT_EQ(available, 14 * 8 - 7);
  EXPECT_EQ(f.prompter.said.size(), 0u);  // nothing to warn about
  // Written back as it was read.
  DatasetWriteContext context;
  context.CatalogueVersion = "2.2.2.5";
  EXPECT_EQ(BrickTableText(t, context, false), EmergencyTableText());
}

TEST(WriteMinisteckTable, SizesAsIdsLShapeAndShortSettings) {
  DatasetFixture f;
  const std::string xml = test::Dataset(
      "<set>" + test::Colour(1, "Red", 200, 0, 0) + test::Colour(2, "Blue", 0, 0, 200) + "</set>",
      "<bricks>" + test::Stone("anything", test::Entry(1, 1, 3, 75, 4)) +
          test::Stone("L-shape", test::Entry(2, 3, 3, 80)) + test::Stone("2x2", test::Entry(9, 2, 2, 75)) +
          "</bricks>",
      "<unity>10000</unity><library>Ministeck</library><folder/>");
  ASSERT_TRUE(f.ReadTable(xml).ok);
  MosaicSettings settings;
  DatasetWriteContext context;
  context.BrickPictureFolder = "/p";
  context.settings = &settings;
  const std::string text = MinisteckTableText(f.table, context, true);
  EXPECT_NE(text.find("<stone ID=\"1x3\">"), std::string::npos);
  EXPECT_NE(text.find("<stone ID=\"L-shape\">\n      <color number=\"2\">\n        <name>Blue</name>\n"
                      "        <width>2</width>\n        <height>2</height>\n        <cost>80</cost>"),
            std::string::npos);
  EXPECT_EQ(text.find("2x2"), std::string::npos);  // in no colour of the set
  EXPECT_EQ(text.find("<catalogue>"), std::string::npos);
  EXPECT_EQ(text.find("<sharpedges>"), std::string::npos);
  EXPECT_EQ(text.find("<sideways>"), std::string::npos);
  EXPECT_NE(text.find("<folder>/p</folder>\n  <bricklink>False</bricklink>\n  <set"), std::string::npos);

  // Read back as a project, activecolors stands at position 16.
  f.settings.Contrast = 5;
  ASSERT_TRUE(f.ReadProject(text).ok);
  EXPECT_EQ(f.settings.ResizeMethod, 2);
  EXPECT_EQ(f.settings.Contrast, 5);
  EXPECT_EQ(f.table.BrickAmount(0, 0), 4);
}

TEST(SaveAsDataset, PresetsAskForANameAndBeforeReplacing) {
  DatasetFixture f;
  f.files.DataFile = EmergencyTablePath(f.files.TempFolder);
  ASSERT_TRUE(f.Read().ok);
  DatasetWriteContext context;
  context.CatalogueVersion = "1.6.11.24";
  const std::string folder = f.scratch.File("tables");
  std::filesystem::create_directories(folder);

  f.prompter.textAnswers = {std::string("Mini")};
  const std::string file =
      SaveAsDataset(f.table, DatasetPreset::Ministeck, folder, "Standard", context, f.Services());
  ASSERT_EQ(file, folder + "/Mini.xml");
  EXPECT_EQ(f.prompter.Texts("asktext").at(0), "Name of the new project|Project name|Standard");
  f.ReadTable(test::ReadFile(file));
  EXPECT_EQ(f.table.LibraryName, Library::Ministeck);
  EXPECT_EQ(f.table.Unity, 10000);
  ASSERT_EQ(f.table.BrickCount, 5);
  EXPECT_EQ(f.table.LShapeBrick, 4);
  EXPECT_EQ(f.table.BrickCost(2, 7), 75);

  // The same name again: No keeps the file, Yes replaces it.
  f.prompter.textAnswers = {std::string("Mini"), std::string("Mini")};
  f.prompter.answers = {false, true};
  const std::string before = test::ReadFile(file);
  EXPECT_EQ(SaveAsDataset(f.table, DatasetPreset::Beads, folder, "", context, f.Services()), "");
  EXPECT_EQ(test::ReadFile(file), before);
  EXPECT_EQ(f.prompter.Texts("ask").at(0),
            "Project file \"Mini\" already exists.\nDo you want to replace this file?");
  EXPECT_EQ(SaveAsDataset(f.table, DatasetPreset::Beads, folder, "", context, f.Services()), file);
  EXPECT_NE(test::ReadFile(file).find("<stone ID=\"1 x 1\">"), std::string::npos);

  // Cancel and names that would leave the folder write nothing.
  f.prompter.textAnswers = {std::nullopt, std::string("../escape")};
  EXPECT_EQ(SaveAsDataset(f.table, DatasetPreset::Lego, folder, "", context, f.Services()), "");
  EXPECT_EQ(SaveAsDataset(f.table, DatasetPreset::Lego, folder, "", context, f.Services()), "");
  EXPECT_FALSE(std::filesystem::exists(f.scratch.File("escape.xml")));
}

TEST(WriteDataset, FailedSaveLogsItsCodeAndKeepsTheOldFile) {
  DatasetFixture f;
  const ColourTable t = WorkedExampleTable();
  const std::string target = f.scratch.File("busy.xml");
  std::filesystem::create_directories(target + "/inside");  // cannot be replaced
  EXPECT_FALSE(WriteDataset(target, t, {}, false, f.log));
  EXPECT_TRUE(f.log.Contains("Error E027"));
  ColourTable ministeck = t;
  ministeck.LibraryName = Library::Ministeck;
  EXPECT_FALSE(WriteDataset(target, ministeck, {}, false, f.log));
  EXPECT_TRUE(f.log.Contains("Error E031"));
  EXPECT_TRUE(std::filesystem::is_directory(target + "/inside"));
}

}  // namespace
}  // namespace tessellora
