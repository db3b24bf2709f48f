#pragma once
// What the engine commands of the CLI share: the colour table they work
// with and a progress bar on the terminal.

#include <string>

#include "app/ApplicationState.h"
#include "cli/CliPrompter.h"
#include "core/Progress.h"

namespace tessellora::cli {

// Sets up folders (TESSELLORA_HOME is honoured), writes the emergency table
// to the temporary folder and reads `tableFile`, or the built-in emergency
// table when it is empty. False (with the reasons on standard error) when
// the table cannot be read.
bool LoadTable(ApplicationState& app, const std::string& tableFile, CliPrompter& prompter);

// Draws "label [#####     ] 42%" on standard error while attached to a
// terminal; silent otherwise or when quiet.
class ProgressBar {
 public:
  ProgressBar(Progress& progress, bool quiet);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

 private:
  Progress& progress_;
  bool active_;
};

}  // namespace tessellora::cli
