// The mouse wheel over the settings column scrolls it: a list, spin box or
// slider takes the wheel only after the user clicked it, so that scrolling
// past a setting never changes it.

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

#include "app/ui/PanelGroup.h"
#include "gui/SettingsColumn.h"

using tessellora::gui::SettingsColumn;

namespace {

// A panel of controls, several of them, so that the column has to scroll.
class ControlsPanel : public tessellora::PanelGroup {
 public:
  explicit ControlsPanel(int rows) : PanelGroup("ControlsPanel", 1, kNoHelp) {
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < rows; ++i) {
      auto* paper = new QComboBox;
      paper->addItems({"Portrait", "Landscape"});
      layout->addWidget(paper);
      auto* studs = new QSpinBox;
      studs->setRange(1, 1296);
      studs->setValue(48);
      layout->addWidget(studs);
      layout->addWidget(new QSlider(Qt::Horizontal));
    }
  }
  void Show(const tessellora::ApplicationState&) override {}

 protected:
  void ApplyPanelTexts(const tessellora::LanguageTexts&) override {}
};

void TurnWheel(QWidget* window, QPoint at, int angleDelta) {
  QWheelEvent wheel(QPointF(at), QPointF(window->mapToGlobal(at)), QPoint(), QPoint(0, angleDelta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(window->windowHandle(), &wheel);
}

// What the control shows: the list's item, the spin box's or slider's value.
int ValueOf(const QWidget* control) {
  if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentIndex();
  if (auto* spin = qobject_cast<const QSpinBox*>(control)) return spin->value();
  return qobject_cast<const QSlider*>(control)->value();
}

}  // namespace

class SettingsColumnTest : public QObject {
  Q_OBJECT

 private slots:
  void wheelOverAnUnfocusedControlScrollsTheColumn();
  void aClickedControlTakesTheWheel();
};

void SettingsColumnTest::wheelOverAnUnfocusedControlScrollsTheColumn() {
  auto* first = new ControlsPanel(6);
  SettingsColumn column({first});
  column.resize(380, 300);
  column.show();
  QVERIFY(QTest::qWaitForWindowExposed(&column));
  // Controls that arrive later: one more in the panel, and a panel below.
  auto* late = new QComboBox;
  late->addItems({"Portrait", "Landscape"});
  first->layout()->addWidget(late);
  auto* second = new ControlsPanel(1);
  column.AddPanel(second);
  QApplication::processEvents();  // lays them out and polishes them

  QScrollBar* scroll = column.scrollArea()->verticalScrollBar();
  const struct {
    const char* name;
    QWidget* control;
  } cases[] = {
      {"list", first->findChild<QComboBox*>()},
      {"spin box (its text field under the mouse)", first->findChild<QSpinBox*>()},
      {"slider", first->findChild<QSlider*>()},
      {"list added to a panel later", late},
      {"list of a panel added later", second->findChild<QComboBox*>()},
      {"spin box of a panel added later", second->findChild<QSpinBox*>()},
  };
  for (const auto& c : cases) {
    // A turn of the wheel does not give the control the focus.
    QVERIFY2((c.control->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus, c.name);
    column.scrollArea()->ensureWidgetVisible(c.control);
    const int value = ValueOf(c.control);
    const int before = scroll->value();
    const bool down = before < scroll->maximum();  // towards the user scrolls down
    TurnWheel(&column, c.control->mapTo(&column, c.control->rect().center()), down ? -120 : 120);
    QVERIFY2(ValueOf(c.control) == value, c.name);
    QVERIFY2(down ? scroll->value() > before : scroll->value() < before, c.name);
  }
}

void SettingsColumnTest::aClickedControlTakesTheWheel() {
  auto* panel = new ControlsPanel(6);
  SettingsColumn column({panel});
  column.resize(380, 300);
  column.show();
  column.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&column));

  auto* paper = panel->findChild<QComboBox*>();
  paper->setFocus(Qt::MouseFocusReason);
  QVERIFY(paper->hasFocus());
  QScrollBar* scroll = column.scrollArea()->verticalScrollBar();
  const int before = scroll->value();
  TurnWheel(&column, paper->mapTo(&column, paper->rect().center()), -120);
  QCOMPARE(paper->currentText(), QString("Landscape"));
  QCOMPARE(scroll->value(), before);
}

QTEST_MAIN(SettingsColumnTest)
#include "SettingsColumnTest.moc"
