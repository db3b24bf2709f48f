#include "gui/TipForm.h"

#include <QFontMetrics>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <algorithm>

#include "lang/Languages.h"

namespace tessellora::gui {

TipForm::TipForm(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName("TipForm");
  browser_ = new QTextBrowser;
  browser_->setObjectName("WebBrowser");
  browser_->setOpenExternalLinks(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
}

void TipForm::ShowInformation(const QString& caption, const QString& text, const QWidget* control,
                              const QWidget* mainWindow) {
  text_ = text;
  const std::string help = text.toStdString();
  setWindowTitle(caption);
  browser_->setHtml(QString::fromStdString(HelpPageHtml(help)));

  // The lines the text takes at the window's width, in the browser's font.
  const int width = HelpWindowWidth(help);
  const QFontMetrics metrics(browser_->font());
  const QString visible = QTextDocumentFragment::fromHtml(text).toPlainText();
  const QRect wrapped = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, visible);
  const int lines = std::max(1, wrapped.height() / std::max(1, metrics.lineSpacing()));
  resize(width, HelpWindowHeight(help, lines, metrics.height()));

  const QPoint origin = control ? control->mapToGlobal(QPoint(0, 0)) : QPoint();
  int x = origin.x() + 24;
  if (mainWindow && x + width > mainWindow->frameGeometry().right()) x -= width;
  move(x, origin.y() + 24);
  show();
  raise();
}

}  // namespace tessellora::gui
