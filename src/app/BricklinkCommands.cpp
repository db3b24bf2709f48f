#include "app/BricklinkCommands.h"

#include <filesystem>

#include "app/MosaicSession.h"
#include "app/ProjectCommands.h"
#include "core/Files.h"
#include "core/Text.h"
#include "lang/TextKeys.h"

namespace tessellora {

void ReadBricklinkCatalogue(ApplicationState& app) {
  app.catalogue = ReadCatalogue(app.session.folders.CatalogueFolder);
}

DatasetHooks WithCatalogueHooks(ApplicationState& app, Prompter& prompter, DatasetHooks hooks) {
  // The reader has asked whether to replace the old prices; it writes the
  // table back only when the user wants it kept.
  hooks.RefreshBricklinkPrices = [&app, &prompter](ColourTable& table) {
    RefreshBricklinkPrices(table, app.catalogue);
    const LanguageTexts& texts = app.texts;
    const std::string question = texts.Iact(iact::ValuesUpdated) + "\n" + texts.Iact(iact::SaveToKeepValues) +
                                 "   \n\n" + texts.Iact(iact::SaveDataNow);
    if (!prompter.Ask(question)) return;
    DatasetWriteContext context = WriteContextOf(app.session, app.settings);
    // The table is now of the current catalogue.
    if (const Status saved = WriteDataset(app.session.DataFile, table, context, false, app.log); !saved)
      prompter.Warn(saved.error());
    else
      table.TableCatalogue = app.session.CatalogueVersion;
  };
  return hooks;
}

std::string BricklinkTableFile(const ApplicationState& app, const std::string& name) {
  // The same rule as project names: a plain file name, ".xml" added.
  return ProjectFileFor(app.session.folders.ColourTableFolder, name);
}

Status SaveBricklinkTable(ApplicationState& app, const CatalogueMatrix& matrix, const std::string& file,
                          Prompter& prompter) {
  const int unity = app.table.Unity > 0 ? app.table.Unity : 100;
  Result<ColourTable> built = CreateNewTable(app.catalogue, matrix, unity, app.session.CatalogueVersion);
  if (!built) return Error{built.error()};
  if (const Status folder = EnsureDirectory(FolderOf(file)); !folder) return folder;
  const DatasetWriteContext context = WriteContextOf(app.session, app.settings);
  if (const Status saved = SaveNewBricklinkSet(file, *built, context, app.log); !saved) return saved;
  return OpenTable(app, file, prompter, WithCatalogueHooks(app, prompter));
}

std::vector<WantedRow> WantedListRows(const ApplicationState& app) {
  if (!app.session.MosaicDone) return {};
  return FillSingleExportGrid(app.table, app.catalogue);
}

Status ImportCatalogueZip(ApplicationState& app, const std::string& zipFile, const std::string& version) {
  const SessionFolders& folders = app.session.folders;
  if (const Status made = EnsureDirectory(folders.CatalogueFolder); !made) return made;
  const std::string scratch = JoinPath(folders.CatalogueFolder, ".update");
  if (const Status installed = InstallCatalogueZip(zipFile, folders.CatalogueFolder, scratch); !installed)
    return installed;
  if (!version.empty()) app.session.CatalogueVersion = version;
  ReadBricklinkCatalogue(app);
  return {};
}

Result<CatalogueUpdateInfo> UpdateCatalogueFromWeb(ApplicationState& app, Progress& progress, bool checkOnly) {
  Result<CatalogueUpdateInfo> info =
      CheckForCatalogueUpdate(app.preferences.CatalogueUpdateSource, app.session.CatalogueVersion, progress);
  if (!info || checkOnly || !info->Newer) return info;
  const SessionFolders& folders = app.session.folders;
  if (const Status made = EnsureDirectory(folders.CatalogueFolder); !made) return Error{made.error()};
  // The download goes beside the catalogue and is removed once read.
  const std::string zip = JoinPath(folders.CatalogueFolder, "catalogue-download.zip");
  if (const Status downloaded = DownloadCatalogue(info->DownloadUrl, zip, progress); !downloaded)
    return Error{downloaded.error()};
  const Status imported = ImportCatalogueZip(app, zip, info->Version);
  std::error_code ignored;
  std::filesystem::remove(zip, ignored);
  if (!imported) return Error{imported.error()};
  return info;
}

}  // namespace tessellora
