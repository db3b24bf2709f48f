#include "cli/CliSupport.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>

#include "app/Folders.h"
#include "app/ProjectCommands.h"
#include "app/Settings.h"
#include "app/StartUp.h"
#include "app/TableMaking.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "core/Numbers.h"
#include "core/Text.h"
#include "imaging/Blend.h"
#include "tables/Dataset.h"

namespace tessellora::cli {

bool StartUp(ApplicationState& app, const std::string& tableFile, const std::string& settingsFile,
             CliPrompter& prompter) {
  MosaicSession& s = app.session;
  s.folders = ResolveFolders();
  if (!settingsFile.empty()) {
    if (!FileExists(settingsFile)) {
      std::cerr << "error: the settings file " << settingsFile << " does not exist\n";
      return false;
    }
    s.folders.SettingsFile = settingsFile;
  }
  if (!tableFile.empty() && !FileExists(tableFile)) {
    std::cerr << "error: the colour table " << tableFile << " does not exist\n";
    return false;
  }
  StartUpHooks hooks;
  hooks.SkipTable = !tableFile.empty();
  hooks.SkipCatalogue = true;
  const StartUpResult started = RunStartUp(app, prompter, hooks);
  // The steps a command needs: the temporary folder, the settings and the
  // table. The logbook is printed by the command when it ends, or here when
  // it cannot start.
  const std::string& code = started.code;
  if (code[0] == 'D' || code[2] == 'C' || code[4] == 'A')
    for (const std::string& line : app.log.Lines()) std::cerr << line << "\n";
  if (code[0] == 'D') {
    std::cerr << "error: the temporary folder " << s.folders.TempFolder << " cannot be written\n";
    return false;
  }
  if (code[2] == 'C' && !IsFirstStart(s.folders) && !IniFile::Load(s.folders.SettingsFile)) {
    std::cerr << "error: the settings file " << s.folders.SettingsFile << " cannot be read\n";
    return false;
  }
  if (code[4] == 'A') {
    std::cerr << "error: the colour table " << s.DataFile << " cannot be read\n";
    return false;
  }
  if (!tableFile.empty()) {
    if (const Status opened = OpenTable(app, tableFile, prompter); !opened) {
      std::cerr << "error: the colour table " << opened.error() << "\n";
      return false;
    }
  }
  return true;
}

nlohmann::json QualityJson(const MatchQuality& quality, const ColourTable& table) {
  const auto fixed = [](double value) { return std::round(value * 10000) / 10000; };
  nlohmann::json colours = nlohmann::json::array();
  for (const ColourQuality& colour : quality.perColour)
    colours.push_back({{"index", colour.colour},
                       {"name", table.ColourNames[static_cast<size_t>(colour.colour)]},
                       {"studs", colour.studs},
                       {"meanDeltaE2000", fixed(colour.meanDeltaE2000)}});
  return {{"meanDeltaE2000", fixed(quality.meanDeltaE2000)},
          {"p95DeltaE2000", fixed(quality.p95DeltaE2000)},
          {"perColour", colours}};
}

nlohmann::json BricksUsedJson(const ColourTable& t, long long& total) {
  nlohmann::json bricks = nlohmann::json::array();
  total = 0;
  for (int b = 0; b < t.BrickCount; ++b) {
    for (int c = 0; c < t.ColourCount; ++c) {
      const int used = t.BrickUsed(b, c);
      if (used <= 0) continue;
      total += used;
      const BrickSize size = t.BrickSizes[static_cast<size_t>(b)];
      bricks.push_back({{"shape", t.BrickIDs[static_cast<size_t>(b)]},
                        {"size", std::to_string(size.width) + "x" + std::to_string(size.height)},
                        {"colour", t.ColourNames[static_cast<size_t>(c)]},
                        {"colourNumber", t.ColourNumbers[static_cast<size_t>(c)]},
                        {"count", used}});
    }
  }
  return bricks;
}

std::string DeclinedQuestions(const CliPrompter& prompter) {
  std::string text;
  for (const std::string& question : prompter.Declined()) {
    std::string line = question;
    std::replace(line.begin(), line.end(), '\n', ' ');
    text += (text.empty() ? "" : "; ") + ("the question \"" + line + "\" was answered No");
  }
  return text.empty() ? text : text + " (--yes answers Yes)";
}

namespace {
std::mutex drawing;
}

ProgressBar::ProgressBar(Progress& progress, bool quiet)
    : progress_(progress), active_(!quiet && ::isatty(STDERR_FILENO) != 0) {
  if (!active_) return;
  // The listener is copied for every notification and may run on several
  // worker threads at once: the last percentage drawn is shared state.
  auto last = std::make_shared<std::atomic<int>>(-1);
  progress_.SetListener([last](const Progress& p) {
    const int percent = p.Percent();
    if (last->exchange(percent) == percent) return;
    std::lock_guard lock(drawing);
    const int filled = percent * 30 / 100;
    std::fprintf(stderr, "\r%-34.34s [%-30s] %3d%%", p.Label().c_str(),
                 std::string(static_cast<size_t>(filled), '#').c_str(), percent);
    std::fflush(stderr);
  });
}

ProgressBar::~ProgressBar() {
  if (!active_) return;
  progress_.SetListener(nullptr);
  std::fprintf(stderr, "\r%72s\r", "");
  std::fflush(stderr);
}

void AddMatchingOptions(CLI::App& cmd, MatchOptions& o, bool pictureRequired) {
  auto* picture =
      cmd.add_option("PICTURE", o.picture, "Source picture (PNG, JPEG or BMP)")->check(CLI::ExistingFile);
  if (pictureRequired) picture->required();
  cmd.add_option("--table", o.table, "Colour table (.xml); the built-in emergency table when omitted");
  auto* width =
      cmd.add_option("--width", o.width, "Mosaic width in studs")->check(CLI::Range(1, kMaxMosaicSide));
  if (pictureRequired) width->required();
  cmd.add_option("--height", o.height, "Mosaic height in studs; follows the picture when omitted")
      ->check(CLI::Range(1, kMaxMosaicSide));
  cmd.add_option("--resize", o.resize, "Resize method: smooth, sharp, balanced or smart")
      ->check(CLI::IsMember({"smooth", "sharp", "balanced", "smart"}));
  cmd.add_option("--colour-mode", o.colourMode,
                 "0 original, 1 despeckle, 2 dithered, 3 grey, 4 B&W auto, 5 B&W max, 6 B&W dithered, "
                 "7 Floyd-Steinberg B&W")
      ->check(CLI::Range(0, 7));
  cmd.add_option("--dither-mix", o.ditherMix, "Dither mix in percent (colour mode 2)")
      ->check(CLI::Range(0.0, 100.0));
  cmd.add_flag("--hue", o.hue, "Include the hue in colour matching");
  cmd.add_option("--metric", o.metric, "Colour distance of matching (the hue term belongs to rgb)")
      ->check(CLI::IsMember({"rgb", "cie76", "cie94", "ciede2000"}, CLI::ignore_case));
  cmd.add_option("--limit", o.limit, "Limit to N colours")->check(CLI::Range(1, 250));
  cmd.add_option("--cartoon", o.cartoon, "Keep only the K most used colours")->check(CLI::Range(1, 10000));
  cmd.add_flag("--no-autocrop", o.noAutocrop, "Stretch instead of cropping to the mosaic's proportions");
  cmd.add_flag("--rotate", o.rotate, "Rotate the picture by 90 degrees");
  cmd.add_flag("--quiet", o.quiet, "No progress bar or messages");
  cmd.add_option("--colour-groups", o.colourGroups,
                 "Only the table's colours of these hues take part: up to 8 rainbow positions R1,R2,... "
                 "(0 and 180 red, 60 blue, 120 green)")
      ->delimiter(',')
      ->check(CLI::Range(0, kRainbowEnd));
  cmd.add_option("--match-accuracy", o.matchAccuracy,
                 "How near a colour's hue must be to a colour group's, 20..90 (higher is narrower)")
      ->check(CLI::Range(kMinMatchAccuracy, kMaxMatchAccuracy));
  AddPreparationOptions(cmd, o.preparation);
}

Status ApplyColourGroupOptions(const MatchOptions& o, const CLI::App& cmd, ApplicationState& app) {
  if (cmd.count("--match-accuracy") > 0) app.settings.MatchAccuracy = o.matchAccuracy;
  if (cmd.count("--colour-groups") == 0) return {};
  const Result<ColourGroups> groups = ColourGroupsAt(o.colourGroups, app.texts);
  if (!groups) return Error{"--colour-groups: " + groups.error()};
  ApplyColourGroups(app, *groups);
  return {};
}

void ApplyMatchingOptions(const MatchOptions& o, const CLI::App& cmd, const SourcePicture& source,
                          MosaicSettings& s, float cellAspect) {
  static const std::map<std::string, int> methods{{"smooth", 0}, {"sharp", 1}, {"balanced", 2}, {"smart", 3}};
  auto given = [&](const char* name) { return cmd.count(name) > 0; };
  if (given("--width")) s.Width = o.width;
  if (given("--height")) {
    s.Height = o.height;
    s.AutoVerSize = false;
  } else if (s.AutoVerSize && source.SourceWidth > 0) {
    s.Height = AutomaticHeight(source.SourceWidth, source.SourceHeight, Round(s.Width), cellAspect);
  }
  if (given("--resize")) s.ResizeMethod = methods.at(o.resize);
  if (given("--colour-mode")) s.ColourMode = o.colourMode;
  if (given("--dither-mix")) s.DitherMix = o.ditherMix;
  if (given("--hue")) s.UseHue = true;
  if (given("--metric")) s.Metric = ColourMetricOfName(o.metric).value_or(ColourMetric::Rgb);
  if (given("--limit")) {
    s.SetLimit = true;
    s.MaxColours = o.limit;
  }
  if (given("--cartoon")) {
    s.UseCartoon = true;
    s.CartoonColours = o.cartoon;
  }
  if (given("--no-autocrop")) s.AutoCrop = false;
  if (given("--rotate")) s.Rotate = true;
}

void AddPreparationOptions(CLI::App& cmd, PreparationOptions& o) {
  cmd.add_option("--weights", o.weights, "Colour weights R,G,B, each -10..10")
      ->delimiter(',')
      ->expected(3)
      ->check(CLI::Range(-kMaxColourWeight, kMaxColourWeight));
  cmd.add_option("--contrast", o.contrast, "Contrast, -20..20")
      ->check(CLI::Range(-kMaxContrast, kMaxContrast));
  cmd.add_option("--saturation", o.saturation, "Saturation, -20..20 (applied doubled)")
      ->check(CLI::Range(-kMaxContrast, kMaxContrast));
  cmd.add_option("--filter", o.filter, "Apply the photo filter with this colour (RRGGBB)");
  cmd.add_option("--filter-mode", o.filterMode,
                 "The photo filter's blend mode: its number 0..45 or its name");
  cmd.add_option("--filter-opacity", o.filterOpacity, "The photo filter's transparency in percent, 0..100")
      ->check(CLI::Range(0, 100));
  cmd.add_option("--chroma-key", o.chromaKey, "Make this colour (RRGGBB) see-through");
  cmd.add_option("--tolerance", o.tolerance, "The chroma key's tolerance, 0..10")
      ->check(CLI::Range(0, kMaxKeyTolerance));
  cmd.add_option("--feather", o.feather, "The chroma key's feather, 0..5")
      ->check(CLI::Range(0, kMaxKeyFeather));
}

namespace {

// "RRGGBB" (a leading # allowed) as a packed colour.
Result<int> PackedColourOption(const char* option, std::string text) {
  if (!text.empty() && text.front() == '#') text.erase(0, 1);
  const bool hex = text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) {
                     return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                   });
  if (!hex) return Error{std::string(option) + ": \"" + text + "\" is no colour; give six hex digits RRGGBB"};
  const Rgb rgb = ParseHexRgb(text, Rgb{});
  return static_cast<int>(PackColour(rgb.red, rgb.green, rgb.blue));
}

}  // namespace

Status ApplyPreparationOptions(const PreparationOptions& o, const CLI::App& cmd, MosaicSettings& s) {
  auto given = [&](const char* name) { return cmd.count(name) > 0; };
  if (given("--weights")) {
    s.RedWeight = o.weights[0];
    s.GreenWeight = o.weights[1];
    s.BlueWeight = o.weights[2];
  }
  if (given("--contrast")) s.Contrast = o.contrast;
  if (given("--saturation")) s.Saturation = o.saturation;
  if (given("--filter")) {
    auto colour = PackedColourOption("--filter", o.filter);
    if (!colour) return Error{colour.error()};
    s.FilterColor = *colour;
    s.ApplyFilter = true;
  }
  if (given("--filter-mode")) {
    int mode = -1;
    const bool number = !o.filterMode.empty() &&
                        std::all_of(o.filterMode.begin(), o.filterMode.end(),
                                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    if (number)
      mode = o.filterMode.size() <= 2 ? std::stoi(o.filterMode) : -1;
    else
      mode = BlendModeIndex(o.filterMode);
    if (mode < 0 || mode >= kBlendModeCount)
      return Error{"--filter-mode: \"" + o.filterMode +
                   "\" is no blend mode; give 0..45 or a name such as \"" + std::string(kBlendModeNames[17]) +
                   "\""};
    s.FilterEffect = mode;
  }
  if (given("--filter-opacity")) s.FilterTransparency = o.filterOpacity;
  if (given("--chroma-key")) {
    auto colour = PackedColourOption("--chroma-key", o.chromaKey);
    if (!colour) return Error{colour.error()};
    s.KeyColour = *colour;
  }
  if (given("--tolerance")) s.KeyTolerance = o.tolerance;
  if (given("--feather")) s.KeyFeather = o.feather;
  return {};
}

}  // namespace tessellora::cli
