#pragma once
// The base of the main window's panels: a group box with its caption, its
// help mark and the two calls every panel answers. A panel fills its
// controls from the application's state and reports what the user did as
// intents (signals); the window applies them and shows the state again. A
// panel keeps no state of its own beyond what its controls show.
//
// It lives with the application module's windows because a panel shows the
// ApplicationState, the one type every module's ui/ folder may see (app sits
// just below the windows), so the panels of every module build on it.

#include <QGroupBox>
#include <QStringList>
#include <string>

class QComboBox;
class QToolButton;

namespace tessellora {

// A text of the core (UTF-8) for a control.
inline QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

struct ApplicationState;
class LanguageTexts;

class PanelGroup : public QGroupBox {
  Q_OBJECT

 public:
  // A group without help mark.
  static constexpr int kNoHelp = 0;

  // `titleKey` is the caption's [interface] text, `helpKey` the [information]
  // text the help mark and the caption strip show.
  PanelGroup(const char* objectName, int titleKey, int helpKey, QWidget* parent = nullptr);

  // The caption, the help mark, and the panel's own labels, list items and
  // hints. Lists whose items are texts keep their selected position.
  void ApplyTexts(const LanguageTexts& texts);
  // Fills the controls from the state without reporting intents. Showing the
  // same state again changes nothing, so the window may show it after every
  // change.
  virtual void Show(const ApplicationState& app) = 0;

  int helpKey() const { return helpKey_; }

 signals:
  // The help mark, or the caption strip, was pressed.
  void helpRequested();

 protected:
  virtual void ApplyPanelTexts(const LanguageTexts& texts) = 0;

  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int titleKey_;
  int helpKey_;
  QToolButton* help_ = nullptr;
};

// Whether the session holds a complete mosaic whose outputs (blueprints,
// cost summary) can be made; a cancelled run's partial result does not.
bool MosaicReady(const ApplicationState& app);

// The list shows `items`: rebuilt only when they differ, so that showing the
// same list again keeps its selection. Signals stay blocked.
void ShowItems(QComboBox* combo, const QStringList& items);

// Relabels a list whose items are texts, keeping the selected position (the
// first filling selects the first item).
void RelabelItems(QComboBox* combo, const QStringList& items);

}  // namespace tessellora
