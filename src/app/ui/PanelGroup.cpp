#include "app/ui/PanelGroup.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

#include "app/ApplicationState.h"
#include "lang/LanguageTexts.h"
#include "lang/TextKeys.h"

namespace tessellora {

namespace {

// The caption strip: a press in it asks for the group's help.
constexpr int kCaptionStrip = 20;

}  // namespace

PanelGroup::PanelGroup(const char* objectName, int titleKey, int helpKey, QWidget* parent)
    : QGroupBox(parent), titleKey_(titleKey), helpKey_(helpKey) {
  setObjectName(objectName);
  if (helpKey_ == kNoHelp) return;
  // The help mark sits in the caption strip at the right; a press anywhere
  // on the strip asks for the same help.
  help_ = new QToolButton(this);
  help_->setObjectName("HelpBtn");
  help_->setAutoRaise(true);
  help_->setFixedSize(20, 18);
  help_->setCursor(Qt::PointingHandCursor);
  connect(help_, &QToolButton::clicked, this, &PanelGroup::helpRequested);
  setMouseTracking(true);
}

void PanelGroup::ApplyTexts(const LanguageTexts& texts) {
  setTitle(QString::fromStdString(texts.Intf(titleKey_)));
  if (help_) {
    help_->setText(QString::fromStdString(texts.Intf(intf::HelpMark)));
    help_->setToolTip(QString::fromStdString(texts.Tips(tips::GroupHelp)));
  }
  ApplyPanelTexts(texts);
}

void PanelGroup::resizeEvent(QResizeEvent* event) {
  if (help_) help_->move(width() - help_->width() - 4, 0);
  QGroupBox::resizeEvent(event);
}

void PanelGroup::mouseMoveEvent(QMouseEvent* event) {
  // The caption strip is a help link: show the hand over it.
  if (help_) {
    if (event->position().y() < kCaptionStrip)
      setCursor(Qt::PointingHandCursor);
    else
      unsetCursor();
  }
  QGroupBox::mouseMoveEvent(event);
}

void PanelGroup::mousePressEvent(QMouseEvent* event) {
  if (help_ && event->position().y() < kCaptionStrip) {
    event->accept();
    emit helpRequested();
    return;
  }
  QGroupBox::mousePressEvent(event);
}

bool MosaicReady(const ApplicationState& app) {
  return app.session.MosaicDone && app.session.MosaicComplete && app.session.Layout.Width() > 0;
}

void ShowItems(QComboBox* combo, const QStringList& items) {
  bool same = combo->count() == items.size();
  for (int i = 0; same && i < items.size(); ++i) same = combo->itemText(i) == items[i];
  if (same) return;
  const QSignalBlocker block(combo);
  combo->clear();
  combo->addItems(items);
}

void RelabelItems(QComboBox* combo, const QStringList& items) {
  const QSignalBlocker block(combo);
  if (combo->count() != items.size()) {
    const int selected = combo->currentIndex();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(std::clamp(selected, 0, static_cast<int>(items.size()) - 1));
    return;
  }
  for (int i = 0; i < items.size(); ++i) combo->setItemText(i, items[i]);
}

}  // namespace tessellora
