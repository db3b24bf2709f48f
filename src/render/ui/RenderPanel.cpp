/*
 * Builds the controls for the 3D display settings and keeps them in step with the application
 * state. User changes leave as signals and the panel stores no setting itself; Show brings the
 * state back into the controls with their signals blocked. The constructor sets no captions, which
 * ApplyPanelTexts supplies together with the combo's items, so it has to run before Show can
 * select a display.
 */
#include "render/ui/RenderPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>

#include "app/ApplicationState.h"
#include "core/Numbers.h"
#include "lang/TextKeys.h"

namespace tessellora {

namespace {

// Item indexes double as StudDisplay values, so this count, the enum and the texts must change
// together.
constexpr int kDisplays = 3;  // StudDisplay: brick, tube, pearl

}  // namespace

RenderPanel::RenderPanel(QWidget* parent)
    : PanelGroup("Prefs3DGroup", intf::Display3D, info::Prefs3DGroup, parent) {
  show3D_ = new QCheckBox;
  show3D_->setObjectName("SW3D");
  displayLabel_ = new QLabel;
  display_ = new QComboBox;
  display_->setObjectName("ShowAsCombo");
  depthLabel_ = new QLabel;
  depth_ = new QSpinBox;
  depth_->setObjectName("DepthSpin");
  depth_->setRange(kMinBrickDepth, kMaxBrickDepth);
  shadeLabel_ = new QLabel;
  shade_ = new QSpinBox;
  shade_->setObjectName("ShadeSpin");
  shade_->setRange(kMinShadeDepth, kMaxShadeDepth);

  // Constructed on the panel, the layout makes it the parent of the widgets added below, which
  // were created without one.
  auto* grid = new QGridLayout(this);
  grid->addWidget(show3D_, 0, 0, 1, 2);
  grid->addWidget(displayLabel_, 1, 0);
  grid->addWidget(display_, 1, 1);
  grid->addWidget(depthLabel_, 2, 0);
  grid->addWidget(depth_, 2, 1);
  grid->addWidget(shadeLabel_, 3, 0);
  grid->addWidget(shade_, 3, 1);
  grid->setColumnStretch(1, 1);

  connect(show3D_, &QCheckBox::toggled, this, &RenderPanel::show3DToggled);
  connect(display_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The combo reports -1 when it has no current item, which is no StudDisplay.
    if (index >= 0) emit displayChosen(static_cast<StudDisplay>(index));
  });
  connect(depth_, &QSpinBox::valueChanged, this, &RenderPanel::depthChosen);
  connect(shade_, &QSpinBox::valueChanged, this, &RenderPanel::shadeDepthChosen);
}

void RenderPanel::ApplyPanelTexts(const LanguageTexts& t) {
  show3D_->setText(Q(t.Intf(intf::ShowBrickIn3D)));
  displayLabel_->setText(Q(t.Intf(intf::StudDisplayLabel)));
  depthLabel_->setText(Q(t.Intf(intf::DepthIntensity)));
  shadeLabel_->setText(Q(t.Intf(intf::ShadeColourDepth)));
  QStringList displays;
  // The display texts sit at consecutive keys in the order of the enum.
  for (int i = 0; i < kDisplays; ++i) displays.append(Q(t.Intf(intf::StudDisplays + i)));
  RelabelItems(display_, displays);

  const std::pair<QWidget*, int> hints[] = {
      {show3D_, tips::ShowBrickIn3D},
      {display_, tips::StudDisplay},
      {depth_, tips::DepthIntensity},
      {shade_, tips::ShadeColourDepth},
  };
  for (const auto& [widget, key] : hints) widget->setToolTip(Q(t.Tips(key)));
}

void RenderPanel::Show(const ApplicationState& app) {
  const MosaicSettings& s = app.settings;
  // Held until the function returns; otherwise loading the settings would be reported as the
  // user's choices.
  const QSignalBlocker blockers[] = {QSignalBlocker(show3D_), QSignalBlocker(display_), QSignalBlocker(depth_),
                                     QSignalBlocker(shade_)};
  show3D_->setChecked(s.Show3D);
  // A stored value outside the list selects the nearest item, so 3 becomes 2.
  display_->setCurrentIndex(std::clamp(static_cast<int>(s.Display), 0, kDisplays - 1));
  // The spin boxes hold whole numbers and limit them to their ranges; the setting itself is left
  // unchanged.
  depth_->setValue(Round(s.BrickDepth));
  shade_->setValue(Round(s.ShadeDepth));
}

}  // namespace tessellora
