// The colour limiting, matching and 3D display controls in the main window:
// what the user sets reaches the settings, comes back after a restart, and
// the minimum amount follows the mosaic's size; after a mosaic the colour
// list counts its pieces and the colours it switched off can be had back.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>

#include "GuiTestSupport.h"
#include "app/ui/SizePanels.h"
#include "engine/ui/ColourPanel.h"
#include "gui/MainWindow.h"
#include "layout/ui/BeadsPage.h"

using tessellora::gui::MainWindow;
using tessellora::test::Find;
using tessellora::test::StartedWindow;

namespace {

constexpr int kGenerousWait = 180000;  // ms; a slow machine still finishes

}  // namespace

class MosaicPanelsTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void controlsSetTheSettingsAndComeBackAfterARestart();
  void minimumAmountAndPercentFollowEachOther();
  void afterAMosaicTheListCountsPiecesAndTheColoursCanBeHadBack();
  void aMinisteckTableShowsItsOptionsAndPricesItsLayout();
  void beadBrandsMakeATableAndAPegboardShapesTheMosaic();
  void theColourDistanceAndTheAccuracyOfTheMosaic();

 private:
  std::unique_ptr<QTemporaryDir> home_;
};

void MosaicPanelsTest::init() {
  home_ = std::make_unique<QTemporaryDir>();
  QVERIFY(home_->isValid());
  qputenv("TESSELLORA_HOME", home_->path().toLocal8Bit());
}

void MosaicPanelsTest::cleanup() {
  home_.reset();
  qunsetenv("TESSELLORA_HOME");
}

void MosaicPanelsTest::controlsSetTheSettingsAndComeBackAfterARestart() {
  using tessellora::MosaicSettings;
  using tessellora::StudDisplay;
  // Each control as the user sets it, the setting it reaches, and what the
  // control shows after a restart.
  struct Case {
    const char* control;
    QVariant set;
    std::function<QVariant(const MosaicSettings&)> setting;
    QVariant afterRestart;
  };
  const Case cases[] = {
      {"ResizeCombo", 3, [](const MosaicSettings& s) { return s.ResizeMethod; }, 3},
      {"ColourCombo", 2, [](const MosaicSettings& s) { return s.ColourMode; }, 2},
      {"DitherSpin", 35, [](const MosaicSettings& s) { return s.DitherMix; }, 35},
      {"CBUseHue", true, [](const MosaicSettings& s) { return s.UseHue; }, true},
      {"CBCartoon", true, [](const MosaicSettings& s) { return s.UseCartoon; }, true},
      {"CartoonSpin", 17, [](const MosaicSettings& s) { return s.CartoonColours; }, 17},
      {"SWSetLimit", true, [](const MosaicSettings& s) { return s.SetLimit; }, true},
      // Reading the colour table at start-up sets the limit to 70.
      {"LimitSpin", 40, [](const MosaicSettings& s) { return s.MaxColours; }, 70},
      {"SWIterate", true, [](const MosaicSettings& s) { return s.Iterate; }, true},
      {"SpeedSpin", 9, [](const MosaicSettings& s) { return s.IterationSpeed; }, 9},
      {"SW3D", false, [](const MosaicSettings& s) { return s.Show3D; }, false},
      // Reading a table chooses its display: bricks for a brick table.
      {"ShowAsCombo", 1, [](const MosaicSettings& s) { return static_cast<int>(s.Display); }, 0},
      {"DepthSpin", 8, [](const MosaicSettings& s) { return s.BrickDepth; }, 8},
      {"ShadeSpin", 11, [](const MosaicSettings& s) { return s.ShadeDepth; }, 11},
  };
  auto value = [](QWidget* control) -> QVariant {
    if (auto* box = qobject_cast<QCheckBox*>(control)) return box->isChecked();
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentIndex();
    return qobject_cast<QSpinBox*>(control)->value();
  };
  auto set = [](QWidget* control, const QVariant& to) {
    if (auto* box = qobject_cast<QCheckBox*>(control))
      box->setChecked(to.toBool());
    else if (auto* combo = qobject_cast<QComboBox*>(control))
      combo->setCurrentIndex(to.toInt());
    else
      qobject_cast<QSpinBox*>(control)->setValue(to.toInt());
  };
  {
    auto window = StartedWindow();
    for (const Case& c : cases) {
      auto* control = Find<QWidget>(window.get(), c.control);
      QVERIFY(control);
      QVERIFY2(value(control) != c.set, c.control);  // the case changes something
      set(control, c.set);
      QVERIFY2(c.setting(window->app().settings).toDouble() == c.set.toDouble(), c.control);
      // A number follows its switch.
      QVERIFY2(control->isEnabled(), c.control);
    }
    QVERIFY(window->close());  // saves the settings
  }

  auto again = StartedWindow();
  for (const Case& c : cases) {
    auto* control = Find<QWidget>(again.get(), c.control);
    QVERIFY(control);
    QVERIFY2(value(control) == c.afterRestart, c.control);
  }
  // The dither mix belongs to "Colour dithered" alone.
  auto* ditherMix = Find<QSpinBox>(again.get(), "DitherSpin");
  QVERIFY(ditherMix->isEnabled());
  Find<QComboBox>(again.get(), "ColourCombo")->setCurrentIndex(0);
  QVERIFY(!ditherMix->isEnabled());
  // And a number goes with its switch.
  Find<QCheckBox>(again.get(), "SWSetLimit")->setChecked(false);
  QVERIFY(!Find<QSpinBox>(again.get(), "LimitSpin")->isEnabled());
  Find<QCheckBox>(again.get(), "SWIterate")->setChecked(false);
  QVERIFY(!Find<QSpinBox>(again.get(), "SpeedSpin")->isEnabled());
}

// Changing one of the two sets the other from the mosaic's studs; the one
// the user typed keeps what was typed.
void MosaicPanelsTest::minimumAmountAndPercentFollowEachOther() {
  auto window = StartedWindow();
  auto* minimum = Find<QSpinBox>(window.get(), "MinimumSpin");
  auto* percent = Find<QDoubleSpinBox>(window.get(), "PercentSpin");
  QVERIFY(minimum && percent);
  const tessellora::MosaicSettings& s = window->app().settings;
  struct Case {
    int width, height;
    int pieces;    // typed as pieces, or -1
    double typed;  // typed as a percentage, when no pieces are
    int piecesShown;
    double percentShown;
  };
  const Case cases[] = {
      {100, 50, 100, -1, 100, 2.0},
      {100, 50, -1, 3.5, 175, 3.5},
      // 0.1 % of 930 studs is 0.93, one piece; one piece is 0.11 %, which
      // the percentage must not turn into.
      {30, 31, -1, 0.1, 1, 0.1},
      {30, 31, 0, 0, 0, 0.0},
  };
  for (const Case& c : cases) {
    window->sizePanel()->widthSpin()->setValue(c.width);
    window->sizePanel()->heightSpin()->setValue(c.height);
    QCOMPARE(window->app().session.MosaicWidth * window->app().session.MosaicHeight, c.width * c.height);
    if (c.pieces >= 0)
      minimum->setValue(c.pieces);
    else
      percent->setValue(c.typed);
    QCOMPARE(minimum->value(), c.piecesShown);
    QCOMPARE(percent->value(), c.percentShown);
    QCOMPARE(s.UseLimit, c.piecesShown);
    QVERIFY(qAbs(s.LimitPercent - c.percentShown) < 0.005);
  }
}

void MosaicPanelsTest::afterAMosaicTheListCountsPiecesAndTheColoursCanBeHadBack() {
  auto window = StartedWindow();
  const QString picture = home_->filePath("chelsea.png");
  QVERIFY(QFile::copy(QStringLiteral(TESSELLORA_SAMPLE_PICTURE), picture));
  QVERIFY(window->OpenPicture(picture));
  const tessellora::ColourTable& table = window->app().table;
  QListWidget* list = window->colourPanel()->colourList();
  QPushButton* useAll = window->colourPanel()->resetColoursButton();
  QCOMPARE(list->count(), table.ColourCount);
  for (int c = 0; c < list->count(); ++c)
    QCOMPARE(list->item(c)->text(), QString::fromStdString(table.ColourNames[static_cast<size_t>(c)]));
  QVERIFY(!useAll->isEnabled());  // every colour is ticked
  const int activeBefore = table.ActiveCount();

  window->sizePanel()->widthSpin()->setValue(16);
  QVERIFY(window->StartCreate());
  QTRY_VERIFY_WITH_TIMEOUT(!window->IsCreating(), kGenerousWait);
  QVERIFY(window->lastOutcome().completed);

  // Each colour the mosaic uses shows its pieces and stays ticked; the
  // others are switched off.
  int used = 0;
  for (int c = 0; c < table.ColourCount; ++c) {
    int pieces = 0;
    for (int b = 0; b < table.BrickUsed.Shapes(); ++b) pieces += table.BrickUsed(b, c);
    const QString name = QString::fromStdString(table.ColourNames[static_cast<size_t>(c)]);
    const QListWidgetItem* item = list->item(c);
    QCOMPARE(item->text(), pieces > 0 ? QString("%1  (%2)").arg(name).arg(pieces) : name);
    QCOMPARE(item->checkState(), pieces > 0 ? Qt::Checked : Qt::Unchecked);
    used += pieces > 0 ? 1 : 0;
  }
  QCOMPARE(used, window->app().session.ColoursUsed);
  const int switchedOff = window->lastOutcome().coloursSwitchedOff;
  QCOMPARE(switchedOff, activeBefore - used);
  QVERIFY(switchedOff > 0);

  // The status line says how many went and how to have them back.
  const QString message = window->statusBar()->currentMessage();
  QVERIFY2(message.contains(QString(": %1.").arg(switchedOff)), qPrintable(message));
  QVERIFY2(message.contains("Use all colours again"), qPrintable(message));

  QVERIFY(useAll->isEnabled());
  useAll->click();
  for (int c = 0; c < table.ColourCount; ++c)
    QCOMPARE(list->item(c)->checkState(),
             table.ColourKept[static_cast<size_t>(c)] == 1 ? Qt::Checked : Qt::Unchecked);
  QVERIFY(window->statusBar()->currentMessage().isEmpty());
  QVERIFY(!useAll->isEnabled());

  // The list's context menu does the same.
  list->item(0)->setCheckState(Qt::Unchecked);
  QVERIFY(!table.Active[0]);
  Find<QAction>(window.get(), "ResetColoursAction")->trigger();
  QVERIFY(table.Active[0]);
  QCOMPARE(list->item(0)->checkState(), Qt::Checked);
}

// The Ministeck options appear with a Ministeck table and reach the
// layout; the estimate is the sets and strips at the typed prices.
void MosaicPanelsTest::aMinisteckTableShowsItsOptionsAndPricesItsLayout() {
  auto window = StartedWindow();
  auto* panel = Find<QWidget>(window.get(), "MiniCostGroup");
  QVERIFY(panel);
  QVERIFY(!panel->isVisible());  // a LEGO table is loaded
  QVERIFY(window->OpenColourTable(QStringLiteral(TESSELLORA_MINISTECK_TABLE)));
  QVERIFY(panel->isVisible());
  const QString picture = home_->filePath("chelsea.png");
  QVERIFY(QFile::copy(QStringLiteral(TESSELLORA_SAMPLE_PICTURE), picture));
  QVERIFY(window->OpenPicture(picture));

  const tessellora::MosaicSettings& s = window->app().settings;
  Find<QCheckBox>(window.get(), "LShapeBox")->setChecked(false);
  QVERIFY(!s.UseLShape);
  auto type = [](QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
  };
  type(Find<QLineEdit>(window.get(), "SetPrice"), "0,50");
  type(Find<QLineEdit>(window.get(), "StripPrice"), "0.25");
  type(Find<QLineEdit>(window.get(), "SeedEdit"), "12");
  QCOMPARE(s.SetPrice, std::string("0,50"));
  QCOMPARE(s.StripPrice, std::string("0.25"));
  QCOMPARE(s.MinisteckSeed, uint64_t{12});

  window->sizePanel()->widthSpin()->setValue(48);
  QVERIFY(window->StartCreate());
  QTRY_VERIFY_WITH_TIMEOUT(!window->IsCreating(), kGenerousWait);
  QVERIFY(window->lastOutcome().completed);
  const tessellora::MosaicSession& session = window->app().session;
  QCOMPARE(session.Kind.Shown, std::string("Ministeck"));
  QCOMPARE(session.MinisteckSeed, uint64_t{12});
  int sets = 0;
  int strips = 0;
  for (size_t c = 0; c < session.MinisteckSets.size(); ++c) {
    sets += session.MinisteckSets[c];
    strips += session.MinisteckStrips[c];
  }
  QVERIFY(sets > 0);
  const tessellora::ColourTable& table = window->app().table;
  for (int c = 0; c < table.ColourCount; ++c) QCOMPARE(table.BrickUsed(table.LShapeBrick, c), 0);
  const QString expected = QString("Est. Cost: %1 EUR").arg(sets * 0.5 + strips * 0.25, 0, 'f', 2);
  QCOMPARE(QString::fromStdString(window->lastOutcome().costLabel), expected);
  bool shown = false;
  for (auto* label : window->findChildren<QLabel*>()) shown = shown || label->text() == expected;
  QVERIFY2(shown, qPrintable(expected));

  // For a look at the window: TESSELLORA_LOOK_DIR=folder.
  const QString look = qEnvironmentVariable("TESSELLORA_LOOK_DIR");
  if (!look.isEmpty()) {
    window->grab().save(QDir(look).filePath("ministeck-window.png"));
    panel->grab().save(QDir(look).filePath("ministeck-panel.png"));
  }
}

// The colour distance chooses the metric (the hue term only with RGB);
// after a mosaic the panel gives its colour accuracy and the error map.
void MosaicPanelsTest::theColourDistanceAndTheAccuracyOfTheMosaic() {
  auto window = StartedWindow();
  tessellora::ColourPanel* panel = window->colourPanel();
  QComboBox* metric = panel->metricCombo();
  QCOMPARE(metric->count(), 4);
  QCOMPARE(metric->currentText(), QString("RGB"));
  QVERIFY(panel->hueSwitch()->isEnabled());
  metric->setCurrentIndex(3);
  QCOMPARE(window->app().settings.Metric, tessellora::ColourMetric::Ciede2000);
  QVERIFY(!panel->hueSwitch()->isEnabled());
  QVERIFY(panel->accuracyLabel()->text().isEmpty());

  const QString picture = home_->filePath("chelsea.png");
  QVERIFY(QFile::copy(QStringLiteral(TESSELLORA_SAMPLE_PICTURE), picture));
  QVERIFY(window->OpenPicture(picture));
  window->sizePanel()->widthSpin()->setValue(40);
  QVERIFY(window->StartCreate());
  QTRY_VERIFY_WITH_TIMEOUT(!window->IsCreating(), kGenerousWait);
  const tessellora::MatchQuality& quality = window->app().session.Quality;
  QCOMPARE(quality.width, 40);
  const QString accuracy = panel->accuracyLabel()->text();
  QVERIFY2(accuracy.startsWith(QString::fromUtf8("Colour accuracy (\u0394E2000): mean ")),
           qPrintable(accuracy));
  QVERIFY(accuracy.contains(QString::number(quality.meanDeltaE2000, 'f', 2)));
  QVERIFY(panel->heatMap()->isVisible());
  QCOMPARE(panel->heatMap()->pixmap().width(), 200);  // 40 studs, 5 pixels each

  const QString look = qEnvironmentVariable("TESSELLORA_LOOK_DIR");
  if (!look.isEmpty()) panel->grab().save(QDir(look).filePath("colour-panel-accuracy.png"));
}

void MosaicPanelsTest::beadBrandsMakeATableAndAPegboardShapesTheMosaic() {
  auto window = StartedWindow();
  auto* panel = Find<tessellora::BeadsPage>(window.get(), "BeadsGroup");
  QVERIFY(panel);
  // A LEGO table: only the brands can be used, to make a beads table.
  QVERIFY(!panel->applySwitch()->isEnabled());
  // No brand ticked: the warning, and the table stays.
  const int said = window->prompter().said().size();
  panel->updateButton()->click();
  QCOMPARE(window->prompter().said().size(), said + 1);
  QVERIFY(window->prompter().said().last().contains("No bead colour set is selected."));
  QVERIFY(!window->app().table.IsBeads);

  panel->brandSwitch(tessellora::BeadBrand::Hama)->setChecked(true);
  panel->brandSwitch(tessellora::BeadBrand::Perler)->setChecked(true);
  QVERIFY(window->app().settings.UseHama && window->app().settings.UsePerler);
  panel->updateButton()->click();
  const tessellora::ColourTable& table = window->app().table;
  QVERIFY(table.IsBeads);
  QCOMPARE(table.BrickCount, 1);
  QVERIFY(QString::fromStdString(window->app().session.DataFile).endsWith("Beads Hama+Perler.xml"));
  QVERIFY(panel->applySwitch()->isEnabled());

  // The shipped boards, labelled with their peg size; one is chosen and applied.
  QListWidget* boards = panel->boardList();
  QCOMPARE(boards->count(), 15);
  int heart = -1;
  for (int row = 0; row < boards->count(); ++row)
    if (boards->item(row)->toolTip() == "5 Heart") heart = row;
  QVERIFY(heart >= 0);
  QCOMPARE(boards->item(heart)->text(), QString("5 mm"));
  boards->setCurrentRow(heart);
  QCOMPARE(window->app().settings.Pegboard, std::string("5 Heart.png"));
  panel->applySwitch()->setChecked(true);
  panel->correctionSpin()->setValue(-3);
  QCOMPARE(window->app().settings.PegSizeCorrection, -3);

  const QString picture = home_->filePath("chelsea.png");
  QVERIFY(QFile::copy(QStringLiteral(TESSELLORA_SAMPLE_PICTURE), picture));
  QVERIFY(window->OpenPicture(picture));
  QVERIFY(panel->gooButton()->isEnabled());
  QVERIFY(window->StartCreate());
  QTRY_VERIFY_WITH_TIMEOUT(!window->IsCreating(), kGenerousWait);
  QVERIFY(window->lastOutcome().completed);
  const tessellora::MosaicSession& session = window->app().session;
  int beads = 0;
  for (int c = 0; c < table.ColourCount; ++c) beads += table.BrickUsed(0, c);
  QVERIFY(beads > 300);
  QCOMPARE(session.Result.width(), static_cast<int>(std::lround(session.Layout.Width() * 4.1666665)));
  // Neither the Builder nor the spreadsheet is offered for a pegboard.
  QVERIFY(!Find<QAction>(window.get(), "Builder")->isEnabled());
  QVERIFY(!Find<QAction>(window.get(), "SaveXLSX")->isEnabled());
  QVERIFY(Find<QAction>(window.get(), "SavePDF")->isEnabled());

  const QString look = qEnvironmentVariable("TESSELLORA_LOOK_DIR");
  if (!look.isEmpty()) {
    window->grab().save(QDir(look).filePath("pegboard-window.png"));
    panel->grab().save(QDir(look).filePath("beads-panel.png"));
  }

  // The Goo editor opens as a page beside the result and closes with Cancel.
  auto* pages = Find<QTabWidget>(window.get(), "Pages");
  const int tabs = pages->count();
  panel->gooButton()->click();
  QCOMPARE(pages->count(), tabs + 1);
  QCOMPARE(pages->currentWidget()->objectName(), QString("GooPage"));
  if (!look.isEmpty()) window->grab().save(QDir(look).filePath("goo-window.png"));
  Find<QPushButton>(pages->currentWidget(), "GooCancelBtn")->click();
  QCOMPARE(pages->count(), tabs);
  QCOMPARE(pages->currentIndex(), 0);
}

QTEST_MAIN(MosaicPanelsTest)
#include "MosaicPanelsTest.moc"
