/*
 * Runs an editor in which the source picture is pushed about or drawn on under a pegboard guide.
 * Starting loads both pictures, builds the guide and creates the editor; until that succeeds the
 * mouse handlers do nothing. The view passes left presses, moves and releases to the page, which
 * either steps the editor or paints straight into its shown picture, depending on the mode. A
 * timer repeats the Goo step while the button is held. Leaving stores the result as a temporary
 * file, drops the editor and reports the outcome by a signal.
 */
#include "layout/ui/GooPage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "app/ApplicationState.h"
#include "app/ui/PanelGroup.h"
#include "core/ErrorCodes.h"
#include "core/Prompter.h"
#include "imaging/Imaging.h"
#include "lang/TextKeys.h"

namespace tessellora {

namespace {

// Twenty steps a second while the button is held.
constexpr int kTickMilliseconds = 50;
constexpr int kSwatchSide = 20;
// How strongly the guide darkens the view (0..1).
constexpr double kGuideStrength = 0.6;
// The preview window's height and its place: its right edge this far right
// of the main window's left edge.
constexpr int kPreviewHeight = 400;
constexpr int kPreviewRightEdge = 541;

// A QImage sharing the pixels of an Image (which must outlive it).
QImage Wrap(const Image& image) {
  // Built from a const pointer, the QImage is read-only on these pixels: Qt makes its own copy
  // before a write.
  return QImage(reinterpret_cast<const uchar*>(image.data()), image.width(), image.height(),
                image.strideBytes(), QImage::Format_ARGB32);
}
// The non-const pointer lets a QPainter write directly into the Image, which is how strokes reach
// the editor's picture.
QImage WrapForPainting(Image& image) {
  return QImage(reinterpret_cast<uchar*>(image.data()), image.width(), image.height(), image.strideBytes(),
                QImage::Format_ARGB32);
}

// The guide lightened, for multiplying over the view: white stays white,
// black becomes 1 - kGuideStrength grey.
QImage LightenedGuide(const Image& guide) {
  // The conversion yields separate pixels, so the guide itself stays at full strength.
  QImage out = Wrap(guide).convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      // Black gives 255 - 153 = 102, which is 0.4 of white; 255 stays 255.
      auto lighten = [](int c) { return 255 - static_cast<int>((255 - c) * kGuideStrength); };
      row[x] = qRgb(lighten(qRed(row[x])), lighten(qGreen(row[x])), lighten(qBlue(row[x])));
    }
  }
  return out;
}

std::string Joined(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / name).string();
}

}  // namespace

// The working picture at its own size with the guide over it and the brush
// outline under the mouse; the mouse goes to the page.
class GooView : public QWidget {
 public:
  explicit GooView(GooPage& page) : page_(page) {
    setObjectName("GooImg32");
    // Without tracking, moves arrive only while a button is down, and the brush outline could not
    // follow a hovering mouse.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
  }

  void Resize(QSize size) {
    setFixedSize(size);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const Image* shown = page_.shownPicture();
    if (!shown) return;
    // Drawn unscaled from the corner, so a mouse position in the view is also a pixel position in
    // the picture.
    painter.drawImage(0, 0, Wrap(*shown));
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.drawImage(rect(), page_.guideImage_);
    // The outline must be painted normally; multiplied, its white ring would vanish.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (mouseInside_) {
      const double radius = page_.brushSize_->value() / 2.0;
      painter.setRenderHint(QPainter::Antialiasing);
      // A wide white ring under a thin black one stays visible on dark and on light pictures.
      painter.setPen(QPen(QColor(255, 255, 255), 3));
      painter.drawEllipse(QPointF(mouse_), radius, radius);
      painter.setPen(QPen(QColor(0, 0, 0), 1));
      painter.drawEllipse(QPointF(mouse_), radius, radius);
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) page_.MousePressed(event->position().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    mouse_ = event->position().toPoint();
    mouseInside_ = true;
    // The page may change the picture here, so the repaint is requested afterwards.
    page_.MouseMoved(mouse_);
    update();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) page_.MouseReleased();
  }
  void leaveEvent(QEvent*) override {
    mouseInside_ = false;
    update();
  }

 private:
  GooPage& page_;
  QPoint mouse_;
  bool mouseInside_ = false;
};

// The used pen colours as 20 x 20 swatches in a row; a click picks one again.
class GooPaletteStrip : public QWidget {
 public:
  explicit GooPaletteStrip(GooPage& page) : page_(page) {
    setObjectName("PaletteImg");
    setFixedHeight(kSwatchSide);
  }
  void Refresh() {
    // Five colours need 100 pixels.
    setMinimumWidth(static_cast<int>(page_.penColours_.size()) * kSwatchSide);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    for (size_t i = 0; i < page_.penColours_.size(); ++i) {
      painter.fillRect(static_cast<int>(i) * kSwatchSide, 0, kSwatchSide, kSwatchSide,
                       QColor::fromRgb(page_.penColours_[i]));
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    // A click at x = 45 picks index 2. Clicks to the right of the last swatch give an index that
    // PickPen rejects.
    page_.PickPen(static_cast<int>(event->position().x()) / kSwatchSide);
  }

 private:
  GooPage& page_;
};

GooPage::GooPage(ApplicationState& app, Prompter& prompter, QWidget* parent)
    : QWidget(parent), app_(app), prompter_(prompter) {
  setObjectName("TabGoo");
  auto button = [this](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    return b;
  };
  gooButton_ = button("GooBtn");
  drawButton_ = button("DrawBtn");
  for (QPushButton* b : {gooButton_, drawButton_}) b->setCheckable(true);
  gooButton_->setChecked(true);
  brushLabel_ = new QLabel(this);
  brushSize_ = new QSpinBox(this);
  brushSize_->setObjectName("GooBrushSize");
  brushSize_->setRange(kGooBrushMin, kGooBrushMax);
  brushSize_->setValue(kGooBrushDefault);
  previewButton_ = button("GooPreviewBtn");
  saveButton_ = button("GooSaveBtn");
  returnButton_ = button("GooReturnBtn");
  cancelButton_ = button("GooCancelBtn");
  resetButton_ = button("GooResetBtn");
  hardResetButton_ = button("GooHardResetBtn");

  view_ = new GooView(*this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(view_);
  scroll->setAlignment(Qt::AlignCenter);
  stripLabel_ = new QLabel(this);
  strip_ = new GooPaletteStrip(*this);
  stripLabel_->hide();
  strip_->hide();

  auto* tools = new QHBoxLayout;
  for (QWidget* w :
       std::initializer_list<QWidget*>{gooButton_, drawButton_, brushLabel_, brushSize_, previewButton_})
    tools->addWidget(w);
  tools->addStretch(1);
  for (QWidget* w : {saveButton_, returnButton_, cancelButton_, resetButton_, hardResetButton_})
    tools->addWidget(w);
  auto* palette = new QHBoxLayout;
  palette->addWidget(stripLabel_);
  palette->addWidget(strip_);
  palette->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addLayout(palette);
  layout->addWidget(scroll, 1);

  // The window flag makes the label a window of its own, although the page stays its parent and
  // deletes it.
  preview_ = new QLabel(this, Qt::Window | Qt::Tool);
  preview_->setObjectName("GooResultForm");
  // The pixmap is stretched to the window, whose size ShowPreview chooses.
  preview_->setScaledContents(true);
  preview_->hide();

  timer_ = new QTimer(this);
  timer_->setInterval(kTickMilliseconds);

  // The mode buttons use clicked, which setChecked does not emit, so SelectMode can set them
  // without calling itself.
  connect(gooButton_, &QPushButton::clicked, this, [this] { SelectMode(Mode::Goo); });
  connect(drawButton_, &QPushButton::clicked, this, [this] { SelectMode(Mode::Draw); });
  // Connected only after the view exists: the initial value set above would otherwise call
  // SetBrushSize, which repaints the view.
  connect(brushSize_, &QSpinBox::valueChanged, this, &GooPage::SetBrushSize);
  // The preview shows while the button is held down. The event filter also hides it when the mouse
  // leaves the button.
  connect(previewButton_, &QPushButton::pressed, this, &GooPage::ShowPreview);
  connect(previewButton_, &QPushButton::released, this, &GooPage::HidePreview);
  previewButton_->installEventFilter(this);
  connect(saveButton_, &QPushButton::clicked, this, &GooPage::SaveImage);
  connect(returnButton_, &QPushButton::clicked, this, [this] { Leave(true); });
  connect(cancelButton_, &QPushButton::clicked, this, [this] { Leave(false); });
  connect(resetButton_, &QPushButton::clicked, this, [this] { Reset(false); });
  connect(hardResetButton_, &QPushButton::clicked, this, [this] { Reset(true); });
  connect(timer_, &QTimer::timeout, this, &GooPage::Tick);

  ApplyTexts();
}

GooPage::~GooPage() = default;

QWidget* GooPage::view() const {
  return view_;
}

QWidget* GooPage::previewWindow() const {
  return preview_;
}

void GooPage::ApplyTexts() {
  const LanguageTexts& t = app_.texts;
  gooButton_->setText(Q(t.Intf(intf::GooMode)));
  drawButton_->setText(Q(t.Intf(intf::DrawMode)));
  brushLabel_->setText(Q(t.Intf(intf::BrushSize)));
  previewButton_->setText(Q(t.Intf(intf::GooPreview)));
  saveButton_->setText(Q(t.Intf(intf::GooSave)));
  returnButton_->setText(Q(t.Intf(intf::GooReturn)));
  cancelButton_->setText(Q(t.Intf(intf::GooCancel)));
  resetButton_->setText(Q(t.Intf(intf::GooReset)));
  hardResetButton_->setText(Q(t.Intf(intf::GooHardReset)));
  stripLabel_->setText(Q(t.Intf(intf::PenColours)));
  preview_->setWindowTitle(Q(t.Intf(intf::GooResult)));
}

// Drops the old editor first, so a failed load leaves the page inactive. Both pictures are loaded
// before any field is replaced, and the previous source and board remain known after a failure.
bool GooPage::Start(const std::string& sourceFile, const PegboardFile& board) {
  Stop();
  editor_.reset();
  const Result<LoadedPicture> boardPicture = LoadPicture(board.path);
  if (!boardPicture.ok()) {
    prompter_.Warn(boardPicture.error());
    return false;
  }
  const Result<LoadedPicture> source = LoadPicture(sourceFile);
  if (!source.ok()) {
    prompter_.Warn(source.error());
    return false;
  }
  sourceFile_ = sourceFile;
  board_ = board;
  boardPicture_ = boardPicture.value().image;

  guide_ = BuildGooGuide(boardPicture_, board.kind, kViewHeight);
  // Failing to store the guide is only logged; editing works from the copy in memory.
  if (!SaveBmp(guide_.picture, Joined(app_.session.folders.TempFolder, "goo~.bmp")).ok()) {
    app_.log.LogMessage(errors::kGooGuide);
  }
  guideImage_ = LightenedGuide(guide_.picture);

  const int width = guide_.picture.width();
  // The working picture takes the guide's width and the view's height, so guide, picture and mouse
  // share one set of coordinates.
  editor_ = std::make_unique<GooEditor>(GooWorkingPicture(source.value().image, boardPicture_.width(),
                                                          boardPicture_.height(), width, kViewHeight));
  // The new editor may have another brush side than the spin box shows; SelectMode then sets the
  // default size in both.
  SelectMode(Mode::Goo);
  view_->Resize(QSize(width, kViewHeight));
  return true;
}

void GooPage::SelectMode(Mode mode) {
  // Must come before mode_ is overwritten, as it depends on the old mode. It applies only to the
  // change from drawing to Goo, when strokes have been painted into the shown picture.
  if (editor_ && mode_ == Mode::Draw && mode == Mode::Goo) editor_->AdoptShown();
  const bool changed = mode_ != mode;
  mode_ = mode;
  gooButton_->setChecked(mode == Mode::Goo);
  drawButton_->setChecked(mode == Mode::Draw);
  // Choosing Goo again keeps the brush size while editor and spin box agree. A difference, as
  // after a new start, goes on to the default.
  if (!changed && editor_ && editor_->brush().side == brushSize_->value()) return;
  // The new range can clamp the old value and so signal a size that is not meant. The final size
  // is passed on once, at the end.
  const QSignalBlocker blocker(brushSize_);
  if (mode == Mode::Goo) {
    brushSize_->setRange(kGooBrushMin, kGooBrushMax);
    brushSize_->setValue(kGooBrushDefault);
  } else {
    brushSize_->setRange(kDrawBrushMin, kDrawBrushMax);
    brushSize_->setValue(kDrawBrushDefault);
  }
  SetBrushSize(brushSize_->value());
}

// The editor needs the size only in Goo mode; drawing reads the spin box when it makes a pen. The
// repaint updates the outline.
void GooPage::SetBrushSize(int size) {
  if (editor_ && mode_ == Mode::Goo) editor_->SetBrushSide(size);
  view_->update();
}

// The colour is made opaque and appended even if it is already in the strip, so choosing it twice
// gives two swatches.
void GooPage::SetPenColour(uint32_t argb) {
  penColour_ = argb | 0xFF000000u;
  penChosen_ = true;
  penColours_.push_back(penColour_);
  stripLabel_->show();
  strip_->show();
  strip_->Refresh();
}

// Picks a colour again without adding a swatch.
void GooPage::PickPen(int index) {
  if (index < 0 || index >= static_cast<int>(penColours_.size())) return;
  penColour_ = penColours_[static_cast<size_t>(index)];
  penChosen_ = true;
}

void GooPage::MousePressed(QPoint at) {
  if (!editor_) return;
  if (mode_ == Mode::Draw) {
    // Returns before mouseDown_ is set, so the moves that follow draw nothing.
    if (!penChosen_) {
      prompter_.Inform(app_.texts.Iact(iact::SelectPenFirst));
      return;
    }
    mouseDown_ = true;
    lastMouse_ = at;
    QImage canvas = WrapForPainting(editor_->ShownForPainting());
    QPainter painter(&canvas);
    painter.setPen(QPen(QColor::fromRgb(penColour_), brushSize_->value(), Qt::SolidLine, Qt::RoundCap));
    // With a round cap a single point becomes a dot as wide as the brush, so a click without a
    // move leaves a mark too.
    painter.drawPoint(at);
  } else {
    mouseDown_ = true;
    lastMouse_ = at;
    editor_->Press(at.x(), at.y());
    // Mouse events stop while the mouse rests, and the timer then keeps the steps going.
    timer_->start();
  }
  view_->update();
}

void GooPage::MouseMoved(QPoint at) {
  if (!editor_ || !mouseDown_) return;
  if (mode_ == Mode::Draw) {
    QImage canvas = WrapForPainting(editor_->ShownForPainting());
    QPainter painter(&canvas);
    painter.setPen(
        QPen(QColor::fromRgb(penColour_), brushSize_->value(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A line from the last position closes the gaps that a fast mouse leaves between two events.
    painter.drawLine(lastMouse_, at);
  } else {
    editor_->Step(at.x(), at.y());
  }
  // The next stroke segment begins here, and Tick repeats its step at this place.
  lastMouse_ = at;
}

void GooPage::MouseReleased() {
  mouseDown_ = false;
  timer_->stop();
}

void GooPage::Tick() {
  if (!editor_ || !mouseDown_ || mode_ != Mode::Goo) return;
  editor_->Step(lastMouse_.x(), lastMouse_.y());
  view_->update();
}

void GooPage::ShowPreview() {
  if (!editor_) return;
  const Image preview =
      GooPreview(boardPicture_, guide_.pegs, editor_->Shown(), guide_.picture.width(), board_.kind);
  // The copy is needed because the preview picture is local and the wrapper only borrows its
  // pixels.
  preview_->setPixmap(QPixmap::fromImage(Wrap(preview).copy()));
  const int height = kPreviewHeight;
  // Keeps the aspect at the fixed height: a preview of 300 x 600 is shown 200 wide. The limits
  // avoid a division by zero and an empty window.
  const int width = std::max(1, height * preview.width() / std::max(preview.height(), 1));
  preview_->resize(width, height);
  const QRect main = window()->frameGeometry();
  // Places the right edge, so the left one depends on the width: 200 wide starts 341 pixels right
  // of the main window's left edge.
  preview_->move(main.left() + kPreviewRightEdge - width, main.center().y() - height / 2);
  preview_->show();
}

void GooPage::HidePreview() {
  preview_->hide();
}

bool GooPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == previewButton_ && event->type() == QEvent::Leave) HidePreview();
  // The event is passed on, so the button still handles its own leaving.
  return QWidget::eventFilter(watched, event);
}

// A source named photo.png is saved beside it as photo_peg.jpg. The session then points to the new
// file, while sourceFile_ keeps the old one, so a reset still reloads the picture the editor
// started from.
void GooPage::SaveImage() {
  if (!editor_) return;
  const std::filesystem::path source(sourceFile_);
  const std::string path = (source.parent_path() / (source.stem().string() + "_peg.jpg")).string();
  if (!SaveJpeg(editor_->Shown(), path).ok()) {
    app_.log.LogMessage(errors::kGooSave);
    return;
  }
  prompter_.Inform(app_.texts.Iact(iact::ImageSavedAs) + "\n\"" + path + "\"");
  app_.session.SourceFile = path;
}

// The file name stays empty both after a cancel and after a failed save, and listeners receive
// false in either case.
void GooPage::Leave(bool returned) {
  QString file;
  if (returned && editor_) {
    const std::string path = Joined(app_.session.folders.TempFolder, "pegbrd~.jpg");
    if (SaveJpeg(editor_->Shown(), path).ok()) {
      file = QString::fromStdString(path);
    } else {
      app_.log.LogMessage(errors::kGooSave);
    }
  }
  // Saving needs the editor, so it is dropped only now. The signal comes last, when the page is
  // already idle.
  Stop();
  editor_.reset();
  view_->update();
  emit Finished(!file.isEmpty(), file);
}

void GooPage::Reset(bool hard) {
  const int question = hard ? iact::ResetImage : iact::ResetKeepsPens;
  // Asked before anything changes, so a refusal leaves picture and pens as they were.
  if (!prompter_.Ask(app_.texts.Iact(question) + "\n" + app_.texts.Iact(iact::ContinueQuestion))) return;
  if (hard) {
    penColours_.clear();
    // A pen has to be chosen again before drawing; penColour_ still holds the old value, but the
    // press handler checks this flag.
    penChosen_ = false;
    stripLabel_->hide();
    strip_->hide();
    strip_->Refresh();
  }
  // The arguments are the page's own fields, which Start assigns to themselves without harm. It
  // loads both pictures from disk again.
  Start(sourceFile_, board_);
  view_->update();
}

// Ends a stroke in progress and hides the preview but keeps the editor; Start and Leave drop that
// themselves. Calling it when nothing runs has no effect.
void GooPage::Stop() {
  timer_->stop();
  mouseDown_ = false;
  HidePreview();
}

}  // namespace tessellora
