#include "app/ProjectCommands.h"

#include "core/ErrorCodes.h"
#include "core/Files.h"
#include "core/Text.h"
#include "lang/TextKeys.h"

namespace tessellora {

namespace {

DatasetServices ServicesOf(ApplicationState& app, Prompter& prompter) {
  return DatasetServices{prompter, app.log, app.texts};
}

// The outcome of a read as a status; a good one puts the equal colours on
// the clipboard.
Status Concluded(ApplicationState& app, const DatasetReadOutcome& outcome, const std::string& file) {
  if (outcome.ok) {
    app.clipboard = outcome.equalColours;
    return {};
  }
  if (outcome.rejected) return Error{file + " cannot be read: it is not a valid colour table or project"};
  return Error{file + " cannot be read: " + outcome.error};
}

}  // namespace

Status OpenTable(ApplicationState& app, const std::string& file, Prompter& prompter,
                 const DatasetHooks& hooks) {
  MosaicSession& s = app.session;
  s.OldDataFile = s.DataFile;
  s.DataFile = file;
  const DatasetReadOutcome outcome =
      ReadSessionDataset(s, app.table, app.settings, ServicesOf(app, prompter), hooks);
  return Concluded(app, outcome, file);
}

Status ReadProject(ApplicationState& app, const std::string& file, Prompter& prompter,
                   const DatasetHooks& hooks) {
  MosaicSession& s = app.session;
  s.Restoring = true;
  const DatasetReadOutcome outcome =
      ReadSessionDataset(s, app.table, app.settings, ServicesOf(app, prompter), hooks, file);
  s.Restoring = false;
  return Concluded(app, outcome, file);
}

std::string ProjectFileFor(const std::string& projectFolder, const std::string& name) {
  const std::string trimmed = Trim(name);
  if (trimmed.empty() || trimmed == "." || trimmed == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return "";
  return JoinPath(projectFolder, name + ".xml");
}

Result<std::string> SaveProject(ApplicationState& app, Prompter& prompter) {
  const LanguageTexts& texts = app.texts;
  const auto name =
      prompter.AskText(texts.Iact(iact::NameOfNewProject), texts.Iact(iact::ProjectName), "MyProject");
  if (!name) return std::string();
  auto failed = [&app](const std::string& reason) -> Result<std::string> {
    app.log.LogMessage(errors::kSaveProject);
    return Error{reason};
  };
  const std::string file = ProjectFileFor(app.session.folders.ProjectFolder, *name);
  if (file.empty()) return failed("\"" + *name + "\" is not a name a project can be saved under");
  if (FileExists(file)) {
    const std::string question = texts.Iact(iact::ProjectFile) + " \"" + *name + "\" " +
                                 texts.Iact(iact::AlreadyExists) + "\n" + texts.Iact(iact::ReplaceThisFile);
    if (!prompter.Ask(question)) return std::string();
  }
  app.session.ProjectName = *name;
  if (Status made = EnsureDirectory(app.session.folders.ProjectFolder); !made) return failed(made.error());
  if (Status written = WriteDataset(file, app.table, WriteContextOf(app.session, app.settings), true, app.log);
      !written)
    return failed(written.error());
  return file;
}

}  // namespace tessellora
