#pragma once
// The beads panel's intents applied to the application: the bead brands and
// "Update colour set" (a new beads table of the ticked brands' colours), the
// pegboard chosen, "Apply pegboard" and the peg size correction, and the Goo
// editor, which the result pages host while it runs.

#include <QObject>
#include <QString>

namespace tessellora {
struct ApplicationState;
class BeadsPage;
class GooPage;
}  // namespace tessellora

namespace tessellora::gui {

class GuiPrompter;
class ResultPages;

class BeadsCommands : public QObject {
  Q_OBJECT

 public:
  BeadsCommands(ApplicationState& app, GuiPrompter& prompter, BeadsPage& page, ResultPages& pages);

  // The boards of the pegboard folder shown again (after start-up).
  void ShowBoards();
  // In the Goo editor's draw mode a colour clicked in the colour list
  // becomes the pen colour: true when the editor took it.
  bool TakePenColour(int colour);
  // The Goo editor's captions after a change of language.
  void ApplyTexts();
  GooPage* gooPage() const { return goo_; }

 signals:
  // A beads table was written from the brands' palettes: the window opens it.
  void openTableRequested(const QString& file);
  // The Goo editor returned its picture: the window opens it as the source.
  void openPictureRequested(const QString& file);
  // A setting the panels show changed.
  void stateChanged();

 private:
  void UpdateColourSet();
  void StartGoo();
  void FinishGoo(bool returned, const QString& file);

  ApplicationState& app_;
  GuiPrompter& prompter_;
  BeadsPage& page_;
  ResultPages& pages_;
  GooPage* goo_ = nullptr;
};

}  // namespace tessellora::gui
