// tessellora-cli create: match, fit and render a mosaic, and write its
// pictures and project; or reopen a saved project and render it again.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/AddColours.h"
#include "app/BricklinkCommands.h"
#include "app/CreateMosaic.h"
#include "app/MosaicSession.h"
#include "app/OutputCommands.h"
#include "app/PictureIntake.h"
#include "app/Settings.h"
#include "app/Sizes.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "core/Files.h"
#include "core/Numbers.h"
#include "core/Text.h"
#include "engine/ResampleAndMatch.h"
#include "imaging/Imaging.h"
#include "layout/Ministeck.h"
#include "layout/Pegboard.h"
#include "output/PdfCanvas.h"
#include "render/Renderer.h"
#include "tables/Dataset.h"

namespace tessellora::cli {

namespace {

struct CreateOptions : MatchOptions {
  std::string settingsFile;
  bool sideways = false;
  int pixelsPerStud = 20;
  std::string display = "brick";
  bool no3d = false;
  int depth = 5;
  int shade = 4;
  int baseplate = 1;
  bool applyBaseplate = false;
  int minAmount = 0;
  double minPercent = 0;
  int iterate = 5;
  std::string crop;
  std::string jpg;
  std::string bmp;
  std::string project;
  std::string openProject;
  std::string pdf;
  std::string paper = "A4";
  bool landscape = false;
  int studsPerPage = 0;  // 0: the baseplate's width when baseplates are applied, else 32
  bool largeFont = false;
  bool coloursOnNewPage = false;
  std::string xlsx;
  std::string wanted;     // BrickLink wanted list
  std::string wantedCsv;  // its Pick a Brick style CSV
  std::string label = "sequence";
  bool autoSave = false;
  bool yes = false;
  // Ministeck layouts.
  uint64_t seed = 0;
  bool minimiseSingles = false;
  bool noCostOptimising = false;
  bool noLShapes = false;
  std::string setPrice;
  std::string stripPrice;
  // Shaped pegboards of beads.
  std::string pegboard;
  bool noPegboard = false;
  int pegCorrection = 0;
  // A table of the picture's colours instead of a mosaic.
  std::string addColours;
  int newColours = 8;
  bool onlyCustom = false;
  std::string palette;
};

// A Ministeck layout's sets, strips and their cost, per colour and in all.
nlohmann::json MinisteckJson(const ApplicationState& app) {
  const MosaicSession& s = app.session;
  const ColourTable& t = app.table;
  nlohmann::json colours = nlohmann::json::array();
  long long sets = 0;
  long long strips = 0;
  for (size_t c = 0; c < s.MinisteckSets.size() && c < s.MinisteckStrips.size(); ++c) {
    if (s.MinisteckSets[c] == 0 && s.MinisteckStrips[c] == 0) continue;
    colours.push_back({{"colour", t.ColourNumbers[c]},
                       {"name", t.ColourNames[c]},
                       {"sets", s.MinisteckSets[c]},
                       {"strips", s.MinisteckStrips[c]}});
    sets += s.MinisteckSets[c];
    strips += s.MinisteckStrips[c];
  }
  nlohmann::json summary = {{"sets", sets},
                            {"strips", strips},
                            {"setPrice", MinisteckPriceValue(app.settings.SetPrice)},
                            {"stripPrice", MinisteckPriceValue(app.settings.StripPrice)},
                            {"cost", std::round(static_cast<double>(s.MinisteckCost) * 100) / 100},
                            {"perColour", colours}};
  // The seed makes the layout again with --seed; a reopened project has none.
  if (s.MinisteckSeed != 0) summary["seed"] = s.MinisteckSeed;
  return summary;
}

nlohmann::json Summary(const ApplicationState& app, const CreateOutcome& outcome,
                       const std::vector<std::string>& written) {
  const ColourTable& t = app.table;
  const MosaicSession& s = app.session;
  long long total = 0;
  const nlohmann::json bricks = BricksUsedJson(t, total);
  nlohmann::json summary = {{"width", s.MosaicWidth},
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
                            {"currency", s.CurrencyCode},
                            {"completed", outcome.completed},
                            {"layoutComplete", outcome.layoutComplete},
                            {"written", written}};
  if (t.LibraryName == Library::Ministeck) summary["ministeck"] = MinisteckJson(app);
  if (!s.Quality.empty()) summary["quality"] = QualityJson(s.Quality, t);
  if (InPegboardMode(app)) {
    const std::string label = PegboardLabel(FileNameOf(app.settings.Pegboard));
    summary["pegboard"] = {
        {"board", FileStemOf(app.settings.Pegboard)},
        {"label", label},
        {"boardWidth", s.Layout.Width()},
        {"boardHeight", s.Layout.Height()},
        {"beads", total},
        {"beadDiameter", BeadDiameter(PegboardKindOf(label), app.settings.PegSizeCorrection)}};
  }
  return summary;
}

// "X1,Y1,X2,Y2" in pixels of the (rotated, reduced) picture.
bool ParseCrop(const std::string& text, int (&box)[4]) {
  char tail = 0;
  return std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &box[0], &box[1], &box[2], &box[3], &tail) == 4 &&
         box[2] > box[0] && box[3] > box[1] && box[0] >= 0 && box[1] >= 0;
}

int Fail(const std::string& message) {
  std::cerr << "error: " << message << "\n";
  return 1;
}

// The file name of a picture option must not name another format: "--png
// x.gif" would write a PNG that every viewer takes for a GIF.
std::string PictureNameProblem(const std::string& option, const std::string& file,
                               std::initializer_list<const char*> extensions) {
  const std::string name = FileNameOf(file);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return "";
  const std::string extension = ToLower(name.substr(dot));
  for (const char* allowed : extensions)
    if (extension == allowed) return "";
  return option + " " + file + ": the name ends in " + name.substr(dot) + ", which is not the format " +
         option + " writes";
}

// --add-colours writes a table and no mosaic: it takes a picture and no
// mosaic outputs.
std::string AddColoursProblem(const CreateOptions& o, const CLI::App& cmd) {
  if (o.picture.empty()) return "--add-colours takes the colours of a PICTURE";
  for (const char* output : {"--png", "--jpg", "--bmp", "--project", "--open-project", "--pdf", "--xlsx",
                             "--wanted", "--wanted-csv", "--auto-save"})
    if (cmd.count(output) > 0)
      return std::string("--add-colours writes a colour table and no mosaic: leave out ") + output;
  return "";
}

// What the options ask that cannot be done, before any work starts.
std::string OptionProblem(const CreateOptions& o, const ApplicationState& app, const CLI::App& cmd) {
  auto given = [&](const char* name) { return cmd.count(name) > 0; };
  if (o.picture.empty() && o.openProject.empty()) return "give a PICTURE or --open-project FILE";
  if (given("--add-colours")) return AddColoursProblem(o, cmd);
  if (o.png.empty() && o.jpg.empty() && o.bmp.empty() && o.project.empty() && o.pdf.empty() &&
      o.xlsx.empty() && o.wanted.empty() && o.wantedCsv.empty() && !o.autoSave && !o.json)
    return "nothing to write: give --png, --jpg, --bmp, --project, --pdf, --xlsx, --wanted, --auto-save or "
           "--json";
  if (given("--baseplate")) {
    const size_t plates =
        FillBaseplateList(BoardGroupOf(app.table), true, LanguageTexts::BuiltinEnglish()).size();
    if (static_cast<size_t>(o.baseplate) >= plates)
      return "--baseplate " + std::to_string(o.baseplate) + ": the table's baseplate list has " +
             std::to_string(plates) + " entries (0.." + std::to_string(plates - 1) + ")";
  }
  for (const auto& [option, price] :
       {std::pair{"--set-price", &o.setPrice}, {"--strip-price", &o.stripPrice}}) {
    const std::optional<double> value = ParseMinisteckPrice(*price);
    if (given(option) && (!value || *value < 0))
      return std::string(option) + " " + *price + ": a price is a number of at least 0, such as 0.15";
  }
  if (given("--pegboard") && !app.table.IsBeads)
    return "--pegboard " + o.pegboard + ": a pegboard takes beads; the table " + app.session.DataFile +
           " is not a beads table";
  if (given("--pegboard") && PegboardKindOf(PegboardLabel(FileNameOf(o.pegboard))) == 0)
    return "--pegboard " + o.pegboard +
           ": a board's name starts with its peg size (\"10\", \"5\" or \"26\" for 10, 5 or 2.6 mm), "
           "or its beads have no size";
  if ((given("--pegboard") || (InPegboardMode(app) && !given("--no-pegboard"))) && !o.xlsx.empty())
    return "--xlsx: the spreadsheet is not made of a pegboard mosaic (use --pdf)";
  if (given("--studs-per-page") && o.studsPerPage % 2 != 0)
    return "--studs-per-page " + std::to_string(o.studsPerPage) +
           ": the studs per page are even (8, 10 .. 68)";
  for (const std::string& problem :
       {PictureNameProblem("--png", o.png, {".png"}), PictureNameProblem("--jpg", o.jpg, {".jpg", ".jpeg"}),
        PictureNameProblem("--bmp", o.bmp, {".bmp"})})
    if (!problem.empty()) return problem;
  return "";
}

// The options that set a setting or preference as they are.
void ApplyCreateOptions(const CreateOptions& o, const CLI::App& cmd, ApplicationState& app) {
  auto given = [&](const char* name) { return cmd.count(name) > 0; };
  MosaicSettings& s = app.settings;
  if (!given("--auto-save")) s.AutomaticSave = false;  // results go where the options say
  if (given("--pixels-per-stud")) s.SizeMultiplier = o.pixelsPerStud;
  if (given("--display"))
    s.Display = o.display == "tube"    ? StudDisplay::Tube
                : o.display == "pearl" ? StudDisplay::Pearl
                                       : StudDisplay::Brick;
  if (given("--no-3d")) s.Show3D = false;
  if (given("--depth")) s.BrickDepth = o.depth;
  if (given("--shade")) s.ShadeDepth = o.shade;
  if (given("--baseplate")) s.BasePlate = o.baseplate;
  if (given("--apply-baseplate")) s.ApplyPlateSize = true;
  if (given("--iterate")) {
    s.Iterate = true;
    s.IterationSpeed = o.iterate;
  }
  if (given("--rotate")) s.Rotate = true;
  if (given("--seed")) s.MinisteckSeed = o.seed;
  if (given("--minimise-singles")) s.Use1x1 = true;
  if (given("--no-cost-optimising")) s.OptimizeMini = false;
  if (given("--no-l-shapes")) s.UseLShape = false;
  if (given("--set-price")) s.SetPrice = o.setPrice;
  if (given("--strip-price")) s.StripPrice = o.stripPrice;
  if (given("--pegboard")) {
    // A path that names a file is read from there; anything else is a board
    // of the pegboard folder.
    std::error_code error;
    s.ApplyPegboard = true;
    s.Pegboard = std::filesystem::is_regular_file(o.pegboard, error) ? AbsolutePath(o.pegboard) : o.pegboard;
  }
  if (given("--no-pegboard")) s.ApplyPegboard = false;
  if (given("--peg-correction")) s.PegSizeCorrection = o.pegCorrection;

  if (given("--large-font")) app.preferences.PDFLargeFont = true;
  if (given("--colours-on-new-page")) app.preferences.PDFExtraPage = true;
  if (given("--label")) {
    app.preferences.UseSequence = o.label == "sequence";
    app.preferences.UseCode = o.label == "code";
    app.preferences.UseName = o.label == "name";
  }
}

// The sizes, the minimum amount and the crop, in the window's order: the
// options, the wall, then the sizes by the rule the size controls follow.
// The reason when an option cannot be used.
std::string SettleMosaic(const CreateOptions& o, const CLI::App& cmd, ApplicationState& app) {
  auto given = [&](const char* name) { return cmd.count(name) > 0; };
  MosaicSettings& s = app.settings;
  MosaicSession& session = app.session;
  ApplyMatchingOptions(o, cmd, session.Source, s, session.CellAspect);
  if (const Status prepared = ApplyPreparationOptions(o.preparation, cmd, s); !prepared)
    return prepared.error();
  if (const Status grouped = ApplyColourGroupOptions(o, cmd, app); !grouped) return grouped.error();
  if (given("--chroma-key")) session.ApplyTransparency = true;
  if (given("--sideways")) SetSidewaysMosaic(app, true);
  SizeInputs sizes;
  sizes.metric = app.preferences.Metric;
  SettleSizes(s, session, app.table, sizes, app.texts);
  // The minimum amount, absolute or as a percentage of all studs.
  if (given("--min-amount")) s.UseLimit = o.minAmount;
  if (given("--min-percent"))
    s.UseLimit = MinimumFromPercent(o.minPercent, session.MosaicWidth, session.MosaicHeight);
  s.LimitPercent = PercentFromMinimum(s.UseLimit, session.MosaicWidth, session.MosaicHeight);
  if (given("--crop")) {
    int box[4];
    if (!ParseCrop(o.crop, box)) return "--crop needs X1,Y1,X2,Y2 with X2 > X1 and Y2 > Y1";
    SaveSelection(session.Selection, box[0], box[1], box[2], box[3], session.MosaicWidth,
                  session.MosaicHeight);
  }
  return "";
}

// Opens the PICTURE as the source picture; the reason when it cannot be.
std::string OpenPicture(const CreateOptions& o, ApplicationState& app) {
  app.session.SourceFile = AbsolutePath(o.picture);
  SizeInputs sizes;
  sizes.metric = app.preferences.Metric;
  const Status loaded = LoadPicture(app, sizes);
  return loaded ? "" : loaded.error();
}

// Makes the mosaic of the picture, or makes a saved project again. The
// reason when nothing was made.
std::string MakeMosaic(const CreateOptions& o, const CLI::App& cmd, ApplicationState& app,
                       CliPrompter& prompter, Progress& progress, CreateOutcome& outcome) {
  if (!o.picture.empty()) {
    if (std::string problem = OpenPicture(o, app); !problem.empty()) return problem;
  }
  const std::string what = o.openProject.empty() ? "the mosaic was not started"
                                                 : "the project " + o.openProject + " cannot be opened";
  if (o.openProject.empty()) {
    if (std::string problem = SettleMosaic(o, cmd, app); !problem.empty()) return problem;
  }
  {
    ProgressBar bar(progress, o.quiet || o.json);
    outcome = o.openProject.empty() ? CreateMosaic(app, app.session.Source, prompter, progress)
                                    : OpenProject(app, o.openProject, prompter, progress);
  }
  if (outcome.started) return "";
  if (!outcome.refusal.empty()) return what + ": " + outcome.refusal;
  const std::string declined = DeclinedQuestions(prompter);
  return what + (declined.empty() ? "" : ": " + declined);
}

// What the command wrote, and whether everything asked for was written.
struct Written {
  std::vector<std::string> files;
  bool ok = true;
  void Add(const std::string& file, const Status& status) {
    if (status) {
      files.push_back(file);
    } else {
      std::cerr << "error: " << status.error() << "\n";
      ok = false;
    }
  }
};

// The result pictures and the project.
void WritePicturesAndProject(const CreateOptions& o, ApplicationState& app, Written& written) {
  const Image& result = app.session.Result;
  if (!o.png.empty()) written.Add(o.png, SavePng(result, o.png));
  if (!o.jpg.empty()) written.Add(o.jpg, SaveJpeg(result, o.jpg, 90));
  if (!o.bmp.empty()) written.Add(o.bmp, SaveBmp(result, o.bmp));
  if (!o.project.empty())
    written.Add(o.project,
                WriteDataset(o.project, app.table, WriteContextOf(app.session, app.settings), true, app.log));
}

// The PDF and XLSX blueprints.
void WriteBlueprints(const CreateOptions& o, ApplicationState& app, CliPrompter& prompter, Progress& progress,
                     Written& written) {
  if (o.pdf.empty() && o.xlsx.empty()) return;
  const MosaicSettings& s = app.settings;
  const BlueprintInputs inputs = BlueprintInputsOf(app);
  if (!o.pdf.empty()) {
    const int perPage =
        o.studsPerPage > 0
            ? o.studsPerPage
            : SetBoardSize(app.settings, BoardGroupOf(app.table), s.BasePlate, s.ApplyPlateSize).printWidth;
    PdfOptions pdf = PdfOptionsOf(app, perPage);
    pdf.Paper = PaperIndex(o.paper);
    pdf.Landscape = o.landscape;
    bool busy = false;
    ProgressBar bar(progress, o.quiet || o.json);
    const PdfOutcome saved = SaveMosaicPdf(app, o.pdf, pdf, prompter, progress, busy);
    if (saved.result == PdfSaveResult::Saved && saved.drawFailure.empty()) {
      written.Add(o.pdf, {});
    } else if (saved.result == PdfSaveResult::Saved) {
      written.Add(o.pdf, Error{"the PDF blueprint " + o.pdf + " is incomplete: " + saved.drawFailure});
    } else {
      written.Add(o.pdf, Error{"the PDF blueprint " + o.pdf + " could not be written" +
                               (saved.error.empty() ? "" : ": " + saved.error)});
    }
  }
  if (!o.xlsx.empty()) {
    ProgressBar bar(progress, o.quiet || o.json);
    const XlsxOutcome saved =
        SaveXlsxBlueprint(o.xlsx, inputs, XlsxOptionsOf(app), prompter, progress, app.log);
    written.Add(saved.file, saved.result == XlsxSaveResult::Saved
                                ? Status{}
                                : Status{Error{"the spreadsheet " + saved.file + " could not be written" +
                                               (saved.error.empty() ? "" : ": " + saved.error)}});
  }
}

// Writes the table of the current table and the picture's colours into the
// colour table folder; an existing table is replaced only with --yes.
int AddColours(const CreateOptions& o, const CLI::App& cmd, ApplicationState& app, Progress& progress) {
  if (std::string problem = OpenPicture(o, app); !problem.empty()) return Fail(problem);
  if (std::string problem = SettleMosaic(o, cmd, app); !problem.empty()) return Fail(problem);
  AddColoursRequest request;
  request.name = o.addColours;
  request.newColours = o.newColours;
  request.onlyCustom = o.onlyCustom;
  request.palette = o.palette;
  request.replaceExisting = o.yes;
  const AddColoursOutcome outcome = AddColoursOnTheFly(app, app.session.Source, request, progress);
  for (const std::string& line : app.log.Lines()) std::cerr << line << "\n";
  if (outcome.exists) return Fail(outcome.error + " Give --yes to replace it.");
  if (!outcome.ok()) return Fail("the colour table was not written: " + outcome.error);
  if (o.json) {
    std::cout << nlohmann::json{{"table", outcome.file},
                                {"colours", outcome.colours},
                                {"added", outcome.added}}
                     .dump(2)
              << "\n";
  } else {
    std::cout << outcome.file << "\n";
  }
  return 0;
}

int RunCreate(const CreateOptions& o, const CLI::App& cmd) {
  CliPrompter prompter(o.quiet || o.json, o.yes);
  ApplicationState app;
  if (!StartUp(app, o.table, o.settingsFile, prompter)) return 1;
  ReadBricklinkCatalogue(app);  // the part categories and the wanted list
  if (const std::string problem = OptionProblem(o, app, cmd); !problem.empty()) return Fail(problem);
  ApplyCreateOptions(o, cmd, app);

  Progress progress;
  if (cmd.count("--add-colours") > 0) return AddColours(o, cmd, app, progress);
  CreateOutcome outcome;
  const std::string notMade = MakeMosaic(o, cmd, app, prompter, progress, outcome);
  for (const std::string& line : app.log.Lines()) std::cerr << line << "\n";
  if (!notMade.empty()) return Fail(notMade);
  if (!outcome.completed) return Fail("the mosaic was not completed");

  // Every requested output must be written for a zero exit status.
  Written written;
  written.files = outcome.savedFiles;
  if (!outcome.failures.empty()) written.ok = false;  // an automatic save failed
  for (const std::string& error : outcome.saveErrors) std::cerr << "error: " << error << "\n";
  WritePicturesAndProject(o, app, written);
  WriteBlueprints(o, app, prompter, progress, written);
  if (!WriteWantedLists(app, o.wanted, o.wantedCsv, "", written.files)) written.ok = false;
  if (o.json) {
    std::cout << Summary(app, outcome, written.files).dump(2) << "\n";
  } else if (!o.quiet) {
    std::cout << "Mosaic of " << app.session.MosaicWidth << " x " << app.session.MosaicHeight << " studs ("
              << app.session.Kind.Shown << "), " << app.session.ColoursUsed << " colours, "
              << outcome.costLabel << "\n";
    for (const auto& file : written.files) std::cout << "  wrote " << file << "\n";
  }
  return written.ok ? 0 : 1;
}

}  // namespace

void AddCreateCommand(CLI::App& app, ExitStatus& status) {
  static CreateOptions o;
  auto* cmd = app.add_subcommand("create", "Make a mosaic: match, fit bricks, render, and write its outputs");
  AddMatchingOptions(*cmd, o, /*pictureRequired=*/false);
  cmd->add_option("--settings", o.settingsFile,
                  "Settings file (INI) to start from instead of the program's own; options given here "
                  "override it");
  cmd->add_flag("--sideways", o.sideways, "Bricked like a wall");
  cmd->add_option("--pixels-per-stud", o.pixelsPerStud,
                  "Pixels per stud of the picture, a whole number from 8 to 60 (large mosaics get fewer)")
      ->check(CLI::Range(kMinPixelsPerStud, kMaxPixelsPerStud));
  cmd->add_option("--display", o.display, "Studs shown as brick, tube or pearl")
      ->check(CLI::IsMember({"brick", "tube", "pearl"}));
  cmd->add_flag("--no-3d", o.no3d, "Flat bricks without the stud overlay");
  cmd->add_option("--depth", o.depth, "Depth intensity of the 3D edges (1..10)")->check(CLI::Range(1, 10));
  cmd->add_option("--shade", o.shade, "Shade colour depth (2..12)")->check(CLI::Range(2, 12));
  cmd->add_option("--baseplate", o.baseplate,
                  "Baseplate index in the table's list (LEGO 0..2, Ministeck 0..3, pegboards 0..5)")
      ->check(CLI::Range(0, 5));
  cmd->add_flag("--apply-baseplate", o.applyBaseplate, "Round the size down to whole baseplates");
  auto* minAmount =
      cmd->add_option("--min-amount", o.minAmount, "Exclude shape-colour pairs used at most A times")
          ->check(CLI::Range(0, 10000000));
  cmd->add_option("--min-percent", o.minPercent, "The minimum amount as a percentage of all studs")
      ->check(CLI::Range(0.0, 100.0))
      ->excludes(minAmount);
  cmd->add_option("--iterate", o.iterate, "Iterate to the colour limit at speed S (1..10)")
      ->check(CLI::Range(1, 10));
  cmd->add_option("--crop", o.crop, "Crop rectangle X1,Y1,X2,Y2 in picture pixels");
  cmd->add_option("--png", o.png, "Mosaic picture to write as PNG");
  cmd->add_option("--jpg", o.jpg, "Mosaic picture to write as JPEG (quality 90)");
  cmd->add_option("--bmp", o.bmp, "Mosaic picture to write as BMP");
  cmd->add_option("--project", o.project, "Project file to write (table, settings and layout)");
  cmd->add_option("--open-project", o.openProject, "Reopen a saved project and render it again")
      ->check(CLI::ExistingFile);
  cmd->add_option("--pdf", o.pdf, "PDF blueprint to write (of bricks, or of Ministeck pieces)");
  cmd->add_option("--paper", o.paper, "Paper of the PDF blueprint")
      ->check(CLI::IsMember(std::vector<std::string>(std::begin(kPaperNames), std::end(kPaperNames))));
  cmd->add_flag("--landscape", o.landscape, "Landscape pages in the PDF blueprint");
  cmd->add_option("--studs-per-page", o.studsPerPage,
                  "Studs across and down on one page of the PDF blueprint (even, 8..68; default 32)")
      ->check(CLI::Range(8, 68));
  cmd->add_flag("--large-font", o.largeFont, "Large font size in the PDF blueprint");
  cmd->add_flag("--colours-on-new-page", o.coloursOnNewPage, "Each page's colour table on a page of its own");
  cmd->add_option("--xlsx", o.xlsx, "XLSX blueprint to write (the extension becomes .xlsx)");
  cmd->add_option("--label", o.label, "What the spreadsheet's layout cells show")
      ->check(CLI::IsMember({"sequence", "code", "name"}));
  cmd->add_option("--wanted", o.wanted, "BrickLink wanted list (XML) of the mosaic's parts to write");
  cmd->add_option("--wanted-csv", o.wantedCsv, "The same list as a Pick a Brick style CSV");
  cmd->add_option(
      "--seed", o.seed,
      "Ministeck: seed of the random pieces, for a layout that can be made again (0: from the clock)");
  cmd->add_flag("--minimise-singles", o.minimiseSingles, "Ministeck: minimise the use of 1x1 pieces");
  cmd->add_flag("--no-cost-optimising", o.noCostOptimising, "Ministeck: do not optimise for cost");
  cmd->add_flag("--no-l-shapes", o.noLShapes, "Ministeck: lay no L-shapes");
  cmd->add_option("--set-price", o.setPrice, "Ministeck: the price of one set (default 0.15)");
  cmd->add_option("--strip-price", o.stripPrice,
                  "Ministeck: the price of one strip of single squares (default 0.15)");
  auto* pegboard = cmd->add_option(
      "--pegboard", o.pegboard,
      "Beads: lay the mosaic on the pegboard BOARD (a picture file, or a board of the pegboard "
      "folder such as \"5 Heart.png\"): black pixels are pegs");
  cmd->add_flag("--no-pegboard", o.noPegboard,
                "Beads: a rectangular mosaic even when the settings apply a pegboard")
      ->excludes(pegboard);
  cmd->add_option("--peg-correction", o.pegCorrection,
                  "Beads: peg size correction of the beads drawn (-10..10)")
      ->check(CLI::Range(-10, 10));
  auto* addColours = cmd->add_option(
      "--add-colours", o.addColours,
      "Write no mosaic but the colour table NAME in the colour table folder: the table's colours and the "
      "picture's colours farthest from them (prints the file written)");
  cmd->add_option("--new-colours", o.newColours,
                  "--add-colours: how many colours the picture may add (default 8)")
      ->check(CLI::Range(0, 1000))
      ->needs(addColours);
  cmd->add_flag("--only-custom", o.onlyCustom,
                "--add-colours: a table of the picture's colours alone, without the table's own")
      ->needs(addColours);
  cmd->add_option("--palette", o.palette,
                  "--add-colours: replace each new colour by the nearest colour of this standard palette "
                  "(a .dat of the standards folder, such as \"RAL Classic\", or a file)")
      ->needs(addColours);
  cmd->add_flag("--auto-save", o.autoSave, "Also save the result beside the picture as the settings say");
  cmd->add_flag("--json", o.json, "Print size, bricks per shape and colour, cost and completion as JSON");
  cmd->add_flag("--yes", o.yes,
                "Answer Yes to questions (such as going on with a wall of mixed stud widths, or replacing "
                "a table with --add-colours)");
  cmd->callback([&status, cmd] { status.value = RunCreate(o, *cmd); });
}

}  // namespace tessellora::cli
