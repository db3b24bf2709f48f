#pragma once
// The main window: a frame around the panels. The menu and tool actions come
// from one table; the panels on the left (source, size, colours, printing,
// save options, preferences) show the application's state and report what
// the user did, which the window applies through the app module's functions;
// the result viewer, the logbook and the source preparation page are on the
// right. It owns the application's state and runs the long commands on a
// worker thread.

#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

#include "app/ApplicationState.h"
#include "app/CreateMosaic.h"
#include "app/Sizes.h"
#include "app/StartUp.h"
#include "gui/GuiPrompter.h"
#include "gui/ResultPages.h"
#include "gui/SecondaryWindows.h"
#include "gui/SettingsColumn.h"
#include "gui/WorkerThread.h"

class QAction;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolBar;

namespace tessellora {
class AddColoursPanel;
class BeadsPage;
class TableToolsPanel;
class NewTablePanel;
class ColourGroupsPanel;
class BricklinkWindow;
class BuilderWindow;
class ColourPanel;
class CostSummaryWindow;
class LimitPanel;
class PanelGroup;
class PreferencesPanel;
class PreparationPanel;
class PrintSpecialPanel;
class RenderPanel;
class ResultViewer;
class SaveOptionsPanel;
class SizePanel;
class SourcePanel;
struct PdfOptions;
struct SizeFields;
}  // namespace tessellora

namespace tessellora::gui {

class AddColoursCommands;
class BeadsCommands;
class TableToolsCommands;
class NewTableCommands;
class BlueprintCommands;
class PictureCommands;
class BuilderCommands;
class CatalogueCommands;
class EditorCommands;
class PreparationCommands;
class StatusIndicators;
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
  void SavePdfCommand();
  void SavePdfTo(const QString& file, PdfOptions options);
  void SaveXlsxCommand();
  void SaveXlsxTo(const QString& file);
  void OpenSavedSpreadsheetCommand();
  void ShowCostSummary();
  // The result picture: saved, shown, printed (see PictureCommands).
  void SaveMosaicCommand();
  void ShowSavedMosaicCommand();
  void OpenSavedPdfCommand();
  void PrintMosaicCommand();
  PictureCommands& pictures() const { return *pictures_; }
  // ShowBuilder: the Builder window, its layers built on the worker the
  // first time after a mosaic. False when ignored (work runs, no mosaic).
  bool ShowBuilder();

  // Create mosaic, or cancel the one being made. Returns false when nothing
  // was started.
  bool StartCreate();
  void CancelCreate();
  bool IsCreating() const { return worker_.Busy(); }

  // The chosen language becomes the current one: its texts are read and
  // every window takes them again.
  void ChangeLanguage(const QString& name);
  // The language list from the language folder, the current one selected.
  void RefreshLanguageList();

  // Around modal dialogs: the visible secondary windows are hidden, and
  // afterwards exactly those are shown again.
  void HideSecondaryWindows() { secondary_->HideForDialog(); }
  void ShowSecondaryWindows() { secondary_->ShowAfterDialog(); }
  // In the order they are made: colour table editor, builder, BrickLink
  // data, print options, source analysis, information, controls, help,
  // web update, goo result, cost summary.
  const std::vector<QWidget*>& secondaryWindows() const { return secondary_->all(); }

  ApplicationState& app() { return app_; }
  GuiPrompter& prompter() { return prompter_; }
  const CreateOutcome& lastOutcome() const { return outcome_; }

  SourcePanel* sourcePanel() const { return source_; }
  SizePanel* sizePanel() const { return sizes_; }
  ColourPanel* colourPanel() const { return colours_; }
  PrintSpecialPanel* printPanel() const { return print_; }
  SaveOptionsPanel* saveOptionsPanel() const { return saveOptions_; }
  PreferencesPanel* preferencesPanel() const { return preferences_; }
  PreparationPanel* preparationPanel() const { return preparation_; }
  ResultViewer* resultViewer() const { return pages_->viewer(); }
  QPushButton* createButton() const { return column_->createButton(); }
  QProgressBar* progressBar() const { return column_->progressBar(); }
  QListWidget* logbook() const { return pages_->logbook(); }
  TipForm* tipForm() const { return secondary_->tipForm(); }
  CostSummaryWindow* costWindow() const { return secondary_->costWindow(); }
  BricklinkWindow* bricklinkWindow() const { return secondary_->bricklinkWindow(); }
  CatalogueCommands* catalogueCommands() const { return catalogue_; }
  BuilderWindow* builderWindow() const { return secondary_->builderWindow(); }
  BuilderCommands* builderCommands() const { return builder_; }
  BeadsCommands* beadsCommands() const { return beads_; }
  EditorCommands* editorCommands() const { return editor_; }
  BeadsPage* beadsPage() const { return beadsPage_; }
  TableToolsPanel* tableToolsPanel() const { return tableToolsPanel_; }
  TableToolsCommands* tableToolsCommands() const { return tableTools_; }
  NewTableCommands* newTableCommands() const { return newTable_; }
  AddColoursPanel* addColoursPanel() const { return addColoursPanel_; }

 signals:
  // A create (or a project's re-creation) has ended, completed or not.
  void creationFinished(bool completed);
  // A blueprint has been written, or not.
  void outputFinished(bool saved);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // When a menu or tool action can be used.
  enum class EnabledWhen {
    Always,               // create (or cancel) and exit
    Idle,                 // no work is running
    MosaicReady,          // idle, with a laid-out mosaic to deliver
    SpreadsheetSaved,     // idle, after a spreadsheet was saved in this run
    PictureSaved,         // idle, after a mosaic picture was saved
    RecentPictures,       // idle, with pictures in the recent list
    BuilderOffered,       // idle, with a mosaic whose layers stay within BuilderMax (never a pegboard)
    SpreadsheetPossible,  // idle, with a mosaic that is not laid on a pegboard
  };
  enum class Row { Command, Separator, RecentPicturesMenu };
  // The menus of the menu bar, left to right.
  enum class Menu { File, Mosaic, Blueprints, Help };
  // One row per menu entry; commands may also go on the tool bar.
  struct ActionEntry {
    Menu menu;
    Row row;
    const char* id;  // the object name
    int textKey;     // [interface]
    const char* shortcut;
    void (MainWindow::*handler)();
    bool onToolBar;
    EnabledWhen enabledWhen;
    const char* text = nullptr;  // English, for an entry whose text has no key yet
  };
  static constexpr bool kToolBar = true;
  static constexpr bool kMenuOnly = false;
  static constexpr ActionEntry Command(Menu menu, const char* id, int textKey, const char* shortcut,
                                       void (MainWindow::*handler)(), bool onToolBar, EnabledWhen when) {
    return {menu, Row::Command, id, textKey, shortcut, handler, onToolBar, when};
  }
  static constexpr ActionEntry Command(Menu menu, const char* id, const char* text,
                                       void (MainWindow::*handler)(), EnabledWhen when) {
    return {menu, Row::Command, id, 0, "", handler, kMenuOnly, when, text};
  }
  static constexpr ActionEntry Separator(Menu menu) {
    return {menu, Row::Separator, "-", 0, "", nullptr, kMenuOnly, EnabledWhen::Always};
  }
  // The submenu of the recent pictures; its entries follow the recent list.
  static constexpr ActionEntry RecentPicturesMenu(const char* id, int textKey) {
    return {Menu::File, Row::RecentPicturesMenu,    id, textKey, "", nullptr,
            kMenuOnly,  EnabledWhen::RecentPictures};
  }

  void BuildActions();
  void BuildPanels();
  // A panel of the settings column, in the order added: its help mark opens
  // the help window, and the window gives it the texts and shows it the state.
  template <typename Panel>
  Panel* AddPanel(Panel* panel);
  void BuildLayout();
  // The source preparation page beside the result viewer.
  void BuildPreparationPage();
  void ConnectSecondaryWindows();

  void ApplyTexts();
  // Every panel shows the state, and the actions are enabled for it (after
  // a change of it, from whichever side).
  void ShowState();
  void RefreshActions();
  bool Enabled(EnabledWhen when) const;
  void RefreshRecentMenu();
  // "Tessellora - " and the project, or else the picture, being worked on.
  void RefreshTitle();
  void ShowGroupHelp(const PanelGroup& group);
  // A failure the user asked for something and did not get: a message box
  // with the text and the reason (the logbook keeps it too).
  void ShowFailure(int iactKey, const std::string& reason);

  // Menu handlers.
  void OpenPictureCommand();
  void OpenColourTableCommand();
  void EditColourTableCommand();
  void OpenProjectCommand();
  void SaveProjectCommand();
  void CreateOrCancelCommand();
  void ExitCommand();
  void HelpCommand();
  void AboutCommand();
  void ShowBuilderCommand();
  void ShowBricklinkWindowCommand();
  void ShowBricklinkDataCommand();
  void ExportWantedListCommand();
  QString AskOpenFile(int titleKey, const std::string& folder, int filterKey, const char* patterns);

  // Applying the panels' intents.
  void ApplySizeFields(const SizeFields& fields, bool widthChanged);
  void ApplyRotation(bool on);
  void ApplyWall(bool on);
  void ApplyBaseplate(int index, bool apply);
  void ApplySelection(int x1, int y1, int x2, int y2);
  void ApplyCurrency(int index, const QString& entry, const QString& unit);
  void ChooseLineColour();
  void ResetLineColour();

  // The size arithmetic after a change of the sizes, and its outcome shown.
  void RunSizeChange(bool widthChanged);
  // The baseplate's steps for the table and the settings.
  void ApplyBoardSize();
  // "Bricked like a wall" is possible for LEGO tables only.
  void KeepWallPossible();
  SizeInputs Inputs(bool widthChanged) const;
  // The panels that show the source picture take the session's new one.
  void ShowNewPicture();
  // After the current table was replaced: what depends on the table.
  void ShowNewTable();
  // The steps of a creation that need the catalogue, and the Builder's budget.
  CreateHooks CatalogueCreateHooks() const;
  // After an edit in the Builder: the result viewer (at its zoom), the
  // colours ticked and the estimated cost.
  void ShowBuilderEdits();

  // Runs `work` on the worker thread, then FinishCreate on this thread.
  void RunOnWorker(std::function<CreateOutcome()> work);
  void FinishCreate();
  void SetBusy(bool busy);

  ApplicationState app_;
  GuiPrompter prompter_;
  WorkerThread worker_;
  CreateOutcome outcome_;
  // What the size arithmetic made of the settings: the size panel shows
  // these beside the state.
  SizeLimits limits_;
  SizeState sizeState_;
  bool saveAtExit_ = true;   // this run's choice; the settings file has no key for it
  std::string projectFile_;  // the project opened or saved last; "" after a new picture

  std::vector<std::pair<const ActionEntry*, QAction*>> actions_;
  std::vector<std::pair<Menu, QMenu*>> menus_;
  QMenu* fileMenu_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QToolBar* toolBar_ = nullptr;

  std::vector<PanelGroup*> panels_;
  SourcePanel* source_ = nullptr;
  SizePanel* sizes_ = nullptr;
  ColourPanel* colours_ = nullptr;
  LimitPanel* limiting_ = nullptr;
  RenderPanel* rendering_ = nullptr;
  PrintSpecialPanel* print_ = nullptr;
  SaveOptionsPanel* saveOptions_ = nullptr;
  PreferencesPanel* preferences_ = nullptr;
  PreparationPanel* preparation_ = nullptr;
  BeadsPage* beadsPage_ = nullptr;
  TableToolsPanel* tableToolsPanel_ = nullptr;
  NewTablePanel* newTablePanel_ = nullptr;
  ColourGroupsPanel* colourGroupsPanel_ = nullptr;
  AddColoursPanel* addColoursPanel_ = nullptr;
  SettingsColumn* column_ = nullptr;

  ResultPages* pages_ = nullptr;

  std::unique_ptr<SecondaryWindows> secondary_;
  BlueprintCommands* blueprints_ = nullptr;
  CatalogueCommands* catalogue_ = nullptr;
  PreparationCommands* preparationCommands_ = nullptr;
  BuilderCommands* builder_ = nullptr;
  BeadsCommands* beads_ = nullptr;
  EditorCommands* editor_ = nullptr;
  TableToolsCommands* tableTools_ = nullptr;
  NewTableCommands* newTable_ = nullptr;
  AddColoursCommands* addColours_ = nullptr;
  PictureCommands* pictures_ = nullptr;
  StatusIndicators* status_ = nullptr;
};

}  // namespace tessellora::gui
