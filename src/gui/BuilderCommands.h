#pragma once
// The Builder's commands of the main window: ShowBuilder (the layers built on
// the worker the first time after a mosaic), the Builder started over for a
// new mosaic, its rebuild after the question, and its layers saved as a
// Photoshop file. The window shows and edits; this routes what it asks for
// to the app module and shows the outcome.

#include <QObject>
#include <QString>

namespace tessellora {
struct ApplicationState;
class BuilderWindow;
}  // namespace tessellora

namespace tessellora::gui {

class GuiPrompter;
class SecondaryWindows;
class WorkerThread;

class BuilderCommands : public QObject {
  Q_OBJECT

 public:
  // Dialogs belong to `mainWindow`, beside which the Builder opens.
  BuilderCommands(ApplicationState& app, GuiPrompter& prompter, WorkerThread& worker,
                  SecondaryWindows& secondary, QWidget* mainWindow);

  // ShowBuilder: ignored (false) while work runs or without a mosaic. Built
  // already: the window is shown. Otherwise its layers are built on the
  // worker, and then it is opened (opened() tells how that went).
  bool ShowBuilder();
  // A new mosaic is on its way: the Builder is not built any more, its
  // history is empty and it hides.
  void Recreate();
  // RebuildViewer: after a Yes to the question, the Builder is made anew
  // from the current layout (its edits stay, their history goes).
  void AskAndRebuild();
  // SaveToPSD without its dialog; false when nothing was saved (the user
  // has been told why).
  bool SaveLayersTo(const QString& file);

  BuilderWindow* window() const;

 signals:
  // An edit changed the mosaic: the result viewer, the colours and the cost
  // follow it.
  void mosaicChanged();
  // The building the last ShowBuilder started has ended.
  void opened(bool built);

 private:
  void AskAndSaveLayers();
  void FinishBuilding(bool built);

  ApplicationState& app_;
  GuiPrompter& prompter_;
  WorkerThread& worker_;
  SecondaryWindows& secondary_;
  QWidget* mainWindow_;
};

}  // namespace tessellora::gui
