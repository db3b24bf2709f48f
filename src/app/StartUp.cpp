#include "app/StartUp.h"

#include <filesystem>

#include "app/BricklinkCommands.h"
#include "app/Folders.h"
#include "bricklink/Catalogue.h"
#include "core/Files.h"
#include "lang/Languages.h"
#include "lang/TextKeys.h"
#include "layout/ShippedPegboards.h"
#include "tables/Dataset.h"
#include "tables/ShippedTables.h"

namespace tessellora {

void MarkStartCode(std::string& code, int position, char mark) {
  if (position >= 1 && static_cast<size_t>(position) <= code.size())
    code[static_cast<size_t>(position) - 1] = mark;
}

std::string FatalStartMessage(const LanguageTexts& texts, const std::string& code) {
  // Texts that a broken language file left at their defaults fall back to
  // the built-in English.
  auto text = [&](int key) {
    return texts.IsDefault(TextSection::Interactive, key) ? LanguageTexts::BuiltinEnglish().Iact(key)
                                                          : texts.Iact(key);
  };
  return text(iact::FatalStart) + "\n" + text(iact::FatalContact) + "\nError code: " + code;
}

namespace {

bool RunHook(const std::function<bool()>& hook) {
  try {
    return !hook || hook();
  } catch (...) {
    return false;
  }
}

// The shipped tables go into the colour table folder and the plates become
// the current table; when they cannot be written the emergency table serves.
void InstallFirstTables(ApplicationState& app) {
  MosaicSession& session = app.session;
  if (const Status installed = InstallShippedTables(session.folders.ColourTableFolder); !installed) {
    app.log.LogMessage(installed.error());
    return;
  }
  session.DataFile = ShippedTablePath(session.folders.ColourTableFolder, kDefaultTableName);
}

// The bead brands' palettes go into the standards folder at every start, so
// that a folder made before they shipped gets them too; a palette the user
// changed or replaced is left alone. A failure is logged; the beads page then
// finds no palette.
void InstallPalettes(ApplicationState& app) {
  if (const Status installed = InstallShippedPalettes(app.session.folders.StandardsFolder); !installed)
    app.log.LogMessage(installed.error());
}

// The shipped pegboards go into the pegboard folder at every start, in the
// same way; a failure is logged and the beads page shows what the folder has.
void InstallPegboards(ApplicationState& app) {
  if (const Status installed = InstallShippedPegboards(app.session.folders.PegboardFolder); !installed)
    app.log.LogMessage(installed.error());
}

// Our catalogue copy goes into a catalogue folder that holds none of its
// files; its prices match the shipped tables, so they carry its version and
// raise no refresh question. A failure is logged and the program runs on
// without a catalogue.
void InstallCatalogue(ApplicationState& app) {
  MosaicSession& session = app.session;
  const Result<bool> installed = InstallShippedCatalogue(session.folders.CatalogueFolder);
  if (!installed) {
    app.log.LogMessage(installed.error());
    return;
  }
  if (*installed) session.CatalogueVersion = std::string(kShippedCatalogueVersion);
}

bool LoadLanguage(ApplicationState& app) {
  MosaicSession& session = app.session;
  app.languages = ListLanguages(session.folders.LanguageFolder, session.LanguageName, app.log);
  return static_cast<bool>(ReadLanguage(session.folders.LanguageFolder, session.LanguageName, app.texts));
}

}  // namespace

StartUpResult RunStartUp(ApplicationState& app, Prompter& prompter, const StartUpHooks& hooks) {
  StartUpResult result;
  std::string& code = result.code;
  MosaicSession& session = app.session;

  // 1. Reset.
  session.Reset();
  app.table.Unity = 100;

  // 2. Folders.
  if (session.folders.DataFolder.empty()) session.folders = ResolveFolders();
  // A folder that cannot be made shows up in the steps that need it.
  (void)CreateFolders(session.folders);

  // 3. The temporary folder and the emergency table in it, without the
  // scratch of earlier sessions.
  CleanScratch(session.folders);
  if (!WriteEmergencySet(session.folders.TempFolder)) MarkStartCode(code, 1, 'D');

  // 4. Visual styles.
  if (!RunHook(hooks.PrepareStyles)) MarkStartCode(code, 2, '2');

  // 5. Settings, then the language.
  const bool firstStart = IsFirstStart(session.folders);
  bool settingsOk = true;
  try {
    settingsOk = static_cast<bool>(LoadSettings(app));
    if (firstStart) InstallFirstTables(app);
    InstallPalettes(app);
    InstallPegboards(app);
    InstallCatalogue(app);
    // A currency failure is logged there ("Config error E2") and is not one
    // of the start-up's.
    (void)LoadCurrencySettings(app);
    settingsOk = RunHook(hooks.LoadSettings) && settingsOk;
    settingsOk = LoadLanguage(app) && settingsOk;
  } catch (...) {
    settingsOk = false;
  }
  if (!settingsOk) MarkStartCode(code, 3, 'C');

  // The catalogue copy, before the table whose prices it may refresh.
  if (!hooks.SkipCatalogue) ReadBricklinkCatalogue(app);

  // 6. The colour table. A refused table is not a start-up failure: the
  // validator has warned, and the previous table, or else the emergency
  // table, is read instead so that the program never runs without colours.
  if (!hooks.SkipTable) try {
      const DatasetServices services{prompter, app.log, app.texts};
      DatasetReadOutcome outcome =
          ReadSessionDataset(session, app.table, app.settings, services, hooks.dataset);
      for (int fallback = 0; outcome.rejected && fallback < 2; ++fallback) {
        if (fallback == 0) {
          ApplyDataFileFallback(session);
        } else {
          session.DataFile = EmergencyTablePath(session.folders.TempFolder);
        }
        outcome = ReadSessionDataset(session, app.table, app.settings, services, hooks.dataset);
      }
      app.clipboard = outcome.equalColours;
      if (!outcome.ok && !outcome.rejected) MarkStartCode(code, 5, 'A');
    } catch (...) {
      MarkStartCode(code, 5, 'A');
    }

  // 7 to 9. Pages, extras, recent files and the source picture.
  if (!RunHook(hooks.PreparePages)) MarkStartCode(code, 7, 'E');
  if (!RunHook(hooks.PrepareExtras)) MarkStartCode(code, 9, 'F');
  bool sourceOk = true;
  try {
    BuildRecentMenu(app);
  } catch (...) {
    sourceOk = false;
  }
  if (!RunHook(hooks.LoadSource) || !sourceOk) MarkStartCode(code, 10, '4');

  // 10. One fatal message for everything that failed.
  if (!result.ok()) {
    prompter.Fatal(FatalStartMessage(app.texts, code));
    result.terminate = code[6] == 'E';
  }
  return result;
}

StartUpResult RunFirstActivation(ApplicationState& app, Prompter& prompter, const ActivationHooks& hooks) {
  StartUpResult result;
  result.code = kActivateCodeClean;
  MosaicSession& session = app.session;
  if (session.Activated) return result;
  std::string& code = result.code;

  RunHook(hooks.ApplyTexts);
  if (!RunHook(hooks.Catalogue)) MarkStartCode(code, 1, 'C');
  RunHook(hooks.LayOut);
  session.FormsReady = true;
  if (!RunHook(hooks.SizeChange)) MarkStartCode(code, 2, 'B');
  session.Activated = true;

  // The animation's scratch path file does not outlive a session.
  bool cleaned = true;
  const std::string scratch = JoinPath(session.folders.TempFolder, "Custom.pbx");
  std::error_code ec;
  if (std::filesystem::exists(scratch, ec) && !std::filesystem::remove(scratch, ec)) cleaned = false;
  if (!RunHook(hooks.SelectStyle) || !cleaned) MarkStartCode(code, 3, 'D');
  if (!RunHook(hooks.WallAndGuides)) MarkStartCode(code, 5, '2');
  if (!RunHook(hooks.StartTimers)) MarkStartCode(code, 6, '6');

  if (!result.ok()) {
    prompter.Fatal(FatalStartMessage(app.texts, code));
    result.terminate = code[0] == 'C' || code[1] == 'B' || code[5] == '6';
  }
  return result;
}

}  // namespace tessellora
