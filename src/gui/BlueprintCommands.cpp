#include "gui/BlueprintCommands.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>
#include <memory>

#include "app/ApplicationState.h"
#include "app/OutputCommands.h"
#include "core/ErrorCodes.h"
#include "core/Files.h"
#include "gui/GuiPrompter.h"
#include "gui/SecondaryWindows.h"
#include "gui/WorkerThread.h"
#include "lang/TextKeys.h"
#include "output/XlsxBlueprint.h"

namespace tessellora::gui {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

BlueprintCommands::BlueprintCommands(ApplicationState& app, GuiPrompter& prompter, WorkerThread& worker,
                                     SecondaryWindows& secondary, QWidget* window)
    : QObject(window),
      app_(app),
      prompter_(prompter),
      worker_(worker),
      secondary_(secondary),
      window_(window) {}

bool BlueprintCommands::CanSave() const {
  return !worker_.Busy() && app_.session.MosaicDone && app_.session.MosaicComplete;
}

QString BlueprintCommands::AskSaveFile(int titleKey, int filterKey, const char* patterns,
                                       const char* suffix) {
  secondary_.HideForDialog();
  const QString proposed =
      QDir(Q(app_.session.folders.DocumentsFolder))
          .filePath(Q(FileStemOf(app_.session.SourceFile)) + QString::fromLatin1(suffix));
  QString file = QFileDialog::getSaveFileName(
      window_, Q(app_.texts.Intf(titleKey)), proposed,
      Q(app_.texts.Intf(filterKey)) + " (" + QString::fromLatin1(patterns) + ")");
  secondary_.ShowAfterDialog();
  return file;
}

void BlueprintCommands::AskAndSavePdf(const PdfOptions& options) {
  if (!CanSave() || pdfBusy_) return;
  QString file = AskSaveFile(intf::SavePdf, intf::PdfFiles, "*.pdf", ".pdf");
  if (file.isEmpty()) return;
  if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
  SavePdfTo(file, options);
}

void BlueprintCommands::SavePdfTo(const QString& file, PdfOptions options) {
  if (!CanSave()) return;
  const PdfOptions defaults = PdfOptionsOf(app_, options.StudsPerPage);
  options.Date = defaults.Date;
  const std::string path = file.toStdString();
  auto outcome = std::make_shared<PdfOutcome>();
  worker_.Run(
      [this, path, options, outcome] {
        *outcome = SaveMosaicPdf(app_, path, options, prompter_, worker_.progress(), pdfBusy_);
      },
      [this, file, path, outcome] {
        // The pages drawn before a drawing failure are saved; the failure
        // itself goes to the logbook.
        if (!outcome->drawFailure.empty()) app_.log.LogMessage(outcome->drawFailure);
        if (outcome->result == PdfSaveResult::Saved) lastPdf_ = file;
        // A viewer that cannot be started counts as a failed save command.
        if (outcome->result == PdfSaveResult::Saved && outcome->openFile &&
            !QDesktopServices::openUrl(QUrl::fromLocalFile(file))) {
          app_.log.LogMessage(outcome->errorCode);
          prompter_.Warn(app_.texts.Iact(iact::NoProgramOpens) + "\n" + path);
        }
        emit finished(outcome->result == PdfSaveResult::Saved);
      },
      Q(app_.texts.Iact(iact::SavingPdf)));
}

void BlueprintCommands::AskAndSaveXlsx() {
  if (!CanSave()) return;
  const QString file = AskSaveFile(intf::SaveXlsx, intf::ExcelFiles, "*.xls *.xlsx", ".xlsx");
  if (!file.isEmpty()) SaveXlsxTo(file);
}

void BlueprintCommands::SaveXlsxTo(const QString& file) {
  if (!CanSave()) return;
  const std::string path = file.toStdString();
  auto outcome = std::make_shared<XlsxOutcome>();
  worker_.Run(
      [this, path, outcome] {
        const BlueprintInputs inputs = BlueprintInputsOf(app_);
        *outcome =
            SaveXlsxBlueprint(path, inputs, XlsxOptionsOf(app_), prompter_, worker_.progress(), app_.log);
      },
      [this, outcome] {
        if (outcome->openSpreadsheetEnabled) lastSpreadsheet_ = Q(outcome->file);
        emit finished(outcome->result == XlsxSaveResult::Saved);
      },
      Q(app_.texts.Iact(iact::SavingSpreadsheet)));
}

void BlueprintCommands::OpenSavedSpreadsheet() {
  if (lastSpreadsheet_.isEmpty() || !QFileInfo::exists(lastSpreadsheet_)) return;
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(lastSpreadsheet_)))
    prompter_.Warn(app_.texts.Iact(iact::NoProgramOpens) + "\n" + lastSpreadsheet_.toStdString());
}

}  // namespace tessellora::gui
