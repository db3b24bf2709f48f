#pragma once
// The blueprints of the finished mosaic, written on the worker: the PDF
// with the print panel's choices and the spreadsheet, each with or without
// asking for the file, and the last spreadsheet saved opened in its
// application.

#include <QObject>
#include <QString>

#include "output/PdfBlueprint.h"

class QWidget;

namespace tessellora {
struct ApplicationState;
}

namespace tessellora::gui {

class GuiPrompter;
class SecondaryWindows;
class WorkerThread;

class BlueprintCommands : public QObject {
  Q_OBJECT

 public:
  // The file dialogs belong to `window`; the secondary windows are hidden
  // while they are open.
  BlueprintCommands(ApplicationState& app, GuiPrompter& prompter, WorkerThread& worker,
                    SecondaryWindows& secondary, QWidget* window);

  // Nothing happens while the worker runs or before there is a mosaic.
  void AskAndSavePdf(const PdfOptions& options);
  void SavePdfTo(const QString& file, PdfOptions options);
  void AskAndSaveXlsx();
  void SaveXlsxTo(const QString& file);
  void OpenSavedSpreadsheet();
  bool SpreadsheetSaved() const { return !lastSpreadsheet_.isEmpty(); }
  // The PDF written last in this run; empty before the first.
  const QString& LastPdf() const { return lastPdf_; }

 signals:
  // A blueprint has been written, or not; for the spreadsheet after
  // SpreadsheetSaved() has taken the new file.
  void finished(bool saved);

 private:
  bool CanSave() const;
  // The documents folder and the picture's name with `suffix`, proposed.
  QString AskSaveFile(int titleKey, int filterKey, const char* patterns, const char* suffix);

  ApplicationState& app_;
  GuiPrompter& prompter_;
  WorkerThread& worker_;
  SecondaryWindows& secondary_;
  QWidget* window_;
  bool pdfBusy_ = false;
  QString lastSpreadsheet_;
  QString lastPdf_;
};

}  // namespace tessellora::gui
