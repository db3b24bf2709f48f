// tessellora-cli poster: a saved project's mosaic printed as a poster of
// sheets across and down into a PDF file.

#include <iostream>
#include <regex>
#include <string>

#include "app/OutputCommands.h"
#include "app/PictureIntake.h"
#include "cli/CliPrompter.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "output/Paper.h"

namespace tessellora::cli {

namespace {

struct PosterOptions {
  std::string project;
  std::string pages = "1x1";
  std::string paper = "A4";
  bool landscape = false;
  bool centre = false;
  int scale = 100;
  std::string out;
  bool quiet = false;
};

int RunPoster(const PosterOptions& o) {
  std::smatch m;
  if (!std::regex_match(o.pages, m, std::regex(R"((\d{1,2})[xX](\d{1,2}))"))) {
    std::cerr << "error: --pages needs sheets across x down, e.g. 3x2\n";
    return 1;
  }
  PosterRequest request;
  request.across = std::stoi(m[1]);
  request.down = std::stoi(m[2]);
  request.paper = PaperIndex(o.paper);
  request.landscape = o.landscape;
  request.centre = o.centre;
  request.zoom = o.scale / 100.0;

  CliPrompter prompter(o.quiet, false);
  ApplicationState app;
  if (!StartUp(app, "", "", prompter)) return 1;
  app.settings.AutomaticSave = false;  // only the poster asked for is written
  Progress progress;
  CreateOutcome outcome;
  {
    ProgressBar bar(progress, o.quiet);
    outcome = OpenProject(app, o.project, prompter, progress);
  }
  if (!outcome.completed || app.session.Result.empty()) {
    std::cerr << "error: the project " << o.project << " cannot be opened"
              << (outcome.refusal.empty() ? "" : ": " + outcome.refusal) << "\n";
    return 1;
  }
  const Result<std::string> saved = SavePosterPdf(app, request, o.out);
  if (!saved) {
    std::cerr << "error: " << saved.error() << "\n";
    return 1;
  }
  if (!o.quiet)
    std::cout << "Wrote a poster of " << request.across << " x " << request.down << " sheets to " << *saved
              << "\n";
  return 0;
}

}  // namespace

void AddPosterCommand(CLI::App& app, ExitStatus& status) {
  static PosterOptions o;
  auto* cmd = app.add_subcommand("poster", "Print a saved project's mosaic as a poster into a PDF file");
  cmd->add_option("PROJECT", o.project, "Project file (.pbx)")->required()->check(CLI::ExistingFile);
  cmd->add_option("--pages", o.pages, "Sheets across x down, e.g. 3x2 (1..20 each)");
  cmd->add_option("--paper", o.paper, "Paper of the sheets")
      ->check(CLI::IsMember(std::vector<std::string>(std::begin(kPaperNames), std::end(kPaperNames))));
  cmd->add_flag("--landscape", o.landscape, "Landscape sheets (a poster of as many sheets across as down)");
  cmd->add_flag("--centre", o.centre, "Centre the picture instead of filling the page");
  cmd->add_option("--scale", o.scale, "The picture's size in percent of the page-filling size")
      ->check(CLI::Range(1, 100));
  cmd->add_option("OUT", o.out, "PDF file to write")->required();
  cmd->add_flag("--quiet", o.quiet, "No progress bar or messages");
  cmd->callback([&status] { status.value = RunPoster(o); });
}

}  // namespace tessellora::cli
