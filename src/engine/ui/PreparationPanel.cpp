#include "engine/ui/PreparationPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <thread>

#include "app/ApplicationState.h"
#include "core/Colour.h"
#include "engine/SourcePreparation.h"
#include "imaging/Blend.h"
#include "imaging/Imaging.h"
#include "lang/LanguageTexts.h"

namespace tessellora {

namespace {

// [interface] texts the page shares with the language files; its other
// texts have no key there yet and are English.
constexpr int kFilterTransparencyText = 76;
constexpr int kContrastText = 102;
constexpr int kSaturationText = 162;

constexpr uint32_t kChequerLight = 0xFFFFFFFFu;
constexpr uint32_t kChequerDark = 0xFFEEEEEEu;
constexpr int kChequerSquare = 8;
constexpr int kMaxFilterTransparency = 100;
constexpr int kMaxBackground = 100;

QImage ToQImage(const Image& picture) {
  if (picture.empty()) return {};
  return QImage(reinterpret_cast<const uchar*>(picture.data()), picture.width(), picture.height(),
                picture.strideBytes(), QImage::Format_ARGB32)
      .copy();
}

QSlider* MakeSlider(const char* name, int minimum, int maximum) {
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setObjectName(name);
  slider->setRange(minimum, maximum);
  slider->setPageStep(std::max(1, (maximum - minimum) / 10));
  return slider;
}

void PaintSwatch(QWidget* swatch, int packed) {
  if (packed < 0) {
    swatch->setStyleSheet(QStringLiteral("border: 1px solid #808080;"));
    return;
  }
  const QColor colour = QColor::fromRgb(PackedToDisplay(static_cast<uint32_t>(packed)));
  swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #808080;").arg(colour.name()));
}

void SetValue(QSlider* slider, int value) {
  slider->setValue(std::clamp(value, slider->minimum(), slider->maximum()));
}

QLabel* Caption(QLabel* label) {
  label->setAlignment(Qt::AlignHCenter);
  return label;
}

}  // namespace

// --- the view ----------------------------------------------------------------

PreparationView::PreparationView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(150, 150);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PreparationView::SetPicture(const QImage& preview, QSize pictureSize) {
  preview_ = preview;
  pictureSize_ = pictureSize;
  update();
}

void PreparationView::SetBackground(std::optional<QColor> colour) {
  if (background_ == colour) return;
  background_ = colour;
  update();
}

void PreparationView::SetPicking(bool picking) {
  picking_ = picking;
  setCursor(picking ? Qt::CrossCursor : Qt::ArrowCursor);
}

double PreparationView::zoomPercent() const {
  if (pictureSize_.isEmpty()) return 100.0;
  return std::min(static_cast<double>(width()) / pictureSize_.width(),
                  static_cast<double>(height()) / pictureSize_.height()) *
         100.0;
}

QPoint PreparationView::offset() const {
  const double zoom = zoomPercent() / 100.0;
  return {static_cast<int>(std::floor((width() - pictureSize_.width() * zoom) / 2)),
          static_cast<int>(std::floor((height() - pictureSize_.height() * zoom) / 2))};
}

void PreparationView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Mid));
  if (preview_.isNull() || pictureSize_.isEmpty()) return;
  const double zoom = zoomPercent() / 100.0;
  const QRectF target(offset(), QSizeF(pictureSize_.width() * zoom, pictureSize_.height() * zoom));
  // What the picture leaves see-through shows the ground under it.
  if (background_) {
    painter.fillRect(target, *background_);
  } else {
    painter.fillRect(target, QColor::fromRgb(kChequerLight));
    painter.save();
    painter.setClipRect(target);
    for (int y = 0; y * kChequerSquare < target.height(); ++y)
      for (int x = (y % 2); x * kChequerSquare < target.width(); x += 2)
        painter.fillRect(QRectF(target.left() + x * kChequerSquare, target.top() + y * kChequerSquare,
                                kChequerSquare, kChequerSquare),
                         QColor::fromRgb(kChequerDark));
    painter.restore();
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, preview_);
}

void PreparationView::mousePressEvent(QMouseEvent* event) {
  if (!picking_ || preview_.isNull() || !isEnabled()) return;
  if (event->button() == Qt::LeftButton) {
    const QPoint mouse = event->position().toPoint();
    const QPoint at = offset();
    const PickPoint point = PickedPosition(mouse.x(), mouse.y(), at.x(), at.y(), zoomPercent());
    emit positionPicked(point.x, point.y);
  } else if (event->button() == Qt::RightButton) {
    emit clearRequested();
  }
}

// --- the previews' thread ----------------------------------------------------

// What the previews show: the picture and the settings they depend on.
struct PreparationPanel::PreviewRequest {
  struct Key {
    int pictureSerial = 0;
    int red = 0, green = 0, blue = 0, contrast = 0, saturation = 0;
    bool applyFilter = false;
    int filterColour = 0, filterTransparency = 0, filterEffect = 0;
    int keyColour = -1, keyTolerance = 0, keyFeather = 0;
    int mosaicWidth = 0, mosaicHeight = 0;
    bool operator==(const Key&) const = default;
  };

  Key key;
  std::shared_ptr<const Image> picture;  // reduced
  QSize pictureSize;                     // of the picture it stands for
  MosaicSettings settings;
};

struct PreparationPanel::PreviewPictures {
  int pictureSerial = 0;
  QSize pictureSize;
  QImage filtered;
  QImage keyed;
  QImage chart;
};

// The previews of a (reduced) picture: filtered as matching sees it, keyed
// as the transparency mask takes it, and the colour chart of the adjusted
// picture.
PreparationPanel::PreviewPictures PreparationPanel::MakePreviews(const PreviewRequest& request) {
  const MosaicSettings& s = request.settings;
  const Image adjusted = AdjustedPicture(*request.picture, s);
  const Image filtered = FilteredPicture(adjusted, s);
  const std::optional<Image> keyed = KeyedPicture(adjusted, s);
  PreviewPictures pictures;
  pictures.pictureSerial = request.key.pictureSerial;
  pictures.pictureSize = request.pictureSize;
  pictures.filtered = ToQImage(filtered);
  pictures.keyed = ToQImage(keyed ? *keyed : adjusted);
  // The chart is of the adjusted picture at the mosaic's size, or at the
  // reduced copy's when the mosaic is larger: a larger one would only add
  // colours interpolated between those already there.
  const double fit = std::min({1.0, static_cast<double>(adjusted.width()) / std::max(1, request.key.mosaicWidth),
                               static_cast<double>(adjusted.height()) / std::max(1, request.key.mosaicHeight)});
  pictures.chart = ToQImage(PictureColourChart(adjusted, static_cast<int>(std::lround(request.key.mosaicWidth * fit)),
                                               static_cast<int>(std::lround(request.key.mosaicHeight * fit)),
                                               kChartSide));
  return pictures;
}

// One run at a time; a request made meanwhile waits, replacing any request
// that waited before it. Lives on the GUI thread, except for the runs.
class PreparationPanel::PreviewThread {
 public:
  explicit PreviewThread(PreparationPanel* panel) : panel_(panel) {}
  ~PreviewThread() {
    if (thread_.joinable()) thread_.join();
  }
  PreviewThread(const PreviewThread&) = delete;
  PreviewThread& operator=(const PreviewThread&) = delete;

  // Requests other than the last one asked for.
  void Request(PreviewRequest request) {
    if (asked_ && *asked_ == request.key) return;
    asked_ = request.key;
    if (running_)
      waiting_ = std::move(request);
    else
      Start(std::move(request));
  }
  // The next request is made whatever it asks.
  void Forget() { asked_.reset(); }
  bool Done() const { return !running_ && !waiting_; }

 private:
  void Start(PreviewRequest request) {
    if (thread_.joinable()) thread_.join();  // it has ended: its pictures have arrived
    running_ = true;
    thread_ = std::thread([panel = panel_, request = std::move(request)] {
      auto pictures = std::make_shared<PreviewPictures>(MakePreviews(request));
      QMetaObject::invokeMethod(
          panel, [panel, pictures] { panel->previews_->Finished(*pictures); }, Qt::QueuedConnection);
    });
  }

  void Finished(const PreviewPictures& pictures) {
    running_ = false;
    // A newer request's pictures come next; these show meanwhile, so that a
    // dragged slider's previews follow it.
    panel_->ShowPreviews(pictures);
    if (waiting_) {
      PreviewRequest next = std::move(*waiting_);
      waiting_.reset();
      Start(std::move(next));
    }
  }

  PreparationPanel* panel_;
  std::thread thread_;
  bool running_ = false;
  std::optional<PreviewRequest> waiting_;
  std::optional<PreviewRequest::Key> asked_;
};

// --- the page ----------------------------------------------------------------

PreparationPanel::PreparationPanel(QWidget* parent)
    // The language files have no caption for the page: the panel's texts set it.
    : PanelGroup("PreparationGroup", 0, kNoHelp, parent), previews_(std::make_unique<PreviewThread>(this)) {
  BuildControls();
  BuildLayout();
  Connect();
  ShowSwatches();
  ShowBackground();
}

PreparationPanel::~PreparationPanel() {
  previews_.reset();  // waits for a run, whose pictures are then dropped
}

void PreparationPanel::BuildControls() {
  red_ = MakeSlider("RedSlider", -kMaxColourWeight, kMaxColourWeight);
  green_ = MakeSlider("GreenSlider", -kMaxColourWeight, kMaxColourWeight);
  blue_ = MakeSlider("BlueSlider", -kMaxColourWeight, kMaxColourWeight);
  contrast_ = MakeSlider("ContrastSlider", -kMaxContrast, kMaxContrast);
  saturation_ = MakeSlider("SaturationSlider", -kMaxContrast, kMaxContrast);
  for (QLabel** label : {&redLabel_, &greenLabel_, &blueLabel_, &contrastLabel_, &saturationLabel_})
    *label = new QLabel;
  reset_ = new QPushButton;
  reset_->setObjectName("ResetPreparationBtn");
  testPatch_ = new QPushButton;
  testPatch_->setObjectName("TestPatchBtn");

  applyFilter_ = new QCheckBox;
  applyFilter_->setObjectName("CBApplyFilter");
  filterColour_ = new QToolButton;
  filterColour_->setObjectName("FilterColourBtn");
  filterColour_->setFixedSize(28, 20);
  blendLabel_ = new QLabel;
  blendMode_ = new QComboBox;
  blendMode_->setObjectName("BlendCombo");
  for (const std::string_view name : kBlendModeNames)
    blendMode_->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  filterTransparencyLabel_ = new QLabel;
  filterTransparency_ = MakeSlider("FilterTransparencySlider", 0, kMaxFilterTransparency);

  applyTransparency_ = new QCheckBox;
  applyTransparency_->setObjectName("CBApplyTransparency");
  keyLabel_ = new QLabel;
  keyColour_ = new QLabel;
  keyColour_->setObjectName("KeyColourBox");
  keyColour_->setFixedSize(28, 20);
  ownAlpha_ = new QLabel;
  ownAlpha_->setWordWrap(true);
  toleranceLabel_ = new QLabel;
  tolerance_ = MakeSlider("ToleranceSlider", 0, kMaxKeyTolerance);
  featherLabel_ = new QLabel;
  feather_ = MakeSlider("FeatherSlider", 0, kMaxKeyFeather);
  backgroundLabel_ = new QLabel;
  background_ = MakeSlider("BackgroundSlider", 0, kMaxBackground);

  filterCaption_ = Caption(new QLabel);
  transparencyCaption_ = Caption(new QLabel);
  chartCaption_ = Caption(new QLabel);
  filterView_ = new PreparationView;
  filterView_->setObjectName("FilterPreview");
  transparencyView_ = new PreparationView;
  transparencyView_->setObjectName("TransparencyPreview");
  transparencyView_->SetPicking(true);
  chart_ = new QLabel;
  chart_->setObjectName("ColourChart");
  chart_->setFixedSize(kChartSide, kChartSide);
}

void PreparationPanel::BuildLayout() {
  // The controls in three groups side by side; the previews under them.
  auto* adjustments = new QGroupBox;
  adjustments->setObjectName("AdjustmentsBox");
  auto* adjustGrid = new QGridLayout(adjustments);
  const std::pair<QLabel*, QSlider*> rows[] = {{redLabel_, red_},
                                               {greenLabel_, green_},
                                               {blueLabel_, blue_},
                                               {contrastLabel_, contrast_},
                                               {saturationLabel_, saturation_}};
  int row = 0;
  for (const auto& [label, slider] : rows) {
    adjustGrid->addWidget(label, row, 0);
    adjustGrid->addWidget(slider, row++, 1);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(reset_);
  buttons->addStretch(1);
  buttons->addWidget(testPatch_);
  adjustGrid->addLayout(buttons, row, 0, 1, 2);
  adjustGrid->setColumnStretch(1, 1);

  auto* filter = new QGroupBox;
  filter->setObjectName("FilterBox");
  auto* filterGrid = new QGridLayout(filter);
  filterGrid->addWidget(applyFilter_, 0, 0);
  filterGrid->addWidget(filterColour_, 0, 1, Qt::AlignLeft);
  filterGrid->addWidget(blendLabel_, 1, 0);
  filterGrid->addWidget(blendMode_, 1, 1);
  filterGrid->addWidget(filterTransparencyLabel_, 2, 0);
  filterGrid->addWidget(filterTransparency_, 2, 1);
  filterGrid->setRowStretch(3, 1);
  filterGrid->setColumnStretch(1, 1);

  auto* transparency = new QGroupBox;
  transparency->setObjectName("TransparencyBox");
  auto* keyGrid = new QGridLayout(transparency);
  keyGrid->addWidget(applyTransparency_, 0, 0, 1, 2);
  keyGrid->addWidget(keyLabel_, 1, 0);
  keyGrid->addWidget(keyColour_, 1, 1, Qt::AlignLeft);
  keyGrid->addWidget(toleranceLabel_, 2, 0);
  keyGrid->addWidget(tolerance_, 2, 1);
  keyGrid->addWidget(featherLabel_, 3, 0);
  keyGrid->addWidget(feather_, 3, 1);
  keyGrid->addWidget(backgroundLabel_, 4, 0);
  keyGrid->addWidget(background_, 4, 1);
  keyGrid->addWidget(ownAlpha_, 5, 0, 1, 2);
  keyGrid->setRowStretch(6, 1);
  keyGrid->setColumnStretch(1, 1);

  auto* controls = new QHBoxLayout;
  controls->addWidget(adjustments, 1);
  controls->addWidget(filter, 1);
  controls->addWidget(transparency, 1);

  auto* previews = new QGridLayout;
  previews->addWidget(filterCaption_, 0, 0);
  previews->addWidget(transparencyCaption_, 0, 1);
  previews->addWidget(chartCaption_, 0, 2);
  previews->addWidget(filterView_, 1, 0);
  previews->addWidget(transparencyView_, 1, 1);
  previews->addWidget(chart_, 1, 2, Qt::AlignTop);
  previews->setColumnStretch(0, 1);
  previews->setColumnStretch(1, 1);
  previews->setRowStretch(1, 1);

  auto* page = new QVBoxLayout(this);
  page->addLayout(controls);
  page->addLayout(previews, 1);
}

void PreparationPanel::Connect() {
  for (QSlider* slider : {red_, green_, blue_, contrast_, saturation_})
    connect(slider, &QSlider::valueChanged, this, [this] {
      ShowLabels();
      EmitAdjustments();
    });
  connect(reset_, &QPushButton::clicked, this, [this] {
    {
      const QSignalBlocker blockers[] = {QSignalBlocker(red_), QSignalBlocker(green_), QSignalBlocker(blue_),
                                         QSignalBlocker(contrast_), QSignalBlocker(saturation_)};
      for (QSlider* slider : {red_, green_, blue_, contrast_, saturation_}) slider->setValue(0);
    }
    ShowLabels();
    EmitAdjustments();
  });
  connect(testPatch_, &QPushButton::clicked, this, &PreparationPanel::testPatchClicked);

  connect(applyFilter_, &QCheckBox::toggled, this, &PreparationPanel::EmitFilter);
  connect(blendMode_, &QComboBox::currentIndexChanged, this, &PreparationPanel::EmitFilter);
  connect(filterTransparency_, &QSlider::valueChanged, this, [this] {
    ShowLabels();
    EmitFilter();
  });
  connect(filterColour_, &QToolButton::clicked, this, &PreparationPanel::filterColourClicked);

  connect(applyTransparency_, &QCheckBox::toggled, this, &PreparationPanel::transparencyToggled);
  for (QSlider* slider : {tolerance_, feather_})
    connect(slider, &QSlider::valueChanged, this, [this] {
      ShowLabels();
      EmitKey(keyColourShown_);
    });
  connect(transparencyView_, &PreparationView::positionPicked, this, &PreparationPanel::PickKey);
  connect(transparencyView_, &PreparationView::clearRequested, this, [this] { EmitKey(-1); });
  // While the background slider is held, the keyed preview lies on the
  // plain colour it points at; let go, the chequer returns.
  connect(background_, &QSlider::valueChanged, this, &PreparationPanel::ShowBackground);
  connect(background_, &QSlider::sliderPressed, this, &PreparationPanel::ShowBackground);
  connect(background_, &QSlider::sliderReleased, this, &PreparationPanel::ShowBackground);
}

void PreparationPanel::ApplyPanelTexts(const LanguageTexts& t) {
  setTitle(QStringLiteral("Source preparation"));
  redText_ = QStringLiteral("Red");
  greenText_ = QStringLiteral("Green");
  blueText_ = QStringLiteral("Blue");
  contrastText_ = Q(t.Intf(kContrastText));
  saturationText_ = Q(t.Intf(kSaturationText));
  filterTransparencyText_ = Q(t.Intf(kFilterTransparencyText));
  toleranceText_ = QStringLiteral("Tolerance");
  featherText_ = QStringLiteral("Feather");
  ShowLabels();

  findChild<QGroupBox*>("AdjustmentsBox")->setTitle(QStringLiteral("Colours"));
  findChild<QGroupBox*>("FilterBox")->setTitle(QStringLiteral("Photo filter"));
  findChild<QGroupBox*>("TransparencyBox")->setTitle(QStringLiteral("Transparency"));
  reset_->setText(QStringLiteral("Reset"));
  testPatch_->setText(QStringLiteral("Colour test patch"));
  applyFilter_->setText(QStringLiteral("Apply photo filter"));
  blendLabel_->setText(QStringLiteral("Blend mode"));
  applyTransparency_->setText(QStringLiteral("Apply transparency"));
  keyLabel_->setText(QStringLiteral("Key colour"));
  backgroundLabel_->setText(QStringLiteral("Background"));
  ownAlpha_->setText(QStringLiteral("The picture has a transparency of its own."));
  filterCaption_->setText(QStringLiteral("Photo filter"));
  transparencyCaption_->setText(QStringLiteral("Transparency"));
  chartCaption_->setText(QStringLiteral("Colour chart"));

  reset_->setToolTip(QStringLiteral("Sets the colour weights, contrast and saturation back to 0."));
  testPatch_->setToolTip(
      QStringLiteral("Makes a picture of the colour table's colours and opens it as the source picture."));
  filterColour_->setToolTip(QStringLiteral("The colour of the photo filter"));
  keyColour_->setToolTip(QStringLiteral("The colour made see-through"));
  background_->setToolTip(QStringLiteral("Hold the slider to see the picture on a colour of this hue."));
  transparencyView_->setToolTip(QStringLiteral(
      "Left click: the colour under the mouse becomes see-through. Right click: no colour is see-through."));
}

void PreparationPanel::ShowLabels() {
  struct Labelled {
    QLabel* label;
    const QString& text;
    const QSlider* slider;
  };
  const Labelled labels[] = {
      {redLabel_, redText_, red_},
      {greenLabel_, greenText_, green_},
      {blueLabel_, blueText_, blue_},
      {contrastLabel_, contrastText_, contrast_},
      {saturationLabel_, saturationText_, saturation_},
      {toleranceLabel_, toleranceText_, tolerance_},
      {featherLabel_, featherText_, feather_},
  };
  for (const Labelled& l : labels)
    l.label->setText(QStringLiteral("%1: %2").arg(l.text).arg(l.slider->value()));
  filterTransparencyLabel_->setText(
      QStringLiteral("%1: %2%").arg(filterTransparencyText_).arg(filterTransparency_->value()));
}

void PreparationPanel::ShowSwatches() {
  PaintSwatch(filterColour_, filterColourShown_);
  PaintSwatch(keyColour_, keyColourShown_);
  keyColour_->setText(keyColourShown_ < 0 ? QStringLiteral("-") : QString());
  keyColour_->setAlignment(Qt::AlignCenter);
}

void PreparationPanel::ShowBackground() {
  if (background_->isSliderDown())
    transparencyView_->SetBackground(QColor::fromRgb(PreviewBackground(background_->value())));
  else
    transparencyView_->SetBackground(std::nullopt);
}

void PreparationPanel::EmitAdjustments() {
  emit adjustmentsChosen(red_->value(), green_->value(), blue_->value(), contrast_->value(),
                         saturation_->value());
}

void PreparationPanel::EmitFilter() {
  emit filterChosen(applyFilter_->isChecked(), std::max(0, blendMode_->currentIndex()),
                    filterTransparency_->value());
}

void PreparationPanel::EmitKey(int colour) {
  emit keyChosen(colour, tolerance_->value(), feather_->value());
}

void PreparationPanel::PickKey(int x, int y) {
  if (!CanPickKey({x, y}, picture_.width(), picture_.height())) return;
  // The key is compared with the adjusted picture, so it is taken from it;
  // the adjustments work pixel by pixel.
  MosaicSettings adjustments;
  adjustments.RedWeight = red_->value();
  adjustments.GreenWeight = green_->value();
  adjustments.BlueWeight = blue_->value();
  adjustments.Contrast = contrast_->value();
  adjustments.Saturation = saturation_->value();
  const Image pixel = AdjustedPicture(Image(1, 1, picture_.at(x, y)), adjustments);
  EmitKey(static_cast<int>(DisplayToPacked(pixel.at(0, 0))));
}

void PreparationPanel::Show(const ApplicationState& app) {
  const MosaicSettings& s = app.settings;
  {
    const QSignalBlocker blockers[] = {QSignalBlocker(red_),
                                       QSignalBlocker(green_),
                                       QSignalBlocker(blue_),
                                       QSignalBlocker(contrast_),
                                       QSignalBlocker(saturation_),
                                       QSignalBlocker(applyFilter_),
                                       QSignalBlocker(blendMode_),
                                       QSignalBlocker(filterTransparency_),
                                       QSignalBlocker(applyTransparency_),
                                       QSignalBlocker(tolerance_),
                                       QSignalBlocker(feather_)};
    SetValue(red_, s.RedWeight);
    SetValue(green_, s.GreenWeight);
    SetValue(blue_, s.BlueWeight);
    SetValue(contrast_, s.Contrast);
    SetValue(saturation_, s.Saturation);
    applyFilter_->setChecked(s.ApplyFilter);
    blendMode_->setCurrentIndex(std::clamp(s.FilterEffect, 0, kBlendModeCount - 1));
    SetValue(filterTransparency_, s.FilterTransparency);
    applyTransparency_->setChecked(app.session.ApplyTransparency);
    SetValue(tolerance_, s.KeyTolerance);
    SetValue(feather_, s.KeyFeather);
  }
  ShowLabels();
  filterColourShown_ = s.FilterColor & 0xFFFFFF;
  keyColourShown_ = s.KeyColour < 0 ? -1 : s.KeyColour & 0xFFFFFF;
  ShowSwatches();
  const bool filtering = s.ApplyFilter;
  for (QWidget* control : {static_cast<QWidget*>(filterColour_), static_cast<QWidget*>(blendMode_),
                           static_cast<QWidget*>(filterTransparency_)})
    control->setEnabled(filtering);
  ownAlpha_->setVisible(app.session.Source.hasAlpha);
  testPatch_->setEnabled(app.table.ColourCount > 0);

  const Image& picture = app.session.Source.picture;
  if (picture.empty() && !picture_.empty()) {
    picture_ = Image();
    reduced_.reset();
    ++pictureSerial_;
  } else if (picture_.empty() && !picture.empty()) {
    CopyPicture(picture);
  }
  shownSettings_ = s;
  mosaicWidth_ = app.session.MosaicWidth;
  mosaicHeight_ = app.session.MosaicHeight;
  RefreshPreviews();
}

void PreparationPanel::ShowNewPicture(const ApplicationState& app) {
  CopyPicture(app.session.Source.picture);
  Show(app);
}

void PreparationPanel::CopyPicture(const Image& picture) {
  // The page keeps copies: the session's picture may change under a worker.
  picture_ = picture;
  ++pictureSerial_;
  if (picture.empty()) {
    reduced_.reset();
    return;
  }
  const int longSide = std::max(picture.width(), picture.height());
  if (longSide <= kPreviewSide) {
    reduced_ = std::make_shared<const Image>(picture);
    return;
  }
  const double scale = static_cast<double>(kPreviewSide) / longSide;
  reduced_ = std::make_shared<const Image>(
      Resample(picture, std::max(1, static_cast<int>(std::lround(picture.width() * scale))),
               std::max(1, static_cast<int>(std::lround(picture.height() * scale))), ResampleFilter::Linear));
}

void PreparationPanel::showEvent(QShowEvent* event) {
  PanelGroup::showEvent(event);
  RefreshPreviews();
}

void PreparationPanel::RefreshPreviews() {
  if (!reduced_) {
    previews_->Forget();
    PreviewPictures none;
    none.pictureSerial = pictureSerial_;
    ShowPreviews(none);
    return;
  }
  if (!isVisible()) return;  // made when the page is shown
  const MosaicSettings& s = shownSettings_;
  PreviewRequest request;
  request.key = {pictureSerial_, s.RedWeight,    s.GreenWeight, s.BlueWeight,         s.Contrast,
                 s.Saturation,   s.ApplyFilter,  s.FilterColor, s.FilterTransparency, s.FilterEffect,
                 s.KeyColour,    s.KeyTolerance, s.KeyFeather,  mosaicWidth_,         mosaicHeight_};
  request.picture = reduced_;
  request.pictureSize = QSize(picture_.width(), picture_.height());
  request.settings = s;
  previews_->Request(std::move(request));
}

void PreparationPanel::ShowPreviews(const PreviewPictures& pictures) {
  // The pictures of a picture since replaced: those of the new one follow.
  if (pictures.pictureSerial != pictureSerial_) return;
  filterView_->SetPicture(pictures.filtered, pictures.pictureSize);
  transparencyView_->SetPicture(pictures.keyed, pictures.pictureSize);
  chart_->setPixmap(pictures.chart.isNull() ? QPixmap() : QPixmap::fromImage(pictures.chart));
}

bool PreparationPanel::PreviewsDone() const {
  return previews_->Done();
}

}  // namespace tessellora
