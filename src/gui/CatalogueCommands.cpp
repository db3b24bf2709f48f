#include "gui/CatalogueCommands.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QTabWidget>
#include <QUrl>
#include <optional>

#include "app/ApplicationState.h"
#include "app/BricklinkCommands.h"
#include "bricklink/ui/BricklinkWindow.h"
#include "bricklink/ui/CatalogueDataPages.h"
#include "bricklink/ui/WantedListPage.h"
#include "core/Files.h"
#include "gui/GuiPrompter.h"
#include "gui/SecondaryWindows.h"
#include "gui/WorkerThread.h"
#include "lang/TextKeys.h"

namespace tessellora::gui {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

constexpr const char* kProposedTableName = "Bricklink table";

}  // namespace

CatalogueCommands::CatalogueCommands(ApplicationState& app, GuiPrompter& prompter, WorkerThread& worker,
                                     SecondaryWindows& secondary, QTabWidget& pages, QWidget* window)
    : QObject(window),
      app_(app),
      prompter_(prompter),
      worker_(worker),
      secondary_(secondary),
      pages_(pages),
      window_(window),
      snapshot_(std::make_shared<const Catalogue>()),
      dataPages_(new CatalogueDataPages(&pages)) {
  BricklinkWindow* w = bricklinkWindow();
  connect(w, &BricklinkWindow::createTableRequested, this, &CatalogueCommands::AskAndCreateTable);
  connect(w, &BricklinkWindow::saveTableRequested, this, &CatalogueCommands::SaveOverCurrentTable);
  connect(w, &BricklinkWindow::copyToCurrentRequested, this, &CatalogueCommands::CopyToCurrentTable);
  connect(w, &BricklinkWindow::copyFromCurrentRequested, this,
          [this] { bricklinkWindow()->CopyFromTable(app_.table); });
  connect(w, &BricklinkWindow::openTableRequested, this, &CatalogueCommands::openTableRequested);
  connect(w, &BricklinkWindow::checkUpdateRequested, this, [this] { RunCatalogueUpdate(true); });
  connect(w, &BricklinkWindow::updateRequested, this, [this] { RunCatalogueUpdate(false); });
  connect(w, &BricklinkWindow::cancelUpdateRequested, &worker_, &WorkerThread::Cancel);
  connect(w, &BricklinkWindow::importZipRequested, this, &CatalogueCommands::AskAndImportZip);
  connect(&worker_, &WorkerThread::progressed, this, [this](int maximum, int position) {
    if (updating_) bricklinkWindow()->ShowUpdateProgress(maximum, position);
  });
}

CatalogueCommands::~CatalogueCommands() = default;

BricklinkWindow* CatalogueCommands::bricklinkWindow() const {
  return secondary_.bricklinkWindow();
}

QString CatalogueCommands::PictureFolder() const {
  return Q(app_.session.folders.CatalogueFolder);
}

void CatalogueCommands::ShowCatalogue() {
  // The windows paint from their own copy: the worker may read a new
  // catalogue into the application meanwhile.
  snapshot_ = std::make_shared<const Catalogue>(app_.catalogue);
  bricklinkWindow()->ShowCatalogue(snapshot_, Q(app_.session.CatalogueVersion), PictureFolder());
  dataPages_->Show(snapshot_);
}

void CatalogueCommands::ShowBricklinkWindow() {
  BricklinkWindow* w = bricklinkWindow();
  w->show();
  w->raise();
  w->activateWindow();
}

void CatalogueCommands::ShowCatalogueData() {
  dataPages_->Open();
}

// --- colour tables from the catalogue -------------------------------------------

std::string CatalogueCommands::ProposedTableName() const {
  // A name whose file does not exist yet, so that OK never replaces a table.
  std::string name = kProposedTableName;
  for (int n = 2; FileExists(BricklinkTableFile(app_, name)); ++n)
    name = std::string(kProposedTableName) + " " + std::to_string(n);
  return name;
}

void CatalogueCommands::AskAndCreateTable() {
  if (worker_.Busy()) return;
  const LanguageTexts& t = app_.texts;
  const std::optional<std::string> name =
      prompter_.AskText(t.Iact(iact::SaveNewLegoTable), t.Iact(iact::TableName) + ":", ProposedTableName());
  if (!name || name->empty()) return;
  CreateColourTable(*name);
}

bool CatalogueCommands::CreateColourTable(const std::string& name) {
  if (worker_.Busy()) return false;
  const std::string file = BricklinkTableFile(app_, name);
  if (file.empty()) {
    prompter_.Warn("\xE2\x80\x9C" + name + "\xE2\x80\x9D cannot be the name of a colour table file.");
    return false;
  }
  return MakeTable(file);
}

void CatalogueCommands::SaveOverCurrentTable() {
  if (worker_.Busy()) return;
  const std::string& file = app_.session.DataFile;
  // Only a table made here is replaced without asking.
  if (!app_.table.BricklinkTable &&
      !prompter_.Ask("The current colour table was not made from the BrickLink catalogue:\n" + file +
                     "\nReplace it with the table of this selection?"))
    return;
  MakeTable(file);
}

void CatalogueCommands::CopyToCurrentTable() {
  if (worker_.Busy()) return;
  MakeTable(JoinPath(app_.session.folders.TempFolder, "TempSet.xml"));
}

bool CatalogueCommands::MakeTable(const std::string& file) {
  const Status made = SaveBricklinkTable(app_, bricklinkWindow()->matrix(), file, prompter_);
  if (!made) {
    app_.log.LogMessage(made.error());
    prompter_.Warn("The colour table could not be made:\n" + file + "\n" + made.error());
  }
  emit tableChanged();
  return static_cast<bool>(made);
}

// --- the catalogue update ---------------------------------------------------------

bool CatalogueCommands::RunCatalogueUpdate(bool checkOnly) {
  if (worker_.Busy()) return false;
  updating_ = true;
  bricklinkWindow()->SetUpdateRunning(true);
  auto outcome = std::make_shared<std::optional<Result<CatalogueUpdateInfo>>>();
  worker_.Run([this, outcome,
               checkOnly] { outcome->emplace(UpdateCatalogueFromWeb(app_, worker_.progress(), checkOnly)); },
              [this, outcome, checkOnly] {
                updating_ = false;
                bricklinkWindow()->SetUpdateRunning(false);
                if (outcome->has_value()) FinishUpdate(**outcome, checkOnly);
              },
              checkOnly ? QStringLiteral("Checking for a catalogue update")
                        : QStringLiteral("Updating the catalogue"));
  return true;
}

void CatalogueCommands::FinishUpdate(const Result<CatalogueUpdateInfo>& outcome, bool checkOnly) {
  BricklinkWindow* w = bricklinkWindow();
  if (!outcome) {
    app_.log.LogMessage(outcome.error());
    w->ShowUpdateFailure(Q(outcome.error()));
    return;
  }
  if (checkOnly || !outcome->Newer) {
    w->ShowUpdateCheck(*outcome);
    return;
  }
  ShowCatalogue();
  prompter_.Inform(app_.texts.Iact(iact::CatalogueUpdated));
}

void CatalogueCommands::AskAndImportZip() {
  if (worker_.Busy()) return;
  const QString file = QFileDialog::getOpenFileName(bricklinkWindow(), "Import catalogue zip",
                                                    QDir::homePath(), "Catalogue zip files (*.zip)");
  if (!file.isEmpty()) ImportZip(file);
}

bool CatalogueCommands::ImportZip(const QString& file) {
  if (worker_.Busy()) return false;
  updating_ = true;
  bricklinkWindow()->SetUpdateRunning(true);
  const std::string zip = file.toStdString();
  auto outcome = std::make_shared<Status>();
  worker_.Run(
      [this, outcome, zip] { *outcome = ImportCatalogueZip(app_, zip); },
      [this, outcome, zip] {
        updating_ = false;
        BricklinkWindow* w = bricklinkWindow();
        w->SetUpdateRunning(false);
        if (!*outcome) {
          app_.log.LogMessage(outcome->error());
          w->ShowUpdateFailure(Q(outcome->error()));
          prompter_.Warn("The catalogue could not be imported from\n" + zip + "\n" + outcome->error());
          return;
        }
        ShowCatalogue();
        prompter_.Inform(app_.texts.Iact(iact::CatalogueUpdated));
      },
      QStringLiteral("Importing the catalogue"));
  return true;
}

// --- the wanted list ----------------------------------------------------------------

WantedListPage* CatalogueCommands::ExportPage() {
  if (!exportPage_) {
    exportPage_ = new WantedListPage;
    connect(exportPage_, &WantedListPage::createWantedListClicked, this,
            &CatalogueCommands::AskAndSaveWantedList);
    connect(exportPage_, &WantedListPage::savePickABrickClicked, this, [this] { AskAndSaveCsv(true); });
    connect(exportPage_, &WantedListPage::savePartsListClicked, this, [this] { AskAndSaveCsv(false); });
  }
  if (pages_.indexOf(exportPage_) < 0) pages_.addTab(exportPage_, WantedListPage::Title());
  return exportPage_;
}

void CatalogueCommands::ExportWantedList() {
  if (worker_.Busy()) return;
  WantedListPage* page = ExportPage();
  page->ShowRows(WantedListRows(app_), snapshot_, PictureFolder());
  pages_.setCurrentWidget(page);
}

QString CatalogueCommands::AskSaveFile(const QString& title, const QString& filter, const QString& suffix) {
  secondary_.HideForDialog();
  const QString proposed =
      QDir(Q(app_.session.folders.DocumentsFolder)).filePath(Q(FileStemOf(app_.session.SourceFile)) + suffix);
  QString file = QFileDialog::getSaveFileName(window_, title, proposed, filter);
  secondary_.ShowAfterDialog();
  if (!file.isEmpty() && !file.endsWith(suffix, Qt::CaseInsensitive)) file += suffix;
  return file;
}

void CatalogueCommands::AskAndSaveWantedList() {
  const QString file =
      AskSaveFile("Create Wanted List", "All Bricklink wanted list files (*.xml)", QStringLiteral(".xml"));
  if (!file.isEmpty()) SaveWantedListTo(file);
}

bool CatalogueCommands::SaveWantedListTo(const QString& file) {
  if (!exportPage_) return false;
  const std::string path = file.toStdString();
  const Status saved = ExportWantedListXML(path, exportPage_->Rows(), app_.log);
  if (!saved) {
    prompter_.Warn("The wanted list could not be saved as:\n" + path + "\n" + saved.error());
    return false;
  }
  prompter_.Inform(app_.texts.Iact(iact::WantedListSaved) + "\n" + path);
  OpenAfterSaving(file);
  return true;
}

void CatalogueCommands::AskAndSaveCsv(bool pickABrick) {
  const QString file = AskSaveFile(pickABrick ? "Save as Pick a Brick CSV" : "Save parts list as CSV",
                                   "CSV files (*.csv)", QStringLiteral(".csv"));
  if (file.isEmpty()) return;
  if (pickABrick)
    SavePickABrickTo(file);
  else
    SavePartsListTo(file);
}

bool CatalogueCommands::SavePickABrickTo(const QString& file) {
  return exportPage_ && SaveCsv(file, PickABrickCsv(exportPage_->Rows()));
}

bool CatalogueCommands::SavePartsListTo(const QString& file) {
  return exportPage_ && SaveCsv(file, PartsListCsv(exportPage_->Rows(), *snapshot_));
}

bool CatalogueCommands::SaveCsv(const QString& file, const std::string& text) {
  const std::string path = file.toStdString();
  const Status saved = WriteCsvFile(path, text);
  if (!saved) {
    app_.log.LogMessage(saved.error());
    prompter_.Warn("The list could not be saved as:\n" + path + "\n" + saved.error());
    return false;
  }
  prompter_.Inform("The list has been saved as:\n" + path);
  OpenAfterSaving(file);
  return true;
}

void CatalogueCommands::OpenAfterSaving(const QString& file) {
  if (!exportPage_ || !exportPage_->openAfterCreation()) return;
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
    prompter_.Warn(app_.texts.Iact(iact::NoProgramOpens) + "\n" + file.toStdString());
}

}  // namespace tessellora::gui
