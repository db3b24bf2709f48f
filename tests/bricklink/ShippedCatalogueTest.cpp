// The catalogue copy built into the program: installed into an empty
// catalogue folder, it reads back as a consistent catalogue (every
// combination names a known part and colour, one price row per combination
// in the same order), and a catalogue already there is never touched.

#include <gtest/gtest.h>

#include <string>

#include "bricklink/Catalogue.h"
#include "core/Files.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

using test::ScratchFolder;

TEST(ShippedCatalogue, InstallsIntoAnEmptyFolderAndReadsBackConsistent) {
  ScratchFolder scratch;
  const std::string folder = scratch.File("Catalogue");  // not there yet
  const Result<bool> installed = InstallShippedCatalogue(folder);
  ASSERT_TRUE(installed.ok()) << installed.error();
  EXPECT_TRUE(*installed);

  const Catalogue catalogue = ReadCatalogue(folder);
  EXPECT_GE(catalogue.Colours.size(), 80u);
  EXPECT_TRUE(catalogue.EstimatedPrices);
  ASSERT_FALSE(catalogue.Bricks.empty());
  for (const CatalogueBrick& brick : catalogue.Bricks) {
    EXPECT_GE(FindCataloguePart(catalogue, brick.PartID), 0) << brick.PartID;
    EXPECT_GE(FindCatalogueColour(catalogue, brick.ColorID), 0) << brick.PartID << " in " << brick.ColorID;
  }

  // Prices are matched to combinations by position.
  ASSERT_EQ(catalogue.UsedPrices.size(), catalogue.Bricks.size());
  ASSERT_EQ(catalogue.NewPrices.size(), catalogue.Bricks.size());
  for (size_t i = 0; i < catalogue.Bricks.size(); ++i) {
    const CatalogueBrick& brick = catalogue.Bricks[i];
    for (const PriceRow* row : {&catalogue.UsedPrices[i], &catalogue.NewPrices[i]}) {
      EXPECT_EQ(row->PartID, brick.PartID) << "entry " << i;
      EXPECT_EQ(row->ColorID, std::to_string(brick.ColorID)) << "entry " << i;
      EXPECT_GT(std::stod(row->Avg), 0.0) << "entry " << i;
    }
  }

  for (const CataloguePart& part : catalogue.Parts) EXPECT_LE(part.Width, part.Lengte) << part.Number;
  // The brick-kind recognition finds DUPLO by this category text and plates
  // by "Plate".
  for (const char* duplo : {"3437", "3011"}) EXPECT_EQ(CategoryOf(catalogue, duplo), "Duplo") << duplo;
  EXPECT_EQ(CategoryOf(catalogue, "3024"), "Plate");
}

TEST(ShippedCatalogue, LeavesACatalogueThatIsThereAlone) {
  ScratchFolder scratch;
  ASSERT_TRUE(InstallShippedCatalogue(scratch.path()).ok());
  const std::string prices = scratch.Write(std::string(kPricesFile), "<prices/>\n");

  const Result<bool> again = InstallShippedCatalogue(scratch.path());
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_FALSE(*again);
  EXPECT_EQ(test::ReadFile(prices), "<prices/>\n");

  // One file of a downloaded catalogue is enough to keep the copy out.
  ScratchFolder partial;
  partial.Write(std::string(kColoursFile), "<colours/>\n");
  EXPECT_FALSE(*InstallShippedCatalogue(partial.path()));
  EXPECT_FALSE(FileExists(partial.File(std::string(kCatalogueFile))));
}

TEST(ShippedCatalogue, AFolderThatCannotBeMadeIsAnError) {
  ScratchFolder scratch;
  const std::string blocker = scratch.Write("Catalogue", "a file, not a folder");
  const Result<bool> installed = InstallShippedCatalogue(blocker + "/inside");
  ASSERT_FALSE(installed.ok());
  EXPECT_FALSE(installed.error().empty());
}

}  // namespace
}  // namespace tessellora
