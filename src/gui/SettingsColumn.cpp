#include "gui/SettingsColumn.h"

#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "app/ui/PanelGroup.h"
#include "lang/LanguageTexts.h"
#include "lang/TextKeys.h"

namespace tessellora::gui {

namespace {

QString CreateCaption(const LanguageTexts& t, bool busy) {
  return busy ? QString::fromStdString(t.Intf(intf::CancelMosaic)) + "..."
              : QString::fromStdString(t.Intf(intf::CreateMosaic));
}

// The controls whose value a turn of the wheel changes. Scroll bars are not
// among them: a list's own scroll bar scrolls that list.
bool TurnsWithTheWheel(const QObject* object) {
  return qobject_cast<const QComboBox*>(object) || qobject_cast<const QAbstractSpinBox*>(object) ||
         qobject_cast<const QSlider*>(object);
}

// The control a wheel over `widget` would turn: the widget itself, or the
// spin box or editable list whose text field it is (the two share the
// focus). Null for other widgets.
QWidget* ControlUnder(QWidget* widget) {
  if (TurnsWithTheWheel(widget)) return widget;
  QWidget* parent = widget->parentWidget();
  const bool textField = parent && (widget->focusProxy() == parent || parent->focusProxy() == widget);
  return textField && TurnsWithTheWheel(parent) ? parent : nullptr;
}

// Watches every widget inside the column. A wheel over a control without
// the focus goes to the column's scroll bar instead; new children are
// watched as they arrive.
class WheelToColumn : public QObject {
 public:
  WheelToColumn(QScrollArea* column, QObject* parent) : QObject(parent), column_(column) {}

  void Watch(QWidget* widget) {
    widget->installEventFilter(this);  // installing twice keeps one
    KeepWheelFocus(widget);
    for (QWidget* child : widget->findChildren<QWidget*>()) {
      child->installEventFilter(this);
      KeepWheelFocus(child);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ChildAdded:
        // A widget under construction arrives as a plain QWidget; what kind
        // it is shows when it is polished.
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
          Watch(static_cast<QWidget*>(child));
        break;
      case QEvent::Polish:
        KeepWheelFocus(static_cast<QWidget*>(watched));
        break;
      case QEvent::Wheel:
        if (const QWidget* control = ControlUnder(static_cast<QWidget*>(watched));
            control && !control->hasFocus() && control->window() == column_->window()) {
          QCoreApplication::sendEvent(column_->verticalScrollBar(), event);
          event->accept();
          return true;
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // A turn of the wheel must not give such a control the focus (and with it
  // the wheel): it gets the focus by a click or the tab key only.
  static void KeepWheelFocus(QWidget* widget) {
    if (TurnsWithTheWheel(widget) && widget->focusPolicy() == Qt::WheelFocus)
      widget->setFocusPolicy(Qt::StrongFocus);
  }

  QScrollArea* column_;
};

}  // namespace

SettingsColumn::SettingsColumn(const std::vector<PanelGroup*>& panels, QWidget* parent)
    : QWidget(parent), panels_(new QWidget), scroll_(new QScrollArea) {
  auto* column = new QVBoxLayout(panels_);
  column->setContentsMargins(4, 4, 4, 4);
  for (PanelGroup* panel : panels) column->addWidget(panel);
  column->addStretch(1);

  scroll_->setWidget(panels_);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setFrameShape(QFrame::NoFrame);
  (new WheelToColumn(scroll_, this))->Watch(panels_);

  createButton_ = new QPushButton;
  createButton_->setObjectName("MosaicBtn");
  createButton_->setMinimumHeight(32);
  connect(createButton_, &QPushButton::clicked, this, &SettingsColumn::createClicked);
  progressBar_ = new QProgressBar;
  progressBar_->setObjectName("ProgressBar");
  progressBar_->setTextVisible(true);
  progressBar_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 4);
  layout->addWidget(scroll_, 1);
  layout->addWidget(createButton_);
  layout->addWidget(progressBar_);
  setMinimumWidth(360);
}

void SettingsColumn::AddPanel(PanelGroup* panel) {
  auto* column = static_cast<QVBoxLayout*>(panels_->layout());
  column->insertWidget(column->count() - 1, panel);  // above the stretch
}

void SettingsColumn::ApplyTexts(const LanguageTexts& t, bool busy) {
  createButton_->setText(CreateCaption(t, busy));
  createButton_->setToolTip(QString::fromStdString(t.Tips(tips::CreateMosaic)));
}

void SettingsColumn::SetBusy(bool busy, const LanguageTexts& t) {
  panels_->setEnabled(!busy);
  createButton_->setText(CreateCaption(t, busy));
  progressBar_->setVisible(busy);
  if (busy) {
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
  } else {
    progressBar_->reset();
  }
}

void SettingsColumn::ShowProgress(int maximum, int position, const QString& label) {
  progressBar_->setRange(0, std::max(1, maximum));
  progressBar_->setValue(std::clamp(position, 0, std::max(1, maximum)));
  progressBar_->setFormat(label.isEmpty() ? QStringLiteral("%p%") : label + QStringLiteral("  %p%"));
}

}  // namespace tessellora::gui
