#pragma once
// The main window: menu and tool actions, the source picture with its size
// and colour controls on the left, the result viewer and the logbook on the
// right, and the status bar. It owns the application's state and runs the
// long commands on a worker thread.

#include <QMainWindow>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "app/ApplicationState.h"
#include "app/CreateMosaic.h"
#include "app/Sizes.h"
#include "app/StartUp.h"
#include "core/Progress.h"
#include "gui/GuiPrompter.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QThread;
class QToolBar;
class QTimer;

namespace tessellora {
class CostSummaryWindow;
class PrintSpecialPanel;
class ResultViewer;
class SaveOptionsPanel;
struct PdfOptions;
}  // namespace tessellora

namespace tessellora::gui {

class ShellWindow;
class SourceView;
class TipForm;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The start-up sequence: folders, settings, language, colour table, recent
  // pictures and the last source picture; then the visual style and the
  // controls. A code other than "000-000-00" has been shown in the fatal box.
  StartUpResult StartUp();

  // File commands without their dialogs.
  bool OpenPicture(const QString& file);
  bool OpenRecentPicture(int index);  // 1-based entry of the recent list
  bool OpenColourTable(const QString& file);
  bool OpenProjectFile(const QString& file);

  // The outputs of the finished mosaic: the blueprints written on the
  // worker (SavePdfTo and SaveXlsxTo without their dialogs), the cost
  // summary window, the last spreadsheet opened in its application.
  void SaveThePDFFile();
  void SavePdfTo(const QString& file, PdfOptions options);
  void SaveExcel();
  void SaveXlsxTo(const QString& file);
  void ShowSpreadsheetResult();
  void ShowCostForm();

  // Create mosaic, or cancel the one being made. Returns false when nothing
  // was started.
  bool StartCreate();
  void CancelCreate();
  bool IsCreating() const { return worker_ != nullptr; }

  // The chosen language becomes the current one: its texts are read and
  // every window takes them again.
  void ChangeLanguage(const QString& name);
  // The language list from the language folder, the current one selected.
  void RefreshLanguageList();

  // The help window with the help text of one of the groups.
  void ShowGroupHelp(QGroupBox* group);

  // Around modal dialogs: the visible secondary windows are hidden, and
  // afterwards exactly those are shown again.
  void HideSecondaryWindows();
  void ShowSecondaryWindows();
  // In the order they are made: colour table editor, builder, BrickLink
  // data, print options, source analysis, information, controls, help,
  // web update, goo result, cost summary.
  const std::vector<QWidget*>& secondaryWindows() const { return secondary_; }

  ApplicationState& app() { return app_; }
  GuiPrompter& prompter() { return prompter_; }
  const CreateOutcome& lastOutcome() const { return outcome_; }
  ResultViewer* resultViewer() const { return viewer_; }
  SourceView* sourceView() const { return sourceView_; }
  QSpinBox* widthSpin() const { return widthSpin_; }
  QSpinBox* heightSpin() const { return heightSpin_; }
  QPushButton* createButton() const { return createButton_; }
  QProgressBar* progressBar() const { return progressBar_; }
  QListWidget* logbook() const { return logbook_; }
  QListWidget* colourList() const { return colourList_; }
  QLabel* sizeLabel() const { return sizeLabel_; }
  QComboBox* languageCombo() const { return langCombo_; }
  QCheckBox* saveAtExitSwitch() const { return saveAtExit_; }
  TipForm* tipForm() const { return tipForm_; }
  PrintSpecialPanel* printPanel() const { return printPanel_; }
  SaveOptionsPanel* saveOptions() const { return saveOptions_; }
  CostSummaryWindow* costWindow() const { return costWindow_; }
  QPushButton* amountsButton() const { return amountsButton_; }

 signals:
  // A create (or a project's re-creation) has ended, completed or not.
  void creationFinished(bool completed);
  // A blueprint has been written, or not.
  void outputFinished(bool saved);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One row per menu or tool action; "-" is a separator and a row without
  // handler the recent-pictures menu.
  struct ActionEntry {
    const char* id;
    int textKey;
    const char* shortcut;
    void (MainWindow::*handler)();
    bool onToolBar;
  };

  void BuildActions();
  void BuildPanels();
  void BuildStatusBar();
  void BuildSecondaryWindows();
  // A group box with its help mark; `helpKey` is its [information] text.
  QGroupBox* NewGroup(const char* name, int helpKey);
  // The help mark in the caption strip of a group.
  void AttachHelp(QGroupBox* group, int helpKey);
  void ApplyTexts();
  void ApplyHints();
  void FillLanguageCombo();

  // Menu handlers.
  void OpenPictureDialog();
  void OpenColourTableDialog();
  void OpenProjectDialog();
  void SaveProjectCommand();
  void ExitCommand();
  void CreateButtonClicked();

  // Mirroring the state in the controls and back.
  void RefreshRecentMenu();
  void RefreshColourList();
  void RefreshBaseplates();
  // "Bricked like a wall" is possible for LEGO tables only.
  void RefreshWallSwitch();
  void RefreshSizeControls();
  // The crop rectangle; the picture too when it changed.
  void RefreshSourceView(bool pictureChanged = false);
  void SizeFieldChanged(bool widthChanged);
  void RunSizeChange(bool widthChanged);
  void ShowResult();
  void BaseplateChanged();
  void SetBusy(bool busy);
  SizeInputs Inputs(bool widthChanged) const;

  // Runs `work` on the worker thread; FinishWork runs on this thread after,
  // then `finish`.
  void RunOnWorker(std::function<CreateOutcome()> work);
  void RunTask(std::function<void()> work, std::function<void()> finish);
  void FinishWork();
  void FinishCreate();
  void RefreshOutputControls();
  void RefreshPreferenceControls();
  void CurrencyChanged();
  void ChooseLineColour();
  void ResetLineColour();
  QString AskSaveFile(const QString& title, const QString& filter, const QString& suffix);
  void ShowProgress();
  void UpdateStatus();
  void WaitForWorker();

  ApplicationState app_;
  GuiPrompter prompter_;
  Progress progress_;
  std::atomic<bool> progressPosted_{false};
  // A cancel asked for before the worker reset its progress is applied again.
  std::atomic<bool> cancelRequested_{false};
  QThread* worker_ = nullptr;
  CreateOutcome outcome_;
  std::function<void()> finish_;
  bool pdfBusy_ = false;
  QString lastSpreadsheet_;
  SizeLimits limits_;
  SizeState sizeState_;
  bool refreshing_ = false;

  std::vector<std::pair<ActionEntry, QAction*>> actions_;
  QMenu* fileMenu_ = nullptr;
  QMenu* recentMenu_ = nullptr;

  SourceView* sourceView_ = nullptr;
  QLabel* sourceHint_ = nullptr;
  QLabel* widthLabel_ = nullptr;
  QSpinBox* widthSpin_ = nullptr;
  QLabel* heightLabel_ = nullptr;
  QSpinBox* heightSpin_ = nullptr;
  QCheckBox* autoHeight_ = nullptr;
  QCheckBox* autoCrop_ = nullptr;
  QCheckBox* rotate_ = nullptr;
  QCheckBox* sideways_ = nullptr;
  QLabel* baseplateLabel_ = nullptr;
  QComboBox* baseplateCombo_ = nullptr;
  QCheckBox* applyBaseplate_ = nullptr;
  QLabel* pixelsLabel_ = nullptr;
  QSpinBox* pixelsSpin_ = nullptr;
  QLabel* sizeLabel_ = nullptr;
  QLabel* resizeLabel_ = nullptr;
  QComboBox* resizeCombo_ = nullptr;
  QLabel* colourModeLabel_ = nullptr;
  QComboBox* colourModeCombo_ = nullptr;
  QLabel* coloursLabel_ = nullptr;
  QListWidget* colourList_ = nullptr;
  QLabel* coloursUsedLabel_ = nullptr;
  QLabel* costLabel_ = nullptr;
  QPushButton* createButton_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QWidget* settingsPanel_ = nullptr;
  std::vector<QGroupBox*> groups_;
  QLabel* langLabel_ = nullptr;
  QComboBox* langCombo_ = nullptr;
  QCheckBox* saveAtExit_ = nullptr;
  QLabel* currencyLabel_ = nullptr;
  QComboBox* currencyCombo_ = nullptr;
  QLineEdit* coinsEdit_ = nullptr;
  QCheckBox* guidelines_ = nullptr;
  QPushButton* amountsButton_ = nullptr;
  PrintSpecialPanel* printPanel_ = nullptr;
  SaveOptionsPanel* saveOptions_ = nullptr;
  CostSummaryWindow* costWindow_ = nullptr;
  QToolBar* toolBar_ = nullptr;

  std::vector<QWidget*> secondary_;
  std::vector<std::pair<ShellWindow*, std::pair<int, int>>> shells_;  // caption and purpose keys
  std::vector<QWidget*> hiddenWindows_;
  int dialogDepth_ = 0;  // nested modal dialogs
  TipForm* tipForm_ = nullptr;

  QTabWidget* tabs_ = nullptr;
  ResultViewer* viewer_ = nullptr;
  QListWidget* logbook_ = nullptr;

  QLabel* clockLabel_ = nullptr;
  QLabel* memoryLabel_ = nullptr;
  QTimer* statusTimer_ = nullptr;
};

}  // namespace tessellora::gui
