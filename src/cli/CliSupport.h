#pragma once
// What the engine commands of the CLI share: the colour table they work
// with and a progress bar on the terminal.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ApplicationState.h"
#include "app/SourcePicture.h"
#include "cli/CliPrompter.h"
#include "core/Progress.h"
#include "core/Result.h"
#include "engine/MatchQuality.h"

namespace tessellora::cli {

// Starts as the window does (TESSELLORA_HOME is honoured): the folders, the
// emergency table, the settings file (the program's own, or `settingsFile`),
// the language and the current colour table; the first start installs the
// shipped tables. A `tableFile` is read instead of the current table. False,
// with the reason on standard error, when a file cannot be used. Tables keep
// their own prices: a batch run never replaces them with the catalogue's
// (the window offers that for tables of an older catalogue). The catalogue
// copy is installed but not read: the commands that use it read it.
bool StartUp(ApplicationState& app, const std::string& tableFile, const std::string& settingsFile,
             CliPrompter& prompter);

// Writes the BrickLink wanted list of the finished mosaic (when `xml` is not
// empty) and its CSV forms asked for, adding each file written; false, with
// the reasons on standard error, when any failed.
bool WriteWantedLists(ApplicationState& app, const std::string& xml, const std::string& csv,
                      const std::string& partsCsv, std::vector<std::string>& written);

// The pieces of the mosaic per shape and colour, as the --json summaries
// list them ({shape, size, colour, colourNumber, count}); `total` gets the
// number of pieces.
nlohmann::json BricksUsedJson(const ColourTable& table, long long& total);

// The colour accuracy of a mosaic as the --json summaries give it:
// {meanDeltaE2000, p95DeltaE2000, perColour: [{index, name, studs,
// meanDeltaE2000}]}, the differences rounded to four decimals.
nlohmann::json QualityJson(const MatchQuality& quality, const ColourTable& table);

// "the question "…" was answered No (--yes answers Yes)" for the questions
// the prompter declined, or "" when it declined none.
std::string DeclinedQuestions(const CliPrompter& prompter);

// Draws "label [#####     ] 42%" on standard error while attached to a
// terminal; silent otherwise or when quiet.
class ProgressBar {
 public:
  ProgressBar(Progress& progress, bool quiet);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

 private:
  Progress& progress_;
  bool active_;
};

// The options of matching shared by the commands that match a picture.
// The source preparation: colour weights, contrast, saturation, the photo
// filter and the chroma key.
struct PreparationOptions {
  std::vector<int> weights;  // red, green, blue
  int contrast = 0;
  int saturation = 0;
  std::string filter;  // RRGGBB
  std::string filterMode = "17";
  int filterOpacity = 50;
  std::string chromaKey;  // RRGGBB
  int tolerance = 5;
  int feather = 1;
};

struct MatchOptions {
  std::string picture;
  std::string table;
  int width = 96;
  int height = 0;
  std::string resize = "smooth";
  int colourMode = 0;
  double ditherMix = 100;
  bool hue = false;
  std::string metric = "rgb";
  int limit = 0;
  int cartoon = 0;
  bool noAutocrop = false;
  bool rotate = false;
  std::string png;
  std::string referencePng;  // match: the picture the colours are measured against
  bool json = false;
  bool quiet = false;
  std::vector<int> colourGroups;  // rainbow positions 0..180
  int matchAccuracy = 80;
  PreparationOptions preparation;
};

// PICTURE, --table, the size, the matching and preparation options, --rotate
// and --quiet.
void AddMatchingOptions(CLI::App& command, MatchOptions& options, bool pictureRequired = true);
void AddPreparationOptions(CLI::App& command, PreparationOptions& options);
// The preparation options given on the command line into the settings;
// an error names an option whose value cannot be used.
Status ApplyPreparationOptions(const PreparationOptions& options, const CLI::App& command,
                               MosaicSettings& settings);
// The options given on the command line into the settings (the others keep
// the settings' values); without --height and with the automatic height on,
// the height follows the picture's proportions.
void ApplyMatchingOptions(const MatchOptions& options, const CLI::App& command, const SourcePicture& source,
                          MosaicSettings& settings, float cellAspect = 1.0f);
// --colour-groups (with --match-accuracy) switch the loaded table's colours
// by hue as the window's colour groups do; the error says why they cannot.
Status ApplyColourGroupOptions(const MatchOptions& options, const CLI::App& command, ApplicationState& app);

}  // namespace tessellora::cli
