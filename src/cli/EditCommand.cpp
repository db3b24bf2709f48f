// tessellora-cli edit: the Builder's brick edits on a project's mosaic.
// The project is made into its mosaic again, the edits are applied in the
// order given, and the project (with the edited layout), the edited result
// picture and the Builder's layers are written. Any refused edit writes
// nothing.

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/BricklinkCommands.h"
#include "app/BuilderCommands.h"
#include "app/PictureIntake.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "core/Text.h"
#include "imaging/Imaging.h"
#include "tables/Dataset.h"

namespace tessellora::cli {

namespace {

struct EditRequest {
  std::string at;      // "X,Y", studs counted from 1 as the Builder shows them
  std::string colour;  // a colour name of the table or its BrickLink number
  bool all = false;
};

struct EditOptions {
  std::string project;
  std::vector<EditRequest> edits;
  std::string out;
  std::string png;
  std::string psd;
  bool json = false;
};

// What one edit did, for the summary.
struct EditDone {
  int x = 0;  // as given, from 1
  int y = 0;
  std::string from;
  std::string to;
  int bricks = 0;
};

int Fail(const std::string& message) {
  std::cerr << "error: " << message << "\n";
  return 1;
}

// The colour a name or BrickLink number names: the number first when the
// text is one, then the name (exact, else ignoring case); -1 when none.
int FindColour(const ColourTable& table, const std::string& text) {
  const std::string wanted = Trim(text);
  if (const std::optional<int32_t> number = ParseInt32(wanted)) {
    for (int c = 0; c < table.ColourCount; ++c)
      if (table.ColourNumbers[static_cast<size_t>(c)] == *number) return c;
  }
  for (int c = 0; c < table.ColourCount; ++c)
    if (table.ColourNames[static_cast<size_t>(c)] == wanted) return c;
  for (int c = 0; c < table.ColourCount; ++c)
    if (ToLower(table.ColourNames[static_cast<size_t>(c)]) == ToLower(wanted)) return c;
  return -1;
}

// The edits in the order their options came: --colour and --all belong to
// the --at before them.
std::string CollectEdits(const CLI::App& cmd, const std::vector<std::string>& at,
                         const std::vector<std::string>& colours, std::vector<EditRequest>& edits) {
  size_t nextAt = 0;
  size_t nextColour = 0;
  for (const CLI::Option* option : cmd.parse_order()) {
    const std::string name = option->get_name();
    if (name == "--at") {
      edits.push_back(EditRequest{at.at(nextAt++), "", false});
    } else if (name == "--colour" || name == "--all") {
      if (edits.empty()) return name + " must follow an --at";
      if (name == "--all") {
        edits.back().all = true;
      } else {
        if (!edits.back().colour.empty()) return "two colours for the edit at " + edits.back().at;
        edits.back().colour = colours.at(nextColour++);
      }
    }
  }
  if (edits.empty()) return "no edit given: --at X,Y --colour NAME";
  for (const EditRequest& edit : edits)
    if (edit.colour.empty()) return "no --colour for the edit at " + edit.at;
  return "";
}

// Why the colour cannot be picked for the selected brick.
std::string PickRefusal(const ColourTable& table, const BrickEdit& edit, int colour) {
  if (edit.EDs < 0) return "the brick's shape is not in the table";
  if (table.BrickAvailable(edit.EDs, colour) != 1)
    return table.ColourNames[static_cast<size_t>(colour)] + " is not available for the shape " +
           table.BrickIDs[static_cast<size_t>(edit.EDs)];
  return "the stock of " + table.BrickIDs[static_cast<size_t>(edit.EDs)] + " in " +
         table.ColourNames[static_cast<size_t>(colour)] + " is used up";
}

// Applies one edit; the refusal, or "" when done.
std::string ApplyEdit(BuilderModel& model, const ColourTable& table, const EditRequest& request,
                      EditDone& done) {
  char tail = 0;
  if (std::sscanf(request.at.c_str(), "%d,%d%c", &done.x, &done.y, &tail) != 2)
    return "--at " + request.at + " is not X,Y";
  if (!model.SelectBrick(done.x - 1, done.y - 1)) return "no brick lies at " + request.at;
  const int colour = FindColour(table, request.colour);
  if (colour < 0) return "the table has no colour " + request.colour;
  const BrickEdit& edit = model.Edit();
  done.from = table.ColourNames[static_cast<size_t>(edit.OldCol)];
  done.to = table.ColourNames[static_cast<size_t>(colour)];
  if (colour == edit.OldCol) return "";  // nothing to change
  if (!model.PickColour(colour)) return PickRefusal(table, edit, colour) + " (edit at " + request.at + ")";
  const EditOutcome outcome = model.Apply(request.all);
  if (!outcome.refusal.empty()) return outcome.refusal;
  done.bricks = outcome.bricks;
  return "";
}

nlohmann::json Summary(const ApplicationState& app, const std::vector<EditDone>& done,
                       const std::vector<std::string>& written) {
  const ColourTable& t = app.table;
  nlohmann::json edits = nlohmann::json::array();
  for (const EditDone& edit : done)
    edits.push_back(
        {{"x", edit.x}, {"y", edit.y}, {"from", edit.from}, {"to", edit.to}, {"bricks", edit.bricks}});
  long long total = 0;
  const nlohmann::json bricks = BricksUsedJson(t, total);
  return {{"edits", edits},       {"totalCost", app.session.TotalCost},
          {"priceUnit", t.Unity}, {"currency", app.session.CurrencyCode},
          {"brickCount", total},  {"bricks", bricks},
          {"written", written}};
}

int RunEdit(const EditOptions& o) {
  CliPrompter prompter(true, true);
  ApplicationState app;
  if (!StartUp(app, "", "", prompter)) return 1;
  ReadBricklinkCatalogue(app);         // the part categories of the mosaic made again
  app.settings.AutomaticSave = false;  // results go where the options say
  Progress progress;
  const CreateOutcome made = OpenProject(app, o.project, prompter, progress);
  if (!made.completed) {
    for (const std::string& line : app.log.Lines()) std::cerr << line << "\n";
    return Fail("the project " + o.project + " could not be made into a mosaic");
  }

  BuilderModel model(BuilderTargetOf(app));
  if (model.Target().flavour == BuilderFlavour::Pictures)
    return Fail("the bricks of this kind of mosaic cannot be edited yet");
  if (!o.psd.empty()) {
    // Built before the edits, as the window builds them when it opens: the
    // edits are then drawn into them.
    Result<BuilderLayers> layers = OpenBuilderLayers(app, progress);
    if (!layers) return Fail(layers.error());
    model.SetLayers(std::move(*layers));
  }

  std::vector<EditDone> done;
  for (const EditRequest& request : o.edits) {
    EditDone edit;
    if (const std::string refusal = ApplyEdit(model, app.table, request, edit); !refusal.empty())
      return Fail(refusal + "; nothing was written");
    done.push_back(edit);
  }

  std::vector<std::string> written;
  bool ok = true;
  const auto add = [&](const std::string& file, const Status& status) {
    if (status) {
      written.push_back(file);
    } else {
      std::cerr << "error: " << status.error() << "\n";
      ok = false;
    }
  };
  add(o.out, WriteDataset(o.out, app.table, WriteContextOf(app.session, app.settings), true, app.log));
  if (!o.png.empty()) add(o.png, SavePng(app.session.Result, o.png));
  if (!o.psd.empty()) add(o.psd, SaveBuilderLayers(app, model.Layers(), o.psd));

  if (o.json) {
    std::cout << Summary(app, done, written).dump(2) << "\n";
  } else {
    for (const std::string& file : written) std::cout << "wrote " << file << "\n";
  }
  return ok ? 0 : 1;
}

}  // namespace

void AddEditCommand(CLI::App& app, ExitStatus& status) {
  static EditOptions o;
  static std::vector<std::string> at;
  static std::vector<std::string> colours;
  auto* cmd = app.add_subcommand(
      "edit", "Change the colour of bricks of a project's mosaic as the Builder does, and write the result");
  cmd->add_option("PROJECT", o.project, "The project file")->required()->check(CLI::ExistingFile);
  cmd->add_option("--at", at,
                  "The brick covering stud X,Y (counted from 1, left to right and top to bottom, as the "
                  "Builder's stud position shows; any cell of a Ministeck L-shape takes the whole L); "
                  "repeat for further edits")
      ->required()
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cmd->add_option("--colour", colours, "The new colour of the edit before: a colour name or BrickLink number")
      ->required()
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  static int allCount = 0;
  cmd->add_flag("--all", allCount,
                "Also every brick of the same colour and size (either way round) as the edit's brick; "
                "for a Ministeck L-shape every L-shape of its colour");
  cmd->add_option("--project", o.out, "The project to write, with the edited layout")->required();
  cmd->add_option("--png", o.png, "The edited mosaic picture to write as PNG");
  cmd->add_option("--psd", o.psd, "The Builder's layers to write as a Photoshop file");
  cmd->add_flag("--json", o.json, "Print the edits made, the total cost and the brick counts as JSON");
  cmd->callback([&status, cmd] {
    o.edits.clear();
    if (const std::string problem = CollectEdits(*cmd, at, colours, o.edits); !problem.empty()) {
      status.value = Fail(problem);
      return;
    }
    status.value = RunEdit(o);
  });
}

}  // namespace tessellora::cli
