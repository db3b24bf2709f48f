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
  // The command line reads a table of its own (--table): the current table
  // is then not read.
  bool SkipTable = false;
  // The command line reads the catalogue copy only in the commands that use
  // it (half a megabyte of XML is not read for every match).
  bool SkipCatalogue = false;
};

struct StartUpResult {
  std::string code = kStartCodeClean;
  bool terminate = false;  // the failure is one the program cannot run with
  bool ok() const { return code.find_first_not_of("0-") == std::string::npos; }
};

// Marks position (1-based, the dashes counted) of the code.
void MarkStartCode(std::string& code, int position, char mark);

// The fatal message for a start-up code.
std::string FatalStartMessage(const LanguageTexts& texts, const std::string& code);

// Resolves the folders, writes the emergency table, reads the settings, the
// language and the colour table, builds the recent-files menu and runs the
// hooks, in the product's order. The first start (no settings file yet)
// installs the shipped colour tables and makes "LEGO plates" current.
StartUpResult RunStartUp(ApplicationState& app, Prompter& prompter, const StartUpHooks& hooks = {});

inline constexpr const char* kActivateCodeClean = "000-00";

// The window steps of the first activation, each false when it failed.
struct ActivationHooks {
  std::function<bool()> ApplyTexts;     // language texts onto the windows, column widths
  std::function<bool()> Catalogue;      // the catalogue data and its overview
  std::function<bool()> LayOut;         // the main window's layout, the about text
  std::function<bool()> SizeChange;     // baseplate size and size change
  std::function<bool()> SelectStyle;    // the active style in the style list
  std::function<bool()> WallAndGuides;  // "Bricked like a wall" for the table, size change, guides
  std::function<bool()> StartTimers;    // start time, update timer
};

// The first activation of the main window, once (Activated guards it): a
// six-character code "000-00" collects the failures; a changed code ends in
// the fatal message, and failures of the catalogue, the size change or the
// timers end the program.
StartUpResult RunFirstActivation(ApplicationState& app, Prompter& prompter,
                                 const ActivationHooks& hooks = {});

}  // namespace tessellora
