#pragma once
// Everything the application owns: the session, the one loaded colour table,
// the catalogue copy, the settings and preferences, the recent pictures, the
// logbook and the language texts. The GUI's application object and each CLI
// command hold one; tests build their own.

#include <string>
#include <vector>

#include "app/MosaicSession.h"
#include "app/Settings.h"
#include "bricklink/Catalogue.h"
#include "core/Logbook.h"
#include "core/MosaicSettings.h"
#include "lang/LanguageTexts.h"
#include "tables/ColourTable.h"

namespace tessellora {

struct ApplicationState {
  MosaicSession session;
  ColourTable table;
  Catalogue catalogue;  // the BrickLink catalogue copy, read at start-up and after an update
  MosaicSettings settings;
  Preferences preferences;  // the settings file's keys the engine does not read
  RecentFiles recent;
  Logbook log;
  LanguageTexts texts = LanguageTexts::BuiltinEnglish();
  std::vector<std::string> languages;  // the language files found at the last listing
  std::string clipboard;               // text the last command put on the clipboard
};

}  // namespace tessellora
