#include <gtest/gtest.h>

#include "core/IniFile.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

TEST(IniFile, ValuesReadBackExactlyAsWritten) {
  test::ScratchFolder scratch;
  IniFile ini;
  ini.WriteString("Directories", "DataFile", "/home/me/My Tables/lego=best.xml");
  ini.WriteString("Settings", "Padded", "  two blanks before");
  ini.WriteBool("Settings", "Metric", false);
  ini.WriteBool("Settings", "Autocrop", true);
  ini.WriteInteger("Settings", "BasePlate", -3);
  ini.WriteFloat("Settings", "TilesHorizontal", 96);
  ini.WriteFloat("Settings", "BrickDepth", 0.1);
  ini.WriteString("Files", "Source_01", "line\nbreak");
  const std::string path = scratch.File("Tessellora.ini");
  ASSERT_TRUE(ini.Save(path));

  const std::string text = test::ReadFile(path);
  EXPECT_NE(text.find("Metric=0\n"), std::string::npos);
  EXPECT_NE(text.find("Autocrop=1\n"), std::string::npos);
  EXPECT_NE(text.find("TilesHorizontal=96\n"), std::string::npos);

  auto read = IniFile::Load(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->ReadString("directories", "datafile", ""), "/home/me/My Tables/lego=best.xml");
  EXPECT_EQ(read->ReadString("Settings", "Padded", ""), "  two blanks before");
  EXPECT_FALSE(read->ReadBool("Settings", "Metric", true));
  EXPECT_TRUE(read->ReadBool("Settings", "Autocrop", false));
  EXPECT_EQ(read->ReadInteger("Settings", "BasePlate", 0), -3);
  EXPECT_EQ(read->ReadFloat("Settings", "BrickDepth", 0), 0.1);
  EXPECT_EQ(read->ReadString("Files", "Source_01", ""), "line break");
  EXPECT_EQ(read->Keys("Settings").front(), "Padded");
}

// Found by fuzzing: a line ending in several carriage returns kept all but
// one in its value, so the file written from it read back differently.
TEST(IniFile, CarriageReturnsBeforeTheLineBreakAreNoPartOfTheValue) {
  const IniFile ini = IniFile::Parse("[Directories]\r\nSourceFolder=/root/Documents\r\r\r\nA=x\ry\r\n");
  EXPECT_EQ(ini.ReadString("Directories", "SourceFolder", ""), "/root/Documents");
  EXPECT_EQ(ini.ReadString("Directories", "A", ""), "x\ry");
  EXPECT_EQ(IniFile::Parse(ini.ToText()).ToText(), ini.ToText());
}

TEST(IniFile, UnreadableValuesGiveTheFallback) {
  const IniFile ini = IniFile::Parse(
      "; comment\n[Settings]\r\nUnity=abc\r\nMetric=yes\r\nUnity=200\r\nnot a key line\n[Empty]\n");
  EXPECT_EQ(ini.ReadInteger("Settings", "Unity", 100), 100);  // the first occurrence counts
  EXPECT_TRUE(ini.ReadBool("Settings", "Metric", true));
  EXPECT_FALSE(ini.ReadBool("Settings", "Metric", false));
  EXPECT_EQ(ini.ReadFloat("Settings", "Missing", 4.0), 4.0);
  EXPECT_TRUE(ini.HasSection("empty"));
  EXPECT_FALSE(IniFile::Load("/nonexistent/Tessellora.ini"));
}

// Sections and keys that differ only in case are one; the first occurrence of
// a key wins; the text written back keeps the file's order and spelling.
TEST(IniFile, CaseDuplicatesAndOrderAcrossManyKeys) {
  std::string text = "[Big]\n";
  for (int i = 0; i < 20000; ++i) text += "Key" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
  text += "\n[Settings]\nUnity=100\nMetric=1\n";
  IniFile ini = IniFile::Parse(text + "[SETTINGS]\nunity=200\nLanguage=Deutsch\n[big]\nKEY7=again\n");
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Big", "Settings"}));
  EXPECT_EQ(ini.Keys("big").size(), 20000u);
  EXPECT_EQ(ini.ReadString("BIG", "key19999", ""), "v19999");
  EXPECT_EQ(ini.ReadString("big", "Key7", ""), "v7");
  EXPECT_EQ(ini.ReadInteger("settings", "UNITY", 0), 100);
  EXPECT_EQ(ini.ToText(), text + "Language=Deutsch\n");

  // Writing keeps the first spelling and place; erasing and writing again
  // puts the key last.
  ini.WriteString("settings", "METRIC", "0");
  ini.EraseKey("SETTINGS", "unity");
  EXPECT_FALSE(ini.HasKey("Settings", "Unity"));
  EXPECT_EQ(ini.ReadString("Settings", "Language", ""), "Deutsch");
  ini.WriteInteger("Settings", "Unity", 300);
  EXPECT_EQ(ini.Keys("Settings"), (std::vector<std::string>{"Metric", "Language", "Unity"}));
  EXPECT_EQ(ini.ReadString("Settings", "metric", ""), "0");
  EXPECT_EQ(ini.ReadInteger("Settings", "unity", 0), 300);
}

}  // namespace
}  // namespace tessellora
