#pragma once
// The source preparation page's intents applied to the application: the
// colour adjustments, the photo filter and its colour dialog, the chroma key,
// and the colour test patch. Every change makes the next creation prepare
// the picture again.

#include <QObject>
#include <QString>

class QWidget;

namespace tessellora {
struct ApplicationState;
class PreparationPanel;
}  // namespace tessellora

namespace tessellora::gui {

class GuiPrompter;
class SecondaryWindows;
class WorkerThread;

class PreparationCommands : public QObject {
  Q_OBJECT

 public:
  // Connects to the page's signals; dialogs belong to `window`.
  PreparationCommands(ApplicationState& app, GuiPrompter& prompter, WorkerThread& worker,
                      SecondaryWindows& secondary, PreparationPanel& page, QWidget* window);

 signals:
  // The test patch was saved: the window opens it as the source picture.
  void openPictureRequested(const QString& file);

 private:
  void ChooseFilterColour();
  // A preparation setting changed: the next creation prepares the source
  // picture again.
  void Changed();
  // The table's colour test patch saved in the pictures folder.
  void MakeColourTestPatch();

  ApplicationState& app_;
  GuiPrompter& prompter_;
  WorkerThread& worker_;
  SecondaryWindows& secondary_;
  PreparationPanel& page_;
  QWidget* window_;
};

}  // namespace tessellora::gui
