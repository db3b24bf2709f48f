// Opening a project makes its mosaic again: read, size change, create and
// render, as File > Open project does. Projects of more than 64 studs a
// side or more than 16 pixels per stud are only read, so that no input
// makes a run slow; their numbers still go through the reader's checks.

#include <sys/stat.h>

#include "FuzzSupport.h"
#include "app/ApplicationState.h"
#include "app/PictureIntake.h"
#include "app/ProjectCommands.h"
#include "core/Progress.h"
#include "core/Prompter.h"

using namespace tessellora;

namespace {

constexpr int kMaxStuds = 64;
constexpr double kMaxPixelsPerStud = 16;
// A project's picture must be a small regular file (a path to /dev/zero
// would read forever).
constexpr off_t kMaxPictureBytes = 4 << 20;

bool SmallEnough(const ApplicationState& app) {
  const MosaicSession& s = app.session;
  const MosaicSettings& m = app.settings;
  const auto within = [](double v) { return v >= 0 && v <= kMaxStuds; };
  if (!within(m.Width) || !within(m.Height) || !within(s.MosaicWidth) || !within(s.MosaicHeight))
    return false;
  if (s.SavedLayout.Width() > 2 * kMaxStuds || s.SavedLayout.Height() > 2 * kMaxStuds) return false;
  if (!(m.SizeMultiplier >= 0 && m.SizeMultiplier <= kMaxPixelsPerStud)) return false;
  if (!s.SourceFile.empty()) {
    struct stat info {};
    if (stat(s.SourceFile.c_str(), &info) == 0 && (!S_ISREG(info.st_mode) || info.st_size > kMaxPictureBytes))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const SessionFolders& folders = fuzz::ScratchFolders();
  const std::string file = folders.ProjectFolder + "/input.xml";
  fuzz::WriteInput(file, data, size);
  UnattendedPrompter prompter(false);

  {
    ApplicationState app;
    app.session.folders = folders;
    app.session.DataFile = app.session.OldDataFile = EmergencyTablePath(folders.TempFolder);
    if (!ReadProject(app, file, prompter) || !SmallEnough(app)) return 0;
  }
  ApplicationState app;
  app.session.folders = folders;
  app.session.DataFile = app.session.OldDataFile = EmergencyTablePath(folders.TempFolder);
  Progress progress;
  (void)OpenProject(app, file, prompter, progress);
  return 0;
}
