// The settings file: reading, writing, the currency settings, the recent
// pictures and the start-up that uses them.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <tuple>

#include "app/Folders.h"
#include "app/Settings.h"
#include "app/StartUp.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

struct SettingsFixture {
  test::ScratchFolder scratch;
  ApplicationState app;

  SettingsFixture() { app.session.folders = FoldersUnder(scratch.path()); }

  static SessionFolders FoldersUnder(const std::string& root) {
    return ResolveFolders([root](const std::string& name) -> std::optional<std::string> {
      if (name == "HOME" || name == "TESSELLORA_HOME") return root;
      return std::nullopt;
    });
  }
  const std::string& SettingsFile() const { return app.session.folders.SettingsFile; }
  void WriteSettings(const std::string& text) {
    std::filesystem::create_directories(FolderOf(SettingsFile()));
    ASSERT_TRUE(WriteFileAtomically(SettingsFile(), text));
  }
  IniFile Written() const {
    auto ini = IniFile::Load(SettingsFile());
    EXPECT_TRUE(ini) << ini.error();
    return ini ? *ini : IniFile{};
  }
  // Loads another application on the same folders the way the start-up does.
  void LoadInto(ApplicationState& other) const {
    other.session.folders = app.session.folders;
    EXPECT_TRUE(LoadSettings(other));
    EXPECT_TRUE(LoadCurrencySettings(other));
    BuildRecentMenu(other);
  }
};

TEST(Settings, MissingFileReadsNothingButStillSettlesTheTableFile) {
  SettingsFixture f;
  ASSERT_TRUE(LoadSettings(f.app));
  EXPECT_TRUE(LoadCurrencySettings(f.app));
  EXPECT_EQ(f.app.preferences, Preferences{});
  // The design defaults stand, not the defaults of keys missing from a file.
  EXPECT_EQ(f.app.settings.MaxColours, MosaicSettings{}.MaxColours);
  EXPECT_EQ(f.app.session.DataFile, f.app.session.folders.TempFolder + "/EmergencySet.xml");
  EXPECT_EQ(f.app.session.CurrencyCode, "EUR");
  EXPECT_TRUE(f.app.log.Lines().empty());

  // A file without a key reads that key's default.
  f.WriteSettings("[Settings]\nMetric=0\n");
  ASSERT_TRUE(LoadSettings(f.app));
  EXPECT_FALSE(f.app.preferences.Metric);
  EXPECT_EQ(f.app.settings.MaxColours, 70);  // the limit every table read sets
  // The window's own choices outside their ranges read as their defaults.
  f.WriteSettings(
      "[Mosaic]\nColourMode=9\nDitherMix=150\nCartoonColours=0\nIterationSpeed=11\nShowAs=3\n"
      "FilterColor=16777216\nKeyTolerance=11\nKeyFeather=-1\nMinisteckSeed=-4\nPegSizeCorrection=11\n");
  ASSERT_TRUE(LoadSettings(f.app));
  EXPECT_EQ(f.app.settings.ColourMode, 0);
  EXPECT_EQ(f.app.settings.DitherMix, 100);
  EXPECT_EQ(f.app.settings.CartoonColours, 8);
  EXPECT_EQ(f.app.settings.IterationSpeed, 5);
  EXPECT_EQ(f.app.settings.Display, StudDisplay::Brick);
  EXPECT_EQ(f.app.settings.FilterColor, 0);
  EXPECT_EQ(f.app.settings.KeyTolerance, 5);
  EXPECT_EQ(f.app.settings.KeyFeather, 1);
  EXPECT_EQ(f.app.settings.MinisteckSeed, 0u);  // no seed: from the clock
  EXPECT_EQ(f.app.settings.PegSizeCorrection, 0);
  // A limit outside 1..250 would collapse a mosaic to one colour or none.
  for (const auto& [text, limit] :
       {std::pair{"0", 70}, {"-3", 70}, {"251", 70}, {"12", 12}, {"250.0", 250}}) {
    f.WriteSettings(std::string("[Settings]\nSetLimit=1\nMaxColours=") + text + "\n");
    ASSERT_TRUE(LoadSettings(f.app));
    EXPECT_EQ(f.app.settings.MaxColours, limit) << text;
  }
  EXPECT_EQ(f.app.settings.Width, 96);
}

TEST(Settings, MissingTableFilesFallBackToTheOldOneThenTheEmergencyTable) {
  enum Expect { kData, kOld, kEmergency };
  struct Case {
    bool dataExists;
    bool oldExists;
    Expect expect;
  };
  for (const Case c : {Case{true, true, kData}, Case{false, true, kOld}, Case{false, false, kEmergency},
                       Case{true, false, kData}}) {
    SettingsFixture f;
    const std::string data = c.dataExists ? f.scratch.Write("data.xml", "x") : f.scratch.File("data.xml");
    const std::string old = c.oldExists ? f.scratch.Write("old.xml", "x") : f.scratch.File("old.xml");
    const std::string emergency = f.app.session.folders.TempFolder + "/EmergencySet.xml";
    f.WriteSettings("[Directories]\nDataFile=" + data + "\nOldDataFile=" + old + "\n");
    ASSERT_TRUE(LoadSettings(f.app));
    EXPECT_EQ(f.app.session.DataFile, c.expect == kData  ? data
                                      : c.expect == kOld ? old
                                                         : emergency)
        << c.dataExists << c.oldExists;
    EXPECT_EQ(f.app.session.OldDataFile, old);
  }
}

TEST(Settings, PlateColourIsSixHexDigitsOrWhite) {
  const Rgb white{255, 255, 255};
  const std::vector<std::pair<std::string, Rgb>> cases = {{"00FF00", {0, 255, 0}}, {"ff8001", {255, 128, 1}},
                                                          {"FFF", white},          {"000", white},
                                                          {"GG0000", white},       {"00FF000", white}};
  for (const auto& [text, expected] : cases) {
    SettingsFixture f;
    f.WriteSettings("[Settings]\nPlateColor=" + text + "\n");
    ASSERT_TRUE(LoadSettings(f.app));
    EXPECT_EQ(f.app.preferences.PlateColor, expected) << text;
  }
}

// Every number is kept in the range of its setting: outside it, or not a
// finite number, the key reads as its default; the ends of a range are kept.
TEST(Settings, NumbersOutsideTheirRangeReadAsTheDefault) {
  struct Case {
    const char* key;
    const char* outside;
    const char* edge;
    double edgeValue;
    std::function<double(const ApplicationState&)> value;
  };
  auto setting = [](auto field) {
    return [field](const ApplicationState& a) { return static_cast<double>(a.settings.*field); };
  };
  auto preference = [](auto field) {
    return [field](const ApplicationState& a) { return static_cast<double>(a.preferences.*field); };
  };
  const Case cases[] = {
      {"TilesHorizontal", "1e308", "1296", 1296, setting(&MosaicSettings::Width)},
      {"BrickDepth", "1e9", "10", 10, setting(&MosaicSettings::BrickDepth)},
      {"ShadeDepth", "1e9", "2", 2, setting(&MosaicSettings::ShadeDepth)},
      {"SizeMultiplier", "nan", "60", 60, setting(&MosaicSettings::SizeMultiplier)},
      {"BasePlate", "6", "5", 5, setting(&MosaicSettings::BasePlate)},
      {"MatchAccuracy", "19", "90", 90, setting(&MosaicSettings::MatchAccuracy)},
      {"ResizeMethod", "-1", "3", 3, setting(&MosaicSettings::ResizeMethod)},
      {"FilterTransparency", "101", "0", 0, setting(&MosaicSettings::FilterTransparency)},
      {"FilterEffect", "46", "45", 45, setting(&MosaicSettings::FilterEffect)},
      {"AnimPenWidth", "2147483647", "10", 10, preference(&Preferences::AnimPenWidth)},
      {"PathComplexity", "5", "4", 4, preference(&Preferences::PathComplexity)},
      {"BricksDropping", "5", "20", 20, preference(&Preferences::BricksDropping)},
      {"DropSpeed", "-2147483648", "5", 5, preference(&Preferences::DropSpeed)},
      {"ShadeType", "4", "0", 0, preference(&Preferences::ShadeType)},
  };
  const ApplicationState defaults;
  for (const Case& c : cases) {
    for (const char* text : {c.outside, "inf", "-inf"}) {
      SettingsFixture f;
      f.WriteSettings(std::string("[Settings]\n") + c.key + "=" + text + "\n");
      ASSERT_TRUE(LoadSettings(f.app));
      EXPECT_EQ(c.value(f.app), c.value(defaults)) << c.key << "=" << text;
    }
    SettingsFixture f;
    f.WriteSettings(std::string("[Settings]\n") + c.key + "=" + c.edge + "\n");
    ASSERT_TRUE(LoadSettings(f.app));
    EXPECT_EQ(c.value(f.app), c.edgeValue) << c.key << "=" << c.edge;
  }
  // The currency settings read the resize method again, in the same range.
  SettingsFixture f;
  f.WriteSettings("[Settings]\nResizeMethod=7\n");
  f.app.settings.ResizeMethod = 3;
  EXPECT_TRUE(LoadCurrencySettings(f.app));
  EXPECT_EQ(f.app.settings.ResizeMethod, MosaicSettings{}.ResizeMethod);
}

TEST(Settings, EveryKeyReadsBackAsWritten) {
  SettingsFixture f;
  ApplicationState& a = f.app;
  MosaicSettings& s = a.settings;
  Preferences& p = a.preferences;
  MosaicSession& session = a.session;

  session.DataFile = f.scratch.Write("table one.xml", "x");
  session.OldDataFile = f.scratch.Write("table two.xml", "x");
  session.folders.SourceFolder = f.scratch.path() + "/my sources";
  session.folders.ResultFolder = f.scratch.path() + "/results";
  session.LanguageName = "Deutsch";
  session.CatalogueVersion = "2.0.1.7";

  s.Width = 10.1 + 0.2;  // needs all seventeen digits
  s.BasePlate = 3;
  s.MaxColours = 12;
  s.MatchAccuracy = 35;
  s.SetLimit = true;
  s.AutoCrop = false;
  s.ApplyPlateSize = true;
  s.AutoVerSize = false;
  s.ResizeMethod = 2;
  s.FilterTransparency = 7;
  s.FilterEffect = 4;
  s.Show3D = false;
  s.BrickDepth = 7.25;
  s.SizeMultiplier = 33.5;
  s.ShadeDepth = 11.875;
  s.AutomaticSave = false;
  s.ApplyMosaic = true;
  s.UsePictures = true;
  s.SaveAsBMP = true;
  s.SaveAsJPG = true;
  s.SaveAsPNG = false;
  s.ShowOrigBead = true;
  s.Use1x1 = true;
  s.UseLShape = false;
  s.OptimizeMini = false;
  s.SetPrice = "1,25";
  s.StripPrice = "not a price";  // kept as typed; the layout reads it as 0.15
  s.MinisteckSeed = 18446744073709551615u;
  s.UseHama = true;
  s.UseNabbi = true;
  s.ApplyPegboard = true;
  s.Pegboard = "5 Heart.png";
  s.PegSizeCorrection = -7;
  s.ColourMode = 2;
  s.DitherMix = 37.5;
  s.UseHue = true;
  s.Metric = ColourMetric::Ciede2000;
  s.UseCartoon = true;
  s.CartoonColours = 9;
  s.Iterate = true;
  s.IterationSpeed = 8;
  s.Display = StudDisplay::Pearl;

  p.UseHighDPI = false;
  p.Metric = false;
  p.Currency = 8;
  p.Unity = "250";
  p.ShowGuides = true;
  p.ShowEditPanel = true;
  p.PDFExtraPage = true;
  p.PDFLargeFont = true;
  p.UseName = true;
  p.UseCode = true;
  p.UseSequence = false;
  p.UpdateAtStart = true;
  p.AnimPenWidth = 21;
  p.PathComplexity = 1;
  p.BricksDropping = 7;
  p.DropSpeed = 90;
  p.PlateColor = {18, 52, 86};
  p.ShadeType = 0;
  p.CatalogueUpdateSource = "https://example.org/catalogue/latest.txt";
  // Neither is written; the program's own edge colour always wins.
  p.UseVisualStyles = false;
  p.BuilderMax = 99;
  p.ExcelEdges = 123;

  std::vector<std::string> pictures;
  for (const char* name : {"a.jpg", "b b.png", "c.bmp"}) {
    pictures.push_back(f.scratch.Write(name, "x"));
    AddRecent(a, pictures.back());
  }
  ASSERT_TRUE(SaveSettings(a));
  ASSERT_TRUE(SaveVisualStyle(a, "Glow"));
  EXPECT_EQ(p.VisualStyle, "Glow");

  ApplicationState b;
  f.LoadInto(b);
  Preferences expected = p;
  expected.UseVisualStyles = true;
  expected.BuilderMax = 1200;
  expected.ExcelEdges = kExcelEdgeColour;
  EXPECT_EQ(b.preferences, expected);

  EXPECT_EQ(b.session.DataFile, session.DataFile);
  EXPECT_EQ(b.session.OldDataFile, session.OldDataFile);
  EXPECT_EQ(b.session.folders.SourceFolder, session.folders.SourceFolder);
  EXPECT_EQ(b.session.folders.ResultFolder, session.folders.ResultFolder);
  EXPECT_EQ(b.session.LanguageName, "Deutsch");
  EXPECT_EQ(b.session.CatalogueVersion, "2.0.1.7");
  EXPECT_EQ(b.session.CurrencyCode, "JPY");
  EXPECT_EQ(b.table.Unity, 250);

  const MosaicSettings& t = b.settings;
  EXPECT_EQ(t.Width, s.Width);
  EXPECT_EQ(t.BasePlate, 3);
  EXPECT_EQ(t.MaxColours, 12);
  EXPECT_EQ(t.MatchAccuracy, 35);
  EXPECT_EQ(t.SetLimit, true);
  EXPECT_EQ(t.AutoCrop, false);
  EXPECT_EQ(t.ApplyPlateSize, true);
  EXPECT_EQ(t.AutoVerSize, false);
  EXPECT_EQ(t.ResizeMethod, 2);
  EXPECT_EQ(t.FilterTransparency, 7);
  EXPECT_EQ(t.FilterEffect, 4);
  EXPECT_EQ(t.Show3D, false);
  EXPECT_EQ(t.BrickDepth, 7.25);
  EXPECT_EQ(t.SizeMultiplier, 33.5);
  EXPECT_EQ(t.ShadeDepth, 11.875);
  EXPECT_EQ(t.SetPrice, "1,25");
  EXPECT_EQ(t.StripPrice, "not a price");
  EXPECT_EQ(t.MinisteckSeed, 18446744073709551615u);
  EXPECT_EQ(std::tuple(t.UseArtkal, t.UseHama, t.UsePerler, t.UseNabbi),
            std::tuple(false, true, false, true));
  EXPECT_TRUE(t.ApplyPegboard);
  EXPECT_EQ(t.Pegboard, "5 Heart.png");
  EXPECT_EQ(t.PegSizeCorrection, -7);
  EXPECT_EQ(t.ColourMode, 2);
  EXPECT_EQ(t.DitherMix, 37.5);
  EXPECT_TRUE(t.UseHue);
  EXPECT_EQ(t.Metric, ColourMetric::Ciede2000);
  EXPECT_TRUE(t.UseCartoon);
  EXPECT_EQ(t.CartoonColours, 9);
  EXPECT_TRUE(t.Iterate);
  EXPECT_EQ(t.IterationSpeed, 8);
  EXPECT_EQ(t.Display, StudDisplay::Pearl);
  EXPECT_EQ(t.AutomaticSave, false);
  EXPECT_EQ(t.ApplyMosaic, true);
  EXPECT_EQ(t.UsePictures, true);
  EXPECT_EQ(t.SaveAsBMP, true);
  EXPECT_EQ(t.SaveAsJPG, true);
  EXPECT_EQ(t.SaveAsPNG, false);
  EXPECT_EQ(t.ShowOrigBead, true);
  EXPECT_EQ(t.Use1x1, true);
  EXPECT_EQ(t.UseLShape, false);
  EXPECT_EQ(t.OptimizeMini, false);

  EXPECT_EQ(b.recent.RecentCount, 3);
  EXPECT_EQ(b.recent.Slots[1], pictures[2]);
  EXPECT_EQ(b.recent.Slots[3], pictures[0]);
  EXPECT_EQ(b.session.SourceFile, pictures[2]);

  // Saving what was read gives the same file again.
  const std::string first = test::ReadFile(f.SettingsFile());
  b.preferences.ExcelEdges = 123;  // as written the first time
  ASSERT_TRUE(SaveSettings(b));
  EXPECT_EQ(test::ReadFile(f.SettingsFile()), first);
}

TEST(Settings, SaveWritesItsKeysAndKeepsTheRestOfTheFile) {
  SettingsFixture f;
  const std::set<std::string> settingsKeys = {
      "AnimPenWidth",   "ApplyMosaic",     "ApplyPlateSize", "Autocrop",       "AutomaticSave",
      "AutoVerSize",    "BasePlate",       "BrickDepth",     "BricksDropping", "Catalogue",
      "Currency",       "DropSpeed",       "ExcelEdges",     "FilterEffect",   "FilterTransparency",
      "Language",       "MatchAccuracy",   "MaxColours",     "Metric",         "OptimizeMini",
      "PathComplexity", "PDFExtraPage",    "PDFLargeFont",   "PlateColor",     "ResizeMethod",
      "SaveAsBMP",      "SaveAsJPG",       "SaveAsPNG",      "SetLimit",       "ShadeDepth",
      "ShadeType",      "Show3D",          "ShowEditPanel",  "ShowGuides",     "ShowOrigBead",
      "SizeMultiplier", "TilesHorizontal", "Unity",          "UpdateAtStart",  "Use1x1",
      "UseCode",        "UseHighDPI",      "UseLshape",      "UseName",        "UsePictures",
      "UseSequence"};
  auto keySet = [](const std::vector<std::string>& keys) {
    return std::set<std::string>(keys.begin(), keys.end());
  };

  // A fresh file holds exactly the written keys.
  ASSERT_TRUE(SaveSettings(f.app));
  IniFile fresh = f.Written();
  EXPECT_EQ(keySet(fresh.Keys("Settings")), settingsKeys);
  EXPECT_EQ(keySet(fresh.Keys("Directories")),
            (std::set<std::string>{"DataFile", "OldDataFile", "ResultFolder", "SourceFolder"}));
  EXPECT_TRUE(fresh.Keys("Files").empty());
  EXPECT_EQ(
      keySet(fresh.Keys("Mosaic")),
      (std::set<std::string>{"ColourMode",          "DitherMix",       "UseHue",         "UseCartoon",
                             "CartoonColours",      "IterateToTarget", "IterationSpeed", "ShowAs",
                             "FilterColor",         "KeyTolerance",    "KeyFeather",     "MinisteckSetPrice",
                             "MinisteckStripPrice", "MinisteckSeed",   "UseArtkal",      "UseHama",
                             "UsePerler",           "UseNabbi",        "ApplyPegboard",  "Pegboard",
                             "PegSizeCorrection", "ColourMetric"}));
  EXPECT_EQ(keySet(fresh.Keys("Bricklink")), std::set<std::string>{"UpdateSource"});
  EXPECT_EQ(fresh.ReadString("Settings", "MaxColours", ""), "70");
  EXPECT_EQ(fresh.ReadString("Settings", "PlateColor", ""), "FFFFFF");

  // An existing file keeps what this save does not own; recent entries
  // beyond the list's end go.
  f.WriteSettings(
      "[Settings]\nUseVisualStyles=0\nBuilderMax=900\nVisualStyle=Glow\nMetric=1\n"
      "[Mondriaan]\nLines=7\n"
      "[Files]\nSource_01=/gone/a.jpg\nSource_05=/gone/e.jpg\nSource_08=/gone/h.jpg\n");
  AddRecent(f.app, f.scratch.Write("cat.jpg", "x"));
  f.app.preferences.Metric = false;
  ASSERT_TRUE(SaveSettings(f.app));
  const IniFile kept = f.Written();
  EXPECT_EQ(kept.ReadString("Settings", "UseVisualStyles", ""), "0");
  EXPECT_EQ(kept.ReadString("Settings", "BuilderMax", ""), "900");
  EXPECT_EQ(kept.ReadString("Settings", "VisualStyle", ""), "Glow");
  EXPECT_EQ(kept.ReadString("Settings", "Metric", ""), "0");
  EXPECT_EQ(kept.ReadString("Mondriaan", "Lines", ""), "7");
  EXPECT_EQ(kept.Keys("Files"), std::vector<std::string>{"Source_01"});
  EXPECT_EQ(kept.ReadString("Files", "Source_01", ""), f.scratch.File("cat.jpg"));
}

TEST(Settings, CurrencyAndPriceUnit) {
  struct Case {
    std::string unity;
    std::string currency;
    int tableUnity;    // the price unit afterwards (100 before)
    std::string code;  // CurrencyCode afterwards
    int index;         // Currency afterwards
    bool failure;      // "Config error E2"
  };
  const std::vector<Case> cases = {
      {"250", "2", 250, "GBP", 2, false},
      {"abc", "16", 100, "TRY", 16, false},  // not a number: the unit stays
      {"0", "0", 100, "EUR", 0, false},      // a unit must be above zero
      {"12.5", "167", 100, "ZWD", 167, false},
      {"100", "168", 100, "EUR", 0, true},  // no such entry
      {"100", "-1", 100, "EUR", 0, true},
  };
  for (const Case& c : cases) {
    SettingsFixture f;
    f.app.session.CurrencyCode = "XXX";
    f.WriteSettings("[Settings]\nUnity=" + c.unity + "\nCurrency=" + c.currency + "\nResizeMethod=3\n");
    ASSERT_TRUE(LoadSettings(f.app));
    f.app.settings.ResizeMethod = 0;  // read again by the currency settings
    EXPECT_EQ(LoadCurrencySettings(f.app), !c.failure) << c.unity << " " << c.currency;
    EXPECT_EQ(f.app.log.Contains("Config error E2"), c.failure) << c.currency;
    EXPECT_EQ(f.app.table.Unity, c.tableUnity) << c.unity;
    EXPECT_EQ(f.app.preferences.Unity, c.unity);
    EXPECT_EQ(f.app.session.CurrencyCode, c.code) << c.currency;
    EXPECT_EQ(f.app.preferences.Currency, c.index);
    EXPECT_EQ(f.app.settings.ResizeMethod, 3);
  }

  // A price-unit text that is no number is saved as the unit in force.
  SettingsFixture f;
  f.WriteSettings("[Settings]\nUnity=abc\n");
  ASSERT_TRUE(LoadSettings(f.app));
  ASSERT_TRUE(LoadCurrencySettings(f.app));
  ASSERT_TRUE(SaveSettings(f.app));
  EXPECT_EQ(f.Written().ReadString("Settings", "Unity", ""), "100");
}

TEST(Settings, UnreadableOrUnwritableFileLogsTheConfigErrors) {
  SettingsFixture f;
  std::filesystem::create_directories(f.SettingsFile());  // a folder where the file should be
  f.app.preferences.Metric = false;
  EXPECT_FALSE(LoadSettings(f.app));
  EXPECT_FALSE(LoadCurrencySettings(f.app));
  EXPECT_TRUE(f.app.log.Contains("Config error E2"));
  EXPECT_FALSE(f.app.preferences.Metric);  // nothing was read
  EXPECT_EQ(f.app.session.DataFile, f.app.session.folders.TempFolder + "/EmergencySet.xml");

  EXPECT_FALSE(SaveSettings(f.app));
  EXPECT_FALSE(SaveVisualStyle(f.app, "Glow"));
  EXPECT_EQ(f.app.log.Lines().size(), 3u);
  EXPECT_TRUE(f.app.log.Contains("Config error E1"));
  EXPECT_TRUE(std::filesystem::is_directory(f.SettingsFile()));

  // A settings folder that cannot be made.
  SettingsFixture g;
  const std::string blocker = g.scratch.Write("blocker", "a file, not a folder");
  g.app.session.folders.SettingsFile = blocker + "/Settings/Tessellora.ini";
  EXPECT_FALSE(SaveSettings(g.app));
  EXPECT_TRUE(g.app.log.Contains("Config error E1"));
}

TEST(RecentFiles, NewPicturesGoFirstAndTheOldestFallsOff) {
  SettingsFixture f;
  std::vector<std::string> files;
  for (int i = 1; i <= 9; ++i) {
    files.push_back(f.scratch.Write("p" + std::to_string(i) + ".jpg", "x"));
    AddRecent(f.app, files.back());
  }
  const RecentFiles& r = f.app.recent;
  EXPECT_EQ(r.RecentCount, 8);
  for (int slot = 1; slot <= 8; ++slot) EXPECT_EQ(r.Slots[static_cast<size_t>(slot)], files[9 - slot]);
  EXPECT_EQ(r.MenuEntries.front(), "1.  p9.jpg");
  EXPECT_EQ(r.MenuEntries.back(), "8.  p2.jpg");
  EXPECT_EQ(r.RecentIndex, 1);
  EXPECT_EQ(f.app.session.SourceFile, files[8]);

  // The same picture again is listed twice.
  AddRecent(f.app, files[8]);
  EXPECT_EQ(r.Slots[1], files[8]);
  EXPECT_EQ(r.Slots[2], files[8]);
  EXPECT_EQ(r.Slots[8], files[2]);
}

TEST(RecentFiles, DeletedPicturesVanishAtTheNextStart) {
  SettingsFixture f;
  const std::string a = f.scratch.Write("a.jpg", "x");
  const std::string d = f.scratch.Write("sub/d.png", "x");
  f.WriteSettings("[Files]\nSource_01=" + a + "\nSource_02=" + f.scratch.File("deleted.jpg") +
                  "\nSource_03=C:\\Users\\ann\\Pictures\\cat.jpg\nSource_05=" + d + "\n");
  ASSERT_TRUE(LoadSettings(f.app));
  BuildRecentMenu(f.app);
  const RecentFiles& r = f.app.recent;
  EXPECT_EQ(r.RecentCount, 2);
  EXPECT_EQ(r.Slots[1], a);
  EXPECT_EQ(r.Slots[2], d);
  EXPECT_EQ(r.Slots[3], "");
  EXPECT_EQ(r.MenuEntries, (std::vector<std::string>{"1.  a.jpg", "2.  d.png"}));
  EXPECT_EQ(f.app.session.SourceFile, a);
}

TEST(RecentFiles, OpenedEntryMovesToTheTop) {
  SettingsFixture f;
  std::vector<std::string> files;
  for (const char* name : {"d.jpg", "c.jpg", "b.jpg", "a.jpg"}) {
    files.insert(files.begin(), f.scratch.Write(name, "x"));
    AddRecent(f.app, files.front());
  }
  // a b c d: open c.
  PromoteRecent(f.app, 3);
  const RecentFiles& r = f.app.recent;
  EXPECT_EQ(r.MenuEntries, (std::vector<std::string>{"1.  c.jpg", "2.  a.jpg", "3.  b.jpg", "4.  d.jpg"}));
  EXPECT_EQ(f.app.session.SourceFile, files[2]);
  EXPECT_EQ(r.RecentIndex, 1);

  PromoteRecent(f.app, 1);  // already on top
  PromoteRecent(f.app, 5);  // no such entry
  PromoteRecent(f.app, 0);
  EXPECT_EQ(r.MenuEntries, (std::vector<std::string>{"1.  c.jpg", "2.  a.jpg", "3.  b.jpg", "4.  d.jpg"}));
}

TEST(Settings, StartUpReadsTheFileAndItsRecentPictures) {
  SettingsFixture f;
  test::RecordingPrompter prompter;
  const std::string picture = f.scratch.Write("cat.jpg", "x");
  f.WriteSettings("[Settings]\nMetric=0\nCurrency=3\nTilesHorizontal=48\n[Files]\nSource_01=" + picture +
                  "\n");
  const StartUpResult result = RunStartUp(f.app, prompter);
  EXPECT_EQ(result.code, "000-000-00");
  EXPECT_FALSE(f.app.preferences.Metric);
  EXPECT_EQ(f.app.session.CurrencyCode, "CAD");
  EXPECT_EQ(f.app.settings.Width, 48);
  EXPECT_EQ(f.app.session.SourceFile, picture);
  f.app.log.LogMessage("probe");
  const std::string line = f.app.log.Lines().back();
  EXPECT_TRUE(line.find("AM - probe") != std::string::npos || line.find("PM - probe") != std::string::npos)
      << line;

  // An unreadable file marks the settings step; a bad currency alone does not.
  SettingsFixture g;
  std::filesystem::create_directories(g.SettingsFile());
  EXPECT_EQ(RunStartUp(g.app, prompter).code, "00C-000-00");
  EXPECT_TRUE(g.app.log.Contains("Config error E2"));

  SettingsFixture h;
  h.WriteSettings("[Settings]\nCurrency=400\n");
  EXPECT_EQ(RunStartUp(h.app, prompter).code, "000-000-00");
  EXPECT_TRUE(h.app.log.Contains("Config error E2"));
}

}  // namespace
}  // namespace tessellora
