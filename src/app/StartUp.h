#pragma once
// The start-up sequence of the application. Each step that fails writes its
// mark into a ten-character code ("000-000-00") and the rest still runs; a
// changed code ends in one fatal message.

#include <functional>
#include <string>

#include "app/ApplicationState.h"
#include "app/Settings.h"
#include "core/Prompter.h"

namespace tessellora {

inline constexpr const char* kStartCodeClean = "000-000-00";

// Steps that belong to the windows or to later stages. A hook returns false
// when its step failed; an empty hook is a step that succeeded.
struct StartUpHooks {
  std::function<bool()> PrepareStyles;  // visual-style list
  std::function<bool()> LoadSettings;   // the settings file; runs before the language
  std::function<bool()> PreparePages;   // pages, stud images, size label
  std::function<bool()> PrepareExtras;  // result page, pegboards, palettes, animation
  std::function<bool()> LoadSource;     // recent files and the last source picture
  DatasetHooks dataset;
};

struct StartUpResult {
  std::string code = kStartCodeClean;
  bool terminate = false;  // the failure is one the program cannot run with
  bool ok() const { return code == kStartCodeClean; }
};

// Marks position (1-based, the dashes counted) of the code.
void MarkStartCode(std::string& code, int position, char mark);

// The fatal message for a start-up code.
std::string FatalStartMessage(const LanguageTexts& texts, const std::string& code);

// Resolves the folders, writes the emergency table, reads the settings, the
// language and the colour table, builds the recent-files menu and runs the
// hooks, in the product's order.
StartUpResult RunStartUp(ApplicationState& app, Prompter& prompter, const StartUpHooks& hooks = {});

}  // namespace tessellora
