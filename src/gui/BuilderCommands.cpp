#include "gui/BuilderCommands.h"

#include <QDir>
#include <QFileDialog>
#include <memory>
#include <new>
#include <optional>

#include "app/ApplicationState.h"
#include "app/BuilderCommands.h"
#include "builder/ui/BuilderWindow.h"
#include "core/Files.h"
#include "gui/GuiPrompter.h"
#include "gui/SecondaryWindows.h"
#include "gui/WorkerThread.h"

namespace tessellora::gui {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

constexpr const char* kTooLarge =
    "The mosaic size is too large for the Mosaic Builder.\nThe Builder creation will now be cancelled.";
constexpr const char* kRebuildQuestion =
    "The Brick Builder will be recreated and changes will become permanent.\nDo you wish to continue?";
constexpr const char* kLayersSaved = "The layers of the Builder have successfully been saved as:";

}  // namespace

BuilderCommands::BuilderCommands(ApplicationState& app, GuiPrompter& prompter, WorkerThread& worker,
                                 SecondaryWindows& secondary, QWidget* mainWindow)
    : QObject(mainWindow),
      app_(app),
      prompter_(prompter),
      worker_(worker),
      secondary_(secondary),
      mainWindow_(mainWindow) {
  BuilderWindow* w = window();
  connect(w, &BuilderWindow::mosaicChanged, this, &BuilderCommands::mosaicChanged);
  connect(w, &BuilderWindow::saveLayersRequested, this, &BuilderCommands::AskAndSaveLayers);
  connect(w, &BuilderWindow::rebuildRequested, this, &BuilderCommands::AskAndRebuild);
  connect(&worker_, &WorkerThread::busyChanged, w, &BuilderWindow::SetBusy);
}

BuilderWindow* BuilderCommands::window() const {
  return secondary_.builderWindow();
}

bool BuilderCommands::ShowBuilder() {
  if (worker_.Busy() || !app_.session.MosaicDone || app_.session.Layout.Width() <= 0) return false;
  BuilderWindow* w = window();
  if (w->Built()) {
    w->show();
    w->raise();
    w->activateWindow();
    return true;
  }
  auto layers = std::make_shared<std::optional<Result<BuilderLayers>>>();
  worker_.Run(
      [this, layers] {
        // Running out of memory is how a very large mosaic fails here.
        try {
          layers->emplace(OpenBuilderLayers(app_, worker_.progress()));
        } catch (const std::bad_alloc&) {
          layers->emplace(Error{"Not enough memory for the Builder's layers."});
        }
      },
      [this, layers] {
        const bool cancelled = worker_.progress().Cancelled();
        if (!layers->has_value() || !**layers) {
          if (layers->has_value()) app_.log.LogMessage((*layers)->error());
          if (!cancelled) prompter_.Warn(kTooLarge);
          FinishBuilding(false);
          return;
        }
        auto model = std::make_unique<BuilderModel>(BuilderTargetOf(app_));
        model->SetLayers(std::move(***layers));
        BuilderWindow* opened = window();
        opened->PlaceBeside(*mainWindow_);
        opened->Open(std::move(model), app_.preferences.Metric, app_.preferences.ShowEditPanel);
        opened->show();
        opened->raise();
        opened->activateWindow();
        FinishBuilding(true);
      },
      QStringLiteral("Building the Builder's layers"));
  return true;
}

void BuilderCommands::FinishBuilding(bool built) {
  emit opened(built);
}

void BuilderCommands::Recreate() {
  window()->Reset();
}

void BuilderCommands::AskAndRebuild() {
  if (worker_.Busy()) return;
  if (!prompter_.Ask(kRebuildQuestion)) return;
  Recreate();
  ShowBuilder();
}

void BuilderCommands::AskAndSaveLayers() {
  if (worker_.Busy() || !window()->Built()) return;
  secondary_.HideForDialog();
  const QString proposed =
      QDir(Q(app_.session.folders.DocumentsFolder)).filePath(Q(FileStemOf(app_.session.SourceFile)) + ".psd");
  QString file = QFileDialog::getSaveFileName(mainWindow_, QStringLiteral("Save layers as PSD"), proposed,
                                              QStringLiteral("Photoshop files (*.psd)"));
  secondary_.ShowAfterDialog();
  if (file.isEmpty()) return;
  if (!file.endsWith(".psd", Qt::CaseInsensitive)) file += ".psd";
  SaveLayersTo(file);
}

bool BuilderCommands::SaveLayersTo(const QString& file) {
  const BuilderWindow* w = window();
  if (!w->Built()) return false;
  const std::string path = file.toStdString();
  const Status saved = SaveBuilderLayers(app_, w->model()->Layers(), path);
  if (!saved) {
    prompter_.Warn("The layers of the Builder could not be saved as:\n" + path + "\n" + saved.error());
    return false;
  }
  prompter_.Inform(std::string(kLayersSaved) + "\n" + path);
  return true;
}

}  // namespace tessellora::gui
