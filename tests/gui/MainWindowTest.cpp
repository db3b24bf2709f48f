// The main window on the offscreen platform: opening a picture, making a
// mosaic on the worker thread, cancelling it, the result viewer, the
// logbook, the visual style of the settings file, the language files, the
// help window, when the actions can be used and the secondary windows.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "app/Folders.h"
#include "app/StartUp.h"
#include "app/ui/PreferencesPanel.h"
#include "app/ui/SizePanels.h"
#include "app/ui/SourceView.h"
#include "engine/ui/ColourPanel.h"
#include "gui/Application.h"
#include "GuiTestSupport.h"
#include "gui/MainWindow.h"
#include "gui/TipForm.h"
#include "lang/TextKeys.h"
#include "output/ui/CostSummaryWindow.h"
#include "output/ui/OutputPanels.h"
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
  void aWallFollowsItsCellsAndKeepsTheCropSetting();
  void failuresGoToTheLogbook();
  void savedProjectOpensAgainOnTheWorker();
  void closingDuringARunCancelsItAndSavesTheSettings();
  void saveAtExitSwitchAndExitCommand();
  void blueprintsAndCostSummaryOfTheMosaic();
  void unknownVisualStyleFallsBackToDiamond();
  void styleChoice();
  void changingTheLanguageRelabelsTheWindows();
  void unreadableLanguageShowsTheFatalBox();
  void helpMarkAndCaptionStripShowTheGroupsHelp();
  void everyGroupShowsItsOwnHelp();
  void actionsAreEnabledWhenTheyCanRun();
  void hidingAndShowingRestoresExactlyTheVisibleWindows();
  void menusShortcutsAndTitle();
  void failedCommandsTellTheUserWhy();

 private:
  // A started window with the sample picture open.
  std::unique_ptr<MainWindow> StartedWindowWithPicture();
  // The settings file with these lines under [Settings].
  static void WriteSettings(const QByteArray& lines);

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
  auto window = tessellora::test::StartedWindow();
  if (!window->OpenPicture(picture_)) return nullptr;
  return window;
}

// Switched on, a wall's height follows its cells, which the catalogue
// copy makes those of plates (96 studs of the 451 x 300 sample with the
// plates of a first start: 300 / 451 x 96 / 0.4 = 160, as the command line
// makes it); switched off, the square cells give 64 again, and the automatic crop
// is what it was before.
void MainWindowTest::aWallFollowsItsCellsAndKeepsTheCropSetting() {
  auto window = StartedWindowWithPicture();
  QVERIFY(window);
  window->sizePanel()->widthSpin()->setValue(96);
  QCOMPARE(window->sizePanel()->heightSpin()->value(), 64);
  auto* wall = window->findChild<QCheckBox*>("CBSideways");
  auto* crop = window->findChild<QCheckBox*>("CBAutoCrop");
  QVERIFY(wall && crop);
  QVERIFY(wall->isEnabled());
  QVERIFY(crop->isChecked());
  wall->setChecked(true);
  QCOMPARE(window->sizePanel()->heightSpin()->value(), 160);
  QVERIFY(!crop->isEnabled());
  QVERIFY(!window->sizePanel()->heightSpin()->isEnabled());
  wall->setChecked(false);
  QCOMPARE(window->sizePanel()->heightSpin()->value(), 64);
  QVERIFY(crop->isEnabled());
  QVERIFY(crop->isChecked());
  QVERIFY(window->app().settings.AutoCrop);
}

void MainWindowTest::createsAMosaicOnTheWorkerAndShowsIt() {
  auto window = StartedWindowWithPicture();
  QVERIFY(window);
  QVERIFY(!window->sourcePanel()->view()->picture().isNull());
  QVERIFY(window->sizePanel()->sizeLabel()->text().startsWith("Size: "));

  window->sizePanel()->widthSpin()->setValue(32);
  tessellora::ApplicationState& app = window->app();
  QCOMPARE(app.settings.Width, 32.0);
  // The automatic height follows the picture's proportions.
  const int expectedHeight = qRound(32.0 * app.session.SourceHeight / app.session.SourceWidth);
  QVERIFY(qAbs(window->sizePanel()->heightSpin()->value() - expectedHeight) <= 1);

  QSignalSpy finished(window.get(), &MainWindow::creationFinished);
  QTest::mouseClick(window->createButton(), Qt::LeftButton);
  QVERIFY(window->IsCreating());
  QCOMPARE(window->createButton()->text(), QString("Cancel mosaic..."));
  QVERIFY(!window->sizePanel()->widthSpin()->isEnabled());  // settings are locked while the worker runs
  QVERIFY(!window->StartCreate());                          // and a second run cannot start

  QTRY_VERIFY_WITH_TIMEOUT(!window->IsCreating(), kGenerousWait);
  QCOMPARE(finished.count(), 1);
  QCOMPARE(finished.front().front().toBool(), true);
  QVERIFY(window->lastOutcome().completed);
  QCOMPARE(window->createButton()->text(), QString("Create mosaic"));
  QVERIFY(window->sizePanel()->widthSpin()->isEnabled());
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
  window->sizePanel()->widthSpin()->setValue(1296);  // long enough to be cancelled on the way

  QTest::mouseClick(window->createButton(), Qt::LeftButton);
  QVERIFY(window->IsCreating());
  // Cancelled while the result is drawn, the last and longest step.
  QTRY_VERIFY_WITH_TIMEOUT(window->progressBar()->format().startsWith("Drawing the mosaic"), kGenerousWait);
  QTest::mouseClick(window->createButton(), Qt::LeftButton);  // the same button cancels
  QTRY_VERIFY_WITH_TIMEOUT(!window->IsCreating(), kGenerousWait);
  QVERIFY(!window->lastOutcome().completed);
  QCOMPARE(window->createButton()->text(), QString("Create mosaic"));
  QVERIFY(window->sizePanel()->widthSpin()->isEnabled());
  // A cancelled mosaic says so and makes no blueprints or amounts.
  QVERIFY(window->statusBar()->currentMessage().startsWith("The mosaic was cancelled."));
  for (const char* output : {"SavePDF", "SaveXLSX", "AmountCostBtn"})
    QVERIFY2(!window->findChild<QAction*>(output)->isEnabled(), output);

  window->sizePanel()->widthSpin()->setValue(16);
  QVERIFY(window->StartCreate());
  QTRY_VERIFY_WITH_TIMEOUT(!window->IsCreating(), kGenerousWait);
  QVERIFY(window->lastOutcome().completed);
  QCOMPARE(window->resultViewer()->picture().width(), 16 * window->app().session.StudPixels);
  QVERIFY(window->findChild<QAction*>("SavePDF")->isEnabled());
  QVERIFY(!window->statusBar()->currentMessage().startsWith("The mosaic was cancelled."));
}

void MainWindowTest::drawnCropRectangleIsKeptForTheMosaic() {
  auto window = StartedWindowWithPicture();
  QVERIFY(window);
  window->sizePanel()->widthSpin()->setValue(32);
  tessellora::SourceView* view = window->sourcePanel()->view();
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
  QVERIFY(!window->sourcePanel()->view()->picture().isNull());
  QCOMPARE(window->app().session.SourceFile, picture_.toStdString());
  const QList<QAction*> recent = window->findChild<QMenu*>("RecentPictures")->actions();
  QCOMPARE(recent.size(), 1);
  QVERIFY(recent.front()->text().endsWith("chelsea.png"));
}

void MainWindowTest::savedProjectOpensAgainOnTheWorker() {
  auto window = StartedWindowWithPicture();
  QVERIFY(window);
  window->sizePanel()->widthSpin()->setValue(24);
  QVERIFY(window->StartCreate());
  QTRY_VERIFY_WITH_TIMEOUT(!window->IsCreating(), kGenerousWait);
  const QSize made = window->resultViewer()->picture().size();

  // Save project: the unattended prompter takes the proposed name.
  window->findChild<QAction*>("SaveProject")->trigger();
  const QString project =
      QString::fromStdString(window->app().session.folders.ProjectFolder) + "/MyProject.xml";
  QVERIFY(QFileInfo::exists(project));

  // Another size, then the project brings its own back.
  window->sizePanel()->widthSpin()->setValue(40);
  QVERIFY(window->OpenProjectFile(project));
  QVERIFY(window->IsCreating());
  QTRY_VERIFY_WITH_TIMEOUT(!window->IsCreating(), kGenerousWait);
  QVERIFY(window->lastOutcome().completed);
  QCOMPARE(window->sizePanel()->widthSpin()->value(), 24);
  QCOMPARE(window->resultViewer()->picture().size(), made);
}

void MainWindowTest::closingDuringARunCancelsItAndSavesTheSettings() {
  auto window = StartedWindowWithPicture();
  QVERIFY(window);
  window->sizePanel()->widthSpin()->setValue(1296);
  QVERIFY(window->StartCreate());
  QVERIFY(window->close());
  QVERIFY(!window->IsCreating());
  QVERIFY(!window->lastOutcome().completed);
  QFile settings(QString::fromStdString(window->app().session.folders.SettingsFile));
  QVERIFY(settings.open(QIODevice::ReadOnly | QIODevice::Text));
  QVERIFY(settings.readAll().contains("TilesHorizontal=1296"));
}

void MainWindowTest::saveAtExitSwitchAndExitCommand() {
  auto settingsText = [](tessellora::gui::MainWindow& window) {
    QFile settings(QString::fromStdString(window.app().session.folders.SettingsFile));
    return settings.open(QIODevice::ReadOnly | QIODevice::Text) ? settings.readAll() : QByteArray();
  };
  {
    // Switch off: closing keeps the file as it was.
    auto window = StartedWindowWithPicture();
    QVERIFY(window);
    window->preferencesPanel()->saveAtExitSwitch()->setChecked(false);
    window->sizePanel()->widthSpin()->setValue(200);
    QVERIFY(window->close());
    QVERIFY(!settingsText(*window).contains("TilesHorizontal=200"));
  }
  {
    // The Exit command saves regardless.
    auto window = StartedWindowWithPicture();
    QVERIFY(window);
    window->preferencesPanel()->saveAtExitSwitch()->setChecked(false);
    window->sizePanel()->widthSpin()->setValue(210);
    window->findChild<QAction*>("Exit")->trigger();
    QVERIFY(!window->isVisible());
    QVERIFY(settingsText(*window).contains("TilesHorizontal=210"));
  }
}

void MainWindowTest::blueprintsAndCostSummaryOfTheMosaic() {
  auto window = StartedWindowWithPicture();
  QVERIFY(window);
  QVERIFY(!window->colourPanel()->amountsButton()->isEnabled());  // nothing to count yet
  QVERIFY(!window->printPanel()->saveButton()->isEnabled());
  window->sizePanel()->widthSpin()->setValue(40);
  QVERIFY(window->StartCreate());
  QTRY_VERIFY_WITH_TIMEOUT(!window->IsCreating(), kGenerousWait);
  QVERIFY(window->colourPanel()->amountsButton()->isEnabled());
  const QString pages = window->printPanel()->pagesLabel()->text();
  QCOMPARE(pages, QString("2 x 1"));  // 40 x 27 studs at 32 a page

  // Both blueprints are written on the worker and reported when done.
  QTemporaryDir out;
  QSignalSpy written(window.get(), &MainWindow::outputFinished);
  window->SavePdfTo(out.filePath("m.pdf"), window->printPanel()->Options());
  QVERIFY(window->IsCreating());
  QTRY_COMPARE_WITH_TIMEOUT(written.count(), 1, kGenerousWait);
  QVERIFY(written.back().front().toBool());
  QVERIFY(QFileInfo(out.filePath("m.pdf")).size() > 1000);
  window->SaveXlsxTo(out.filePath("m.xls"));
  QTRY_COMPARE_WITH_TIMEOUT(written.count(), 2, kGenerousWait);
  QVERIFY(written.back().front().toBool());
  QVERIFY(QFileInfo::exists(out.filePath("m.xlsx")));
  QVERIFY(window->findChild<QAction*>("Openxls1")->isEnabled());

  // The cost summary shows the used colours, and the price unit refuses
  // what is not a number.
  window->ShowCostSummary();
  tessellora::CostSummaryWindow* costs = window->costWindow();
  QVERIFY(costs->isVisible());
  QCOMPARE(costs->windowTitle(), QString("Summary of cost and amount per brick per colour "));
  QCOMPARE(costs->amountGrid()->rowCount(), window->app().session.ColoursUsed + 2);
  auto* coins = window->findChild<QLineEdit*>("Coins");
  const int unity = window->app().table.Unity;
  coins->setText("many");
  coins->setModified(true);
  emit coins->editingFinished();
  QCOMPARE(window->app().table.Unity, unity);
  QVERIFY(window->prompter().said().back().endsWith(": Not a number."));
  coins->setText("50");
  coins->setModified(true);
  emit coins->editingFinished();
  QCOMPARE(window->app().table.Unity, 50);

  // For a look at the panels: TESSELLORA_LOOK_DIR=folder.
  const QString look = qEnvironmentVariable("TESSELLORA_LOOK_DIR");
  if (!look.isEmpty()) {
    window->printPanel()->parentWidget()->grab().save(QDir(look).filePath("settings-panel.png"));
    costs->grab().save(QDir(look).filePath("cost-summary.png"));
  }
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

void MainWindowTest::WriteSettings(const QByteArray& lines) {
  const tessellora::SessionFolders folders = tessellora::ResolveFolders();
  QVERIFY(QDir().mkpath(QFileInfo(QString::fromStdString(folders.SettingsFile)).path()));
  QFile settings(QString::fromStdString(folders.SettingsFile));
  QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Text));
  settings.write("[Settings]\n" + lines);
}

void MainWindowTest::changingTheLanguageRelabelsTheWindows() {
  namespace intf = tessellora::intf;
  const QString settingsFile = QString::fromStdString(tessellora::ResolveFolders().SettingsFile);
  {
    MainWindow window;
    window.prompter().SetUnattended(true);
    QVERIFY(window.StartUp().ok());
    window.show();
    // The first start wrote the built-in English as the only language.
    const QString folder = QString::fromStdString(window.app().session.folders.LanguageFolder);
    QVERIFY(QFileInfo::exists(folder + "/English.lan"));
    QComboBox* languages = window.preferencesPanel()->languageCombo();
    QCOMPARE(languages->count(), 1);
    QCOMPARE(languages->currentText(), QString("English"));
    QCOMPARE(window.createButton()->text(), QString("Create mosaic"));

    // Dutch names the create button and two list items; the rest shows
    // the defaults.
    QFile dutch(folder + "/Nederlands.lan");
    QVERIFY(dutch.open(QIODevice::WriteOnly));
    dutch.write("[interface]\n283=Mozaiek maken\n46=Originele kleuren\n158=Scherp\n");
    dutch.close();
    window.RefreshLanguageList();
    QCOMPARE(languages->count(), 2);
    QCOMPARE(languages->currentText(), QString("English"));

    auto* resize = window.findChild<QComboBox*>("ResizeCombo");
    auto* colourMode = window.findChild<QComboBox*>("ColourCombo");
    resize->setCurrentIndex(1);
    colourMode->setCurrentIndex(5);
    languages->setCurrentIndex(languages->findText("Nederlands"));

    QCOMPARE(window.app().session.LanguageName, std::string("Nederlands"));
    QCOMPARE(window.createButton()->text(), QString("Mozaiek maken"));
    QCOMPARE(resize->currentIndex(), 1);
    QCOMPARE(resize->currentText(), QString("Scherp"));
    QCOMPARE(colourMode->currentIndex(), 5);
    QCOMPARE(colourMode->itemText(0), QString("Originele kleuren"));
    QCOMPARE(colourMode->currentText(), QString("intf[51]"));
    QCOMPARE(window.findChild<QGroupBox*>("SizeGroup")->title(), QString("intf[524]"));
    QCOMPARE(window.findChild<QAction*>("OpenPicture")->text(), QString("intf[503]"));
    QCOMPARE(window.resultViewer()->findChild<QPushButton*>("FitBtn")->text(), QString("intf[520]"));
    QCOMPARE(window.createButton()->toolTip(), QString("tips[280]"));
    QCOMPARE(window.secondaryWindows()[0]->windowTitle(), QString("intf[390]"));
    // The Builder's caption is its own in every language.
    QCOMPARE(window.secondaryWindows()[1]->windowTitle(), QString("Tessellora Builder"));

    // And back: every text is English again, the positions still kept.
    languages->setCurrentIndex(languages->findText("English"));
    QCOMPARE(window.createButton()->text(), QString("Create mosaic"));
    QCOMPARE(window.createButton()->toolTip(),
             QString::fromStdString(tessellora::LanguageTexts::BuiltinEnglish().Tips(280)));
    QCOMPARE(resize->currentText(), QString("Sharp (nearest neighbour)"));
    QCOMPARE(colourMode->currentIndex(), 5);
    QCOMPARE(window.secondaryWindows()[0]->windowTitle(), QString("Bricks and colours"));

    languages->setCurrentIndex(languages->findText("Nederlands"));
    window.close();
  }
  // The choice is kept with the settings and read at the next start.
  QFile settings(settingsFile);
  QVERIFY(settings.open(QIODevice::ReadOnly | QIODevice::Text));
  QVERIFY(settings.readAll().contains("Language=Nederlands"));
  MainWindow again;
  again.prompter().SetUnattended(true);
  QVERIFY(again.StartUp().ok());
  QCOMPARE(again.preferencesPanel()->languageCombo()->currentText(), QString("Nederlands"));
  QCOMPARE(again.createButton()->text(), QString("Mozaiek maken"));
}

void MainWindowTest::unreadableLanguageShowsTheFatalBox() {
  WriteSettings("Language=Klingon\n");
  const QString folder = QString::fromStdString(tessellora::ResolveFolders().LanguageFolder);
  QVERIFY(QDir().mkpath(folder + "/Klingon.lan"));  // a folder: cannot be read
  MainWindow window;
  window.prompter().SetUnattended(true);
  const tessellora::StartUpResult started = window.StartUp();
  QCOMPARE(QString::fromStdString(started.code), QString("00C-000-00"));
  const QStringList said = window.prompter().said().filter("fatal: ");
  QCOMPARE(said.size(), 1);
  QVERIFY(said.front().contains("Error code: 00C-000-00"));
  // English stands in, and the broken language is still the one chosen.
  QCOMPARE(window.createButton()->text(), QString("Create mosaic"));
  QCOMPARE(window.preferencesPanel()->languageCombo()->currentText(), QString("Klingon"));
}

void MainWindowTest::helpMarkAndCaptionStripShowTheGroupsHelp() {
  MainWindow window;
  window.prompter().SetUnattended(true);
  QVERIFY(window.StartUp().ok());
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  const tessellora::LanguageTexts& texts = window.app().texts;
  tessellora::gui::TipForm* help = window.tipForm();
  QVERIFY(!help->isVisible());

  auto* size = window.findChild<QGroupBox*>("SizeGroup");
  QTest::mouseClick(size->findChild<QToolButton*>("HelpBtn"), Qt::LeftButton);
  QVERIFY(help->isVisible());
  QCOMPARE(help->windowTitle(), QString("Information on Size"));
  QCOMPARE(help->text(), QString::fromStdString(texts.Info(tessellora::info::SizeGroup)));
  QVERIFY(help->browser()->toPlainText().startsWith("The size of the mosaic in studs."));
  QCOMPARE(help->width(), 350);
  const int plainHeight = help->height();

  // A press on the caption strip of another group; its text has a list and
  // more than 250 characters.
  auto* colours = window.findChild<QGroupBox*>("ColourGroup");
  QTest::mouseClick(colours, Qt::LeftButton, {}, QPoint(40, 6));
  QCOMPARE(help->windowTitle(), QString("Information on Colours"));
  QCOMPARE(help->text(), QString::fromStdString(texts.Info(tessellora::info::MatchGroup)));
  QCOMPARE(help->width(), 450);
  QVERIFY(help->height() > plainHeight);
  // Lower in the group is no help request.
  help->hide();
  QTest::mouseClick(colours, Qt::LeftButton, {}, QPoint(40, colours->height() - 4));
  QVERIFY(!help->isVisible());
}

void MainWindowTest::everyGroupShowsItsOwnHelp() {
  namespace info = tessellora::info;
  MainWindow window;
  window.prompter().SetUnattended(true);
  QVERIFY(window.StartUp().ok());
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  const tessellora::LanguageTexts& texts = window.app().texts;
  tessellora::gui::TipForm* help = window.tipForm();
  constexpr int kNoHelp = 0;
  const struct {
    const char* group;
    int key;
  } groups[] = {
      {"SourceGroup", info::BaseGroup}, {"SizeGroup", info::SizeGroup}, {"ColourGroup", info::MatchGroup},
      {"LimitGroup", kNoHelp},          {"Prefs3DGroup", info::Prefs3DGroup},
      {"PrintGroup", info::PrintHelp},  {"SaveOptionsGroup", kNoHelp},  {"PrefsGroup", info::PrefsSaveGroup},
  };
  for (const auto& [name, key] : groups) {
    auto* group = window.findChild<QGroupBox*>(name);
    QVERIFY2(group, name);
    auto* mark = group->findChild<QToolButton*>("HelpBtn", Qt::FindDirectChildrenOnly);
    help->hide();
    if (key == kNoHelp) {
      QVERIFY2(!mark, name);
      QTest::mouseClick(group, Qt::LeftButton, {}, QPoint(40, 6));
      QVERIFY2(!help->isVisible(), name);
      continue;
    }
    QVERIFY2(mark, name);
    QTest::mouseClick(mark, Qt::LeftButton);
    QVERIFY2(help->isVisible(), name);
    QCOMPARE(help->windowTitle(), "Information on " + group->title().trimmed());
    QCOMPARE(help->text(), QString::fromStdString(texts.Info(key)));
  }
}

// Commands that need a mosaic wait for one, and while the worker runs only
// create (now cancel) and exit can be used.
void MainWindowTest::actionsAreEnabledWhenTheyCanRun() {
  auto window = StartedWindowWithPicture();
  QVERIFY(window);
  enum Moment { kBeforeMosaic, kWhileRunning, kAfterMosaic };
  const struct {
    const char* action;
    bool enabled[3];
  } actions[] = {
      {"OpenPicture", {true, false, true}},    {"OpenColourTable", {true, false, true}},
      {"OpenProject", {true, false, true}},    {"SaveProject", {true, false, true}},
      {"CreateMosaic", {true, true, true}},    {"SavePDF", {false, false, true}},
      {"SaveXLSX", {false, false, true}},      {"Openxls1", {false, false, false}},
      {"AmountCostBtn", {false, false, true}}, {"Exit", {true, true, true}},
      {"Builder", {false, false, true}},
  };
  auto check = [&](Moment moment) {
    for (const auto& [id, enabled] : actions) {
      auto* action = window->findChild<QAction*>(id);
      QVERIFY2(action, id);
      QVERIFY2(action->isEnabled() == enabled[moment], qPrintable(QString("%1 at %2").arg(id).arg(moment)));
    }
    // The recent pictures name the open one.
    QCOMPARE(window->findChild<QMenu*>("RecentPictures")->isEnabled(), moment != kWhileRunning);
  };
  check(kBeforeMosaic);
  window->sizePanel()->widthSpin()->setValue(16);
  QVERIFY(window->StartCreate());
  check(kWhileRunning);
  QTRY_VERIFY_WITH_TIMEOUT(!window->IsCreating(), kGenerousWait);
  check(kAfterMosaic);
}

void MainWindowTest::hidingAndShowingRestoresExactlyTheVisibleWindows() {
  MainWindow window;
  window.prompter().SetUnattended(true);
  QVERIFY(window.StartUp().ok());
  window.show();
  const std::vector<QWidget*>& windows = window.secondaryWindows();
  QCOMPARE(windows.size(), size_t{10});
  QCOMPARE(windows.front()->windowTitle(), QString("Bricks and colours"));
  QCOMPARE(windows[7], static_cast<QWidget*>(window.tipForm()));
  QCOMPARE(windows.back()->windowTitle(), QString("Tessellora - Cost summary"));

  auto visible = [&] {
    QList<int> shown;
    for (size_t i = 0; i < windows.size(); ++i)
      if (windows[i]->isVisible()) shown.append(static_cast<int>(i));
    return shown;
  };
  windows[1]->show();
  windows[4]->show();
  windows[9]->show();
  windows[4]->hide();
  window.HideSecondaryWindows();
  QCOMPARE(visible(), QList<int>{});
  QVERIFY(window.isVisible());
  window.ShowSecondaryWindows();
  QCOMPARE(visible(), (QList<int>{1, 9}));
  // A second round with nothing shown brings nothing back.
  windows[1]->hide();
  windows[9]->hide();
  window.HideSecondaryWindows();
  window.ShowSecondaryWindows();
  QCOMPARE(visible(), QList<int>{});

  // A file dialog of the main window does the same around itself.
  windows[3]->show();
  bool hiddenWhileOpen = false;
  QTimer poll;
  connect(&poll, &QTimer::timeout, &window, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    hiddenWhileOpen = visible().isEmpty();
    poll.stop();
    dialog->close();
  });
  poll.start(20);
  window.findChild<QAction*>("OpenColourTable")->trigger();
  QVERIFY(hiddenWhileOpen);
  QCOMPARE(visible(), QList<int>{3});

  // So do the prompter's message boxes, also nested inside another dialog.
  hiddenWhileOpen = false;
  poll.start(20);
  window.prompter().SetAttended();
  window.HideSecondaryWindows();
  window.prompter().Warn("a warning");
  QVERIFY(hiddenWhileOpen);
  QCOMPARE(visible(), QList<int>{});
  window.ShowSecondaryWindows();
  QCOMPARE(visible(), QList<int>{3});
}

void MainWindowTest::menusShortcutsAndTitle() {
  auto window = StartedWindowWithPicture();
  QVERIFY(window);
  QStringList menus;
  for (const QAction* menu : window->menuBar()->actions()) menus.append(menu->text());
  QCOMPARE(menus, (QStringList{"&File", "&Mosaic", "&Blueprints", "&Help"}));
  const struct {
    const char* action;
    const char* shortcut;
  } keys[] = {{"OpenPicture", "Ctrl+O"}, {"SaveProject", "Ctrl+S"}, {"CreateMosaic", "F9"},
              {"Exit", "Ctrl+Q"},        {"SavePDF", "Ctrl+P"},     {"MainHelp", "F1"}};
  for (const auto& [id, shortcut] : keys)
    QCOMPARE(window->findChild<QAction*>(id)->shortcut(), QKeySequence(QString::fromLatin1(shortcut)));

  // The title names the picture, then the project saved.
  QCOMPARE(window->windowTitle(), QString("Tessellora - chelsea.png"));
  window->findChild<QAction*>("SaveProject")->trigger();
  QCOMPARE(window->windowTitle(), QString("Tessellora - MyProject.xml"));
  QVERIFY(window->statusBar()->currentMessage().startsWith("Project saved: "));

  window->findChild<QAction*>("MainHelp")->trigger();
  QVERIFY(window->tipForm()->isVisible());
}

// Each failed command says what failed and why, besides the logbook.
void MainWindowTest::failedCommandsTellTheUserWhy() {
  {
    MainWindow empty;
    empty.prompter().SetUnattended(true);
    QVERIFY(empty.StartUp().ok());
    empty.findChild<QAction*>("CreateMosaic")->trigger();
    QVERIFY(!empty.IsCreating());
    QVERIFY(empty.prompter().said().back().contains("Open a picture first"));
  }

  auto window = StartedWindowWithPicture();
  QVERIFY(window);
  const QStringList& said = window->prompter().said();
  const QString broken = home_->filePath("broken.png");
  {
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
  }
  QVERIFY(!window->OpenPicture(broken));
  QVERIFY2(said.back().contains("The picture could not be opened:") && said.back().contains("broken.png"),
           qPrintable(said.back()));
  QCOMPARE(window->windowTitle(), QString("Tessellora - chelsea.png"));

  // No colour ticked: nothing to match the picture against.
  const std::vector<uint8_t> active = window->app().table.Active;
  std::fill(window->app().table.Active.begin(), window->app().table.Active.end(), 0);
  window->findChild<QAction*>("CreateMosaic")->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(!window->IsCreating(), kGenerousWait);
  QVERIFY(!window->lastOutcome().started);
  QVERIFY2(said.back().contains("no active colour"), qPrintable(said.back()));
  window->app().table.Active = active;

  // The projects folder is a file: the project cannot be written there.
  const QString projects = QString::fromStdString(window->app().session.folders.ProjectFolder);
  QVERIFY(QDir(projects).removeRecursively());
  {
    QFile blocker(projects);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
  }
  window->findChild<QAction*>("SaveProject")->trigger();
  QVERIFY2(said.back().contains("The project could not be saved:"), qPrintable(said.back()));
  QCOMPARE(window->windowTitle(), QString("Tessellora - chelsea.png"));
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
