#include "cli/CliSupport.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <mutex>

#include "app/Folders.h"
#include "core/Files.h"
#include "tables/Dataset.h"

namespace tessellora::cli {

bool LoadTable(ApplicationState& app, const std::string& tableFile, CliPrompter& prompter) {
  MosaicSession& s = app.session;
  s.folders = ResolveFolders();
  if (auto status = WriteEmergencySet(s.folders.TempFolder); !status) {
    std::cerr << "error: " << status.error() << "\n";
    return false;
  }
  if (!tableFile.empty() && !FileExists(tableFile)) {
    std::cerr << "error: the colour table " << tableFile << " does not exist\n";
    return false;
  }
  s.DataFile = tableFile.empty() ? EmergencyTablePath(s.folders.TempFolder) : tableFile;
  s.OldDataFile = s.DataFile;
  const std::string file = s.DataFile;
  const DatasetServices services{prompter, app.log, app.texts};
  const DatasetReadOutcome outcome = ReadSessionDataset(s, app.table, app.settings, services);
  if (!outcome.ok) {
    std::cerr << "error: the colour table " << file << " cannot be read\n";
    return false;
  }
  return true;
}

namespace {
std::mutex drawing;
}

ProgressBar::ProgressBar(Progress& progress, bool quiet)
    : progress_(progress), active_(!quiet && ::isatty(STDERR_FILENO) != 0) {
  if (!active_) return;
  progress_.SetListener([last = -1](const Progress& p) mutable {
    const int percent = p.Percent();
    if (percent == last) return;
    last = percent;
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

}  // namespace tessellora::cli
