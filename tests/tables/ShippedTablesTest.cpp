// The LEGO colour tables shipped in resources/tables: they pass the validator,
// read without a single message and are exactly what our writer writes back;
// every colour can fill a single stud; no two colours look alike; and the
// larger plates are the cheaper way to cover a stud, so the fitting takes them.

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "lang/LanguageTexts.h"
#include "tables/DatasetFixture.h"
#include "tables/Palettes.h"

namespace tessellora {
namespace {

using test::DatasetFixture;

const std::string kTableFolder = std::string(TESSELLORA_RESOURCES) + "/tables";

struct ShippedTable {
  const char* file;
  const char* singleStud;  // the 1 x 1 part every colour of the table has
  int minColours;
};

constexpr ShippedTable kShipped[] = {
    {"LEGO plates.xml", "3024", 35},
    {"LEGO tiles 1x1.xml", "3070b", 30},
    {"LEGO round plates 1x1.xml", "4073", 30},
};

std::string PathOf(const std::string& file) {
  return kTableFolder + "/" + file;
}

// Reads a shipped table as Open table does.
DatasetReadOutcome Load(DatasetFixture& f, const std::string& file) {
  f.files.OldDataFile = f.files.DataFile;
  f.files.DataFile = PathOf(file);
  return f.Read();
}

int ShapeIndex(const ColourTable& t, const std::string& id) {
  for (int b = 0; b < t.BrickCount; ++b)
    if (t.BrickIDs[static_cast<size_t>(b)] == id) return b;
  return -1;
}

int ColourIndex(const ColourTable& t, const std::string& name) {
  for (int c = 0; c < t.ColourCount; ++c)
    if (t.ColourNames[static_cast<size_t>(c)] == name) return c;
  return -1;
}

TEST(ShippedTables, PassTheValidatorReadSilentlyAndAreWhatOurWriterWrites) {
  for (const auto& shipped : kShipped) {
    SCOPED_TRACE(shipped.file);
    EXPECT_EQ(DatasetProblems(PathOf(shipped.file), LanguageTexts::BuiltinEnglish()),
              std::vector<std::string>{});
    DatasetFixture f;
    const DatasetReadOutcome outcome = Load(f, shipped.file);
    ASSERT_TRUE(outcome.ok);
    // No equal colours, double bricks or missing pictures to report.
    EXPECT_EQ(outcome.equalColours, "");
    EXPECT_TRUE(f.prompter.said.empty()) << f.prompter.said.front().text;
    const ColourTable& t = f.table;
    EXPECT_EQ(t.LibraryName, Library::Lego);
    EXPECT_FALSE(t.IsBeads);
    EXPECT_EQ(t.Unity, 100);
    EXPECT_TRUE(t.BricklinkTable);
    EXPECT_FALSE(t.ComboTable);
    EXPECT_EQ(t.TableCatalogue, "2026-12");
    // Written back, the table comes out byte for byte: no entry of a colour
    // outside the set, no colour stored as black 0, 0, 0 (read as 1, 1, 1),
    // stone entries in set order, our layout.
    DatasetWriteContext context;
    context.CatalogueVersion = t.TableCatalogue;
    EXPECT_EQ(BrickTableText(t, context, false), test::ReadFile(PathOf(shipped.file)));
  }
}

TEST(ShippedTables, EveryColourFillsASingleStudAndNoTwoColoursLookAlike) {
  for (const auto& shipped : kShipped) {
    SCOPED_TRACE(shipped.file);
    DatasetFixture f;
    ASSERT_TRUE(Load(f, shipped.file).ok);
    const ColourTable& t = f.table;
    EXPECT_GE(t.ColourCount, shipped.minColours);
    const int single = ShapeIndex(t, shipped.singleStud);
    ASSERT_GE(single, 0);
    EXPECT_EQ(t.BrickSizes[static_cast<size_t>(single)], (BrickSize{1, 1}));
    std::set<std::tuple<int, int, int>> looks;
    std::set<int> numbers;
    for (int c = 0; c < t.ColourCount; ++c) {
      const auto i = static_cast<size_t>(c);
      SCOPED_TRACE(t.ColourNames[i]);
      EXPECT_EQ(t.BrickAvailable(single, c), 1);
      const Rgb rgb = t.ColourRGB[i];
      EXPECT_NE(rgb, (Rgb{1, 1, 1}));  // how a 0, 0, 0 colour reads
      EXPECT_TRUE(looks.insert({rgb.red, rgb.green, rgb.blue}).second);
      // A repeated number would list every entry under both colours.
      EXPECT_TRUE(numbers.insert(t.ColourNumbers[i]).second);
    }
  }
}

TEST(ShippedPlates, NamedColoursCarryTheirBrickLinkNumbers) {
  struct Named {
    const char* name;
    int number;
  };
  const Named colours[] = {
      {"White", 1},
      {"Black", 11},
      {"Light Bluish Gray", 86},
      {"Dark Bluish Gray", 85},
      {"Tan", 2},
      {"Dark Tan", 69},
      {"Reddish Brown", 88},
      {"Dark Brown", 120},
      {"Nougat", 28},
      {"Medium Nougat", 150},
      {"Light Nougat", 90},
      {"Red", 5},
      {"Dark Red", 59},
      {"Orange", 4},
      {"Dark Orange", 68},
      {"Bright Light Orange", 110},
      {"Yellow", 3},
      {"Bright Light Yellow", 103},
      {"Lime", 34},
      {"Green", 6},
      {"Dark Green", 80},
      {"Sand Green", 48},
      {"Olive Green", 155},
      {"Blue", 7},
      {"Dark Blue", 63},
      {"Medium Blue", 42},
      {"Bright Light Blue", 105},
      {"Medium Azure", 156},
      {"Dark Azure", 153},
      {"Sand Blue", 55},
      {"Dark Turquoise", 39},
      {"Bright Pink", 104},
      {"Dark Pink", 47},
      {"Magenta", 71},
      {"Coral", 220},
      {"Lavender", 154},
      {"Medium Lavender", 157},
      {"Dark Purple", 89},
  };
  DatasetFixture f;
  ASSERT_TRUE(Load(f, "LEGO plates.xml").ok);
  for (const auto& named : colours) {
    const int c = ColourIndex(f.table, named.name);
    ASSERT_GE(c, 0) << named.name;
    EXPECT_EQ(f.table.ColourNumbers[static_cast<size_t>(c)], named.number) << named.name;
  }
}

TEST(ShippedPlates, PlatePartsWithTheSmallerSideAsWidth) {
  struct Part {
    const char* id;
    BrickSize size;
  };
  const Part parts[] = {
      {"3024", {1, 1}}, {"3023", {1, 2}}, {"3623", {1, 3}}, {"3710", {1, 4}}, {"3666", {1, 6}},
      {"3460", {1, 8}}, {"3022", {2, 2}}, {"3021", {2, 3}}, {"3020", {2, 4}},
  };
  DatasetFixture f;
  ASSERT_TRUE(Load(f, "LEGO plates.xml").ok);
  EXPECT_EQ(f.table.BrickCount, static_cast<int>(std::size(parts)));
  for (const auto& part : parts) {
    const int b = ShapeIndex(f.table, part.id);
    ASSERT_GE(b, 0) << part.id;
    EXPECT_EQ(f.table.BrickSizes[static_cast<size_t>(b)], part.size) << part.id;
  }
}

TEST(ShippedPlates, ATwoByFourCoversAStudCheaperThanOneByOnes) {
  DatasetFixture f;
  ASSERT_TRUE(Load(f, "LEGO plates.xml").ok);
  const ColourTable& t = f.table;
  const int single = ShapeIndex(t, "3024");
  const int large = ShapeIndex(t, "3020");
  ASSERT_GE(single, 0);
  ASSERT_GE(large, 0);
  // Per-stud cost in 1/100 of a price unit, as the fitting ranks shapes.
  auto perStud = [&](int b, int c) {
    const BrickSize s = t.BrickSizes[static_cast<size_t>(b)];
    return t.BrickCost(b, c) * 100 / (s.width * s.height);
  };
  std::set<std::string> compared;
  for (int c = 0; c < t.ColourCount; ++c) {
    if (t.BrickAvailable(large, c) != 1) continue;
    const std::string& name = t.ColourNames[static_cast<size_t>(c)];
    EXPECT_GT(t.BrickCost(single, c), 0) << name;
    EXPECT_LT(perStud(large, c), perStud(single, c)) << name;
    compared.insert(name);
  }
  for (const char* name : {"White", "Black"}) EXPECT_TRUE(compared.count(name)) << name;
}

// Each brand's beads table is the table "Update colour set" makes from the
// brand's palette alone, and reads back silently as a beads table.
TEST(ShippedBeadsTables, AreTheBrandPalettesAsABeadsTable) {
  for (const char* brand : {"Artkal", "Hama", "Perler", "Nabbi"}) {
    SCOPED_TRACE(brand);
    const std::string file = std::string("Beads ") + brand + ".xml";
    EXPECT_EQ(DatasetProblems(PathOf(file), LanguageTexts::BuiltinEnglish()), std::vector<std::string>{});
    DatasetFixture f;
    const DatasetReadOutcome outcome = Load(f, file);
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.equalColours, "");
    EXPECT_TRUE(f.prompter.said.empty()) << f.prompter.said.front().text;
    EXPECT_TRUE(f.table.IsBeads);
    ASSERT_EQ(f.table.BrickCount, 1);
    EXPECT_EQ(f.table.BrickSizes[0], (BrickSize{1, 1}));

    const Result<Palette> palette = ReadPalette(
        std::string(TESSELLORA_RESOURCES) + "/palettes/" + brand + ".dat", PaletteFormat::Beads, f.log);
    ASSERT_TRUE(palette.ok());
    DatasetWriteContext context;
    context.CatalogueVersion = f.table.TableCatalogue;
    const std::string shipped = test::ReadFile(PathOf(file));
    EXPECT_EQ(BrickTableText(ApplyStandardSet(*palette, true), context, false), shipped);
    EXPECT_EQ(BrickTableText(f.table, context, false), shipped);
  }
}

TEST(ShippedTables, GeneratorWritesTheShippedFiles) {
  if (test::CommandOutput("command -v python3").empty()) GTEST_SKIP() << "python3 is not installed";
  EXPECT_EQ(test::CommandOutput("cd '" + kTableFolder + "' && python3 make_tables.py --check && echo same"),
            "same\n");
}

}  // namespace
}  // namespace tessellora
