#pragma once
// The BrickLink commands of the main window: the colour table window's
// requests (tables built from the catalogue and made current, the
// catalogue update on the worker), the catalogue's data pages and the
// wanted-list "Export" page with its files. The windows show; this routes
// what they ask for to the app module and shows the outcome.

#include <QObject>
#include <QString>
#include <memory>
#include <string>

#include "bricklink/Catalogue.h"
#include "bricklink/CatalogueUpdate.h"

class QTabWidget;
class QWidget;

namespace tessellora {
struct ApplicationState;
class BricklinkWindow;
class CatalogueDataPages;
class WantedListPage;
}  // namespace tessellora

namespace tessellora::gui {

class GuiPrompter;
class SecondaryWindows;
class WorkerThread;

class CatalogueCommands : public QObject {
  Q_OBJECT

 public:
  // The pages are added to `pages`; dialogs belong to `window`.
  CatalogueCommands(ApplicationState& app, GuiPrompter& prompter, WorkerThread& worker,
                    SecondaryWindows& secondary, QTabWidget& pages, QWidget* window);
  ~CatalogueCommands() override;

  // The catalogue as app.catalogue now holds it: the window's overview and
  // the data pages start over with it.
  void ShowCatalogue();

  // The menu commands.
  void ShowBricklinkWindow();
  void ShowCatalogueData();
  // Fills the export grid from the finished mosaic and shows the page.
  void ExportWantedList();

  // The window's and the page's commands without their dialogs. False when
  // nothing was made (the user has been told why).
  bool CreateColourTable(const std::string& name);
  bool SaveWantedListTo(const QString& file);
  bool SavePickABrickTo(const QString& file);
  bool SavePartsListTo(const QString& file);
  // On the worker; false when it could not start.
  bool ImportZip(const QString& file);
  bool RunCatalogueUpdate(bool checkOnly);

  BricklinkWindow* bricklinkWindow() const;
  WantedListPage* exportPage() const { return exportPage_; }
  CatalogueDataPages* dataPages() const { return dataPages_; }

 signals:
  // The current colour table has been replaced: the main window shows it as
  // after Open table.
  void tableChanged();
  // "Open table" in the BrickLink window.
  void openTableRequested();

 private:
  void AskAndCreateTable();
  void SaveOverCurrentTable();
  void CopyToCurrentTable();
  // Builds the window's table into `file` and makes it current.
  bool MakeTable(const std::string& file);
  std::string ProposedTableName() const;
  void AskAndImportZip();
  void FinishUpdate(const Result<CatalogueUpdateInfo>& outcome, bool checkOnly);
  void AskAndSaveWantedList();
  void AskAndSaveCsv(bool pickABrick);
  bool SaveCsv(const QString& file, const std::string& text);
  QString AskSaveFile(const QString& title, const QString& filter, const QString& suffix);
  WantedListPage* ExportPage();
  void OpenAfterSaving(const QString& file);
  QString PictureFolder() const;

  ApplicationState& app_;
  GuiPrompter& prompter_;
  WorkerThread& worker_;
  SecondaryWindows& secondary_;
  QTabWidget& pages_;
  QWidget* window_;
  std::shared_ptr<const Catalogue> snapshot_;
  CatalogueDataPages* dataPages_;
  WantedListPage* exportPage_ = nullptr;
  bool updating_ = false;
};

}  // namespace tessellora::gui
