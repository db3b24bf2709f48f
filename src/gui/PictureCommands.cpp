#include "gui/PictureCommands.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStringList>
#include <QUrl>

#include "app/ApplicationState.h"
#include "app/OutputCommands.h"
#include "app/ui/PanelGroup.h"
#include "core/Files.h"
#include "gui/GuiPrompter.h"
#include "gui/SecondaryWindows.h"
#include "gui/WorkerThread.h"
#include "lang/TextKeys.h"
#include "output/MosaicPictures.h"
#include "output/ui/PosterPrinting.h"
#include "output/ui/PrintOptionsWindow.h"

namespace tessellora::gui {

namespace {

// What a print takes from the print options window, which leaves the top
// while the system's dialogs are up; the printer prepared from it.
struct PrintJob {
  PrintChoices choices;
  Image result;
};

PrintJob TakePrintJob(PrintOptionsWindow& window, QPrinter& printer) {
  PrintJob job{window.Choices(), window.result()};
  window.hide();
  PreparePrinter(printer, job.choices);
  return job;
}

}  // namespace

PictureCommands::PictureCommands(ApplicationState& app, GuiPrompter& prompter, WorkerThread& worker,
                                 SecondaryWindows& secondary, QWidget* window)
    : QObject(window),
      app_(app),
      prompter_(prompter),
      worker_(worker),
      secondary_(secondary),
      window_(window),
      printWindow_(secondary.printWindow()) {
  connect(printWindow_, &PrintOptionsWindow::printRequested, this, &PictureCommands::Print);
  connect(printWindow_, &PrintOptionsWindow::previewRequested, this, &PictureCommands::Preview);
  connect(printWindow_, &PrintOptionsWindow::pdfRequested, this, &PictureCommands::AskAndPrintToPdf);
}

bool PictureCommands::PictureSaved() const {
  return !app_.session.SavedPicture.empty();
}

bool PictureCommands::CanPrint() const {
  return !worker_.Busy() && app_.session.MosaicDone && !app_.session.Result.empty();
}

// --- saving and showing -----------------------------------------------------

void PictureCommands::AskAndSaveMosaic() {
  if (!CanPrint()) return;
  const auto& t = app_.texts;
  // The filters in the order the format rule counts them.
  const QStringList filters = {
      Q(t.Intf(intf::AllPictures)) + " (*.jpg *.bmp *.png)",
      Q(t.Intf(intf::JpegPictures)) + " (*.jpg)",
      Q(t.Intf(intf::BmpPictures)) + " (*.bmp)",
      Q(t.Intf(intf::PngPictures)) + " (*.png)",
  };
  // The dialog proposes the source picture, or the name chosen last for it.
  const QString proposed = !lastChosen_.isEmpty() && chosenFor_ == app_.session.SourceFile
                               ? lastChosen_
                               : Q(app_.session.SourceFile);
  QFileDialog dialog(window_, Q(t.Intf(intf::SaveMosaic)));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  dialog.selectFile(proposed);
  secondary_.HideForDialog();
  const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  secondary_.ShowAfterDialog();
  if (!accepted) return;
  SaveMosaicAs(dialog.selectedFiles().constFirst(),
               static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1);
}

bool PictureCommands::SaveMosaicAs(const QString& chosenName, int filterIndex) {
  if (!CanPrint() || chosenName.isEmpty()) return false;
  const std::string chosen = chosenName.toStdString();
  const std::string target = PictureFileName(WithoutExtension(chosen), FormatOfSaveFilter(filterIndex));
  // The dialog asked about the name typed; a file under the format's own
  // extension is another one and is not replaced unasked.
  if (target != chosen && QFileInfo::exists(Q(target)) &&
      !prompter_.Ask(target + "\n" + app_.texts.Iact(iact::AlreadyExists) + "\n" +
                     app_.texts.Iact(iact::ReplaceThisFile)))
    return false;
  const Result<std::string> saved = SaveFinalMosaic(app_.session, chosen, filterIndex);
  if (!saved) {
    prompter_.Warn(app_.texts.Iact(iact::PictureNotSaved) + "\n" + saved.error());
    return false;
  }
  lastChosen_ = chosenName;
  chosenFor_ = app_.session.SourceFile;
  emit statusMessage(Q(*saved));
  emit pictureSaved();
  return true;
}

void PictureCommands::ShowSavedMosaic() {
  OpenInViewer(Q(app_.session.SavedPicture), iact::NoPictureSaved);
}

void PictureCommands::OpenSavedPdf(const QString& pdf) {
  OpenInViewer(pdf, iact::NoPdfSaved);
}

void PictureCommands::OpenInViewer(const QString& file, int noneKey) {
  if (file.isEmpty()) {
    prompter_.Inform(app_.texts.Iact(noneKey));
    return;
  }
  if (!QFileInfo::exists(file)) {
    prompter_.Warn(app_.texts.Iact(iact::SavedFileGone) + "\n" + file.toStdString());
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
    prompter_.Warn(app_.texts.Iact(iact::NoProgramOpens) + "\n" + file.toStdString());
}

// --- printing ---------------------------------------------------------------

void PictureCommands::PrintMosaic() {
  if (!CanPrint() || printWindow_->isVisible()) return;
  printWindow_->FormInitiate(app_.session.Result);
  printWindow_->show();
  printWindow_->raise();
}

void PictureCommands::ClosePrintWindow() {
  printWindow_->CancelPrinting();
}

void PictureCommands::Print() {
  QPrinter printer(QPrinter::HighResolution);
  const PrintJob job = TakePrintJob(*printWindow_, printer);
  QPrintDialog dialog(&printer, window_);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  secondary_.HideForDialog();
  const bool accepted = dialog.exec() == QDialog::Accepted;
  secondary_.ShowAfterDialog();
  if (accepted && !PrintPoster(printer, job.result, job.choices))
    prompter_.Warn(app_.texts.Iact(iact::PosterNotWritten) + "\n" + printer.printerName().toStdString());
  ClosePrintWindow();
}

void PictureCommands::Preview() {
  QPrinter printer(QPrinter::HighResolution);
  const PrintJob job = TakePrintJob(*printWindow_, printer);
  QPrintPreviewDialog dialog(&printer, window_);
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
          [&job](QPrinter* shown) { PrintPoster(*shown, job.result, job.choices); });
  secondary_.HideForDialog();
  dialog.exec();
  secondary_.ShowAfterDialog();
  ClosePrintWindow();
}

void PictureCommands::AskAndPrintToPdf() {
  printWindow_->hide();
  secondary_.HideForDialog();
  QString file = QFileDialog::getSaveFileName(
      window_, Q(app_.texts.Intf(intf::PrintToPdf)),
      Q(WithoutExtension(app_.session.SourceFile.empty() ? std::string("poster") : app_.session.SourceFile)) +
          " poster.pdf",
      Q(app_.texts.Intf(intf::PdfFiles)) + " (*.pdf)");
  secondary_.ShowAfterDialog();
  if (file.isEmpty()) {
    printWindow_->show();  // back to the options: nothing was chosen
    return;
  }
  if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
  PrintToPdf(file);
}

bool PictureCommands::PrintToPdf(const QString& file) {
  const PrintChoices choices = printWindow_->Choices();
  const Result<std::string> written = SavePosterPdf(app_, PosterRequestOf(choices), file.toStdString());
  ClosePrintWindow();
  if (!written) {
    prompter_.Warn(app_.texts.Iact(iact::PosterNotWritten) + "\n" + written.error());
    return false;
  }
  emit statusMessage(Q(app_.texts.Iact(iact::PosterWritten) + " " + *written));
  return true;
}

}  // namespace tessellora::gui
