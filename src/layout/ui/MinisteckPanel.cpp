#include "layout/ui/MinisteckPanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "app/ApplicationState.h"
#include "lang/TextKeys.h"

namespace tessellora {

MinisteckPanel::MinisteckPanel(QWidget* parent)
    : PanelGroup("MiniCostGroup", intf::MinisteckOptions, info::MiniCostGroup, parent) {
  minimise_ = new QCheckBox;
  minimise_->setObjectName("MinimizeBox");
  optimise_ = new QCheckBox;
  optimise_->setObjectName("OptimizeBox");
  lShapes_ = new QCheckBox;
  lShapes_->setObjectName("LShapeBox");
  setPriceLabel_ = new QLabel;
  setPrice_ = new QLineEdit;
  setPrice_->setObjectName("SetPrice");
  stripPriceLabel_ = new QLabel;
  stripPrice_ = new QLineEdit;
  stripPrice_->setObjectName("StripPrice");
  seedLabel_ = new QLabel;
  seed_ = new QLineEdit;
  seed_->setObjectName("SeedEdit");
  // Whole numbers only, below 2^64.
  seed_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{1,19}"), seed_));

  auto* grid = new QGridLayout(this);
  grid->addWidget(minimise_, 0, 0, 1, 2);
  grid->addWidget(optimise_, 1, 0, 1, 2);
  grid->addWidget(lShapes_, 2, 0, 1, 2);
  grid->addWidget(setPriceLabel_, 3, 0);
  grid->addWidget(setPrice_, 3, 1);
  grid->addWidget(stripPriceLabel_, 4, 0);
  grid->addWidget(stripPrice_, 4, 1);
  grid->addWidget(seedLabel_, 5, 0);
  grid->addWidget(seed_, 5, 1);
  grid->setColumnStretch(1, 1);

  connect(minimise_, &QCheckBox::toggled, this, &MinisteckPanel::minimiseToggled);
  connect(optimise_, &QCheckBox::toggled, this, &MinisteckPanel::optimiseToggled);
  connect(lShapes_, &QCheckBox::toggled, this, &MinisteckPanel::lShapesToggled);
  connect(setPrice_, &QLineEdit::textEdited, this,
          [this](const QString& text) { emit setPriceEdited(text.toStdString()); });
  connect(stripPrice_, &QLineEdit::textEdited, this,
          [this](const QString& text) { emit stripPriceEdited(text.toStdString()); });
  connect(seed_, &QLineEdit::textEdited, this, [this](const QString& text) {
    bool ok = false;
    const qulonglong seed = text.toULongLong(&ok);
    emit seedChosen(ok ? seed : 0);
  });
}

void MinisteckPanel::ApplyPanelTexts(const LanguageTexts& t) {
  minimise_->setText(Q(t.Intf(intf::MinimiseSingles)));
  optimise_->setText(Q(t.Intf(intf::OptimiseCost)));
  lShapes_->setText(Q(t.Intf(intf::UseLShapes)));
  setPriceLabel_->setText(Q(t.Intf(intf::SetPrice)));
  stripPriceLabel_->setText(Q(t.Intf(intf::StripPrice)));
  seedLabel_->setText(Q(t.Intf(intf::RandomSeed)));
  const std::pair<QWidget*, int> hints[] = {
      {minimise_, tips::MinimiseSingles}, {optimise_, tips::OptimiseCost}, {lShapes_, tips::UseLShapes},
      {setPrice_, tips::SetPrice},        {stripPrice_, tips::StripPrice}, {seed_, tips::RandomSeed},
  };
  for (const auto& [widget, key] : hints) widget->setToolTip(Q(t.Tips(key)));
}

void MinisteckPanel::Show(const ApplicationState& app) {
  setVisible(app.table.LibraryName == Library::Ministeck);
  const MosaicSettings& s = app.settings;
  const QSignalBlocker blockers[] = {QSignalBlocker(minimise_), QSignalBlocker(optimise_),
                                     QSignalBlocker(lShapes_)};
  minimise_->setChecked(s.Use1x1);
  optimise_->setChecked(s.OptimizeMini);
  lShapes_->setChecked(s.UseLShape);
  // A field being typed in keeps its text (and its cursor).
  if (!setPrice_->hasFocus()) setPrice_->setText(Q(s.SetPrice));
  if (!stripPrice_->hasFocus()) stripPrice_->setText(Q(s.StripPrice));
  if (!seed_->hasFocus()) seed_->setText(QString::number(s.MinisteckSeed));
}

}  // namespace tessellora
