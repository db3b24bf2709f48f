#include "app/ui/SizePanels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "app/ApplicationState.h"
#include "app/ui/SourceView.h"
#include "core/MosaicSettings.h"
#include "core/Numbers.h"
#include "engine/ResampleAndMatch.h"
#include "lang/TextKeys.h"

namespace tessellora {

// --- Source picture ------------------------------------------------------------

SourcePanel::SourcePanel(QWidget* parent)
    : PanelGroup("SourceGroup", intf::SourcePicture, info::BaseGroup, parent) {
  auto* layout = new QVBoxLayout(this);
  view_ = new SourceView;
  hint_ = new QLabel;
  hint_->setWordWrap(true);
  layout->addWidget(view_);
  layout->addWidget(hint_);
  connect(view_, &SourceView::selectionDrawn, this, &SourcePanel::selectionDrawn);
}

void SourcePanel::ApplyPanelTexts(const LanguageTexts&) {
  // The file line's word is shown with the state.
}

void SourcePanel::SetCropAspect(double aspect) {
  view_->SetCropAspect(aspect);
}

void SourcePanel::ShowNewPicture(const ApplicationState& app) {
  CopyPicture(app.session.Source.picture);
  Show(app);
}

void SourcePanel::CopyPicture(const Image& picture) {
  if (picture.empty()) return;
  // The view keeps a copy: the session's picture may change under a worker.
  const QImage wrapped(reinterpret_cast<const uchar*>(picture.data()), picture.width(), picture.height(),
                       picture.strideBytes(), QImage::Format_ARGB32);
  view_->SetPicture(wrapped.copy());
}

void SourcePanel::Show(const ApplicationState& app) {
  const MosaicSession& s = app.session;
  const Image& picture = s.Source.picture;
  if (picture.empty()) {
    if (!view_->picture().isNull()) view_->SetPicture(QImage());
    hint_->clear();
    return;
  }
  if (view_->picture().isNull()) CopyPicture(picture);
  QRect crop;
  if (app.settings.AutoCrop && !app.settings.Sideways) {
    CropSelection selection = s.Selection;
    ComputeCropSelection(selection, s.MosaicWidth, s.MosaicHeight, picture.width(), picture.height());
    crop = QRect(QPoint(selection.SelX1, selection.SelY1), QPoint(selection.SelX2 - 1, selection.SelY2 - 1));
  }
  view_->SetCrop(crop);
  // The file name and the size; a language file supplies only the word.
  hint_->setText(QStringLiteral("%1 - %2 x %3 ")
                     .arg(QFileInfo(Q(s.SourceFile)).fileName())
                     .arg(s.Source.untouched.width())
                     .arg(s.Source.untouched.height()) +
                 Q(app.texts.Intf(intf::PicturePixels)));
}

// --- Size ----------------------------------------------------------------------

SizePanel::SizePanel(QWidget* parent) : PanelGroup("SizeGroup", intf::Size, info::SizeGroup, parent) {
  widthLabel_ = new QLabel;
  width_ = new QSpinBox;
  width_->setObjectName("WidthSpin");
  width_->setRange(8, kMaxMosaicSide);
  heightLabel_ = new QLabel;
  height_ = new QSpinBox;
  height_->setObjectName("HeightSpin");
  height_->setRange(8, kMaxMosaicSide);
  autoHeight_ = new QCheckBox;
  autoCrop_ = new QCheckBox;
  autoCrop_->setObjectName("CBAutoCrop");
  rotate_ = new QCheckBox;
  wall_ = new QCheckBox;
  wall_->setObjectName("CBSideways");
  baseplateLabel_ = new QLabel;
  baseplate_ = new QComboBox;
  baseplate_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  applyBaseplate_ = new QCheckBox;
  pixelsLabel_ = new QLabel;
  pixels_ = new QSpinBox;
  pixels_->setRange(kMinPixelsPerStud, kMaxPixelsPerStud);
  sizeLabel_ = new QLabel;
  sizeLabel_->setObjectName("SizeLbl");
  sizeLabel_->setWordWrap(true);

  auto* grid = new QGridLayout(this);
  int row = 0;
  grid->addWidget(widthLabel_, row, 0);
  grid->addWidget(width_, row++, 1);
  grid->addWidget(heightLabel_, row, 0);
  grid->addWidget(height_, row++, 1);
  grid->addWidget(autoHeight_, row++, 0, 1, 3);
  grid->addWidget(autoCrop_, row++, 0, 1, 3);
  grid->addWidget(rotate_, row++, 0, 1, 3);
  grid->addWidget(wall_, row++, 0, 1, 3);
  grid->addWidget(baseplateLabel_, row, 0);
  grid->addWidget(baseplate_, row, 1);
  grid->addWidget(applyBaseplate_, row++, 2);
  grid->addWidget(pixelsLabel_, row, 0);
  grid->addWidget(pixels_, row++, 1);
  grid->addWidget(sizeLabel_, row++, 0, 1, 3);
  grid->setColumnStretch(2, 1);

  connect(width_, &QSpinBox::valueChanged, this, [this] { ReportSize(true); });
  connect(height_, &QSpinBox::valueChanged, this, [this] { ReportSize(false); });
  connect(pixels_, &QSpinBox::valueChanged, this, [this] { ReportSize(false); });
  connect(autoHeight_, &QCheckBox::toggled, this, [this] { ReportSize(true); });
  connect(autoCrop_, &QCheckBox::toggled, this, &SizePanel::automaticCropToggled);
  connect(rotate_, &QCheckBox::toggled, this, &SizePanel::rotateToggled);
  connect(wall_, &QCheckBox::toggled, this, &SizePanel::wallToggled);
  connect(baseplate_, &QComboBox::currentIndexChanged, this, [this] { ReportBaseplate(); });
  connect(applyBaseplate_, &QCheckBox::toggled, this, [this] { ReportBaseplate(); });
}

void SizePanel::ApplyPanelTexts(const LanguageTexts& t) {
  widthLabel_->setText(Q(t.Intf(intf::HorizontalStuds)));
  // The height's label may carry the size warning; the size arithmetic
  // relabels it.
  if (heightLabel_->text().isEmpty()) heightLabel_->setText(Q(t.Intf(intf::VerticalStuds)));
  autoHeight_->setText(Q(t.Intf(intf::AutoVerticalSize)));
  autoCrop_->setText(Q(t.Intf(intf::AutoCrop)));
  rotate_->setText(Q(t.Intf(intf::RotateSource)));
  wall_->setText(Q(t.Intf(intf::BrickedLikeAWall)));
  baseplateLabel_->setText(Q(t.Intf(intf::Baseplate)));
  applyBaseplate_->setText(Q(t.Intf(intf::ApplyBaseplate)));
  pixelsLabel_->setText(Q(t.Intf(intf::PixelsPerStud)));

  const std::pair<QWidget*, int> hints[] = {
      {width_, tips::HorizontalStuds}, {height_, tips::VerticalStuds}, {autoHeight_, tips::AutoVerticalSize},
      {autoCrop_, tips::AutoCrop},     {rotate_, tips::RotateSource},  {wall_, tips::BrickedLikeAWall},
      {baseplate_, tips::Baseplate},   {pixels_, tips::PixelsPerStud},
  };
  for (const auto& [widget, key] : hints) widget->setToolTip(Q(t.Tips(key)));
}

void SizePanel::ShowSizes(const SizeLimits& limits, const SizeState& sizes) {
  const QSignalBlocker blockWidth(width_);
  const QSignalBlocker blockHeight(height_);
  const QSignalBlocker blockPixels(pixels_);
  width_->setRange(limits.minWidth, kMaxMosaicSide);
  width_->setSingleStep(limits.widthStep);
  height_->setRange(limits.minHeight, kMaxMosaicSide);
  height_->setSingleStep(limits.heightStep);
  // Large mosaics get fewer pixels per stud than a user may choose.
  const int pixelsMax = std::max(1, sizes.pixelsPerStudMax);
  pixels_->setRange(std::min(kMinPixelsPerStud, pixelsMax), pixelsMax);
  sizeLabel_->setText(Q(sizes.sizeLabel));
  if (!sizes.heightLabel.empty()) heightLabel_->setText(Q(sizes.heightLabel));
}

void SizePanel::Show(const ApplicationState& app) {
  const MosaicSettings& s = app.settings;
  const QSignalBlocker blockers[] = {
      QSignalBlocker(width_),      QSignalBlocker(height_),    QSignalBlocker(pixels_),
      QSignalBlocker(autoHeight_), QSignalBlocker(autoCrop_),  QSignalBlocker(rotate_),
      QSignalBlocker(wall_),       QSignalBlocker(baseplate_), QSignalBlocker(applyBaseplate_)};
  width_->setValue(Round(s.Width));
  height_->setValue(Round(s.Height));
  pixels_->setValue(Round(s.SizeMultiplier));
  autoHeight_->setChecked(s.AutoVerSize);
  autoCrop_->setChecked(s.AutoCrop);
  rotate_->setChecked(s.Rotate);
  // A wall's height follows the picture and its cells, and it is never
  // cropped; walls are built of LEGO bricks (beads and Ministeck lie flat).
  autoHeight_->setEnabled(!s.Sideways);
  height_->setEnabled(!s.Sideways);
  autoCrop_->setEnabled(!s.Sideways);
  wall_->setEnabled(IsBrickTable(app.table));
  wall_->setChecked(s.Sideways);

  QStringList plates;
  for (const std::string& entry :
       FillBaseplateList(BoardGroupOf(app.table), app.preferences.Metric, app.texts))
    plates.append(Q(entry));
  ShowItems(baseplate_, plates);
  const int selected = s.BasePlate >= 0 && s.BasePlate < baseplate_->count() ? s.BasePlate : 1;
  baseplate_->setCurrentIndex(std::min(selected, baseplate_->count() - 1));
  applyBaseplate_->setChecked(s.ApplyPlateSize);
}

void SizePanel::ReportSize(bool widthChanged) {
  emit sizeEdited({width_->value(), height_->value(), pixels_->value(), autoHeight_->isChecked()},
                  widthChanged);
}

void SizePanel::ReportBaseplate() {
  emit baseplateChosen(baseplate_->currentIndex(), applyBaseplate_->isChecked());
}

}  // namespace tessellora
