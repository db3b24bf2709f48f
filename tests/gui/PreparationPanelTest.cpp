// The source preparation page in the main window: what the user sets
// reaches the settings, makes the next creation prepare the picture again
// and comes back after a restart; a click on the transparency preview picks
// the adjusted colour under the mouse, a right click clears it; the previews
// follow the settings; the colour test patch becomes the source picture.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/Colour.h"
#include "engine/SourcePreparation.h"
#include "engine/ui/PreparationPanel.h"
#include "GuiTestSupport.h"
#include "gui/MainWindow.h"

using tessellora::PreparationPanel;
using tessellora::gui::MainWindow;
using tessellora::test::Find;
using tessellora::test::StartedWindow;

namespace {

constexpr int kGenerousWait = 60000;  // ms; a slow machine still finishes

// Shows the page and waits for its previews.
void ShowPage(MainWindow& window) {
  PreparationPanel* page = window.preparationPanel();
  auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
  QVERIFY(tabs);
  tabs->setCurrentWidget(page);
  QTRY_VERIFY_WITH_TIMEOUT(page->PreviewsDone(), kGenerousWait);
}

}  // namespace

class PreparationPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void controlsSetTheSettingsAndComeBackAfterARestart();
  void clicksPickAndClearTheKeyAndThePreviewsFollow();
  void testPatchBecomesTheSourcePicture();

 private:
  std::unique_ptr<QTemporaryDir> home_;
};

void PreparationPanelTest::init() {
  home_ = std::make_unique<QTemporaryDir>();
  QVERIFY(home_->isValid());
  qputenv("TESSELLORA_HOME", home_->path().toLocal8Bit());
}

void PreparationPanelTest::cleanup() {
  home_.reset();
  qunsetenv("TESSELLORA_HOME");
}

void PreparationPanelTest::controlsSetTheSettingsAndComeBackAfterARestart() {
  using tessellora::MosaicSettings;
  struct Case {
    const char* control;
    int set;
    std::function<int(const MosaicSettings&)> setting;
    bool kept;  // by the settings file; the colour adjustments belong to one picture
  };
  const Case cases[] = {
      {"RedSlider", 7, [](const MosaicSettings& s) { return s.RedWeight; }, false},
      {"GreenSlider", -3, [](const MosaicSettings& s) { return s.GreenWeight; }, false},
      {"BlueSlider", 10, [](const MosaicSettings& s) { return s.BlueWeight; }, false},
      {"ContrastSlider", -12, [](const MosaicSettings& s) { return s.Contrast; }, false},
      {"SaturationSlider", 20, [](const MosaicSettings& s) { return s.Saturation; }, false},
      {"CBApplyFilter", 1, [](const MosaicSettings& s) { return s.ApplyFilter ? 1 : 0; }, false},
      {"BlendCombo", 45, [](const MosaicSettings& s) { return s.FilterEffect; }, true},
      {"FilterTransparencySlider", 35, [](const MosaicSettings& s) { return s.FilterTransparency; }, true},
      {"ToleranceSlider", 9, [](const MosaicSettings& s) { return s.KeyTolerance; }, true},
      {"FeatherSlider", 3, [](const MosaicSettings& s) { return s.KeyFeather; }, true},
  };
  auto value = [](QWidget* control) {
    if (auto* box = qobject_cast<QCheckBox*>(control)) return box->isChecked() ? 1 : 0;
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentIndex();
    return qobject_cast<QSlider*>(control)->value();
  };
  auto set = [](QWidget* control, int to) {
    if (auto* box = qobject_cast<QCheckBox*>(control))
      box->setChecked(to != 0);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
      combo->setCurrentIndex(to);
    else
      qobject_cast<QSlider*>(control)->setValue(to);
  };
  {
    auto window = StartedWindow();
    for (const Case& c : cases) {
      auto* control = Find<QWidget>(window.get(), c.control);
      QVERIFY(control);
      QVERIFY2(value(control) != c.set, c.control);  // the case changes something
      window->app().session.SourcePrepared = true;
      set(control, c.set);
      QVERIFY2(c.setting(window->app().settings) == c.set, c.control);
      QVERIFY2(!window->app().session.SourcePrepared, c.control);
    }
    // The labels show the values.
    QCOMPARE(window->preparationPanel()->findChild<QSlider*>("ContrastSlider")->value(), -12);
    bool labelled = false;
    for (const QLabel* label : window->preparationPanel()->findChildren<QLabel*>())
      labelled = labelled || label->text().endsWith(": 35%");
    QVERIFY(labelled);
    QVERIFY(window->close());  // saves the settings
  }

  auto again = StartedWindow();
  for (const Case& c : cases) {
    auto* control = Find<QWidget>(again.get(), c.control);
    QVERIFY(control);
    QVERIFY2(c.kept ? value(control) == c.set : value(control) == c.setting(MosaicSettings()), c.control);
  }
  // Reset sets the colour sliders back to 0, and the settings with them.
  Find<QSlider>(again.get(), "SaturationSlider")->setValue(4);
  Find<QSlider>(again.get(), "RedSlider")->setValue(-2);
  Find<QPushButton>(again.get(), "ResetPreparationBtn")->click();
  const MosaicSettings& s = again->app().settings;
  QCOMPARE(s.RedWeight + s.GreenWeight + s.BlueWeight + s.Contrast + s.Saturation, 0);
  QCOMPARE(Find<QSlider>(again.get(), "SaturationSlider")->value(), 0);
  // The filter's controls go with its switch.
  Find<QCheckBox>(again.get(), "CBApplyFilter")->setChecked(true);
  QVERIFY(Find<QComboBox>(again.get(), "BlendCombo")->isEnabled());
  Find<QCheckBox>(again.get(), "CBApplyFilter")->setChecked(false);
  QVERIFY(!Find<QComboBox>(again.get(), "BlendCombo")->isEnabled());
}

void PreparationPanelTest::clicksPickAndClearTheKeyAndThePreviewsFollow() {
  auto window = StartedWindow();
  const QString picture = home_->filePath("chelsea.png");
  QVERIFY(QFile::copy(QStringLiteral(TESSELLORA_SAMPLE_PICTURE), picture));
  QVERIFY(window->OpenPicture(picture));
  window->resize(1280, 860);
  ShowPage(*window);
  PreparationPanel* page = window->preparationPanel();
  const QImage plain = page->filterView()->preview();
  QVERIFY(!plain.isNull());
  QVERIFY(page->colourChart()->pixmap().width() > 0);

  // A click in the picture picks the colour of the pixel under the mouse,
  // after the colour weights.
  Find<QSlider>(window.get(), "RedSlider")->setValue(5);
  tessellora::PreparationView* view = page->transparencyView();
  const QPoint at = view->offset();
  const double zoom = view->zoomPercent();
  const QPoint click = at + QPoint(static_cast<int>(40 * zoom / 100) + 1, static_cast<int>(30 * zoom / 100) + 1);
  const tessellora::PickPoint picked = tessellora::PickedPosition(click.x(), click.y(), at.x(), at.y(), zoom);
  QTest::mouseClick(view, Qt::LeftButton, {}, click);
  const tessellora::Image& source = window->app().session.Source.picture;
  tessellora::MosaicSettings weights;
  weights.RedWeight = 5;
  const tessellora::Image adjusted =
      tessellora::AdjustedPicture(tessellora::Image(1, 1, source.at(picked.x, picked.y)), weights);
  QCOMPARE(window->app().settings.KeyColour, static_cast<int>(tessellora::DisplayToPacked(adjusted.at(0, 0))));

  // The keyed preview then holds see-through pixels.
  QTRY_VERIFY_WITH_TIMEOUT(page->PreviewsDone(), kGenerousWait);
  QVERIFY(view->preview().hasAlphaChannel());
  bool seeThrough = false;
  const QImage keyed = view->preview();
  for (int y = 0; y < keyed.height() && !seeThrough; ++y)
    for (int x = 0; x < keyed.width() && !seeThrough; ++x) seeThrough = qAlpha(keyed.pixel(x, y)) < 255;
  QVERIFY(seeThrough);

  // A right click clears the key.
  QTest::mouseClick(view, Qt::RightButton, {}, click);
  QCOMPARE(window->app().settings.KeyColour, -1);

  // The filter changes its preview.
  Find<QCheckBox>(window.get(), "CBApplyFilter")->setChecked(true);
  Find<QComboBox>(window.get(), "BlendCombo")->setCurrentIndex(3);
  Find<QSlider>(window.get(), "FilterTransparencySlider")->setValue(80);
  QTRY_VERIFY_WITH_TIMEOUT(page->PreviewsDone(), kGenerousWait);
  QVERIFY(page->filterView()->preview() != plain);
}

void PreparationPanelTest::testPatchBecomesTheSourcePicture() {
  auto window = StartedWindow();
  const int colours = window->app().table.ColourCount;
  QVERIFY(colours > 0);
  Find<QPushButton>(window.get(), "TestPatchBtn")->click();
  const QString file =
      QString::fromStdString(window->app().session.folders.PicturesFolder) + "/ColourPatches.bmp";
  QVERIFY2(QFileInfo::exists(file), qPrintable(file));
  const tessellora::Image& source = window->app().session.Source.picture;
  const tessellora::Result<tessellora::Image> expected = tessellora::ColourTestPatch(window->app().table);
  QVERIFY(expected.ok());
  QCOMPARE(source.width(), expected->width());
  QCOMPARE(source.height(), expected->height());
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x) QCOMPARE(source.at(x, y), expected->at(x, y));
}

QTEST_MAIN(PreparationPanelTest)
#include "PreparationPanelTest.moc"
