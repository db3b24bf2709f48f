#include "builder/ui/BuilderWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "builder/ui/BuilderEditPanel.h"
#include "core/Numbers.h"
#include "lang/LanguageTexts.h"
#include "lang/TextKeys.h"
#include "render/ResultZoom.h"

namespace tessellora {

namespace {

constexpr int kPreviewSide = 40;
constexpr int kLayerRowHeight = 25;
constexpr int kSwatchSide = 14;
const QPoint kEditPanelPlace(50, 50);

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// An Image of ours as a QImage, without a copy: valid while the Image is.
QImage Wrap(const Image& image) {
  if (image.empty()) return {};
  return QImage(reinterpret_cast<const uchar*>(image.data()), image.width(), image.height(),
                image.strideBytes(), QImage::Format_ARGB32);
}

const std::string& ColourName(const ColourTable& table, int colour) {
  static const std::string kNone;
  if (colour < 0 || static_cast<size_t>(colour) >= table.ColourNames.size()) return kNone;
  return table.ColourNames[static_cast<size_t>(colour)];
}

// The follow-me text 35 pixels below the mouse, or 50 above it near the top;
// 25 pixels to its right, or 8 pixels per character to its left beyond two
// thirds of the width.
QPoint FollowMePlace(QPoint mouse, int characters, int width) {
  const int y = mouse.y() <= 41 ? mouse.y() + 35 : mouse.y() - 50;
  const int x = mouse.x() > width * 2 / 3 ? mouse.x() - 8 * characters : mouse.x() + 25;
  return {x, y};
}

}  // namespace

// The composed layers at the zoom, the selection frame over them; the mouse
// and the keys held over it.
class BuilderCanvas : public QWidget {
 public:
  explicit BuilderCanvas(BuilderWindow* window) : QWidget(window), window_(window) {
    setObjectName("BuilderViewer");
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
  }

  // The window is going: the focus and leave events its destruction sends
  // must not reach it.
  void Detach() { window_ = nullptr; }

  void Resize() {
    if (!window_) return;
    const QImage& p = window_->composite_;
    resize(ZoomedLength(std::max(1, p.width()), window_->zoom_),
           ZoomedLength(std::max(1, p.height()), window_->zoom_));
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!window_) return;
    QPainter painter(this);
    const QImage& p = window_->composite_;
    if (p.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, window_->zoom_ < 100);
    const double z = window_->Zoom();
    const QRectF target = QRectF(event->rect()).intersected(QRectF(0, 0, p.width() * z, p.height() * z));
    const QRectF source(target.left() / z, target.top() / z, target.width() / z, target.height() / z);
    painter.drawImage(target, p, source);
    const std::vector<QRect> frames = window_->SelectionFrames();
    if (frames.empty()) return;
    // Frames that show on every colour: yellow under black dashes.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 220, 0), 3));
    for (const QRect& frame : frames) painter.drawRect(frame.adjusted(-1, -1, 0, 0));
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    for (const QRect& frame : frames) painter.drawRect(frame.adjusted(-1, -1, 0, 0));
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!window_) return;
    const QPoint at = event->position().toPoint();
    window_->CanvasHover(at, mapTo(window_->scroll_->viewport(), at));
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (window_ && event->button() == Qt::LeftButton) window_->CanvasClick(event->position().toPoint());
  }
  void enterEvent(QEnterEvent*) override { setFocus(Qt::MouseFocusReason); }
  void leaveEvent(QEvent*) override {
    if (window_) window_->CanvasLeft();
  }
  // FormKeyDown and FormKeyUp: any key held over the viewer is quick apply.
  void keyPressEvent(QKeyEvent* event) override {
    if (window_ && !event->isAutoRepeat()) window_->SetQuickApply(true);
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    if (window_ && !event->isAutoRepeat()) window_->SetQuickApply(false);
  }
  void focusOutEvent(QFocusEvent*) override {
    if (window_) window_->SetQuickApply(false);
  }

 private:
  BuilderWindow* window_;
};

BuilderWindow::BuilderWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName("BuilderForm");
  setWindowTitle(QStringLiteral("Tessellora Builder"));
  BuildLayout();
  resize(1000, 700);
}

BuilderWindow::~BuilderWindow() {
  if (canvas_) canvas_->Detach();
}

QWidget* BuilderWindow::canvas() const {
  return canvas_;
}

void BuilderWindow::BuildLayout() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);

  // The zoom and the switches.
  auto* controls = new QHBoxLayout;
  zoomLabel_ = new QLabel(this);
  zoomBar_ = new QSlider(Qt::Horizontal, this);
  zoomBar_->setObjectName("ZoomBar");
  zoomBar_->setRange(kMinimumZoom, kMaximumZoom);
  zoomBar_->setSingleStep(kZoomSmallStep);
  zoomBar_->setPageStep(kZoomLargeStep);
  zoomBar_->setValue(kMinimumZoom);
  zoomBar_->setMinimumWidth(160);
  fullSize_ = new QPushButton(this);
  fullSize_->setObjectName("FullSizeBtn");
  fit_ = new QPushButton(this);
  fit_->setObjectName("FitBtn");
  showFollowMe_ = new QCheckBox(this);
  showFollowMe_->setObjectName("ShowFollowMe");
  showFollowMe_->setChecked(true);
  editButton_ = new QPushButton(this);
  editButton_->setObjectName("EditPanelBtn");
  editButton_->setCheckable(true);
  rebuild_ = new QPushButton(this);
  rebuild_->setObjectName("RebuildBtn");
  controls->addWidget(zoomLabel_);
  controls->addWidget(zoomBar_, 1);
  controls->addWidget(fullSize_);
  controls->addWidget(fit_);
  controls->addSpacing(12);
  controls->addWidget(showFollowMe_);
  controls->addStretch(1);
  controls->addWidget(editButton_);
  controls->addWidget(rebuild_);
  layout->addLayout(controls);

  // The viewer and, at its right, the colour layers.
  auto* middle = new QHBoxLayout;
  scroll_ = new QScrollArea(this);
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  canvas_ = new BuilderCanvas(this);
  scroll_->setWidget(canvas_);
  scroll_->setWidgetResizable(false);
  middle->addWidget(scroll_, 1);

  auto* layers = new QVBoxLayout;
  allColours_ = new QCheckBox(this);
  allColours_->setObjectName("AllColors");
  allColours_->setChecked(true);
  layers->addWidget(allColours_);
  auto* listScroll = new QScrollArea(this);
  listScroll->setObjectName("ColourLayers");
  listScroll->setWidgetResizable(true);
  listScroll->setFixedWidth(220);
  auto* list = new QWidget(listScroll);
  layerList_ = new QVBoxLayout(list);
  layerList_->setContentsMargins(4, 4, 4, 4);
  layerList_->setSpacing(0);
  layerList_->addStretch(1);
  listScroll->setWidget(list);
  layers->addWidget(listScroll, 1);
  middle->addLayout(layers);
  layout->addLayout(middle, 1);

  // Where the mouse is.
  auto* positions = new QHBoxLayout;
  const std::pair<QLabel**, const char*> labels[] = {{&mousePosition_, "MousePosition"},
                                                     {&studPosition_, "StudPosition"},
                                                     {&brickPosition_, "BrickPosition"},
                                                     {&brickSize_, "BrickSize"}};
  for (const auto& [label, name] : labels) {
    *label = new QLabel(this);
    (*label)->setObjectName(name);
    (*label)->setMinimumWidth(180);
    positions->addWidget(*label);
  }
  positions->addStretch(1);
  layout->addLayout(positions);

  followMe_ = new QLabel(scroll_->viewport());
  followMe_->setObjectName("FollowMe");
  QPalette tip = followMe_->palette();
  tip.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
  tip.setColor(QPalette::ToolTipText, Qt::black);
  followMe_->setPalette(tip);
  followMe_->setBackgroundRole(QPalette::ToolTipBase);
  followMe_->setForegroundRole(QPalette::ToolTipText);
  followMe_->setAutoFillBackground(true);
  followMe_->setFrameShape(QFrame::Box);
  followMe_->setMargin(2);
  followMe_->setAttribute(Qt::WA_TransparentForMouseEvents);
  followMe_->hide();

  // The edit panel floats over the window.
  panel_ = new BuilderEditPanel(this);
  panel_->move(kEditPanelPlace);
  panel_->hide();

  connect(zoomBar_, &QSlider::valueChanged, this, [this](int value) { ZoomTo(value); });
  connect(fullSize_, &QPushButton::clicked, this, [this] { ZoomTo(100); });
  connect(fit_, &QPushButton::clicked, this, &BuilderWindow::ZoomToFit);
  connect(showFollowMe_, &QCheckBox::toggled, this, &BuilderWindow::ShowFollowMe);
  connect(editButton_, &QPushButton::toggled, this, &BuilderWindow::ShowEditPanel);
  connect(rebuild_, &QPushButton::clicked, this, &BuilderWindow::rebuildRequested);
  connect(allColours_, &QCheckBox::toggled, this, &BuilderWindow::ShowAllLayers);
  connect(panel_, &BuilderEditPanel::closeClicked, this, [this] { ShowEditPanel(false); });
  connect(panel_, &BuilderEditPanel::colourClicked, this, &BuilderWindow::PickColour);
  connect(panel_, &BuilderEditPanel::colourHovered, this, &BuilderWindow::ShowHoveredColour);
  connect(panel_, &BuilderEditPanel::applyClicked, this, &BuilderWindow::ApplyChange);
  connect(panel_, &BuilderEditPanel::undoClicked, this, &BuilderWindow::UndoEdit);
  connect(panel_, &BuilderEditPanel::saveClicked, this, &BuilderWindow::saveLayersRequested);
}

void BuilderWindow::ApplyTexts(const LanguageTexts& t) {
  words_ = BuilderWordsOf(t);
  setWindowTitle(QStringLiteral("Tessellora Builder"));
  zoomLabel_->setText(Q(t.Intf(intf::Zoom)) + ":");
  fullSize_->setText(Q(t.Intf(intf::FullSize)));
  fit_->setText(Q(t.Intf(intf::Fit)));
  showFollowMe_->setText(Q(t.Intf(intf::ShowFollowMe)));
  editButton_->setText(QStringLiteral("Edit panel"));
  rebuild_->setText(QStringLiteral("Rebuild"));
  rebuild_->setToolTip(QStringLiteral("Build the Builder anew from the current mosaic"));
  allColours_->setText(QStringLiteral("All colors"));
  panel_->SetTitle(QStringLiteral("Edit brick"));
}

// --- opening and starting over -------------------------------------------------

void BuilderWindow::Open(std::unique_ptr<BuilderModel> model, bool metric, bool showEditPanel) {
  model_ = std::move(model);
  metric_ = metric;
  SetQuickApply(false);
  const BuilderLayers& layers = model_->Layers();
  composite_ =
      QImage(layers.background.width(), layers.background.height(), QImage::Format_ARGB32_Premultiplied);
  visible_.assign(layers.layers.size(), true);
  ShowLayerList();
  ComposeAll();
  panel_->ShowColours(model_->Target().table);
  panel_->ClearSelection();
  panel_->ClearColourInfo();
  panel_->allBox()->setChecked(false);
  for (QLabel* label : {mousePosition_, studPosition_, brickPosition_, brickSize_}) label->clear();
  followMe_->hide();
  layout()->activate();  // the fit needs the viewer's size
  ZoomToFit();
  panel_->move(kEditPanelPlace);
  ShowEditPanel(showEditPanel);
}

void BuilderWindow::Reset() {
  hide();
  model_.reset();
  composite_ = QImage();
  visible_.clear();
  ShowLayerList();
  canvas_->Resize();
  panel_->ClearSelection();
  panel_->ClearColourInfo();
  followMe_->hide();
}

void BuilderWindow::PlaceBeside(const QWidget& mainWindow) {
  const QRect main = mainWindow.geometry();
  setGeometry(main.x() + 24, main.y() + 50, std::max(200, main.width() - 100),
              std::max(200, main.height() - 100));
}

void BuilderWindow::SetBusy(bool busy) {
  busy_ = busy;
  for (QWidget* control :
       {static_cast<QWidget*>(panel_->applyButton()), static_cast<QWidget*>(panel_->undoButton()),
        static_cast<QWidget*>(panel_->saveButton()), static_cast<QWidget*>(rebuild_)})
    control->setEnabled(!busy);
}

void BuilderWindow::ShowLayerList() {
  for (QCheckBox* box : layerBoxes_) delete box;
  layerBoxes_.clear();
  {
    const QSignalBlocker block(allColours_);
    allColours_->setChecked(true);
  }
  if (!model_) return;
  const ColourTable& table = model_->Target().table;
  const std::vector<BuilderLayer>& layers = model_->Layers().layers;
  for (size_t i = 0; i < layers.size(); ++i) {
    auto* box = new QCheckBox(QStringLiteral(" ") + Q(layers[i].name));
    box->setObjectName(QString::asprintf("ColorBox_%4.4d", static_cast<int>(i)));
    box->setChecked(true);
    box->setFixedHeight(kLayerRowHeight);
    QPixmap swatch(kSwatchSide, kSwatchSide);
    const int colour = layers[i].colour;
    swatch.fill(colour >= 0 && static_cast<size_t>(colour) < table.ColourValues.size()
                    ? QColor::fromRgb(table.ColourValues[static_cast<size_t>(colour)])
                    : QColor(Qt::white));
    {
      QPainter frame(&swatch);
      frame.setPen(Qt::black);
      frame.drawRect(0, 0, kSwatchSide - 1, kSwatchSide - 1);
    }
    box->setIcon(QIcon(swatch));
    connect(box, &QCheckBox::toggled, this, [this, i](bool on) { ShowLayer(static_cast<int>(i), on); });
    layerList_->insertWidget(static_cast<int>(i), box);
    layerBoxes_.push_back(box);
  }
}

// --- the picture ---------------------------------------------------------------

void BuilderWindow::Compose(const QRect& area) {
  if (composite_.isNull() || !model_) return;
  const BuilderLayers& layers = model_->Layers();
  QPainter painter(&composite_);
  painter.setClipRect(area);
  painter.fillRect(area, Qt::white);  // layer 0, the blank bottom layer
  painter.drawImage(0, 0, Wrap(layers.background));
  for (size_t i = 0; i < layers.layers.size(); ++i)
    if (visible_[i]) painter.drawImage(0, 0, Wrap(layers.layers[i].picture));
}

void BuilderWindow::ComposeAll() {
  Compose(composite_.rect());
  canvas_->Resize();
}

void BuilderWindow::Redraw(const std::vector<ChangedBrick>& changed) {
  const BuilderLayers& layers = model_->Layers();
  // One pixel around: Ministeck pieces reach beyond their cells.
  for (const ChangedBrick& brick : changed)
    Compose(QRect(brick.x * layers.studPixels, brick.y * layers.rowPixels, brick.across * layers.studPixels,
                  brick.down * layers.rowPixels)
                .adjusted(-1, -1, 1, 1));
  canvas_->update();
}

void BuilderWindow::ShowLayer(int layer, bool visible) {
  if (layer < 0 || static_cast<size_t>(layer) >= visible_.size()) return;
  visible_[static_cast<size_t>(layer)] = visible;
  {
    const QSignalBlocker block(layerBoxes_[static_cast<size_t>(layer)]);
    layerBoxes_[static_cast<size_t>(layer)]->setChecked(visible);
  }
  {
    const QSignalBlocker block(allColours_);
    allColours_->setChecked(false);
  }
  ComposeAll();
}

void BuilderWindow::ShowAllLayers(bool visible) {
  std::fill(visible_.begin(), visible_.end(), visible);
  for (QCheckBox* box : layerBoxes_) {
    const QSignalBlocker block(box);
    box->setChecked(visible);
  }
  {
    const QSignalBlocker block(allColours_);
    allColours_->setChecked(visible);
  }
  ComposeAll();
}

// --- zoom -------------------------------------------------------------------------

void BuilderWindow::ZoomTo(int percent) {
  percent = std::clamp(percent, 1, kMaximumZoom);
  // The point at the centre of the view stays there.
  const QPointF anchor = QRectF(scroll_->viewport()->rect()).center();
  const QPointF point = canvas_->mapFrom(scroll_->viewport(), anchor) / zoom_;
  zoom_ = percent;
  canvas_->Resize();
  const QPointF after = point * zoom_ - anchor;
  scroll_->horizontalScrollBar()->setValue(Round(after.x()));
  scroll_->verticalScrollBar()->setValue(Round(after.y()));
  const QSignalBlocker block(zoomBar_);
  zoomBar_->setValue(percent);
  followMe_->hide();
}

void BuilderWindow::ZoomToFit() {
  const QSize client = scroll_->maximumViewportSize();
  ZoomTo(std::clamp(FitZoom(client.width(), client.height(), composite_.width(), composite_.height()),
                    kMinimumZoom, kMaximumZoom));
}

// --- the edit -------------------------------------------------------------------

void BuilderWindow::ShowEditPanel(bool show) {
  {
    const QSignalBlocker block(editButton_);
    editButton_->setChecked(show);
  }
  panel_->setVisible(show);
  if (!show) return;
  panel_->adjustSize();
  panel_->raise();
}

void BuilderWindow::ShowFollowMe(bool show) {
  {
    const QSignalBlocker block(showFollowMe_);
    showFollowMe_->setChecked(show);
  }
  if (!show) followMe_->hide();
}

void BuilderWindow::SetQuickApply(bool on) {
  if (model_) model_->SetQuickApply(on);
}

QImage BuilderWindow::BrickPicture(int colour) const {
  const BuilderTarget& target = model_->Target();
  // The stud picture of the previews: a Ministeck square (flat, 2-pixel
  // edges) for Ministeck, else the set's stud.
  RenderOptions options = target.render;
  if (target.flavour == BuilderFlavour::Ministeck) {
    options.Ministeck = true;
    options.IsBeads = false;
  }
  const Image brick = DrawButtonImg(1, 1, colour, kPreviewSide, kPreviewSide, target.table, options);
  return Wrap(brick).copy();
}

std::vector<QRect> BuilderWindow::SelectionFrames() const {
  if (!model_ || !model_->Edit().Selected()) return {};
  const BrickEdit& edit = model_->Edit();
  const BuilderTarget& target = model_->Target();
  const LayoutGrid& layout = target.layout;
  if (!layout.Contains(edit.EDx, edit.EDy)) return {};
  const LayoutCell& cell = layout(edit.EDx, edit.EDy);
  const BuilderLayers& layers = model_->Layers();
  const double z = Zoom();
  // A Ministeck piece's frame sits one pixel further right; an L-shape gets
  // one frame around each of its cells.
  const int shift = target.flavour == BuilderFlavour::Ministeck ? 1 : 0;
  const auto frame = [&](int x, int y, int across, int down) {
    const int left = Round(x * layers.studPixels * z) + shift;
    const int top = Round(y * layers.rowPixels * z);
    const int right = Round((x + across) * layers.studPixels * z) + shift;
    const int bottom = Round((y + down) * layers.rowPixels * z);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
  };
  if (cell.across < 0 && edit.EDx2 >= 0)
    return {frame(edit.EDx, edit.EDy, 1, 1), frame(edit.EDx2, edit.EDy2, 1, 1),
            frame(edit.EDx3, edit.EDy3, 1, 1)};
  return {frame(edit.EDx, edit.EDy, std::max(1, cell.across), std::max(1, cell.down))};
}

void BuilderWindow::ShowSelection() {
  canvas_->update();
  if (!model_ || !model_->Edit().Selected()) {
    panel_->ClearSelection();
    return;
  }
  const BrickEdit& edit = model_->Edit();
  const BuilderTarget& target = model_->Target();
  const std::optional<BrickHover> hover =
      BrickHoverAt(target.cells, target.table, edit.EDx, edit.EDy, words_);
  const QString colour = Q(words_.colour + ": " + ColourName(target.table, edit.OldCol));
  panel_->ShowSelection(BrickPicture(edit.OldCol), colour, hover ? Q(hover->size) : QString(),
                        hover ? Q(hover->brickPosition) : QString(), model_->QuickApply());
}

bool BuilderWindow::SelectCell(int x, int y) {
  if (!model_ || busy_) return false;
  const bool selected = model_->SelectBrick(x, y);
  ShowSelection();
  if (selected && model_->QuickApply()) ApplyChange();
  return selected;
}

bool BuilderWindow::PickColour(int colour) {
  if (!model_ || !model_->Edit().Selected() || !model_->PickColour(colour)) return false;
  panel_->ShowNewColour(BrickPicture(colour));
  return true;
}

void BuilderWindow::ShowHoveredColour(int colour) {
  if (!model_ || colour < 0) {
    panel_->ClearColourInfo();
    return;
  }
  const BuilderTarget& target = model_->Target();
  const int shape = model_->Edit().EDs;
  if (shape < 0) {
    // No brick selected: the colour alone.
    ColourInfo info;
    info.colour = words_.colour + ": " + ColourName(target.table, colour);
    info.availableForShape = true;
    panel_->ShowColourInfo(info);
    return;
  }
  panel_->ShowColourInfo(ColourInfoOf(target.table, shape, colour, target.currency, words_));
}

bool BuilderWindow::ApplyChange() {
  if (!model_ || busy_ || !model_->Edit().Selected()) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const EditOutcome outcome = model_->Apply(panel_->allBox()->isChecked());
  QApplication::restoreOverrideCursor();
  if (outcome.bricks == 0) return false;
  Redraw(outcome.changed);
  // The brick has its new colour now: the selection shows it.
  const BrickEdit edit = model_->Edit();
  model_->SelectBrick(edit.EDx, edit.EDy);
  ShowSelection();
  emit mosaicChanged();
  return true;
}

bool BuilderWindow::UndoEdit() {
  if (!model_ || busy_) return false;
  // The selected brick stays selected, in the colour the undo gives it.
  const BrickEdit selected = model_->Edit();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const EditOutcome outcome = model_->Undo();
  QApplication::restoreOverrideCursor();
  if (outcome.bricks == 0) return false;
  Redraw(outcome.changed);
  if (selected.Selected()) model_->SelectBrick(selected.EDx, selected.EDy);
  ShowSelection();
  emit mosaicChanged();
  return true;
}

// --- the mouse over the viewer -----------------------------------------------------

void BuilderWindow::CanvasHover(QPoint canvas, QPoint viewport) {
  if (!model_ || composite_.isNull()) return;
  const BuilderTarget& target = model_->Target();
  const BuilderLayers& layers = model_->Layers();
  const double z = Zoom();
  const int studsAcross = target.layout.Width();
  const int studsDown = target.layout.Height();
  mousePosition_->setText(Q(MousePositionText(StudsAt(canvas.x(), composite_.width(), studsAcross, z),
                                              StudsAt(canvas.y(), composite_.height(), studsDown, z),
                                              target.table.LibraryName, metric_, words_)));
  studPosition_->setText(Q(StudPositionText(StudPositionAt(canvas.x(), layers.studPixels, z),
                                            StudPositionAt(canvas.y(), layers.rowPixels, z), words_)));
  const int x = BuilderCellAt(canvas.x(), layers.studPixels, z);
  const int y = BuilderCellAt(canvas.y(), layers.rowPixels, z);
  const std::optional<BrickHover> hover = BrickHoverAt(target.cells, target.table, x, y, words_);
  if (!hover) {
    brickPosition_->clear();
    brickSize_->clear();
    followMe_->hide();
    return;
  }
  brickPosition_->setText(Q(hover->brickPosition));
  brickSize_->setText(Q(hover->size));
  if (!showFollowMe_->isChecked()) return;
  followMe_->setText(Q(hover->followMe));
  followMe_->adjustSize();
  const QSize area = scroll_->viewport()->size();
  QPoint at = FollowMePlace(viewport, static_cast<int>(hover->followMe.size()), area.width());
  // Kept inside the view.
  at.setX(std::clamp(at.x(), 0, std::max(0, area.width() - followMe_->width())));
  at.setY(std::clamp(at.y(), 0, std::max(0, area.height() - followMe_->height())));
  followMe_->move(at);
  followMe_->show();
  followMe_->raise();
}

void BuilderWindow::CanvasLeft() {
  followMe_->hide();
}

void BuilderWindow::CanvasClick(QPoint canvas) {
  if (!model_) return;
  const BuilderLayers& layers = model_->Layers();
  SelectCell(BuilderCellAt(canvas.x(), layers.studPixels, Zoom()),
             BuilderCellAt(canvas.y(), layers.rowPixels, Zoom()));
}

void BuilderWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The edit panel's header stays where it can be caught.
  const QPoint at = panel_->pos();
  panel_->move(std::clamp(at.x(), -panel_->width() + 60, std::max(0, width() - 60)),
               std::clamp(at.y(), 0, std::max(0, height() - 30)));
}

}  // namespace tessellora
