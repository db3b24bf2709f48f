// The main window on the offscreen platform: opening a picture, making a
// mosaic on the worker thread, cancelling it, the result viewer, the
// logbook and the visual style of the settings file.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/Folders.h"
#include "app/StartUp.h"
#include "gui/Application.h"
#include "gui/MainWindow.h"
#include "gui/SourceView.h"
#include "render/ui/ResultViewer.h"

using tessellora::ResultViewer;
using tessellora::gui::MainWindow;

namespace {

constexpr int kGenerousWait = 180000;  // ms; a slow machine still finishes

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void createsAMosaicOnTheWorkerAndShowsIt();
  void cancelStopsTheRunAndTheNextRunWorks();
  void drawnCropRectangleIsKeptForTheMosaic();
  void failuresGoToTheLogbook();
  void savedProjectOpensAgainOnTheWorker();
  void closingDuringARunCancelsItAndSavesTheSettings();
  void unknownVisualStyleFallsBackToDiamond();
  void styleChoice();

 private:
  // A started window with the sample picture open.
  std::unique_ptr<MainWindow> StartedWindowWithPicture();

  std::unique_ptr<QTemporaryDir> home_;
  QString picture_;
};

void MainWindowTest::init() {
  home_ = std::make_unique<QTemporaryDir>();
  QVERIFY(home_->isValid());
  qputenv("TESSELLORA_HOME", home_->path().toLocal8Bit());
  // A copy, so that results saved beside the picture land in the scratch folder.
  picture_ = home_->filePath("chelsea.png");
  QVERIFY(QFile::copy(QStringLiteral(TESSELLORA_SAMPLE_PICTURE), picture_));
}

void MainWindowTest::cleanup() {
  home_.reset();
  qunsetenv("TESSELLORA_HOME");
}

std::unique_ptr<MainWindow> MainWindowTest::StartedWindowWithPicture() {
  auto window = std::make_unique<MainWindow>();
  window->prompter().SetUnattended(true);
  const tessellora::StartUpResult started = window->StartUp();
  if (!started.ok()) qWarning("start-up code %s", started.code.c_str());
  window->show();
  if (!window->OpenPicture(picture_)) return nullptr;
  return window;
}

void MainWindowTest::createsAMosaicOnTheWorkerAndShowsIt() {
  auto window = StartedWindowWithPicture();
  QVERIFY(window);
  QVERIFY(!window->sourceView()->picture().isNull());
  QVERIFY(window->sizeLabel()->text().startsWith("Size: "));

  window->widthSpin()->setValue(32);
  tessellora::ApplicationState& app = window->app();
  QCOMPARE(app.settings.Width, 32.0);
  // The automatic height follows the picture's proportions.
  const int expectedHeight = qRound(32.0 * app.session.SourceHeight / app.session.SourceWidth);
  QVERIFY(qAbs(window->heightSpin()->value() - expectedHeight) <= 1);

  QSignalSpy finished(window.get(), &MainWindow::creationFinished);
  QTest::mouseClick(window->createButton(), Qt::LeftButton);
  QVERIFY(window->IsCreating());
  QCOMPARE(window->createButton()->text(), QString("Cancel mosaic..."));
  QVERIFY(!window->widthSpin()->isEnabled());  // settings are locked while the worker runs
  QVERIFY(!window->StartCreate());             // and a second run cannot start

  QTRY_VERIFY_WITH_TIMEOUT(!window->IsCreating(), kGenerousWait);
  QCOMPARE(finished.count(), 1);
  QCOMPARE(finished.front().front().toBool(), true);
  QVERIFY(window->lastOutcome().completed);
  QCOMPARE(window->createButton()->text(), QString("Create mosaic"));
  QVERIFY(window->widthSpin()->isEnabled());
  QVERIFY(!window->progressBar()->isVisible());

  // The viewer shows the rendered picture: 32 studs of StudPixels each.
  ResultViewer* viewer = window->resultViewer();
  QCOMPARE(app.session.MosaicWidth, 32);
  const QImage& shown = viewer->picture();
  QCOMPARE(shown.width(), 32 * app.session.StudPixels);
  QCOMPARE(shown.size(), QSize(app.session.Result.width(), app.session.Result.height()));
  QCOMPARE(shown.pixel(5, 5), static_cast<QRgb>(app.session.Result.at(5, 5)));
  QVERIFY(viewer->isVisible());
  QCOMPARE(viewer->zoom(), viewer->fitZoom());
  QCOMPARE(viewer->zoomBar()->maximum(), 200);

  // "100 %" shows the picture at its own size.
  viewer->findChild<QPushButton*>("FullSizeBtn")->click();
  QCOMPARE(viewer->zoom(), 100);
  QCOMPARE(viewer->zoomBar()->value(), 100);
  viewer->findChild<QPushButton*>("FitBtn")->click();
  QCOMPARE(viewer->zoom(), viewer->fitZoom());

  // Hovering names the brick under the mouse.
  QWidget* canvas = viewer->findChild<QScrollArea*>()->widget();
  QMouseEvent hover(QEvent::MouseMove, QPointF(5, 5), canvas->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(canvas, &hover);
  QVERIFY(viewer->followMeLabel()->isVisible());
  const QString text = viewer->followMeLabel()->text();
  QVERIFY2(text.contains(" at 1 x 1 (") && text.endsWith(" Studs)"), qPrintable(text));
  // With the follow-me text off it disappears.
  viewer->followMeSwitch()->setChecked(false);
  QVERIFY(!viewer->followMeLabel()->isVisible());
}

void MainWindowTest::cancelStopsTheRunAndTheNextRunWorks() {
  auto window = StartedWindowWithPicture();
  QVERIFY(window);
  window->widthSpin()->setValue(1296);  // long enough to be cancelled on the way

  QTest::mouseClick(window->createButton(), Qt::LeftButton);
  QVERIFY(window->IsCreating());
  QTest::mouseClick(window->createButton(), Qt::LeftButton);  // the same button cancels
  QTRY_VERIFY_WITH_TIMEOUT(!window->IsCreating(), kGenerousWait);
  QVERIFY(!window->lastOutcome().completed);
  QCOMPARE(window->createButton()->text(), QString("Create mosaic"));
  QVERIFY(window->widthSpin()->isEnabled());

  window->widthSpin()->setValue(16);
  QVERIFY(window->StartCreate());
  QTRY_VERIFY_WITH_TIMEOUT(!window->IsCreating(), kGenerousWait);
  QVERIFY(window->lastOutcome().completed);
  QCOMPARE(window->resultViewer()->picture().width(), 16 * window->app().session.StudPixels);
}

void MainWindowTest::drawnCropRectangleIsKeptForTheMosaic() {
  auto window = StartedWindowWithPicture();
  QVERIFY(window);
  window->widthSpin()->setValue(32);
  tessellora::gui::SourceView* view = window->sourceView();
  const QRect automatic = view->crop();
  QVERIFY(!automatic.isEmpty());

  // Drag from the top-left corner a third of the way across.
  const QPoint from(view->width() / 2 - view->width() / 6, view->height() / 2 - view->height() / 6);
  const QPoint to(view->width() / 2 + view->width() / 6, view->height() / 2 + view->height() / 6);
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  QTest::mouseMove(view, to);
  QTest::mouseRelease(view, Qt::LeftButton, {}, to);

  const tessellora::CropSelection& selection = window->app().session.Selection;
  QVERIFY(selection.SelX2 > selection.SelX1);
  QVERIFY(selection.SelX2 - selection.SelX1 < automatic.width());
  QCOMPARE(selection.DrawnWidth, window->app().session.MosaicWidth);
  QCOMPARE(view->crop(),
           QRect(QPoint(selection.SelX1, selection.SelY1), QPoint(selection.SelX2 - 1, selection.SelY2 - 1)));
  // The rectangle keeps the mosaic's proportions.
  const double drawn =
      static_cast<double>(selection.SelY2 - selection.SelY1) / (selection.SelX2 - selection.SelX1);
  const double mosaic =
      static_cast<double>(window->app().session.MosaicHeight) / window->app().session.MosaicWidth;
  QVERIFY2(qAbs(drawn - mosaic) < 0.05, qPrintable(QString("drawn %1, mosaic %2").arg(drawn).arg(mosaic)));
}

void MainWindowTest::failuresGoToTheLogbook() {
  auto window = StartedWindowWithPicture();
  QVERIFY(window);
  const int before = window->logbook()->count();
  QVERIFY(!window->OpenPicture(home_->filePath("missing.png")));
  QTRY_COMPARE(window->logbook()->count(), before + 1);
  QVERIFY(window->logbook()->item(before)->text().contains("missing.png"));
  // The picture that was open stays, and the recent list names only it.
  QVERIFY(!window->sourceView()->picture().isNull());
  QCOMPARE(window->app().session.SourceFile, picture_.toStdString());
  const QList<QAction*> recent = window->findChild<QMenu*>("RecentPictures")->actions();
  QCOMPARE(recent.size(), 1);
  QVERIFY(recent.front()->text().endsWith("chelsea.png"));
}

void MainWindowTest::savedProjectOpensAgainOnTheWorker() {
  auto window = StartedWindowWithPicture();
  QVERIFY(window);
  window->widthSpin()->setValue(24);
  QVERIFY(window->StartCreate());
  QTRY_VERIFY_WITH_TIMEOUT(!window->IsCreating(), kGenerousWait);
  const QSize made = window->resultViewer()->picture().size();

  // Save project: the unattended prompter takes the proposed name.
  window->findChild<QAction*>("SaveProject")->trigger();
  const QString project =
      QString::fromStdString(window->app().session.folders.ProjectFolder) + "/MyProject.xml";
  QVERIFY(QFileInfo::exists(project));

  // Another size, then the project brings its own back.
  window->widthSpin()->setValue(40);
  QVERIFY(window->OpenProjectFile(project));
  QVERIFY(window->IsCreating());
  QTRY_VERIFY_WITH_TIMEOUT(!window->IsCreating(), kGenerousWait);
  QVERIFY(window->lastOutcome().completed);
  QCOMPARE(window->widthSpin()->value(), 24);
  QCOMPARE(window->resultViewer()->picture().size(), made);
}

void MainWindowTest::closingDuringARunCancelsItAndSavesTheSettings() {
  auto window = StartedWindowWithPicture();
  QVERIFY(window);
  window->widthSpin()->setValue(1296);
  QVERIFY(window->StartCreate());
  QVERIFY(window->close());
  QVERIFY(!window->IsCreating());
  QVERIFY(!window->lastOutcome().completed);
  QFile settings(QString::fromStdString(window->app().session.folders.SettingsFile));
  QVERIFY(settings.open(QIODevice::ReadOnly | QIODevice::Text));
  QVERIFY(settings.readAll().contains("TilesHorizontal=1296"));
}

void MainWindowTest::unknownVisualStyleFallsBackToDiamond() {
  const tessellora::SessionFolders folders = tessellora::ResolveFolders();
  QVERIFY(QDir().mkpath(QFileInfo(QString::fromStdString(folders.SettingsFile)).path()));
  QFile settings(QString::fromStdString(folders.SettingsFile));
  QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Text));
  settings.write("[Settings]\nUseVisualStyles=1\nVisualStyle=Marble\n");
  settings.close();

  {
    MainWindow window;
    window.prompter().SetUnattended(true);
    QVERIFY(window.StartUp().ok());
    QCOMPARE(window.app().preferences.VisualStyle, std::string("Diamond"));
    QCOMPARE(QApplication::style()->name().toLower(), QString("fusion"));
    window.close();
  }
  QVERIFY(settings.open(QIODevice::ReadOnly | QIODevice::Text));
  QVERIFY(settings.readAll().contains("VisualStyle=Diamond"));
}

void MainWindowTest::styleChoice() {
  using tessellora::gui::ChooseStyle;
  const QStringList available{"Windows", "Fusion"};
  // No settings file or styles switched off: the plain look.
  QCOMPARE(ChooseStyle(false, true, "Diamond", available).qtStyle, QString("Windows"));
  QCOMPARE(ChooseStyle(true, false, "Diamond", available).qtStyle, QString("Windows"));
  QCOMPARE(ChooseStyle(true, true, "WINDOWS", available).qtStyle, QString("Windows"));
  const auto diamond = ChooseStyle(true, true, "Diamond", available);
  QCOMPARE(diamond.qtStyle, QString("Fusion"));
  QVERIFY(diamond.lightPalette && !diamond.fellBack);
  QCOMPARE(ChooseStyle(true, true, "fusion", available).qtStyle, QString("Fusion"));
  const auto unknown = ChooseStyle(true, true, "Marble", available);
  QCOMPARE(unknown.qtStyle, QString("Fusion"));
  QVERIFY(unknown.fellBack);
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
