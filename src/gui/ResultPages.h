#pragma once
// The main window's pages on the right: the result viewer and the logbook.

#include <QTabWidget>

#include "core/Image.h"

class QListWidget;

namespace tessellora {
struct ApplicationState;
class LanguageTexts;
class ResultViewer;
struct ResultPicture;
}  // namespace tessellora

namespace tessellora::gui {

class ResultPages : public QTabWidget {
  Q_OBJECT

 public:
  explicit ResultPages(QWidget* parent = nullptr);

  // The page captions and the viewer's texts and hints.
  void ApplyTexts(const LanguageTexts& texts);
  // The session's finished mosaic, copied for the viewer, on the viewer's
  // page; nothing when there is none.
  void ShowResult(const ApplicationState& app);
  // The picture a cancelled creation left, taken over without a copy (at
  // 1296 studs a copy would hold the window up for half a second); it names
  // no bricks, as its layout is unfinished.
  void ShowCancelledResult(const ApplicationState& app, Image picture);
  // A line at the end of the logbook, which scrolls to it.
  void AddLogLine(const QString& line);
  // A busy cursor over the viewer while the worker runs.
  void SetBusy(bool busy);

  ResultViewer* viewer() const { return viewer_; }
  QListWidget* logbook() const { return logbook_; }

 private:
  void Show(const ApplicationState& app, ResultPicture result);

  ResultViewer* viewer_;
  QListWidget* logbook_;
};

}  // namespace tessellora::gui
