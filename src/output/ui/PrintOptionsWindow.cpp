#include "output/ui/PrintOptionsWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "app/ui/PanelGroup.h"
#include "lang/LanguageTexts.h"
#include "lang/TextKeys.h"

namespace tessellora {

namespace {

constexpr int kPanelWidth = kPreviewAreaWidth + 2 * PrintOptionsWindow::kPanelMargin;
constexpr int kPanelHeight = kPreviewAreaHeight + 2 * PrintOptionsWindow::kPanelMargin;
constexpr int kTickLength = 8;

}  // namespace

// --- the preview ------------------------------------------------------------

PrintPreviewArea::PrintPreviewArea(QWidget* parent) : QWidget(parent) {
  setObjectName("PreviewImage");
  setFixedSize(kPanelWidth, kPanelHeight);
}

QSize PrintPreviewArea::sizeHint() const {
  return {kPanelWidth, kPanelHeight};
}

void PrintPreviewArea::SetPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void PrintPreviewArea::SetChoices(bool landscape, bool centre, double zoom, int across, int down) {
  landscape_ = landscape;
  centre_ = centre;
  zoom_ = zoom;
  across_ = across;
  down_ = down;
  update();
}

QRect PrintPreviewArea::Outline() const {
  const int margin = PrintOptionsWindow::kPanelMargin;
  if (landscape_) {
    const int height = static_cast<int>(std::lround(kPreviewAreaWidth / std::sqrt(2.0)));
    return {margin, (kPanelHeight - height) / 2, kPreviewAreaWidth, height};
  }
  const int width = static_cast<int>(std::lround(kPreviewAreaHeight / std::sqrt(2.0)));
  return {(kPanelWidth - width) / 2, margin, width, kPreviewAreaHeight};
}

void PrintPreviewArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  const QRect outline = Outline();
  painter.fillRect(outline, Qt::white);
  if (!picture_.isNull()) {
    // The picture where printing puts it: the page picture laid out on the
    // outline as on the printable page.
    const PageLayout page =
        LayOutPage(outline.width(), outline.height(), picture_.width(), picture_.height(), centre_, zoom_);
    const double unit = static_cast<double>(outline.width()) / page.width;
    const QRectF target(outline.x() + page.picture.x * unit, outline.y() + page.picture.y * unit,
                        page.picture.width * unit, page.picture.height * unit);
    painter.save();
    painter.setClipRect(outline);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_);
    painter.restore();
  }
  // The outline in the text colour, with ticks where the sheets divide and
  // faint lines across to show the tiles.
  const QColor ink = palette().windowText().color();
  painter.setPen(QPen(ink, 1));
  painter.drawRect(outline.adjusted(0, 0, -1, -1));
  QColor faint = ink;
  faint.setAlpha(70);
  for (int i = 1; i < across_; ++i) {
    const int x = outline.left() + outline.width() * i / across_;
    painter.setPen(QPen(faint, 1, Qt::DotLine));
    painter.drawLine(x, outline.top(), x, outline.bottom());
    painter.setPen(QPen(ink, 1));
    painter.drawLine(x, outline.top() - kTickLength, x, outline.top() + kTickLength);
    painter.drawLine(x, outline.bottom() - kTickLength, x, outline.bottom() + kTickLength);
  }
  for (int j = 1; j < down_; ++j) {
    const int y = outline.top() + outline.height() * j / down_;
    painter.setPen(QPen(faint, 1, Qt::DotLine));
    painter.drawLine(outline.left(), y, outline.right(), y);
    painter.setPen(QPen(ink, 1));
    painter.drawLine(outline.left() - kTickLength, y, outline.left() + kTickLength, y);
    painter.drawLine(outline.right() - kTickLength, y, outline.right() + kTickLength, y);
  }
}

// --- the window -------------------------------------------------------------

PrintOptionsWindow::PrintOptionsWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("PrintForm");
  setWindowTitle("Tessellora - Print options");

  preview_ = new PrintPreviewArea(this);

  orientationGroup_ = new QGroupBox(this);
  orient1_ = new QRadioButton(orientationGroup_);
  orient1_->setObjectName("Orient1");
  orient1_->setChecked(true);
  orient2_ = new QRadioButton(orientationGroup_);
  orient2_->setObjectName("Orient2");
  auto* orientationBox = new QVBoxLayout(orientationGroup_);
  orientationBox->addWidget(orient1_);
  orientationBox->addWidget(orient2_);

  layoutGroup_ = new QGroupBox(this);
  fillBox_ = new QRadioButton(layoutGroup_);
  fillBox_->setObjectName("FillBox");
  fillBox_->setChecked(true);
  centerBox_ = new QRadioButton(layoutGroup_);
  centerBox_->setObjectName("CenterBox");
  scaleTitle_ = new QLabel(layoutGroup_);
  scaleBar_ = new QSlider(Qt::Horizontal, layoutGroup_);
  scaleBar_->setObjectName("ScaleBar");
  scaleLabel_ = new QLabel(layoutGroup_);
  scaleLabel_->setObjectName("ScaleLabel");
  scaleLabel_->setMinimumWidth(40);
  auto* scaleRow = new QHBoxLayout;
  scaleRow->addWidget(scaleBar_, 1);
  scaleRow->addWidget(scaleLabel_);
  auto* layoutBox = new QVBoxLayout(layoutGroup_);
  layoutBox->addWidget(fillBox_);
  layoutBox->addWidget(centerBox_);
  layoutBox->addWidget(scaleTitle_);
  layoutBox->addLayout(scaleRow);

  auto spin = [this](const char* name) {
    auto* box = new QSpinBox(this);
    box->setObjectName(name);
    box->setRange(kMinPosterSheets, kMaxPosterSheets);
    box->setValue(1);
    return box;
  };
  horTitle_ = new QLabel(this);
  horSpin_ = spin("HorSpin");
  verTitle_ = new QLabel(this);
  verSpin_ = spin("VerSpin");
  paperTitle_ = new QLabel(this);
  paperBox_ = new QComboBox(this);
  paperBox_->setObjectName("PaperBox");
  for (const char* paper : kPaperNames) paperBox_->addItem(QString::fromLatin1(paper));
  auto* sheets = new QGridLayout;
  sheets->addWidget(horTitle_, 0, 0);
  sheets->addWidget(horSpin_, 0, 1);
  sheets->addWidget(verTitle_, 1, 0);
  sheets->addWidget(verSpin_, 1, 1);
  sheets->addWidget(paperTitle_, 2, 0);
  sheets->addWidget(paperBox_, 2, 1);

  printButton_ = new QPushButton(this);
  printButton_->setObjectName("PrintButton");
  printButton_->setDefault(true);
  previewButton_ = new QPushButton(this);
  previewButton_->setObjectName("PreviewButton");
  pdfButton_ = new QPushButton(this);
  pdfButton_->setObjectName("PdfButton");
  cancelButton_ = new QPushButton(this);
  cancelButton_->setObjectName("CancelButton");

  auto* controls = new QVBoxLayout;
  controls->addWidget(orientationGroup_);
  controls->addWidget(layoutGroup_);
  controls->addLayout(sheets);
  controls->addStretch(1);
  controls->addWidget(printButton_);
  controls->addWidget(previewButton_);
  controls->addWidget(pdfButton_);
  controls->addWidget(cancelButton_);
  auto* whole = new QHBoxLayout(this);
  whole->setContentsMargins(0, 0, 10, 10);
  whole->addWidget(preview_, 0, Qt::AlignTop);
  whole->addLayout(controls);

  connect(orient1_, &QRadioButton::toggled, this, [this] { ChangeOrientation(); });
  connect(centerBox_, &QRadioButton::toggled, this, [this](bool on) { on ? CenterImage() : SetPageFill(); });
  connect(scaleBar_, &QSlider::valueChanged, this, [this] { ScaleChange(); });
  connect(horSpin_, &QSpinBox::valueChanged, this, [this] { SetNrOfPages(); });
  connect(verSpin_, &QSpinBox::valueChanged, this, [this] { SetNrOfPages(); });
  connect(printButton_, &QPushButton::clicked, this, &PrintOptionsWindow::printRequested);
  connect(previewButton_, &QPushButton::clicked, this, &PrintOptionsWindow::previewRequested);
  connect(pdfButton_, &QPushButton::clicked, this, &PrintOptionsWindow::pdfRequested);
  connect(cancelButton_, &QPushButton::clicked, this, [this] { CancelPrinting(); });
  SetPageFill();
}

void PrintOptionsWindow::ApplyTexts(const LanguageTexts& t) {
  setWindowTitle("Tessellora - " + Q(t.Intf(intf::PrintOptions)));
  orientationGroup_->setTitle(Q(t.Intf(intf::Orientation)));
  orient1_->setText(Q(t.Intf(intf::Landscape)));
  orient2_->setText(Q(t.Intf(intf::Portrait)));
  layoutGroup_->setTitle(Q(t.Intf(intf::PageLayoutGroup)));
  fillBox_->setText(Q(t.Intf(intf::PageFill)));
  centerBox_->setText(Q(t.Intf(intf::CenterPicture)));
  scaleTitle_->setText(Q(t.Intf(intf::PrintScale)));
  horTitle_->setText(Q(t.Intf(intf::PagesOverWidth)));
  verTitle_->setText(Q(t.Intf(intf::PagesOverHeight)));
  paperTitle_->setText(Q(t.Intf(intf::PaperLabel)));
  printButton_->setText(Q(t.Intf(intf::PrintButton)));
  previewButton_->setText(Q(t.Intf(intf::PrintPreview)));
  pdfButton_->setText(Q(t.Intf(intf::PrintToPdf)));
  cancelButton_->setText(Q(t.Intf(intf::Cancel)));
}

void PrintOptionsWindow::FormInitiate(const Image& result) {
  result_ = result;
  fittingScale_ = FittingScale(kPreviewAreaWidth, result.width());
  // The preview keeps its own copy: the window's picture may change under it.
  preview_->SetPicture(result.empty()
                           ? QImage()
                           : QImage(reinterpret_cast<const uchar*>(result_.data()), result_.width(),
                                    result_.height(), result_.strideBytes(), QImage::Format_ARGB32)
                                 .copy());
  {
    const QSignalBlocker quiet(scaleBar_);
    scaleBar_->setRange(ScaleBarMinimum(fittingScale_), ScaleBarMaximum(fittingScale_));
    scaleBar_->setValue(scaleBar_->maximum());
  }
  centerBox_->isChecked() ? CenterImage() : SetPageFill();
}

PrintChoices PrintOptionsWindow::Choices() const {
  PrintChoices choices;
  choices.landscape = orient1_->isChecked();
  choices.centre = centerBox_->isChecked();
  choices.scalePosition = scaleBar_->value();
  choices.fittingScale = fittingScale_;
  choices.across = horSpin_->value();
  choices.down = verSpin_->value();
  choices.paper = paperBox_->currentIndex();
  return choices;
}

void PrintOptionsWindow::ChangeOrientation() {
  ShowScale();
}

void PrintOptionsWindow::CenterImage() {
  scaleBar_->setEnabled(true);
  scaleLabel_->setEnabled(true);
  ShowScale();
}

void PrintOptionsWindow::SetPageFill() {
  {
    const QSignalBlocker quiet(scaleBar_);
    scaleBar_->setValue(scaleBar_->maximum());
  }
  scaleBar_->setEnabled(false);
  scaleLabel_->setEnabled(false);
  ShowScale();
}

void PrintOptionsWindow::ScaleChange() {
  ShowScale();
}

void PrintOptionsWindow::SetNrOfPages() {
  ShowScale();
}

void PrintOptionsWindow::CancelPrinting() {
  hide();
  preview_->SetPicture(QImage());
  result_ = Image();
}

void PrintOptionsWindow::ShowScale() {
  const int s = scaleBar_->value();
  scaleLabel_->setText(QString::asprintf("%2.0f", ScalePercent(s, fittingScale_)) + "%");
  preview_->SetChoices(orient1_->isChecked(), centerBox_->isChecked(), PrintZoom(s, fittingScale_),
                       horSpin_->value(), verSpin_->value());
}

}  // namespace tessellora
