#pragma once
// The help window: one help text of the [information] section as a small
// HTML page, sized to the text and placed beside the control that asked.

#include <QWidget>

class QTextBrowser;

namespace tessellora::gui {

class TipForm : public QWidget {
  Q_OBJECT

 public:
  explicit TipForm(QWidget* parent = nullptr);

  // Shows `text` with the caption, 24 pixels right of and below the top left
  // corner of `control`; to its left when it would reach past the right edge
  // of `mainWindow`.
  void ShowInformation(const QString& caption, const QString& text, const QWidget* control,
                       const QWidget* mainWindow);

  const QString& text() const { return text_; }
  QTextBrowser* browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
  QString text_;
};

}  // namespace tessellora::gui
