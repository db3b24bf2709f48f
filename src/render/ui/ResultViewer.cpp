#include "render/ui/ResultViewer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "core/Numbers.h"

namespace tessellora {

// The zoomed picture inside the scroll area.
class ResultCanvas : public QWidget {
 public:
  explicit ResultCanvas(ResultViewer* viewer) : QWidget(viewer), viewer_(viewer) {
    setMouseTracking(true);
    setCursor(Qt::OpenHandCursor);
  }

  void Resize() {
    const QImage& p = viewer_->picture_;
    resize(ZoomedLength(p.width(), viewer_->zoom_), ZoomedLength(p.height(), viewer_->zoom_));
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    const QImage& p = viewer_->picture_;
    if (p.isNull()) return;
    // Reduced pictures are smoothed; enlarged ones keep their stud edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, viewer_->zoom_ < 100);
    const double z = viewer_->zoom_ / 100.0;
    // Only the part that needs painting is scaled.
    const QRectF target = QRectF(event->rect()).intersected(QRectF(0, 0, p.width() * z, p.height() * z));
    const QRectF source(target.left() / z, target.top() / z, target.width() / z, target.height() / z);
    painter.drawImage(target, p, source);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    setCursor(Qt::ClosedHandCursor);
    viewer_->CanvasMousePress(mapTo(viewer_->scroll_->viewport(), event->position().toPoint()));
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    viewer_->CanvasMouseMove(at, mapTo(viewer_->scroll_->viewport(), at),
                             (event->buttons() & Qt::LeftButton) != 0);
  }
  void leaveEvent(QEvent*) override { viewer_->followMe_->hide(); }
  void mouseReleaseEvent(QMouseEvent*) override {
    setCursor(Qt::OpenHandCursor);
    viewer_->CanvasMouseRelease();
  }

 private:
  ResultViewer* viewer_;
};

ResultViewer::ResultViewer(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  // The zoom controls appear with the first result.
  controlRow_ = new QWidget(this);
  controlRow_->hide();
  auto* controls = new QHBoxLayout(controlRow_);
  controls->setContentsMargins(0, 0, 0, 0);
  zoomLabel_ = new QLabel(this);
  zoomBar_ = new QSlider(Qt::Horizontal, this);
  zoomBar_->setObjectName("ZoomBar");
  zoomBar_->setRange(1, 200);
  zoomBar_->setSingleStep(kZoomSmallStep);
  zoomBar_->setPageStep(kZoomLargeStep);
  zoomBar_->setValue(100);
  zoomBar_->setMinimumWidth(160);
  fitButton_ = new QPushButton(this);
  fitButton_->setObjectName("FitBtn");
  fullSizeButton_ = new QPushButton(this);
  fullSizeButton_->setObjectName("FullSizeBtn");
  showFollowMe_ = new QCheckBox(this);
  showFollowMe_->setChecked(true);
  controls->addWidget(zoomLabel_);
  controls->addWidget(zoomBar_, 1);
  controls->addWidget(fitButton_);
  controls->addWidget(fullSizeButton_);
  controls->addSpacing(12);
  controls->addWidget(showFollowMe_);
  layout->addWidget(controlRow_);

  scroll_ = new QScrollArea(this);
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  canvas_ = new ResultCanvas(this);
  scroll_->setWidget(canvas_);
  scroll_->setWidgetResizable(false);
  layout->addWidget(scroll_, 1);
  // The wheel zooms, over the picture and beside it.
  scroll_->viewport()->installEventFilter(this);
  canvas_->installEventFilter(this);

  followMe_ = new QLabel(scroll_->viewport());
  followMe_->setObjectName("FollowMe");
  // A tool-tip look of its own; a palette rather than a style sheet, so that
  // a later change of the application's style leaves it alone.
  QPalette tip = followMe_->palette();
  tip.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
  tip.setColor(QPalette::ToolTipText, Qt::black);
  followMe_->setPalette(tip);
  followMe_->setBackgroundRole(QPalette::ToolTipBase);  // not the viewer's dark backdrop
  followMe_->setForegroundRole(QPalette::ToolTipText);
  followMe_->setAutoFillBackground(true);
  followMe_->setFrameShape(QFrame::Box);
  followMe_->setMargin(2);
  followMe_->setAttribute(Qt::WA_TransparentForMouseEvents);
  followMe_->hide();

  connect(zoomBar_, &QSlider::valueChanged, this, [this](int value) { ZoomTo(value); });
  connect(fitButton_, &QPushButton::clicked, this, [this] { ZoomToFit(); });
  connect(fullSizeButton_, &QPushButton::clicked, this, [this] {
    ZoomTo(100);
    const QSignalBlocker block(zoomBar_);
    zoomBar_->setValue(100);
  });
  connect(showFollowMe_, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) followMe_->hide();
  });
}

void ResultViewer::SetTexts(const QString& fit, const QString& fullSize, const QString& followMe,
                            const QString& zoom) {
  fitButton_->setText(fit);
  fullSizeButton_->setText(fullSize);
  showFollowMe_->setText(followMe);
  zoomLabel_->setText(zoom + ":");
}

void ResultViewer::SetResult(ResultPicture result) {
  result_ = std::move(result);
  names_ = ColourTable{};
  names_.ColourNames = result_.colourNames;
  const Image& image = result_.image;
  // The QImage wraps the viewer's own copy; no second copy is made.
  picture_ = image.empty() ? QImage()
                           : QImage(reinterpret_cast<const uchar*>(image.data()), image.width(),
                                    image.height(), image.strideBytes(), QImage::Format_ARGB32);
  followMe_->hide();
  controlRow_->setVisible(!picture_.isNull());
  layout()->activate();  // the fit needs the viewer's size with the controls shown
  ZoomToFit();
}

void ResultViewer::ZoomTo(int percent) {
  ZoomAround(percent, QRectF(scroll_->viewport()->rect()).center());
}

void ResultViewer::ZoomAround(int percent, QPointF anchor) {
  percent = std::max(1, percent);
  // The canvas draws picture pixel p at p x zoom / 100: the point under the
  // anchor, in canvas pixels per percent, is the same at every zoom.
  const QPointF point = canvas_->mapFrom(scroll_->viewport(), anchor) / zoom_;
  zoom_ = percent;
  canvas_->Resize();  // the scroll area updates its scroll ranges at once
  // A canvas larger than the view sits at minus the scroll position; a
  // smaller one is centred and does not scroll.
  const QPointF after = point * zoom_ - anchor;
  scroll_->horizontalScrollBar()->setValue(Round(after.x()));
  scroll_->verticalScrollBar()->setValue(Round(after.y()));
}

void ResultViewer::ZoomToFit() {
  // The viewport's size without scroll bars: the fit must not depend on
  // whether the zoom before it showed them.
  const QSize client = scroll_->maximumViewportSize();
  fitZoom_ = FitZoom(client.width(), client.height(), picture_.width(), picture_.height());
  {
    const QSignalBlocker block(zoomBar_);
    zoomBar_->setMaximum(std::max(ZoomBarMaximum(result_.kind, fitZoom_), 1));
    zoomBar_->setValue(fitZoom_);
  }
  ZoomTo(fitZoom_);
}

void ResultViewer::ZoomByWheel(QPointF anchor, int angleDelta) {
  const int zoom = WheelZoom(zoom_, angleDelta, zoomBar_->minimum(), zoomBar_->maximum());
  if (zoom == zoom_) return;
  ZoomAround(zoom, anchor);
  const QSignalBlocker block(zoomBar_);  // the bar would zoom around the centre
  zoomBar_->setValue(zoom);
}

bool ResultViewer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel || picture_.isNull()) return QWidget::eventFilter(watched, event);
  auto* wheel = static_cast<QWheelEvent*>(event);
  const QPoint turn = wheel->angleDelta();
  // A sideways turn (a touchpad's sideways swipe) still scrolls.
  if (turn.y() == 0) return QWidget::eventFilter(watched, event);
  QPointF anchor = wheel->position();
  if (watched == canvas_) anchor += canvas_->pos();
  ZoomByWheel(anchor, turn.y());
  wheel->accept();
  return true;
}

void ResultViewer::CanvasMousePress(QPoint viewport) {
  dragging_ = true;
  pan_ = {scroll_->horizontalScrollBar()->value(), scroll_->verticalScrollBar()->value(), viewport.x(),
          viewport.y()};
}

void ResultViewer::CanvasMouseMove(QPoint canvas, QPoint viewport, bool buttonDown) {
  if (dragging_ && buttonDown) {
    const LabelPosition offset = PanOffset(pan_, viewport.x(), viewport.y());
    scroll_->horizontalScrollBar()->setValue(offset.x);
    scroll_->verticalScrollBar()->setValue(offset.y);
    return;
  }
  if (!showFollowMe_->isChecked() || picture_.isNull()) return;
  // The canvas's own coordinates already include the view offset and the
  // picture's place in the viewer.
  const StudCell cell = CellAt(canvas.x(), canvas.y(), zoom_, result_.studPixels, result_.cellAspect);
  const std::optional<std::string> text = FollowMeText(result_.cells, names_, cell, words_);
  if (!text) {
    followMe_->hide();
    return;
  }
  followMe_->setText(QString::fromStdString(*text));
  followMe_->adjustSize();
  const QSize area = scroll_->viewport()->size();
  LabelPosition at =
      PlaceFollowMeLabel(viewport.x(), viewport.y(), static_cast<int>(text->size()), area.width());
  // Keep the label inside the view.
  at.x = std::clamp(at.x, 0, std::max(0, area.width() - followMe_->width()));
  at.y = std::clamp(at.y, 0, std::max(0, area.height() - followMe_->height()));
  followMe_->move(at.x, at.y);
  followMe_->show();
  followMe_->raise();
}

void ResultViewer::CanvasMouseRelease() {
  dragging_ = false;
}

}  // namespace tessellora
