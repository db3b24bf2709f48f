#pragma once
// The main window's column on the left: the panels, scrolled, with the
// create button and the progress bar below them. While the worker runs the
// panels are locked, and the create button, which cancels then, stays usable.
//
// The mouse wheel scrolls the column even where it turns over a list, spin
// box or slider: such a control takes the wheel only once the user has
// clicked it (given it the focus), so scrolling past it never changes a
// setting. This holds for every control in the column, also for those a
// panel adds later and for panels added later.

#include <QPushButton>  // callers relabel the create button
#include <QWidget>
#include <vector>

class QProgressBar;
class QScrollArea;

namespace tessellora {
class LanguageTexts;
class PanelGroup;
}  // namespace tessellora

namespace tessellora::gui {

class SettingsColumn : public QWidget {
  Q_OBJECT

 public:
  // The panels top to bottom.
  explicit SettingsColumn(const std::vector<PanelGroup*>& panels, QWidget* parent = nullptr);

  // Adds a panel below the others.
  void AddPanel(PanelGroup* panel);

  // The create button's caption (as the cancel button while `busy`) and hint.
  void ApplyTexts(const LanguageTexts& texts, bool busy);
  void SetBusy(bool busy, const LanguageTexts& texts);
  void ShowProgress(int maximum, int position, const QString& label);

  QPushButton* createButton() const { return createButton_; }
  QProgressBar* progressBar() const { return progressBar_; }
  QScrollArea* scrollArea() const { return scroll_; }

 signals:
  void createClicked();

 private:
  QWidget* panels_;
  QScrollArea* scroll_;
  QPushButton* createButton_;
  QProgressBar* progressBar_;
};

}  // namespace tessellora::gui
