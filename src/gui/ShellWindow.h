#pragma once
// A secondary window that is not built yet: its caption and one line on what
// it will hold.

#include <QWidget>

class QLabel;

namespace tessellora::gui {

class ShellWindow : public QWidget {
  Q_OBJECT

 public:
  ShellWindow(const QString& name, QWidget* parent);
  void SetTexts(const QString& caption, const QString& purpose);
  QString purpose() const;

 private:
  QLabel* purpose_;
};

}  // namespace tessellora::gui
