// The result picture in the window: "Save mosaic" in the filter's format with
// a question before another file is replaced, "Show saved mosaic" and "Open
// saved PDF file" handed to the desktop (caught here by a URL handler), and
// the "Print options" window: its choices kept between openings, the poster
// printed through a Qt printer into a PDF file and written by the window's
// own PDF button.
//
// With TESSELLORA_LOOK_DIR set, the print options window is saved as a PNG
// picture there with the Mosaic menu, and the poster printed through the Qt
// printer as a PDF.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <cmath>
#include <memory>

#include "GuiTestSupport.h"
#include "app/ui/SizePanels.h"
#include "gui/MainWindow.h"
#include "gui/PictureCommands.h"
#include "output/ui/OutputPanels.h"
#include "output/ui/PosterPrinting.h"
#include "output/ui/PrintOptionsWindow.h"

using tessellora::PrintOptionsWindow;
using tessellora::gui::MainWindow;

namespace {
constexpr int kGenerousWait = 180000;  // ms; a slow machine still finishes

// Takes the files the window hands to the desktop.
class DesktopCatcher : public QObject {
  Q_OBJECT

 public:
  DesktopCatcher() { QDesktopServices::setUrlHandler("file", this, "Open"); }
  ~DesktopCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
  QStringList opened;

 public slots:
  void Open(const QUrl& url) { opened << url.toLocalFile(); }
};

QByteArray FormatOf(const QString& file) {
  QImageReader reader(file);
  reader.setDecideFormatFromContent(true);
  return reader.format();
}

// pdfinfo's page count, or -1 without pdfinfo.
int PdfPages(const QString& file) {
  if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) return -1;
  QProcess info;
  info.start("pdfinfo", {file});
  info.waitForFinished();
  for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return 0;
}

}  // namespace

class PrintingTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void savedPicturesAndPdfsOpenInTheDesktopsViewer();
  void printOptionsAreKeptBetweenOpeningsAndPrintAPoster();

 private:
  // Started with a copy of the sample picture and a mosaic of 24 studs.
  std::unique_ptr<MainWindow> WindowWithMosaic();

  std::unique_ptr<QTemporaryDir> home_;
  QString picture_;
};

void PrintingTest::init() {
  home_ = std::make_unique<QTemporaryDir>();
  QVERIFY(home_->isValid());
  qputenv("TESSELLORA_HOME", home_->path().toLocal8Bit());
  picture_ = home_->filePath("chelsea.png");
  QVERIFY(QFile::copy(QStringLiteral(TESSELLORA_SAMPLE_PICTURE), picture_));
}

void PrintingTest::cleanup() {
  home_.reset();
  qunsetenv("TESSELLORA_HOME");
}

std::unique_ptr<MainWindow> PrintingTest::WindowWithMosaic() {
  auto window = tessellora::test::StartedWindow();
  if (!window->OpenPicture(picture_)) return nullptr;
  window->sizePanel()->widthSpin()->setValue(24);
  if (!window->StartCreate()) return nullptr;
  if (!QTest::qWaitFor([&window] { return !window->IsCreating(); }, kGenerousWait)) return nullptr;
  return window;
}

void PrintingTest::savedPicturesAndPdfsOpenInTheDesktopsViewer() {
  DesktopCatcher desktop;
  auto window = WindowWithMosaic();
  QVERIFY(window);
  auto* show = window->findChild<QAction*>("Showmosaic1");
  auto* openPdf = window->findChild<QAction*>("OpenPDF1");
  QVERIFY(show && openPdf && window->findChild<QAction*>("Savemosaic1")->isEnabled());
  QCOMPARE(show->text(), QString("Show saved mosaic"));

  // The automatic save (PNG by default) enabled "Show saved mosaic".
  const QString automatic = home_->filePath("chelsea_Result.png");
  QCOMPARE(FormatOf(automatic), QByteArray("png"));
  QVERIFY(show->isEnabled());
  show->trigger();
  QCOMPARE(desktop.opened, QStringList{automatic});

  // "All" under a name ending in .png writes a JPEG named .jpg, and that is
  // the picture shown; the name becomes the base of later results.
  tessellora::gui::PictureCommands& pictures = window->pictures();
  const QString chosen = home_->filePath("wall.png");
  QVERIFY(pictures.SaveMosaicAs(chosen, 1));
  QCOMPARE(FormatOf(home_->filePath("wall.jpg")), QByteArray("jpeg"));
  QVERIFY(!QFile::exists(chosen));
  QCOMPARE(window->app().session.ResultBaseName, home_->filePath("wall").toStdString());
  show->trigger();
  QCOMPARE(desktop.opened.back(), home_->filePath("wall.jpg"));
  QVERIFY(pictures.SaveMosaicAs(chosen, 3));
  QCOMPARE(FormatOf(home_->filePath("wall.bmp")), QByteArray("bmp"));

  // wall.jpg exists and was not the name typed: it is replaced only when
  // the user agrees.
  const QDateTime before = QFileInfo(home_->filePath("wall.jpg")).lastModified();
  window->prompter().SetUnattended(false);
  QVERIFY(!pictures.SaveMosaicAs(chosen, 2));
  QCOMPARE(QFileInfo(home_->filePath("wall.jpg")).lastModified(), before);
  window->prompter().SetUnattended(true);
  QVERIFY(pictures.SaveMosaicAs(chosen, 2));

  // A save that cannot be written says so, naming the file.
  QVERIFY(!pictures.SaveMosaicAs(home_->filePath("no/such/x.png"), 4));
  QVERIFY(window->prompter().said().back().contains(home_->filePath("no/such/x.png")));

  // "Open saved PDF file": a message before any PDF, then the PDF written.
  QVERIFY(openPdf->isEnabled());
  const int opened = static_cast<int>(desktop.opened.size());
  openPdf->trigger();
  QVERIFY(window->prompter().said().back().contains("No PDF file has been saved yet."));
  QSignalSpy written(window.get(), &MainWindow::outputFinished);
  window->SavePdfTo(home_->filePath("m.pdf"), window->printPanel()->Options());
  QTRY_COMPARE_WITH_TIMEOUT(written.count(), 1, kGenerousWait);
  openPdf->trigger();
  QCOMPARE(desktop.opened.size(), opened + 1);
  QCOMPARE(desktop.opened.back(), home_->filePath("m.pdf"));
  // A file removed since is reported, not handed on.
  QVERIFY(QFile::remove(home_->filePath("m.pdf")));
  openPdf->trigger();
  QCOMPARE(desktop.opened.size(), opened + 1);
  QVERIFY(window->prompter().said().back().contains("no longer exists"));
}

void PrintingTest::printOptionsAreKeptBetweenOpeningsAndPrintAPoster() {
  auto window = WindowWithMosaic();
  QVERIFY(window);
  auto* print = window->findChild<QAction*>("Printmosaic1");
  QVERIFY(print && print->isEnabled());
  print->trigger();
  PrintOptionsWindow& options = window->pictures().printWindow();
  QVERIFY(options.isVisible());

  // Page fill by default: the bar at round(100 k), disabled, showing 100 %.
  const int width = static_cast<int>(window->app().session.Result.width());
  const double k = 434.0 / width;
  QVERIFY(options.landscapeButton()->isChecked() && options.fillButton()->isChecked());
  QCOMPARE(options.scaleBar()->maximum(), static_cast<int>(std::lround(100 * k)));
  QCOMPARE(options.scaleBar()->minimum(), static_cast<int>(std::lround(10 * k)));
  QCOMPARE(options.scaleBar()->value(), options.scaleBar()->maximum());
  QVERIFY(!options.scaleBar()->isEnabled());
  QCOMPARE(options.scaleLabel()->text(), QString("100%"));

  options.portraitButton()->setChecked(true);
  options.centreButton()->setChecked(true);
  QVERIFY(options.scaleBar()->isEnabled());
  options.scaleBar()->setValue(options.scaleBar()->maximum() / 2);
  QCOMPARE(options.scaleLabel()->text(),
           QString::asprintf("%2.0f%%", std::min(100.0, options.scaleBar()->value() / k)));
  options.horSpin()->setValue(3);
  options.verSpin()->setValue(2);
  options.paperBox()->setCurrentText("A3");
  const QString look = qEnvironmentVariable("TESSELLORA_LOOK_DIR");
  if (!look.isEmpty()) {
    options.grab().save(QDir(look).filePath("print-options.png"));
    for (QMenu* menu : window->menuBar()->findChildren<QMenu*>())
      if (menu->actions().contains(print)) {
        menu->popup(window->mapToGlobal(QPoint(100, 30)));
        menu->grab().save(QDir(look).filePath("mosaic-menu.png"));
        menu->hide();
      }
  }

  // Cancel hides it; the next opening keeps the choices and starts the
  // scale at its maximum again.
  options.findChild<QPushButton*>("CancelButton")->click();
  QVERIFY(!options.isVisible());
  print->trigger();
  QVERIFY(options.isVisible());
  QVERIFY(options.portraitButton()->isChecked() && options.centreButton()->isChecked());
  QCOMPARE(options.horSpin()->value(), 3);
  QCOMPARE(options.verSpin()->value(), 2);
  QCOMPARE(options.paperBox()->currentText(), QString("A3"));
  QCOMPARE(options.scaleBar()->value(), options.scaleBar()->maximum());
  QCOMPARE(options.horSpin()->maximum(), 20);

  // Through a Qt printer into a PDF file: one page per sheet.
  const tessellora::PrintChoices choices = options.Choices();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(home_->filePath("printed.pdf"));
  tessellora::PreparePrinter(printer, choices);
  QVERIFY(tessellora::PrintPoster(printer, options.result(), choices));
  const int printed = PdfPages(home_->filePath("printed.pdf"));
  if (printed >= 0) QCOMPARE(printed, 6);
  if (!look.isEmpty()) QFile::copy(home_->filePath("printed.pdf"), QDir(look).filePath("printed-poster.pdf"));

  // The print preview shows the six sheets; closing it closes the window.
  int previewed = 0;
  QTimer poll;
  poll.setInterval(50);
  connect(&poll, &QTimer::timeout, this, [&previewed, &look] {
    auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    auto* sheets = dialog ? dialog->findChild<QPrintPreviewWidget*>() : nullptr;
    if (!sheets || sheets->pageCount() == 0) return;
    previewed = sheets->pageCount();
    if (!look.isEmpty()) {
      dialog->resize(900, 700);
      sheets->setViewMode(QPrintPreviewWidget::AllPagesView);
      dialog->grab().save(QDir(look).filePath("print-preview.png"));
    }
    dialog->reject();
  });
  poll.start();
  window->pictures().Preview();
  poll.stop();
  QCOMPARE(previewed, 6);
  QVERIFY(!options.isVisible());

  // The window's PDF button writes the same poster by the command line's
  // code, and the window closes.
  print->trigger();
  QVERIFY(options.isVisible());
  QVERIFY(window->pictures().PrintToPdf(home_->filePath("poster.pdf")));
  QVERIFY(!options.isVisible());
  const int written = PdfPages(home_->filePath("poster.pdf"));
  if (written >= 0) QCOMPARE(written, 6);
}

QTEST_MAIN(PrintingTest)
#include "PrintingTest.moc"
