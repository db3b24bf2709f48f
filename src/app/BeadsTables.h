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
  std::string file;
  std::string brands;  // the brands read, "Hama, Perler"
  int colours = 0;
};

// Reads the palettes of the brands ticked in `settings` from the standards
// folder, makes the beads table of their colours and writes it to `file`
// (atomically). The error is the warning to show when no brand is ticked,
// or why no table was written.
Result<BeadsTableWritten> WriteBeadsTable(const MosaicSettings& settings, const std::string& standardsFolder,
                                          const std::string& file, const LanguageTexts& texts, Logbook& log);

// The window's "Update colour set": the beads table of the ticked brands as
// "Beads <brands>.xml" in the colour table folder ("Beads Hama+Perler.xml").
// A file of that name holding the same table is used as it is; one that
// holds another table (a table the user edited) is never replaced: the new
// table takes the first free name "Beads <brands> (2).xml", (3), ...
Result<BeadsTableWritten> WriteBeadsColourSet(const MosaicSettings& settings,
                                              const std::string& standardsFolder,
                                              const std::string& colourTableFolder,
                                              const LanguageTexts& texts, Logbook& log);

}  // namespace tessellora
