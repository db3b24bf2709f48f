// The dataset reader and its validator on any bytes, read both as a colour
// table and as a project. A file the reader accepts is written again and
// must read back.

#include "FuzzSupport.h"
#include "app/ApplicationState.h"
#include "core/Prompter.h"
#include "tables/Dataset.h"

using namespace tessellora;

namespace {

DatasetReadOutcome Read(ApplicationState& app, Prompter& prompter, const std::string& file, bool project) {
  app.session.folders = fuzz::ScratchFolders();
  app.session.DataFile = project ? EmergencyTablePath(app.session.folders.TempFolder) : file;
  app.session.OldDataFile = EmergencyTablePath(app.session.folders.TempFolder);
  app.session.Restoring = project;
  const DatasetServices services{prompter, app.log, app.texts};
  return ReadSessionDataset(app.session, app.table, app.settings, services, {}, project ? file : "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = fuzz::ScratchFolders().TempFolder + "/input.xml";
  fuzz::WriteInput(file, data, size);
  UnattendedPrompter prompter(false);
  (void)DatasetProblems(file, LanguageTexts::BuiltinEnglish());

  for (const bool project : {false, true}) {
    ApplicationState app;
    const DatasetReadOutcome first = Read(app, prompter, file, project);
    if (!first.ok) continue;
    const std::string again = fuzz::ScratchFolders().TempFolder + "/again.xml";
    fuzz::Check(static_cast<bool>(WriteDataset(again, app.table, WriteContextOf(app.session, app.settings),
                                               project, app.log)),
                "an accepted file cannot be written again");
    ApplicationState reread;
    fuzz::Check(Read(reread, prompter, again, project).ok, "a written file does not read back");
  }
  return 0;
}
