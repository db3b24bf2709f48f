// Folders and the start-up sequence.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/Folders.h"
#include "app/ProjectCommands.h"
#include "app/StartUp.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "support/TestSupport.h"
#include "tables/DatasetFixture.h"

namespace tessellora {
namespace {

EnvironmentReader FakeEnvironment(std::map<std::string, std::string> values) {
  return [values](const std::string& name) -> std::optional<std::string> {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(Folders, XdgFoldersOrOneRoot) {
  test::ScratchFolder scratch;
  scratch.Write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  const SessionFolders xdg = ResolveFolders(FakeEnvironment(
      {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", scratch.File("config")}, {"TMPDIR", "/var/tmp"}}));
  EXPECT_EQ(xdg.DataFolder, "/home/ann/.local/share/Tessellora");
  EXPECT_EQ(xdg.ColourTableFolder, "/home/ann/Dokumente/Tessellora/ColourTables");
  EXPECT_EQ(xdg.BrickPictureFolder, "/home/ann/Dokumente/Tessellora/ColourTables/Bricks");
  EXPECT_EQ(xdg.PicturesFolder, "/home/ann/Pictures");
  EXPECT_EQ(xdg.SettingsFile, "/home/ann/.local/share/Tessellora/Settings/Tessellora.ini");
  EXPECT_EQ(xdg.TempFolder.rfind("/var/tmp/tessellora-", 0), 0u);

  const SessionFolders moved =
      ResolveFolders(FakeEnvironment({{"HOME", "/home/ann"}, {"TESSELLORA_HOME", "/r"}}));
  EXPECT_EQ(moved.DataFolder, "/r/data");
  EXPECT_EQ(moved.ProjectFolder, "/r/documents/Projects");
  EXPECT_EQ(moved.TempFolder, "/r/tmp");
  EXPECT_EQ(moved.CatalogueFolder, "/r/data/Catalogue");
}

struct StartUpFixture {
  test::ScratchFolder scratch;
  test::RecordingPrompter prompter;
  ApplicationState app;
  StartUpFixture() {
    app.session.folders =
        ResolveFolders(FakeEnvironment({{"HOME", scratch.path()}, {"TESSELLORA_HOME", scratch.path()}}));
  }
  void WriteSettings(const std::string& dataFile, const std::string& oldDataFile) {
    IniFile ini;
    ini.WriteString("Directories", "DataFile", dataFile);
    ini.WriteString("Directories", "OldDataFile", oldDataFile);
    std::filesystem::create_directories(FolderOf(app.session.folders.SettingsFile));
    ASSERT_TRUE(ini.Save(app.session.folders.SettingsFile));
  }
};

// The first start installs the shipped tables and starts with the plates.
TEST(StartUp, FirstStartInstallsTheShippedTablesAndReadsThePlates) {
  StartUpFixture f;
  const SessionFolders& folders = f.app.session.folders;
  // A table the user already keeps under a shipped name is never replaced.
  const std::string tiles = folders.ColourTableFolder + "/LEGO tiles 1x1.xml";
  std::filesystem::create_directories(folders.ColourTableFolder);
  { std::ofstream(tiles) << "mine"; }
  const StartUpResult result = RunStartUp(f.app, f.prompter);
  EXPECT_EQ(result.code, "000-000-00");
  // Nothing to say: the shipped catalogue copy is installed and read, and
  // the plates are of its version, so no newer prices are offered.
  EXPECT_TRUE(f.prompter.said.empty());
  EXPECT_TRUE(FileExists(folders.CatalogueFolder + "/Bricklink_Prices.xml"));
  EXPECT_GE(f.app.catalogue.Colours.size(), 80u);
  EXPECT_EQ(f.app.session.CatalogueVersion, kShippedCatalogueVersion);
  EXPECT_EQ(f.app.table.TableCatalogue, f.app.session.CatalogueVersion);
  EXPECT_EQ(test::ReadFile(folders.TempFolder + "/EmergencySet.xml"), EmergencyTableText());
  EXPECT_EQ(f.app.session.DataFile, folders.ColourTableFolder + "/LEGO plates.xml");
  EXPECT_GE(f.app.table.ColourCount, 35);
  EXPECT_EQ(f.app.table.ColourNames[0], "White");
  EXPECT_TRUE(FileExists(folders.ColourTableFolder + "/LEGO round plates 1x1.xml"));
  EXPECT_EQ(test::ReadFile(tiles), "mine");
  // No language file yet: the built-in English is written and is the only one.
  EXPECT_EQ(f.app.languages, std::vector<std::string>{"English"});
  EXPECT_EQ(test::ReadFile(f.app.session.folders.LanguageFolder + "/English.lan"),
            LanguageTexts::BuiltinEnglish().ToLanFile());
}

// Start-up removes the scratch of earlier sessions: the Builder's stud
// pictures and atomic writes abandoned an hour ago; a write under way, the
// user's own files and the emergency table stay.
TEST(StartUp, CleansEarlierScratchFromTheTemporaryFolder) {
  StartUpFixture f;
  const std::string temp = f.app.session.folders.TempFolder;
  std::filesystem::create_directories(temp);
  const auto write = [&](const std::string& name, std::chrono::hours age) {
    ASSERT_TRUE(WriteFileAtomically(temp + "/" + name, "x").ok());
    std::filesystem::last_write_time(temp + "/" + name, std::filesystem::file_time_type::clock::now() - age);
  };
  const std::chrono::hours fresh(0);
  const std::chrono::hours old(2);
  for (const char* name : {"cstuds~.bmp", "studs~.bmp", "bstuds~.bmp", "sstuds~.bmp"}) write(name, fresh);
  write(".m.png.tmp-a1B2c3", old);
  write(".m.pdf.tmp-d4E5f6", fresh);
  write("mine.tmp-a1B2c3", old);
  write("holiday.bmp", old);
  EXPECT_TRUE(RunStartUp(f.app, f.prompter).ok());
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(temp)) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".m.pdf.tmp-d4E5f6", "EmergencySet.xml", "holiday.bmp",
                                            "mine.tmp-a1B2c3"}));
}

// A settings file that names no table (or a table that is gone) starts with
// the emergency table; only the first start installs the plates.
TEST(StartUp, LaterStartsReadTheTableTheSettingsName) {
  StartUpFixture f;
  f.WriteSettings(f.scratch.File("deleted.xml"), f.scratch.File("deleted too.xml"));
  EXPECT_TRUE(RunStartUp(f.app, f.prompter).ok());
  EXPECT_EQ(f.app.table.ColourCount, 8);
  EXPECT_EQ(f.app.session.DataFile, f.app.session.folders.TempFolder + "/EmergencySet.xml");
  EXPECT_FALSE(FileExists(f.app.session.folders.ColourTableFolder + "/LEGO plates.xml"));
}

// When the colour table folder cannot be written, the first start says why in
// the logbook and goes on with the emergency table.
TEST(StartUp, FirstStartWithoutAWritableTableFolderUsesTheEmergencyTable) {
  StartUpFixture f;
  const std::string blocker = f.scratch.Write("blocker", "a file, not a folder");
  f.app.session.folders.ColourTableFolder = blocker + "/ColourTables";
  EXPECT_TRUE(RunStartUp(f.app, f.prompter).ok());
  EXPECT_EQ(f.app.table.ColourCount, 8);
  const std::vector<std::string> lines = f.app.log.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find(blocker), std::string::npos) << lines[0];
}

TEST(StartUp, MissingTableFallsBackToTheOldOne) {
  StartUpFixture f;
  const std::string old = f.scratch.Write(
      "old.xml", test::Dataset("<set>" + test::Colour(1, "White", 255, 255, 255) + "</set>",
                               "<bricks>" + test::Stone("3005", test::Entry(1, 1, 1, 4)) + "</bricks>"));
  f.WriteSettings(f.scratch.File("deleted.xml"), old);
  EXPECT_TRUE(RunStartUp(f.app, f.prompter).ok());
  EXPECT_EQ(f.app.session.DataFile, old);
  EXPECT_EQ(f.app.table.ColourCount, 1);
}

TEST(StartUp, RefusedTableWarnsButDoesNotFailTheStart) {
  StartUpFixture f;
  const std::string bad = f.scratch.Write("bad.xml", "<dataset><bricks/></dataset>");
  f.WriteSettings(bad, bad);
  const StartUpResult result = RunStartUp(f.app, f.prompter);
  EXPECT_EQ(result.code, "000-000-00");
  EXPECT_EQ(f.prompter.Count("warn"), 2);  // the table, then the old one (the same file)
  EXPECT_EQ(f.app.table.ColourCount, 8);   // the emergency table stands in
}

TEST(StartUp, UnwritableTemporaryFolderMarksDAndGoesOn) {
  StartUpFixture f;
  const std::string blocker = f.scratch.Write("blocker", "a file, not a folder");
  f.app.session.folders.TempFolder = blocker + "/tmp";
  const StartUpResult result = RunStartUp(f.app, f.prompter);
  EXPECT_EQ(result.code, "D00-000-00");
  EXPECT_FALSE(result.terminate);
  ASSERT_EQ(f.prompter.Count("inform"), 1);
  EXPECT_EQ(f.prompter.Texts("inform")[0],
            "Fatal error: the application could not start due to errors (missing files or data).\n" +
                LanguageTexts::BuiltinEnglish().Iact(184) + "\nError code: D00-000-00");
}

TEST(StartUp, FailingStepsMarkTheirPositionsAndPagesEndTheProgram) {
  StartUpFixture f;
  StartUpHooks hooks;
  hooks.PrepareStyles = [] { return false; };
  hooks.PreparePages = [] { return false; };
  hooks.PrepareExtras = []() -> bool { throw std::runtime_error("broken"); };
  hooks.LoadSource = [] { return false; };
  const StartUpResult result = RunStartUp(f.app, f.prompter, hooks);
  EXPECT_EQ(result.code, "020-00E-F4");
  EXPECT_TRUE(result.terminate);
}

TEST(StartUp, UnreadableLanguageFileMarksC) {
  StartUpFixture f;
  IniFile ini;
  ini.WriteString("Settings", "Language", "Klingon");
  std::filesystem::create_directories(FolderOf(f.app.session.folders.SettingsFile));
  ASSERT_TRUE(ini.Save(f.app.session.folders.SettingsFile));
  std::filesystem::create_directories(f.app.session.folders.LanguageFolder + "/Klingon.lan");  // unreadable
  const StartUpResult result = RunStartUp(f.app, f.prompter);
  EXPECT_EQ(result.code, "00C-000-00");
  EXPECT_EQ(f.app.texts.Iact(183), LanguageTexts::BuiltinEnglish().Iact(183));
  // The broken language stays the chosen one; no English is written beside it.
  EXPECT_EQ(f.app.languages, std::vector<std::string>{"Klingon"});
  EXPECT_EQ(f.app.session.LanguageName, "Klingon");
  EXPECT_EQ(f.prompter.Count("inform"), 1);
}

TEST(StartUp, FirstActivationRunsOnceAndEndsOnlyForItsFatalMarks) {
  struct Case {
    const char* failing;  // hooks that fail
    const char* code;
    bool terminate;
  };
  const Case cases[] = {
      {"", "000-00", false},           {"catalogue", "C00-00", true}, {"size", "0B0-00", true},
      {"style", "00D-00", false},      {"wall", "000-20", false},     {"timers", "000-06", true},
      {"style wall", "00D-20", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    StartUpFixture f;
    const std::string failing = c.failing;
    auto hook = [&failing](const char* name) {
      return [fails = failing.find(name) != std::string::npos] { return !fails; };
    };
    ActivationHooks hooks;
    hooks.Catalogue = hook("catalogue");
    hooks.SizeChange = hook("size");
    hooks.SelectStyle = hook("style");
    hooks.WallAndGuides = hook("wall");
    hooks.StartTimers = hook("timers");
    const StartUpResult result = RunFirstActivation(f.app, f.prompter, hooks);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.terminate, c.terminate);
    EXPECT_EQ(f.prompter.Count("inform"), failing.empty() ? 0 : 1);
    EXPECT_TRUE(f.app.session.Activated);
    EXPECT_TRUE(f.app.session.FormsReady);
    // A second activation does nothing.
    hooks.Catalogue = [] { return false; };
    EXPECT_EQ(RunFirstActivation(f.app, f.prompter, hooks).code, "000-00");
  }
}

TEST(StartUp, FirstActivationDeletesTheScratchPathFile) {
  StartUpFixture f;
  std::filesystem::create_directories(f.app.session.folders.TempFolder);
  const std::string scratch = f.app.session.folders.TempFolder + "/Custom.pbx";
  ASSERT_TRUE(WriteFileAtomically(scratch, "path").ok());
  EXPECT_EQ(RunFirstActivation(f.app, f.prompter).code, "000-00");
  EXPECT_FALSE(FileExists(scratch));
}

}  // namespace
}  // namespace tessellora

namespace tessellora {
namespace {

TEST(ProjectCommands, SavedProjectReopensWithItsSettingsMarksAndLayout) {
  StartUpFixture f;
  ASSERT_TRUE(RunStartUp(f.app, f.prompter).ok());
  ApplicationState& app = f.app;
  app.settings.Width = 4;
  app.settings.Height = 2;
  app.settings.ColourMode = 6;
  app.settings.UseHue = true;
  app.session.SourceFile = f.scratch.Write("cat.jpg", "not really a picture");
  app.table.Active[3] = 0;
  app.session.MosaicDone = true;
  app.session.Layout.Resize(4, 2);
  app.session.Layout(0, 0) = {2, 4, 1};
  app.session.Layout(0, 1) = {5, 2, 1};
  app.session.Layout(2, 1) = {7, 2, 1};

  f.prompter.textAnswers = {std::string("Cat mosaic")};
  const Result<std::string> saved = SaveProject(app, f.prompter);
  ASSERT_TRUE(saved) << saved.error();
  const std::string file = *saved;
  ASSERT_EQ(file, app.session.folders.ProjectFolder + "/Cat mosaic.xml");
  EXPECT_EQ(app.session.ProjectName, "Cat mosaic");

  // Change everything, then read the project back.
  const LayoutGrid written = app.session.Layout;
  app.settings = MosaicSettings{};
  app.table.Active.assign(8, 1);
  app.session.SourceFile.clear();
  ASSERT_TRUE(ReadProject(app, file, f.prompter));
  EXPECT_FALSE(app.session.Restoring);
  EXPECT_EQ(app.session.SavedLayout, written);
  EXPECT_EQ(app.session.MosaicWidth, 4);
  EXPECT_EQ(app.session.MosaicHeight, 2);
  EXPECT_EQ(app.settings.ColourMode, 6);
  EXPECT_TRUE(app.settings.UseHue);
  EXPECT_EQ(app.table.Active[3], 0);
  EXPECT_EQ(app.session.SourceFile, f.scratch.File("cat.jpg"));

  // Saving again under the same name asks first; unsafe names are refused.
  f.prompter.textAnswers = {std::string("Cat mosaic"), std::string("../outside")};
  f.prompter.answers = {false};
  const Result<std::string> declined = SaveProject(app, f.prompter);
  ASSERT_TRUE(declined);
  EXPECT_EQ(*declined, "");  // No: nothing written, nothing failed
  const Result<std::string> unsafe = SaveProject(app, f.prompter);
  ASSERT_FALSE(unsafe);
  EXPECT_NE(unsafe.error().find("../outside"), std::string::npos) << unsafe.error();
  EXPECT_TRUE(app.log.Contains("Error E002"));
  EXPECT_FALSE(std::filesystem::exists(app.session.folders.ProjectFolder + "/../outside.xml"));
}

TEST(ProjectCommands, OpenTableKeepsTheOldFileForARefusal) {
  StartUpFixture f;
  ASSERT_TRUE(RunStartUp(f.app, f.prompter).ok());
  const std::string emergency = f.app.session.DataFile;
  const std::string good = f.scratch.Write(
      "two.xml", test::Dataset("<set>" + test::Colour(1, "White", 255, 255, 255) +
                                   test::Colour(2, "Ink", 0, 0, 0) + "</set>",
                               "<bricks>" + test::Stone("3005", test::Entry(2, 1, 1, 4)) + "</bricks>"));
  ASSERT_TRUE(OpenTable(f.app, good, f.prompter));
  EXPECT_EQ(f.app.session.OldDataFile, emergency);
  EXPECT_EQ(f.app.table.ColourRGB[1], (Rgb{1, 1, 1}));
  EXPECT_FALSE(OpenTable(f.app, f.scratch.Write("bad.xml", "<dataset/>"), f.prompter));
  EXPECT_EQ(f.app.session.DataFile, good);
  EXPECT_EQ(f.app.table.ColourCount, 2);
}

}  // namespace
}  // namespace tessellora
