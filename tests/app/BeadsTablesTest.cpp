#include "app/BeadsTables.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/Files.h"
#include "support/TestSupport.h"
#include "tables/ShippedTables.h"

namespace tessellora {
namespace {

// "Update colour set" never replaces a table the user changed: the same
// table is used as it is, another one takes the next free name.
TEST(BeadsColourSet, KeepsAnEditedTableAndReusesAnUnchangedOne) {
  test::ScratchFolder scratch;
  const std::string standards = scratch.File("Standards");
  const std::string tables = scratch.File("Tables");
  ASSERT_TRUE(InstallShippedPalettes(standards));
  std::filesystem::create_directories(tables);
  const LanguageTexts& texts = LanguageTexts::BuiltinEnglish();
  MosaicSettings settings;
  Logbook log;

  const auto none = WriteBeadsColourSet(settings, standards, tables, texts, log);
  ASSERT_FALSE(none);
  EXPECT_NE(none.error().find("No bead colour set is selected."), std::string::npos);

  settings.UseHama = true;
  settings.UsePerler = true;
  const auto first = WriteBeadsColourSet(settings, standards, tables, texts, log);
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(first->file, JoinPath(tables, "Beads Hama+Perler.xml"));
  EXPECT_GT(first->colours, 50);
  const auto again = WriteBeadsColourSet(settings, standards, tables, texts, log);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->file, first->file);

  // The user edits the table: it stays, and the new set goes beside it.
  const std::string edited = *ReadTextFile(first->file) + "<!-- my prices -->\n";
  ASSERT_TRUE(WriteFileAtomically(first->file, edited));
  const auto beside = WriteBeadsColourSet(settings, standards, tables, texts, log);
  ASSERT_TRUE(beside);
  EXPECT_EQ(beside->file, JoinPath(tables, "Beads Hama+Perler (2).xml"));
  EXPECT_EQ(*ReadTextFile(first->file), edited);
  // Made once more, the set is the one beside the edited table.
  const auto fourth = WriteBeadsColourSet(settings, standards, tables, texts, log);
  ASSERT_TRUE(fourth);
  EXPECT_EQ(fourth->file, beside->file);
}

}  // namespace
}  // namespace tessellora
