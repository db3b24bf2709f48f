#pragma once
// The result picture's commands of the main window: "Save mosaic" with the
// picture dialog, "Show saved mosaic" and "Open saved PDF file" in the
// desktop's viewer, and "Print mosaic" with the "Print options" window:
// printing through the system's print dialog, its preview, and the poster
// written to a PDF file by the same code as the command line's `poster`.

#include <QObject>
#include <QString>
#include <string>

class QWidget;

namespace tessellora {
struct ApplicationState;
class PrintOptionsWindow;
}  // namespace tessellora

namespace tessellora::gui {

class GuiPrompter;
class SecondaryWindows;
class WorkerThread;

class PictureCommands : public QObject {
  Q_OBJECT

 public:
  // Dialogs belong to `window`; the print options window is one of the
  // secondary windows.
  PictureCommands(ApplicationState& app, GuiPrompter& prompter, WorkerThread& worker,
                  SecondaryWindows& secondary, QWidget* window);

  // SaveFinalMosaic: asks for the name and the format, then saves.
  void AskAndSaveMosaic();
  // Saves under `chosenName` in the format of the dialog's filter (1-based:
  // All, JPG, BMP, PNG). Saving under another name than the one chosen
  // (the filter's extension) asks before replacing a file there. False when
  // nothing was written; the user has been told why.
  bool SaveMosaicAs(const QString& chosenName, int filterIndex);
  // ShowMosaicResult: the picture saved last, in the desktop's viewer.
  void ShowSavedMosaic();
  // ShowPDFResult: `pdf` (the PDF written last) in the desktop's viewer.
  void OpenSavedPdf(const QString& pdf);
  // PrintMosaic: prepares the print options window for the result and shows
  // it, unless it is showing already. Only with a finished mosaic.
  void PrintMosaic();

  // The print options window's buttons. Each hides the window afterwards,
  // whether something was printed or not.
  void Print();
  void Preview();
  void AskAndPrintToPdf();
  // The poster into `file`; false when nothing was written (told why).
  bool PrintToPdf(const QString& file);

  bool PictureSaved() const;
  PrintOptionsWindow& printWindow() const { return *printWindow_; }

 signals:
  // A picture was saved: the menus follow.
  void pictureSaved();
  void statusMessage(const QString& text);

 private:
  bool CanPrint() const;
  // Opens `file` in the desktop's viewer; tells the user when there is none
  // (`noneKey`), when the file went, or when no program opens it.
  void OpenInViewer(const QString& file, int noneKey);
  void ClosePrintWindow();

  ApplicationState& app_;
  GuiPrompter& prompter_;
  WorkerThread& worker_;
  SecondaryWindows& secondary_;
  QWidget* window_;
  PrintOptionsWindow* printWindow_;
  QString lastChosen_;     // the name chosen last in the picture dialog
  std::string chosenFor_;  // the source picture it was chosen for
};

}  // namespace tessellora::gui
