#pragma once
// The dataset XML format shared by colour tables and projects: validator,
// reader and writers.

#include <functional>
#include <string>
#include <vector>

#include "core/MosaicSettings.h"
#include "core/Result.h"
#include "tables/ColourTable.h"
#include "tables/LayoutGrid.h"

namespace tessellora {

class Logbook;

// Who the reader and writers talk to.
struct DatasetServices {
  Prompter& prompter;
  Logbook& log;
  const LanguageTexts& texts;
};

// Steps of a table read that belong to later stages of the product. Each is
// optional; an empty one does nothing.
struct DatasetHooks {
  // Brick-kind set-up and the window updates that follow a library change.
  std::function<void(ColourTable&)> BrickKindSetUp;
  // Picture-brick analysis of a table whose entries all name a picture file;
  // may replace shapes and colours. False when it failed.
  std::function<bool(ColourTable&)> PictureBrickSetUp;
  // Dark and light shades of the 3D renderer.
  std::function<void(ColourTable&)> ComputeColourShades;
  // The catalogue price refresh of a table with an outdated signature.
  std::function<void(ColourTable&)> RefreshBricklinkPrices;
  // A project's source picture is missing; without a hook the reader tells
  // the user that the current picture is used instead.
  std::function<void(const std::string& sourceFile)> SourceMissing;
};

// The files a read works with; DataFile changes when it falls back.
struct DatasetFiles {
  std::string DataFile;     // current colour table file
  std::string OldDataFile;  // previous one, restored when a read is refused
  std::string TempFolder;   // holds EmergencySet.xml
  bool Restoring = false;   // Open project: read ProjectFile instead of DataFile
  std::string ProjectFile;
  std::string CatalogueVersion;  // the current catalogue copy's version
};

// The parts of the session a project restores. The reader changes them only
// when the whole read succeeds.
struct ProjectTarget {
  MosaicSettings& settings;
  std::string& SourceFile;
  std::string& BrickPictureFolder;
  int& MosaicWidth;
  int& MosaicHeight;
  LayoutGrid& SavedLayout;
  LayoutGrid& Layout;
};

struct DatasetReadOutcome {
  bool ok = false;
  // The validator refused the file (it warned); nothing was read.
  bool rejected = false;
  // The list of equal colours, for the clipboard ("" when there are none).
  std::string equalColours;
  // Why a read after the validator failed ("not an integer: cost"): the
  // user saw the product's error box; the caller may log or print this.
  std::string error;
};

// Emergency table name inside the temporary folder.
inline constexpr const char* kEmergencyFileName = "EmergencySet.xml";
std::string EmergencyTablePath(const std::string& tempFolder);
// The built-in emergency table, as saved at start-up.
const std::string& EmergencyTableText();

// Problem lines of a dataset file, empty when it is acceptable. The first
// line is the heading. A missing file is a problem of its own.
std::vector<std::string> DatasetProblems(const std::string& path, const LanguageTexts& texts);

// Checks the table file: a missing DataFile becomes the emergency table; on
// problems one warning lists them and DataFile reverts to OldDataFile.
bool ValidateDataset(DatasetFiles& files, const DatasetServices& services);

// Reads DataFile (or the project file while Restoring) into the table and,
// for projects, the settings, the active colours and the saved layout. A
// project number outside its setting's range, and a blue-print brick whose
// extents no shape has or that runs past the mosaic's edge, fail the read.
// On any failure the table and the project target keep what they held before.
DatasetReadOutcome ReadDataset(DatasetFiles& files, ColourTable& table, ProjectTarget& project,
                               const DatasetServices& services, const DatasetHooks& hooks = {});

// What a writer needs beyond the table.
struct DatasetWriteContext {
  std::string BrickPictureFolder;
  std::string CatalogueVersion;
  // Project part; ignored for table files.
  const MosaicSettings* settings = nullptr;
  std::string SourceFile;
  bool MosaicDone = false;
  const LayoutGrid* layout = nullptr;
};

// The document text the writers save.
std::string BrickTableText(const ColourTable& table, const DatasetWriteContext& context, bool project);
std::string MinisteckTableText(const ColourTable& table, const DatasetWriteContext& context, bool project);

// Write the file atomically; failures log "Error E027" / "Error E031" and
// say which file could not be written and why.
Status WriteBrickTable(const std::string& file, const ColourTable& table, const DatasetWriteContext& context,
                       bool project, Logbook& log);
Status WriteMinisteckTable(const std::string& file, const ColourTable& table,
                           const DatasetWriteContext& context, bool project, Logbook& log);
// Dispatches on the library: "Ministeck" tables to WriteMinisteckTable, the
// rest to WriteBrickTable.
Status WriteDataset(const std::string& file, const ColourTable& table, const DatasetWriteContext& context,
                    bool project, Logbook& log);

enum class DatasetPreset { Lego, Duplo, Ministeck, Beads };
std::string PresetTableText(const ColourTable& table, DatasetPreset preset,
                            const DatasetWriteContext& context);
// Asks for a name, confirms replacing an existing file, and writes a new
// single-shape table from the current colours into the colour table folder.
// Returns the file written, or "" (cancelled or failed; failures log "Error E029").
std::string SaveAsDataset(const ColourTable& table, DatasetPreset preset,
                          const std::string& colourTableFolder, const std::string& proposedName,
                          const DatasetWriteContext& context, const DatasetServices& services);

// Writes the emergency table to the temporary folder.
Status WriteEmergencySet(const std::string& tempFolder);

}  // namespace tessellora
