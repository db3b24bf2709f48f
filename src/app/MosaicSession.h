#pragma once
// The session: folders, current files, sizes, the session flags and the
// result grids of the one mosaic being worked on.

#include <string>
#include <vector>

#include "app/SourcePicture.h"
#include "bricklink/Catalogue.h"
#include "core/Image.h"
#include "core/MosaicSettings.h"
#include "engine/MatchQuality.h"
#include "engine/ResampleAndMatch.h"
#include "layout/BrickFitting.h"
#include "layout/BrickKind.h"
#include "tables/Dataset.h"
#include "tables/LayoutGrid.h"

namespace tessellora {

struct SessionFolders {
  std::string ProgramFolder;
  std::string TempFolder;
  std::string DataFolder;
  std::string SourceFolder;
  std::string ResultFolder;
  std::string ProjectFolder;
  std::string StandardsFolder;
  std::string ColourTableFolder;
  std::string BrickPictureFolder;
  std::string DesktopFolder;
  std::string PicturesFolder;
  std::string DocumentsFolder;
  std::string LanguageFolder;
  std::string CatalogueFolder;
  std::string PegboardFolder;
  std::string AnimationFile;
  std::string SettingsFile;
};

struct MosaicSession {
  SessionFolders folders;

  // Files and names.
  std::string DataFile = "Emergency.xml";
  std::string OldDataFile = "Emergency.xml";
  std::string SourceFile;
  // The name chosen by "Save mosaic", without extension, and the source
  // picture it was chosen for (see ResultBaseNameOf).
  std::string ResultBaseName;
  std::string ResultBaseNameSource;
  // The last result picture saved, by hand or automatically: what "Show
  // saved mosaic" opens; "" until one is saved.
  std::string SavedPicture;
  std::string ProjectName = "MyProject";
  std::string CurrencyCode = "EUR";
  std::string LanguageName = "English";
  // The version of the catalogue copy: that of the one we ship until an
  // update installs another.
  std::string CatalogueVersion{kShippedCatalogueVersion};

  // Sizes and geometry.
  int MosaicWidth = 0;
  int MosaicHeight = 0;
  int StudPixels = 20;
  float CellAspect = 1.0f;
  int SourceWidth = 0;
  int SourceHeight = 0;
  CropSelection Selection;  // crop rectangle on the source picture
  int NewTableColours = 2;
  int NewTableShapes = 2;
  int ColourGroupCount = 0;

  // The add-colours panel. With AddColoursOnTheFly on, Create mosaic writes
  // a table of the picture's colours instead of making a mosaic.
  bool AddColoursOnTheFly = false;
  int NewColours = 8;              // colours the picture may add beyond the table's own
  bool OnlyCustomColours = false;  // the new table holds the picture's colours alone
  std::string AddColoursPalette;   // a ".dat" of the standards folder; "" for no palette

  // Session flags.
  bool Creating = false;
  bool NotCancelled = false;
  bool MosaicDone = false;
  // The last creation ran to its end: blueprints and pictures may be made of
  // the result (a cancelled one leaves a partial result with MosaicDone set).
  bool MosaicComplete = false;
  bool Restoring = false;
  bool FormsReady = false;
  bool Activated = false;
  bool SourcePrepared = false;

  // The picture the mosaic is made from, its 300 x 300 thumbnail, and
  // whether its alpha channel makes cells transparent.
  SourcePicture Source;
  Image Thumbnail;
  bool ApplyTransparency = false;

  // The kind of the loaded set, from the last brick-kind set-up.
  BrickKind Kind;
  bool Iterating = false;  // colour limiting runs its rounds

  // Results.
  MosaicGrid Grid;         // colour index per stud from matching
  Image Matched;           // one pixel per stud in table colours
  // How close the matched colours look to the picture, per stud; empty when
  // the mosaic was not matched from a picture (a reopened project, a
  // pegboard, the DUPLO path).
  MatchQuality Quality;
  LayoutGrid Layout;       // placed bricks
  LayoutGrid SavedLayout;  // layout read from a project
  CellBrickMap Cells;      // per stud the brick that covers it
  Image Result;            // the rendered mosaic
  float TotalCost = 0.0f;  // in the table's price unit
  int ColoursUsed = 0;
  // A Ministeck layout's sets and strips per colour and their cost in the
  // currency; empty and 0 after any other mosaic.
  std::vector<int> MinisteckSets;
  std::vector<int> MinisteckStrips;
  float MinisteckCost = 0.0f;
  uint64_t MinisteckSeed = 0;  // the seed the pieces were drawn with

  // Reset of the start-up sequence: defaults and all flags false. Folders
  // are left as they are.
  void Reset();
};

// The name results are saved under, plus the format's extension: the one
// "Save mosaic" chose while its source picture is still the current one, else
// the source picture's own with "_Result" ("C:/P/cat_Result").
std::string ResultBaseNameOf(const MosaicSession& session);

// What the dataset reader needs from the session, bound to its fields.
DatasetFiles DatasetFilesOf(const MosaicSession& session);
ProjectTarget ProjectTargetOf(MosaicSession& session, MosaicSettings& settings);
DatasetWriteContext WriteContextOf(const MosaicSession& session, const MosaicSettings& settings);

// Reads the session's table (or, while Restoring, projectFile) and stores the
// file names the read settled on back into the session.
DatasetReadOutcome ReadSessionDataset(MosaicSession& session, ColourTable& table, MosaicSettings& settings,
                                      const DatasetServices& services, const DatasetHooks& hooks = {},
                                      const std::string& projectFile = "");

}  // namespace tessellora
