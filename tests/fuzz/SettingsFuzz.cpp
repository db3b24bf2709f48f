// The settings file on any bytes: the INI parser, reading every key, the
// currency settings and the recent pictures. The INI text of a parsed file
// parses to the same text, and settings saved, read and saved again give
// the same file.

#include "FuzzSupport.h"
#include "app/ApplicationState.h"
#include "app/Settings.h"
#include "core/IniFile.h"

using namespace tessellora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const IniFile ini = IniFile::Parse(text);
  const std::string written = ini.ToText();
  fuzz::CheckSame(written, IniFile::Parse(written).ToText(), "the INI text does not parse back to itself");

  const SessionFolders& folders = fuzz::ScratchFolders();
  fuzz::WriteInput(folders.SettingsFile, data, size);
  ApplicationState app;
  app.session.folders = folders;
  if (!LoadSettings(app)) return 0;
  (void)LoadCurrencySettings(app);
  BuildRecentMenu(app);
  if (!SaveSettings(app)) return 0;
  const std::string saved = fuzz::ReadText(folders.SettingsFile);
  ApplicationState again;
  again.session.folders = folders;
  fuzz::Check(static_cast<bool>(LoadSettings(again)), "saved settings cannot be read");
  (void)LoadCurrencySettings(again);
  BuildRecentMenu(again);
  fuzz::Check(SaveSettings(again), "settings read back cannot be saved");
  fuzz::CheckSame(saved, fuzz::ReadText(folders.SettingsFile), "saved settings read back differently");
  return 0;
}
