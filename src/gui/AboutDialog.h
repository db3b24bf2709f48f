#pragma once
// The About box: the program's name, version and purpose, and the libraries
// and fonts it is built with, each with its licence.

#include <QDialog>

class QTextBrowser;

namespace tessellora {
class LanguageTexts;
}

namespace tessellora::gui {

class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  // The captions come from `texts`; the names of the libraries and their
  // licences are the same in every language.
  explicit AboutDialog(const LanguageTexts& texts, QWidget* parent = nullptr);

  QTextBrowser* libraryList() const { return libraries_; }

 private:
  QTextBrowser* libraries_;
};

// Shows the About box and returns when the user closes it.
void ShowAbout(QWidget* parent, const LanguageTexts& texts);

}  // namespace tessellora::gui
