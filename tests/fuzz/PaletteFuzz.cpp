// A palette file on any bytes, read in both layouts: every colour read has
// channels 0..255, and the colour table made from it has one colour per
// entry, in every shape.

#include "FuzzSupport.h"
#include "core/Files.h"
#include "core/Logbook.h"
#include "tables/Palettes.h"

using namespace tessellora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = JoinPath(fuzz::ScratchFolders().StandardsFolder, "Fuzz.dat");
  fuzz::WriteInput(file, data, size);
  for (const PaletteFormat format : {PaletteFormat::Standard, PaletteFormat::Beads}) {
    Logbook log;
    const Result<Palette> palette = ReadPalette(file, format, log);
    fuzz::Check(palette.ok(), "a palette file that exists cannot be read");
    for (const PaletteEntry& entry : palette->entries)
      for (const int channel : {entry.rgb.red, entry.rgb.green, entry.rgb.blue})
        fuzz::Check(channel >= 0 && channel <= 255, "a channel outside 0..255 was read");
    const bool beads = format == PaletteFormat::Beads;
    const ColourTable table = ApplyStandardSet(*palette, beads);
    fuzz::Check(table.ColourCount == static_cast<int>(palette->entries.size()), "a palette entry was lost");
    fuzz::Check(table.BrickCount == (beads ? 1 : 10), "wrong number of shapes");
    for (int b = 0; b < table.BrickCount; ++b)
      for (int c = 0; c < table.ColourCount; ++c)
        fuzz::Check(table.BrickAvailable(b, c) == 1 && table.BrickCost(b, c) > 0,
                    "a shape is missing a colour");
  }
  return 0;
}
