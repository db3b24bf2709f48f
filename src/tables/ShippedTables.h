#pragma once
// The colour tables that ship with the program (resources/tables, built in):
// real LEGO colours by their BrickLink numbers, with estimated prices, and
// the bead brands' colours. They are copied into the colour table folder on
// the first start, and "LEGO plates" becomes the current table. The palettes
// (resources/palettes) go into the standards folder.

#include <span>
#include <string>
#include <string_view>

#include "core/Result.h"

namespace tessellora {

struct ShippedTable {
  const char* name;       // file name without extension, as the status bar shows it
  std::string_view text;  // the file's content
};

// Every shipped table, by name.
std::span<const ShippedTable> ShippedColourTables();
// Every shipped palette (".dat"), by name.
std::span<const ShippedTable> ShippedPalettes();

// The table a first start makes current.
inline constexpr const char* kDefaultTableName = "LEGO plates";

// The file of a shipped table in the colour table folder.
std::string ShippedTablePath(const std::string& colourTableFolder, const std::string& name);

// Writes every shipped table that the folder does not hold yet (a table the
// user changed is never replaced). The error names the first file that could
// not be written.
Status InstallShippedTables(const std::string& colourTableFolder);
// Writes every shipped palette that the folder does not hold yet, in the
// same way.
Status InstallShippedPalettes(const std::string& standardsFolder);

}  // namespace tessellora
