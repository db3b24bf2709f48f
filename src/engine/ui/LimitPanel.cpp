#include "engine/ui/LimitPanel.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <cmath>

#include "app/ApplicationState.h"
#include "core/MosaicSettings.h"
#include "lang/TextKeys.h"

namespace tessellora {

namespace {

constexpr int kMinIterationSpeed = 1;
constexpr int kMaxIterationSpeed = 10;
// No size of a colour can be used more often than the largest mosaic has studs.
constexpr int kMaxMinimumAmount = kMaxMosaicSide * kMaxMosaicSide;
// The percentage steps by halves; two decimals show what a small amount of
// pieces comes to on a large mosaic.
constexpr double kPercentStep = 0.5;
constexpr int kPercentDecimals = 2;

// A field that already shows the value is left alone, so that showing the
// state while the user types does not rewrite the text under the cursor.
void ShowValue(QSpinBox* spin, int value) {
  if (spin->value() != value) spin->setValue(value);
}

void ShowValue(QDoubleSpinBox* spin, double value) {
  if (std::abs(spin->value() - value) >= 0.5 * std::pow(10.0, -spin->decimals())) spin->setValue(value);
}

}  // namespace

LimitPanel::LimitPanel(QWidget* parent)
    : PanelGroup("LimitGroup", intf::ColourLimiting, PanelGroup::kNoHelp, parent) {
  limitSwitch_ = new QCheckBox;
  limitSwitch_->setObjectName("SWSetLimit");
  limit_ = new QSpinBox;
  limit_->setObjectName("LimitSpin");
  limit_->setRange(kMinColourLimit, kMaxColourLimit);
  iterateSwitch_ = new QCheckBox;
  iterateSwitch_->setObjectName("SWIterate");
  speed_ = new QSpinBox;
  speed_->setObjectName("SpeedSpin");
  speed_->setRange(kMinIterationSpeed, kMaxIterationSpeed);
  minimumLabel_ = new QLabel;
  minimum_ = new QSpinBox;
  minimum_->setObjectName("MinimumSpin");
  minimum_->setRange(0, kMaxMinimumAmount);
  percent_ = new QDoubleSpinBox;
  percent_->setObjectName("PercentSpin");
  percent_->setRange(0, 100);
  percent_->setSingleStep(kPercentStep);
  percent_->setDecimals(kPercentDecimals);
  percent_->setSuffix(QStringLiteral(" %"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(limitSwitch_, 0, 0, 1, 2);
  grid->addWidget(limit_, 0, 2);
  grid->addWidget(iterateSwitch_, 1, 0, 1, 2);
  grid->addWidget(speed_, 1, 2);
  grid->addWidget(minimumLabel_, 2, 0);
  grid->addWidget(minimum_, 2, 1);
  grid->addWidget(percent_, 2, 2);
  grid->setColumnStretch(0, 1);

  connect(limitSwitch_, &QCheckBox::toggled, this, &LimitPanel::limitToggled);
  connect(limit_, &QSpinBox::valueChanged, this, &LimitPanel::limitChosen);
  connect(iterateSwitch_, &QCheckBox::toggled, this, &LimitPanel::iterateToggled);
  connect(speed_, &QSpinBox::valueChanged, this, &LimitPanel::speedChosen);
  connect(minimum_, &QSpinBox::valueChanged, this, &LimitPanel::minimumEdited);
  connect(percent_, &QDoubleSpinBox::valueChanged, this, &LimitPanel::percentEdited);
}

void LimitPanel::ApplyPanelTexts(const LanguageTexts& t) {
  limitSwitch_->setText(Q(t.Intf(intf::LimitColours)));
  iterateSwitch_->setText(Q(t.Intf(intf::IterateToTarget)));
  minimumLabel_->setText(Q(t.Intf(intf::MinimumAmount)));

  const std::pair<QWidget*, int> hints[] = {
      {limitSwitch_, tips::LimitColours}, {limit_, tips::ColourLimit},     {iterateSwitch_, tips::IterateToTarget},
      {speed_, tips::IterationSpeed},     {minimum_, tips::MinimumAmount}, {percent_, tips::MinimumPercent},
  };
  for (const auto& [widget, key] : hints) widget->setToolTip(Q(t.Tips(key)));
}

void LimitPanel::Show(const ApplicationState& app) {
  const MosaicSettings& s = app.settings;
  const QSignalBlocker blockers[] = {QSignalBlocker(limitSwitch_),   QSignalBlocker(limit_),
                                     QSignalBlocker(iterateSwitch_), QSignalBlocker(speed_),
                                     QSignalBlocker(minimum_),       QSignalBlocker(percent_)};
  limitSwitch_->setChecked(s.SetLimit);
  ShowValue(limit_, s.MaxColours);
  iterateSwitch_->setChecked(s.Iterate);
  ShowValue(speed_, s.IterationSpeed);
  ShowValue(minimum_, s.UseLimit);
  ShowValue(percent_, s.LimitPercent);

  const bool creating = app.session.Creating;
  limit_->setEnabled(s.SetLimit && !creating);
  speed_->setEnabled(s.Iterate);
  minimum_->setEnabled(!creating);
  percent_->setEnabled(!creating);
}

}  // namespace tessellora
