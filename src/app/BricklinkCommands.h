#pragma once
// The BrickLink commands without their windows: reading the catalogue copy
// into the application, building a colour table from the catalogue matrix
// and making it current, the wanted list of the finished mosaic, and the
// catalogue update from the web or from a zip file. The window and the
// command line call these.

#include <string>
#include <vector>

#include "app/ApplicationState.h"
#include "bricklink/CatalogueMatrix.h"
#include "bricklink/CatalogueUpdate.h"
#include "bricklink/WantedList.h"
#include "core/Progress.h"
#include "core/Prompter.h"
#include "tables/Dataset.h"

namespace tessellora {

// Reads the four files of the catalogue folder into app.catalogue.
void ReadBricklinkCatalogue(ApplicationState& app);

// The table hooks that need the catalogue: the price refresh of an outdated
// BrickLink table (asks, refreshes, offers to save) and the part categories
// of the brick-kind set-up. Added to `hooks`.
DatasetHooks WithCatalogueHooks(ApplicationState& app, Prompter& prompter, DatasetHooks hooks = {});

// Where a table of this name is kept: the colour table folder; "" for a name
// that is not a plain file name.
std::string BricklinkTableFile(const ApplicationState& app, const std::string& name);

// Builds the table of the matrix's selection, writes it to `file` and makes
// it the current table (read back as any table is). The error says why.
Status SaveBricklinkTable(ApplicationState& app, const CatalogueMatrix& matrix, const std::string& file,
                          Prompter& prompter);

// The export grid of the current mosaic (empty when none was made).
std::vector<WantedRow> WantedListRows(const ApplicationState& app);

// Reads and installs a catalogue zip (see CatalogueUpdate.h); on success the
// catalogue is read again and `version` (when not empty) becomes the
// catalogue version.
Status ImportCatalogueZip(ApplicationState& app, const std::string& zipFile, const std::string& version = {});

// The whole web update: checks the source set in the settings, downloads a
// newer catalogue and installs it. `checkOnly` stops after the check.
Result<CatalogueUpdateInfo> UpdateCatalogueFromWeb(ApplicationState& app, Progress& progress, bool checkOnly);

}  // namespace tessellora
