#pragma once
// The " Result Viewer " page: the result picture with a zoom bar, "Fit" and
// "100 %" buttons, zooming with the mouse wheel around the mouse, panning by
// dragging, and the follow-me text that names the brick under the mouse.

#include <QImage>
#include <QWidget>

#include "core/Image.h"
#include "layout/BrickFitting.h"
#include "render/ResultZoom.h"
#include "tables/ColourTable.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;

namespace tessellora {

class ResultCanvas;

// Everything the viewer shows of a finished mosaic, copied out of the session
// so that the next run can work on the session meanwhile.
struct ResultPicture {
  Image image;
  CellBrickMap cells;
  std::vector<std::string> colourNames;
  int studPixels = 20;
  double cellAspect = 1.0;
  ResultKind kind = ResultKind::Bricks;
};

class ResultViewer : public QWidget {
  Q_OBJECT

 public:
  explicit ResultViewer(QWidget* parent = nullptr);

  // Shows a new result and zooms it to fit.
  void SetResult(ResultPicture result);
  void SetWords(const FollowMeWords& words) { words_ = words; }
  // The captions, from the language texts; the owner sets them (again on
  // every change of language).
  void SetTexts(const QString& fit, const QString& fullSize, const QString& followMe, const QString& zoom);

  // The picture shown (wrapping the viewer's own copy of the result).
  const QImage& picture() const { return picture_; }
  int zoom() const { return zoom_; }
  int fitZoom() const { return fitZoom_; }
  QSlider* zoomBar() const { return zoomBar_; }
  QLabel* followMeLabel() const { return followMe_; }
  QCheckBox* followMeSwitch() const { return showFollowMe_; }

  // Zooms keeping the point at the centre of the view where it is.
  void ZoomTo(int percent);
  // Zooms so that the whole picture shows without scroll bars, and moves the
  // zoom bar there.
  void ZoomToFit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class ResultCanvas;
  // Zooms keeping the picture point under `anchor` (in the view) under it,
  // as far as the scroll range allows.
  void ZoomAround(int percent, QPointF anchor);
  void ZoomByWheel(QPointF anchor, int angleDelta);
  void CanvasMousePress(QPoint viewport);
  void CanvasMouseMove(QPoint canvas, QPoint viewport, bool buttonDown);
  void CanvasMouseRelease();

  ResultPicture result_;
  ColourTable names_;  // the colour names the follow-me text quotes
  QImage picture_;
  int zoom_ = 100;
  int fitZoom_ = 100;
  FollowMeWords words_;
  bool dragging_ = false;
  PanStart pan_;

  QWidget* controlRow_;
  QSlider* zoomBar_;
  QLabel* zoomLabel_;
  QPushButton* fitButton_;
  QPushButton* fullSizeButton_;
  QCheckBox* showFollowMe_;
  QScrollArea* scroll_;
  ResultCanvas* canvas_;
  QLabel* followMe_;
};

}  // namespace tessellora
