#include "app/MosaicSession.h"

#include "app/Sizes.h"
#include "core/Files.h"
#include "core/Numbers.h"
#include "render/Renderer.h"

namespace tessellora {

void MosaicSession::Reset() {
  SessionFolders keep = std::move(folders);
  *this = MosaicSession{};
  folders = std::move(keep);
}

std::string ResultBaseNameOf(const MosaicSession& session) {
  if (!session.ResultBaseName.empty() && session.ResultBaseNameSource == session.SourceFile)
    return session.ResultBaseName;
  return ResultBaseName(session.SourceFile);
}

DatasetFiles DatasetFilesOf(const MosaicSession& session) {
  DatasetFiles files;
  files.DataFile = session.DataFile;
  files.OldDataFile = session.OldDataFile;
  files.TempFolder = session.folders.TempFolder;
  files.Restoring = session.Restoring;
  files.CatalogueVersion = session.CatalogueVersion;
  return files;
}

ProjectTarget ProjectTargetOf(MosaicSession& session, MosaicSettings& settings) {
  return ProjectTarget{settings,
                       session.SourceFile,
                       session.folders.BrickPictureFolder,
                       session.MosaicWidth,
                       session.MosaicHeight,
                       session.SavedLayout,
                       session.Layout};
}

DatasetWriteContext WriteContextOf(const MosaicSession& session, const MosaicSettings& settings) {
  DatasetWriteContext context;
  context.BrickPictureFolder = session.folders.BrickPictureFolder;
  context.CatalogueVersion = session.CatalogueVersion;
  context.settings = &settings;
  // Stored from the root, so that the project opens from any folder.
  context.SourceFile = AbsolutePath(session.SourceFile);
  context.MosaicDone = session.MosaicDone;
  context.layout = &session.Layout;
  return context;
}

DatasetReadOutcome ReadSessionDataset(MosaicSession& session, ColourTable& table, MosaicSettings& settings,
                                      const DatasetServices& services, const DatasetHooks& hooks,
                                      const std::string& projectFile) {
  DatasetFiles files = DatasetFilesOf(session);
  files.ProjectFile = projectFile;
  ProjectTarget target = ProjectTargetOf(session, settings);
  DatasetHooks withShades = hooks;
  if (!withShades.ComputeColourShades) {
    withShades.ComputeColourShades = [&settings](ColourTable& t) {
      ComputeColourShades(t, Round(settings.BrickDepth), Round(settings.ShadeDepth));
    };
  }
  DatasetReadOutcome outcome = ReadDataset(files, table, target, services, withShades);
  session.DataFile = files.DataFile;
  if (outcome.ok) {
    session.MosaicDone = false;  // the colour indices of an old result are gone
    session.MosaicComplete = false;
  }
  return outcome;
}

}  // namespace tessellora
