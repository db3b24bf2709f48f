// tessellora-cli create: match, fit and render a mosaic, and write its
// picture and project.

#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "app/CreateMosaic.h"
#include "app/MosaicSession.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "core/Numbers.h"
#include "imaging/Imaging.h"
#include "render/Renderer.h"
#include "tables/Dataset.h"

namespace tessellora::cli {

namespace {

struct CreateOptions : MatchOptions {
  bool sideways = false;
  double pixelsPerStud = 20;
  std::string display = "brick";
  bool no3d = false;
  int depth = 5;
  int shade = 4;
  std::string project;
  bool yes = false;
};

nlohmann::json Summary(const ApplicationState& app, const CreateOutcome& outcome) {
  const ColourTable& t = app.table;
  const MosaicSession& s = app.session;
  nlohmann::json bricks = nlohmann::json::array();
  long long total = 0;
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
  return {{"width", s.MosaicWidth},
          {"height", s.MosaicHeight},
          {"kind", s.Kind.Shown},
          {"studPixels", s.StudPixels},
          {"picture", {{"width", s.Result.width()}, {"height", s.Result.height()}}},
          {"coloursUsed", s.ColoursUsed},
          {"brickCount", total},
          {"bricks", bricks},
          {"priceUnit", t.Unity},
          {"totalCost", s.TotalCost},
          {"estimatedCost", EstimateCost(t)},
          {"completed", outcome.completed},
          {"layoutComplete", outcome.layoutComplete}};
}

int RunCreate(const CreateOptions& o) {
  CliPrompter prompter(o.quiet || o.json, o.yes);
  ApplicationState app;
  if (!LoadTable(app, o.table, prompter)) return 1;
  auto source = LoadSourcePicture(o.picture, o.rotate);
  if (!source) {
    std::cerr << "error: " << source.error() << "\n";
    return 1;
  }
  MosaicSettings& s = app.settings;
  s.Sideways = o.sideways;
  ApplyMatchingOptions(o, *source, s, o.sideways ? 1.2f : 1.0f);
  s.SizeMultiplier = o.pixelsPerStud;
  s.Display = o.display == "tube" ? kAsTube : o.display == "pearl" ? kAsPearl : kAsBrick;
  s.Show3D = !o.no3d;
  s.BrickDepth = o.depth;
  s.ShadeDepth = o.shade;
  app.session.SourceFile = o.picture;

  Progress progress;
  CreateOutcome outcome;
  {
    ProgressBar bar(progress, o.quiet || o.json);
    outcome = CreateMosaic(app, *source, prompter, progress);
  }
  for (const std::string& line : app.log.Lines()) std::cerr << line << "\n";
  if (!outcome.started) {
    std::cerr << "error: the mosaic was not started: a question was answered No (--yes answers Yes)\n";
    return 1;
  }
  if (!outcome.completed) {
    std::cerr << "error: the mosaic was not completed\n";
    return 1;
  }
  bool written = true;
  if (!o.png.empty()) {
    if (auto status = SavePng(app.session.Result, o.png); !status) {
      std::cerr << "error: " << status.error() << "\n";
      written = false;
    }
  }
  if (!o.project.empty() &&
      !WriteDataset(o.project, app.table, WriteContextOf(app.session, app.settings), true, app.log)) {
    std::cerr << "error: the project " << o.project << " could not be written\n";
    written = false;
  }
  if (o.json) {
    std::cout << Summary(app, outcome).dump(2) << "\n";
  } else if (!o.quiet) {
    std::cout << "Mosaic of " << app.session.MosaicWidth << " x " << app.session.MosaicHeight << " studs, "
              << app.session.ColoursUsed << " colours, cost " << app.session.TotalCost / app.table.Unity
              << "\n";
  }
  return written ? 0 : 1;
}

}  // namespace

void AddCreateCommand(CLI::App& app, ExitStatus& status) {
  static CreateOptions o;
  auto* cmd = app.add_subcommand("create", "Make a mosaic: match, fit bricks, render, and write its outputs");
  AddMatchingOptions(*cmd, o);
  cmd->add_flag("--sideways", o.sideways, "Bricked like a wall");
  cmd->add_option("--pixels-per-stud", o.pixelsPerStud, "Pixels per stud of the picture (up to 60)")
      ->check(CLI::Range(1.0, 60.0));
  cmd->add_option("--display", o.display, "Studs shown as brick, tube or pearl")
      ->check(CLI::IsMember({"brick", "tube", "pearl"}));
  cmd->add_flag("--no-3d", o.no3d, "Flat bricks without the stud overlay");
  cmd->add_option("--depth", o.depth, "Depth intensity of the 3D edges (1..10)")->check(CLI::Range(1, 10));
  cmd->add_option("--shade", o.shade, "Shade colour depth (2..12)")->check(CLI::Range(2, 12));
  cmd->add_option("--png", o.png, "Mosaic picture to write");
  cmd->add_option("--project", o.project, "Project file to write (table, settings and layout)");
  cmd->add_flag("--json", o.json, "Print size, bricks per shape and colour, cost and completion as JSON");
  cmd->add_flag("--yes", o.yes,
                "Answer Yes to questions (such as going on with a wall of mixed stud widths)");
  cmd->callback([&status] { status.value = RunCreate(o); });
}

}  // namespace tessellora::cli
