// The main window's panels on their own: showing the state fills the
// controls without reporting anything back (the window would otherwise
// apply its own state again, or loop), and showing it again leaves what the
// user sees where it was.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "app/ApplicationState.h"
#include "app/ui/PreferencesPanel.h"
#include "app/ui/SizePanels.h"
#include "app/ui/SourceView.h"
#include "core/Colour.h"
#include "engine/ui/ColourPanel.h"
#include "engine/ui/LimitPanel.h"
#include "output/ui/OutputPanels.h"
#include "render/ui/RenderPanel.h"
#include "support/Tables.h"

using tessellora::ApplicationState;
using tessellora::PanelGroup;

namespace {

// A state unlike the controls' defaults in every field a panel shows.
void FillShownState(ApplicationState& app) {
  app.table = tessellora::test::MakeWideTable(3);
  app.table.Active = {1, 0, 1};
  app.session.Source.picture = tessellora::Image(8, 6, 0xFF804020u);
  app.session.Source.untouched = app.session.Source.picture;
  app.session.SourceFile = "/pictures/cat.png";
  app.session.ColoursUsed = 2;
  app.session.LanguageName = "Nederlands";
  app.languages = {"English", "Nederlands"};
  app.settings.Width = 100;
  app.settings.Height = 60;
  app.settings.SizeMultiplier = 12;
  app.settings.AutoVerSize = false;
  app.settings.AutoCrop = false;
  app.settings.Rotate = true;
  app.settings.BasePlate = 2;
  app.settings.ApplyPlateSize = true;
  app.settings.ResizeMethod = 2;
  app.settings.ColourMode = 3;
  app.settings.DitherMix = 40;
  app.settings.UseHue = true;
  app.settings.UseCartoon = true;
  app.settings.CartoonColours = 12;
  app.settings.SetLimit = true;
  app.settings.MaxColours = 40;
  app.settings.Iterate = true;
  app.settings.IterationSpeed = 8;
  app.settings.UseLimit = 12;
  app.settings.LimitPercent = 1.5;
  app.settings.Show3D = false;
  app.settings.Display = tessellora::StudDisplay::Pearl;
  app.settings.BrickDepth = 7;
  app.settings.ShadeDepth = 9;
  app.preferences.Currency = 2;
  app.preferences.Unity = "50";
  app.preferences.ShowGuides = true;
  app.preferences.PDFLargeFont = true;
  app.preferences.UseSequence = false;
  app.preferences.UseCode = true;
  app.preferences.ExcelEdges = static_cast<int>(tessellora::PackColour(0x12, 0x34, 0x56));
}

template <typename Control>
Control* Find(const QObject* panel, const char* name) {
  return panel->findChild<Control*>(QString::fromLatin1(name));
}

// Spies on every signal the panel declares, its help request included.
std::vector<std::unique_ptr<QSignalSpy>> SpyOnIntents(PanelGroup* panel) {
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  const QMetaObject* meta = panel->metaObject();
  for (int i = PanelGroup::staticMetaObject.methodOffset(); i < meta->methodCount(); ++i) {
    const QMetaMethod method = meta->method(i);
    if (method.methodType() == QMetaMethod::Signal)
      spies.push_back(std::make_unique<QSignalSpy>(panel, QByteArray("2") + method.methodSignature()));
  }
  return spies;
}

}  // namespace

class PanelsTest : public QObject {
  Q_OBJECT

 private slots:
  void showingTheStateReportsNoIntent();
  void theColourListIsBuiltAgainOnlyForOtherColours();
  void numbersAreEnabledWithTheirSwitches();
  void theColourListShowsThePiecesOfTheMosaic();
  void useAllColoursAgainIsOfferedWhileAColourIsOff();
};

void PanelsTest::showingTheStateReportsNoIntent() {
  struct Case {
    const char* panel;
    std::function<PanelGroup*()> make;
    // The state reached the controls.
    std::function<bool(const PanelGroup*)> shown;
  };
  const Case cases[] = {
      {"source", [] { return new tessellora::SourcePanel; },
       [](const PanelGroup* p) {
         return static_cast<const tessellora::SourcePanel*>(p)->view()->picture().size() == QSize(8, 6);
       }},
      {"size", [] { return new tessellora::SizePanel; },
       [](const PanelGroup* p) {
         return Find<QSpinBox>(p, "WidthSpin")->value() == 100 &&
                Find<QSpinBox>(p, "HeightSpin")->value() == 60 &&
                !Find<QCheckBox>(p, "CBAutoCrop")->isChecked();
       }},
      {"colours", [] { return new tessellora::ColourPanel; },
       [](const PanelGroup* p) {
         const auto* list = Find<QListWidget>(p, "ColourList");
         return Find<QComboBox>(p, "ResizeCombo")->currentIndex() == 2 &&
                Find<QComboBox>(p, "ColourCombo")->currentIndex() == 3 && list->count() == 3 &&
                list->item(1)->checkState() == Qt::Unchecked && list->item(2)->checkState() == Qt::Checked &&
                Find<QSpinBox>(p, "DitherSpin")->value() == 40 && Find<QCheckBox>(p, "CBUseHue")->isChecked() &&
                Find<QCheckBox>(p, "CBCartoon")->isChecked() && Find<QSpinBox>(p, "CartoonSpin")->value() == 12;
       }},
      {"limiting", [] { return new tessellora::LimitPanel; },
       [](const PanelGroup* p) {
         return Find<QCheckBox>(p, "SWSetLimit")->isChecked() && Find<QSpinBox>(p, "LimitSpin")->value() == 40 &&
                Find<QCheckBox>(p, "SWIterate")->isChecked() && Find<QSpinBox>(p, "SpeedSpin")->value() == 8 &&
                Find<QSpinBox>(p, "MinimumSpin")->value() == 12 &&
                Find<QDoubleSpinBox>(p, "PercentSpin")->value() == 1.5;
       }},
      {"3D display", [] { return new tessellora::RenderPanel; },
       [](const PanelGroup* p) {
         return !Find<QCheckBox>(p, "SW3D")->isChecked() && Find<QComboBox>(p, "ShowAsCombo")->currentIndex() == 2 &&
                Find<QComboBox>(p, "ShowAsCombo")->currentText() == "As pearl" &&
                Find<QSpinBox>(p, "DepthSpin")->value() == 7 && Find<QSpinBox>(p, "ShadeSpin")->value() == 9;
       }},
      {"preferences", [] { return new tessellora::PreferencesPanel; },
       [](const PanelGroup* p) {
         return Find<QComboBox>(p, "LangCombo")->currentText() == "Nederlands" &&
                Find<QComboBox>(p, "CurCombo")->currentIndex() == 2 &&
                Find<QLineEdit>(p, "Coins")->text() == "50" && Find<QCheckBox>(p, "SWGuides")->isChecked();
       }},
      {"print", [] { return new tessellora::PrintSpecialPanel; },
       [](const PanelGroup* p) {
         return Find<QCheckBox>(p, "SWLargePDF")->isChecked() &&
                !Find<QPushButton>(p, "SavePDFBtn")->isEnabled();
       }},
      {"save options", [] { return new tessellora::SaveOptionsPanel; },
       [](const PanelGroup* p) {
         return Find<QAbstractButton>(p, "CBUseCode")->isChecked() &&
                static_cast<const tessellora::SaveOptionsPanel*>(p)->LineColour() == 0x123456u;
       }},
  };
  ApplicationState app;
  FillShownState(app);
  for (const Case& c : cases) {
    std::unique_ptr<PanelGroup> panel(c.make());
    const auto spies = SpyOnIntents(panel.get());
    QVERIFY2(!spies.empty(), c.panel);
    panel->ApplyTexts(app.texts);
    panel->Show(app);
    QVERIFY2(c.shown(panel.get()), c.panel);
    panel->Show(app);
    for (const auto& spy : spies)
      QVERIFY2(spy->isEmpty(), qPrintable(QString("%1: %2").arg(c.panel, spy->signal())));
  }
}

void PanelsTest::theColourListIsBuiltAgainOnlyForOtherColours() {
  ApplicationState app;
  FillShownState(app);
  tessellora::ColourPanel panel;
  panel.Show(app);
  QListWidget* list = panel.colourList();
  // A mark the list keeps only as long as it keeps its items.
  const int mark = Qt::UserRole + 100;
  list->item(0)->setData(mark, true);

  // Other switches: the same items, ticked anew.
  app.table.Active = {0, 1, 1};
  panel.Show(app);
  QVERIFY(list->item(0)->data(mark).toBool());
  QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
  QCOMPARE(list->item(1)->checkState(), Qt::Checked);

  // The user's tick is reported with the colour's position.
  QSignalSpy switched(&panel, &tessellora::ColourPanel::colourSwitched);
  list->item(2)->setCheckState(Qt::Unchecked);
  QCOMPARE(switched.count(), 1);
  QCOMPARE(switched.front(), (QVariantList{2, false}));

  // A colour of another shade under the same name is another list.
  app.table.ColourValues[1] ^= 0x00010101u;
  panel.Show(app);
  QVERIFY(!list->item(0)->data(mark).toBool());
  QCOMPARE(list->count(), 3);
}

// A number is for its switch: the colour limit, the speed of the rounds and
// the cartoon's colours only with theirs on, the dither mix only for
// "Colour dithered"; what the limiting reads is locked while it runs.
void PanelsTest::numbersAreEnabledWithTheirSwitches() {
  struct Case {
    const char* name;
    bool setLimit, iterate, cartoon, creating;
    int colourMode;
    // LimitSpin, SpeedSpin, MinimumSpin, PercentSpin, DitherSpin, CartoonSpin
    bool enabled[6];
  };
  const Case cases[] = {
      {"all off", false, false, false, false, 0, {false, false, true, true, false, false}},
      {"limit on", true, false, false, false, 0, {true, false, true, true, false, false}},
      {"iterating", false, true, false, false, 0, {false, true, true, true, false, false}},
      {"cartoon", false, false, true, false, 0, {false, false, true, true, false, true}},
      {"colour dithered", false, false, false, false, 2, {false, false, true, true, true, false}},
      {"dithered in black and white", false, false, false, false, 6, {false, false, true, true, false, false}},
      {"while creating", true, true, false, true, 0, {false, true, false, false, false, false}},
  };
  const char* names[] = {"LimitSpin", "SpeedSpin", "MinimumSpin", "PercentSpin", "DitherSpin", "CartoonSpin"};
  tessellora::LimitPanel limiting;
  tessellora::ColourPanel colours;
  for (const Case& c : cases) {
    ApplicationState app;
    app.settings.SetLimit = c.setLimit;
    app.settings.Iterate = c.iterate;
    app.settings.UseCartoon = c.cartoon;
    app.settings.ColourMode = c.colourMode;
    app.session.Creating = c.creating;
    limiting.Show(app);
    colours.Show(app);
    for (int i = 0; i < 6; ++i) {
      const QWidget* field = limiting.findChild<QWidget*>(names[i]);
      if (!field) field = colours.findChild<QWidget*>(names[i]);
      QVERIFY2(field, names[i]);
      QVERIFY2(field->isEnabled() == c.enabled[i], qPrintable(QString("%1: %2").arg(c.name, names[i])));
    }
  }
}

// After a creation every colour the mosaic uses names its pieces, all shapes
// together; before there is a mosaic the list shows the names alone.
void PanelsTest::theColourListShowsThePiecesOfTheMosaic() {
  ApplicationState app;
  FillShownState(app);
  app.table.BrickUsed.Resize(2, 3);
  app.table.BrickUsed(0, 0) = 200;
  app.table.BrickUsed(1, 0) = 45;
  app.table.BrickUsed(1, 2) = 3;
  tessellora::ColourPanel panel;
  QListWidget* list = panel.colourList();
  const auto texts = [list] {
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) shown.append(list->item(i)->text());
    return shown;
  };

  panel.Show(app);
  QCOMPARE(texts(), (QStringList{"Colour 0", "Colour 1", "Colour 2"}));
  app.session.MosaicDone = true;
  panel.Show(app);
  QCOMPARE(texts(), (QStringList{"Colour 0  (245)", "Colour 1", "Colour 2  (3)"}));
  // The counts are no other colours: the list keeps its items.
  const int mark = Qt::UserRole + 100;
  list->item(0)->setData(mark, true);
  app.table.BrickUsed(0, 1) = 7;
  panel.Show(app);
  QVERIFY(list->item(0)->data(mark).toBool());
  QCOMPARE(list->item(1)->text(), QString("Colour 1  (7)"));
  // Counts of another table's mosaic are not this table's.
  app.table.BrickUsed.Resize(1, 2);
  panel.Show(app);
  QCOMPARE(texts(), (QStringList{"Colour 0", "Colour 1", "Colour 2"}));
}

void PanelsTest::useAllColoursAgainIsOfferedWhileAColourIsOff() {
  ApplicationState app;
  FillShownState(app);  // colour 1 is off
  tessellora::ColourPanel panel;
  auto* action = panel.findChild<QAction*>("ResetColoursAction");
  QVERIFY(action);
  QVERIFY(panel.colourList()->actions().contains(action));  // the list's context menu
  QSignalSpy reset(&panel, &tessellora::ColourPanel::resetColoursClicked);

  panel.Show(app);
  QVERIFY(panel.resetColoursButton()->isEnabled());
  QVERIFY(action->isEnabled());
  panel.resetColoursButton()->click();
  action->trigger();
  QCOMPARE(reset.count(), 2);

  // A colour the table does not keep is not one to tick again.
  app.table.ColourKept[1] = 0;
  panel.Show(app);
  QVERIFY(!panel.resetColoursButton()->isEnabled());
  QVERIFY(!action->isEnabled());
  app.table.ColourKept[1] = 1;
  app.session.Creating = true;
  panel.Show(app);
  QVERIFY(!panel.resetColoursButton()->isEnabled());
}

QTEST_MAIN(PanelsTest)
#include "PanelsTest.moc"
