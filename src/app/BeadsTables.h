#pragma once
// Beads tables made from the bead brands' palettes: the window's "Update
// colour set" and the command line's `beads table` write them the same way.

#include <string>

#include "core/Logbook.h"
#include "core/MosaicSettings.h"
#include "core/Result.h"
#include "lang/LanguageTexts.h"

namespace tessellora {

struct BeadsTableWritten {
  std::string brands;  // the brands read, "Hama, Perler"
  int colours = 0;
};

// Reads the palettes of the brands ticked in `settings` from the standards
// folder, makes the beads table of their colours and writes it to `file`
// (atomically). The error is the warning to show when no brand is ticked,
// or why no table was written.
Result<BeadsTableWritten> WriteBeadsTable(const MosaicSettings& settings, const std::string& standardsFolder,
                                          const std::string& file, const LanguageTexts& texts, Logbook& log);

// Where the window keeps the beads table of the ticked brands: "Beads
// <brands>.xml" in the colour table folder ("Beads Hama+Perler.xml").
std::string BeadsTableFile(const std::string& colourTableFolder, const MosaicSettings& settings);

}  // namespace tessellora
