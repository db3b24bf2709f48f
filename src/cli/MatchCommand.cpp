// tessellora-cli match: resample a picture to one pixel per stud and match
// every stud to the table's colours.

#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "app/SourcePicture.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "engine/ResampleAndMatch.h"
#include "imaging/Imaging.h"

namespace tessellora::cli {

namespace {

struct MatchOptions {
  std::string picture;
  std::string table;
  int width = 96;
  int height = 0;
  std::string resize = "smooth";
  int colourMode = 0;
  double ditherMix = 100;
  bool hue = false;
  int limit = 0;
  int cartoon = 0;
  bool noAutocrop = false;
  bool rotate = false;
  std::string png;
  bool json = false;
  bool quiet = false;
};

int ResizeIndex(const std::string& name) {
  static const std::map<std::string, int> methods{{"smooth", 0}, {"sharp", 1}, {"balanced", 2}, {"smart", 3}};
  return methods.at(name);
}

int RunMatch(const MatchOptions& o) {
  CliPrompter prompter(o.quiet || o.json);
  ApplicationState app;
  if (!LoadTable(app, o.table, prompter)) return 1;

  auto source = LoadSourcePicture(o.picture, o.rotate);
  if (!source) {
    std::cerr << "error: " << source.error() << "\n";
    return 1;
  }
  MosaicSettings& s = app.settings;
  s.Width = o.width;
  s.Height =
      o.height > 0 ? o.height : AutomaticHeight(source->SourceWidth, source->SourceHeight, o.width, 1.0);
  s.ResizeMethod = ResizeIndex(o.resize);
  s.ColourMode = o.colourMode;
  s.DitherMix = o.ditherMix;
  s.UseHue = o.hue;
  s.SetLimit = o.limit > 0;
  s.MaxColours = o.limit;
  s.UseCartoon = o.cartoon > 0;
  s.CartoonColours = o.cartoon;
  s.AutoCrop = !o.noAutocrop;

  CropSelection selection;
  MatchRequest request;
  request.width = static_cast<int>(s.Width);
  request.height = static_cast<int>(s.Height);
  request.settings = &s;
  request.selection = &selection;
  Progress progress;
  MatchResult result;
  {
    ProgressBar bar(progress, o.quiet || o.json);
    progress.SetLabel("Finding the best matching colours");
    result = ResampleAndMatch(source->picture, app.table, request, progress, app.log);
  }
  for (const std::string& line : app.log.Lines()) std::cerr << line << "\n";
  if (!result.completed) {
    std::cerr << "error: matching did not complete\n";
    return 1;
  }
  if (auto status = SavePng(result.matched, o.png); !status) {
    std::cerr << "error: " << status.error() << "\n";
    return 1;
  }
  if (o.json) {
    std::vector<int> studs(static_cast<size_t>(app.table.ColourCount), 0);
    for (int y = 0; y < result.matched.height(); ++y)
      for (int x = 0; x < result.matched.width(); ++x) {
        // Count the colour each stud shows (cartoon colours may differ from the grid).
        const uint32_t value = result.matched.at(x, y) | 0xFF000000u;
        for (int c = 0; c < app.table.ColourCount; ++c)
          if (app.table.ColourValues[static_cast<size_t>(c)] == value) {
            ++studs[static_cast<size_t>(c)];
            break;
          }
      }
    nlohmann::json colours = nlohmann::json::array();
    for (int c = 0; c < app.table.ColourCount; ++c) {
      if (studs[static_cast<size_t>(c)] == 0) continue;
      colours.push_back({{"index", c},
                         {"name", app.table.ColourNames[static_cast<size_t>(c)]},
                         {"studs", studs[static_cast<size_t>(c)]}});
    }
    std::cout << nlohmann::json{{"width", result.matched.width()},
                                {"height", result.matched.height()},
                                {"table", app.session.DataFile},
                                {"colours", colours}}
                     .dump(2)
              << "\n";
  } else if (!o.quiet) {
    std::cout << "Matched " << result.matched.width() << " x " << result.matched.height() << " studs to "
              << o.png << "\n";
  }
  return 0;
}

}  // namespace

void AddMatchCommand(CLI::App& app, ExitStatus& status) {
  static MatchOptions o;
  auto* cmd = app.add_subcommand("match", "Resample a picture to one pixel per stud and match the colours");
  cmd->add_option("PICTURE", o.picture, "Source picture (PNG, JPEG or BMP)")
      ->required()
      ->check(CLI::ExistingFile);
  cmd->add_option("--table", o.table, "Colour table (.xml); the built-in emergency table when omitted");
  cmd->add_option("--width", o.width, "Mosaic width in studs")->required()->check(CLI::Range(1, 1296));
  cmd->add_option("--height", o.height, "Mosaic height in studs; follows the picture when omitted")
      ->check(CLI::Range(1, 1296));
  cmd->add_option("--resize", o.resize, "Resize method")
      ->check(CLI::IsMember({"smooth", "sharp", "balanced", "smart"}));
  cmd->add_option("--colour-mode", o.colourMode,
                  "0 original, 1 despeckle, 2 dithered, 3 grey, 4 B&W auto, 5 B&W max, 6 B&W dithered, "
                  "7 Floyd-Steinberg B&W")
      ->check(CLI::Range(0, 7));
  cmd->add_option("--dither-mix", o.ditherMix, "Dither mix in percent (colour mode 2)")
      ->check(CLI::Range(0.0, 100.0));
  cmd->add_flag("--hue", o.hue, "Include the hue in colour matching");
  cmd->add_option("--limit", o.limit, "Reduce the picture to at most N colours first")
      ->check(CLI::Range(1, 250));
  cmd->add_option("--cartoon", o.cartoon, "Keep only the K most used colours")->check(CLI::Range(1, 10000));
  cmd->add_flag("--no-autocrop", o.noAutocrop, "Stretch instead of cropping to the mosaic's proportions");
  cmd->add_flag("--rotate", o.rotate, "Rotate the picture by 90 degrees");
  cmd->add_option("--png", o.png, "Matched picture to write, one pixel per stud")->required();
  cmd->add_flag("--json", o.json, "Print the size and the studs per colour as JSON");
  cmd->add_flag("--quiet", o.quiet, "No progress bar or messages");
  cmd->callback([&status] { status.value = RunMatch(o); });
}

}  // namespace tessellora::cli
