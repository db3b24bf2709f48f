#include "gui/ShellWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tessellora::gui {

ShellWindow::ShellWindow(const QString& name, QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(name);
  purpose_ = new QLabel;
  purpose_->setObjectName("PurposeLbl");
  purpose_->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(purpose_);
  resize(420, 120);
}

void ShellWindow::SetTexts(const QString& caption, const QString& purpose) {
  setWindowTitle(caption);
  purpose_->setText(purpose);
}

QString ShellWindow::purpose() const {
  return purpose_->text();
}

}  // namespace tessellora::gui
