#include "engine/ui/ColourPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <vector>

#include "app/ApplicationState.h"
#include "app/Sizes.h"
#include "core/Numbers.h"
#include "engine/ColourMode.h"
#include "lang/TextKeys.h"

namespace tessellora {

namespace {

// The colours a cartoon keeps, as the settings file holds them.
constexpr int kMinCartoonColours = 1;
constexpr int kMaxCartoonColours = 250;
// The colour's name rides along with its item: the item's text may carry the
// pieces the mosaic uses.
constexpr int kNameRole = Qt::UserRole + 1;

QIcon Swatch(uint32_t argb) {
  QPixmap pixmap(14, 14);
  pixmap.fill(QColor::fromRgb(argb | 0xFF000000u));
  return QIcon(pixmap);
}

QStringList Texts(const LanguageTexts& t, int firstKey, int count) {
  QStringList texts;
  for (int i = 0; i < count; ++i) texts.append(Q(t.Intf(firstKey + i)));
  return texts;
}

// The pieces of every colour the mosaic uses, all shapes together; empty
// while there is no mosaic of this table.
std::vector<int> PiecesPerColour(const ApplicationState& app) {
  const ColourTable& t = app.table;
  const ShapeColourMatrix<int32_t>& used = t.BrickUsed;
  if (!app.session.MosaicDone || used.Colours() != t.ColourCount) return {};
  std::vector<int> pieces(static_cast<size_t>(t.ColourCount), 0);
  for (int b = 0; b < used.Shapes(); ++b)
    for (int c = 0; c < used.Colours(); ++c) pieces[static_cast<size_t>(c)] += used(b, c);
  return pieces;
}

// A colour of the table the user has left out, or the last creation has.
bool SomeColourSwitchedOff(const ColourTable& t) {
  for (size_t c = 0; c < t.ColourKept.size() && c < t.Active.size(); ++c)
    if (t.ColourKept[c] == 1 && !t.Active[c]) return true;
  return false;
}

}  // namespace

ColourPanel::ColourPanel(QWidget* parent)
    : PanelGroup("ColourGroup", intf::Colours, info::MatchGroup, parent) {
  resizeLabel_ = new QLabel;
  resize_ = new QComboBox;
  resize_->setObjectName("ResizeCombo");
  colourModeLabel_ = new QLabel;
  colourMode_ = new QComboBox;
  colourMode_->setObjectName("ColourCombo");
  ditherMixLabel_ = new QLabel;
  ditherMix_ = new QSpinBox;
  ditherMix_->setObjectName("DitherSpin");
  ditherMix_->setRange(0, 100);
  ditherMix_->setSuffix(QStringLiteral(" %"));
  hue_ = new QCheckBox;
  hue_->setObjectName("CBUseHue");
  cartoon_ = new QCheckBox;
  cartoon_->setObjectName("CBCartoon");
  cartoonColours_ = new QSpinBox;
  cartoonColours_->setObjectName("CartoonSpin");
  cartoonColours_->setRange(kMinCartoonColours, kMaxCartoonColours);
  colours_ = new QListWidget;
  colours_->setObjectName("ColourList");
  colours_->setMinimumHeight(140);
  resetButton_ = new QPushButton;
  resetButton_->setObjectName("ResetColoursBtn");
  // The same command on the list's context menu.
  resetAction_ = new QAction(colours_);
  resetAction_->setObjectName("ResetColoursAction");
  colours_->addAction(resetAction_);
  colours_->setContextMenuPolicy(Qt::ActionsContextMenu);
  coloursUsed_ = new QLabel;
  cost_ = new QLabel;
  amounts_ = new QPushButton;
  amounts_->setObjectName("AmountsBtn");

  auto* grid = new QGridLayout(this);
  grid->addWidget(resizeLabel_, 0, 0);
  grid->addWidget(resize_, 0, 1);
  grid->addWidget(colourModeLabel_, 1, 0);
  grid->addWidget(colourMode_, 1, 1);
  grid->addWidget(ditherMixLabel_, 2, 0);
  grid->addWidget(ditherMix_, 2, 1, Qt::AlignLeft);
  grid->addWidget(hue_, 3, 0, 1, 2);
  grid->addWidget(cartoon_, 4, 0);
  grid->addWidget(cartoonColours_, 4, 1, Qt::AlignLeft);
  grid->addWidget(colours_, 5, 0, 1, 2);
  grid->addWidget(resetButton_, 6, 1, Qt::AlignRight);
  grid->addWidget(coloursUsed_, 7, 0, 1, 2);
  grid->addWidget(cost_, 8, 0);
  grid->addWidget(amounts_, 8, 1, Qt::AlignRight);
  grid->setColumnStretch(1, 1);

  connect(resize_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) emit resizeMethodChosen(index);
  });
  connect(colourMode_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) emit colourModeChosen(index);
  });
  connect(ditherMix_, &QSpinBox::valueChanged, this, &ColourPanel::ditherMixChosen);
  connect(hue_, &QCheckBox::toggled, this, &ColourPanel::hueToggled);
  connect(cartoon_, &QCheckBox::toggled, this, &ColourPanel::cartoonToggled);
  connect(cartoonColours_, &QSpinBox::valueChanged, this, &ColourPanel::cartoonColoursChosen);
  connect(resetButton_, &QPushButton::clicked, this, &ColourPanel::resetColoursClicked);
  connect(resetAction_, &QAction::triggered, this, &ColourPanel::resetColoursClicked);
  connect(colours_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    const int index = colours_->row(item);
    if (index >= 0) emit colourSwitched(index, item->checkState() == Qt::Checked);
  });
  connect(amounts_, &QPushButton::clicked, this, &ColourPanel::amountsClicked);
}

void ColourPanel::ApplyPanelTexts(const LanguageTexts& t) {
  resizeLabel_->setText(Q(t.Intf(intf::ResizeMethod)));
  colourModeLabel_->setText(Q(t.Intf(intf::ColourMode)));
  amounts_->setText(Q(t.Intf(intf::Amounts)));
  ditherMixLabel_->setText(Q(t.Intf(intf::DitherMix)));
  hue_->setText(Q(t.Intf(intf::IncludeHue)));
  cartoon_->setText(Q(t.Intf(intf::CartoonColours)));
  resetButton_->setText(Q(t.Intf(intf::UseAllColoursAgain)));
  resetAction_->setText(Q(t.Intf(intf::UseAllColoursAgain)));
  RelabelItems(resize_, Texts(t, intf::ResizeMethods, kResizeMethods));
  RelabelItems(colourMode_, Texts(t, intf::ColourModes, kColourModes));

  const std::pair<QWidget*, int> hints[] = {
      {resize_, tips::ResizeMethod},       {colourMode_, tips::ColourMode},
      {ditherMix_, tips::DitherMix},       {hue_, tips::IncludeHue},
      {cartoon_, tips::CartoonColours},    {cartoonColours_, tips::CartoonColourCount},
      {colours_, tips::ColourList},        {resetButton_, tips::UseAllColoursAgain},
  };
  for (const auto& [widget, key] : hints) widget->setToolTip(Q(t.Tips(key)));
  resetAction_->setToolTip(Q(t.Tips(tips::UseAllColoursAgain)));
}

void ColourPanel::Show(const ApplicationState& app) {
  const MosaicSettings& s = app.settings;
  {
    const QSignalBlocker blockers[] = {QSignalBlocker(resize_), QSignalBlocker(colourMode_),
                                       QSignalBlocker(ditherMix_), QSignalBlocker(hue_),
                                       QSignalBlocker(cartoon_), QSignalBlocker(cartoonColours_)};
    resize_->setCurrentIndex(std::clamp(s.ResizeMethod, 0, kResizeMethods - 1));
    colourMode_->setCurrentIndex(std::clamp(s.ColourMode, 0, kColourModes - 1));
    // A field that already shows the value keeps the text being typed.
    if (ditherMix_->value() != Round(s.DitherMix)) ditherMix_->setValue(Round(s.DitherMix));
    hue_->setChecked(s.UseHue);
    cartoon_->setChecked(s.UseCartoon);
    if (cartoonColours_->value() != s.CartoonColours) cartoonColours_->setValue(s.CartoonColours);
  }
  ditherMix_->setEnabled(s.ColourMode == kColourDithered);
  ditherMixLabel_->setEnabled(s.ColourMode == kColourDithered);
  cartoonColours_->setEnabled(s.UseCartoon);
  ShowColours(app);
  const bool canReset = !app.session.Creating && SomeColourSwitchedOff(app.table);
  resetButton_->setEnabled(canReset);
  resetAction_->setEnabled(canReset);
  ShowColoursUsed(app.texts, app.session.ColoursUsed);
  amounts_->setEnabled(MosaicReady(app));
}

void ColourPanel::ShowColours(const ApplicationState& app) {
  const ColourTable& t = app.table;
  const QSignalBlocker block(colours_);
  auto name = [&t](size_t i) { return i < t.ColourNames.size() ? Q(t.ColourNames[i]) : QString(); };
  // The swatch's colour rides along with the item, so that a table with the
  // same names and other colours is recognised.
  auto value = [&t](size_t i) {
    return i < t.ColourValues.size() ? QVariant(t.ColourValues[i]) : QVariant();
  };
  bool same = colours_->count() == t.ColourCount;
  for (int c = 0; same && c < t.ColourCount; ++c) {
    const QListWidgetItem* item = colours_->item(c);
    same = item->data(kNameRole) == name(static_cast<size_t>(c)) &&
           item->data(Qt::UserRole) == value(static_cast<size_t>(c));
  }
  if (!same) {
    colours_->clear();
    for (int c = 0; c < t.ColourCount; ++c) {
      const auto i = static_cast<size_t>(c);
      auto* item = new QListWidgetItem(name(i));
      if (i < t.ColourValues.size()) item->setIcon(Swatch(t.ColourValues[i]));
      item->setData(Qt::UserRole, value(i));
      item->setData(kNameRole, name(i));
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
      colours_->addItem(item);
    }
  }
  const std::vector<int> pieces = PiecesPerColour(app);
  for (int c = 0; c < t.ColourCount; ++c) {
    const auto i = static_cast<size_t>(c);
    QListWidgetItem* item = colours_->item(c);
    const int used = i < pieces.size() ? pieces[i] : 0;
    item->setText(used > 0 ? QStringLiteral("%1  (%2)").arg(name(i)).arg(used) : name(i));
    item->setCheckState(i < t.Active.size() && t.Active[i] ? Qt::Checked : Qt::Unchecked);
  }
}

void ColourPanel::ShowColoursUsed(const LanguageTexts& texts, int used) {
  coloursUsed_->setText(Q(ColoursUsedLabel(texts, used)));
}

void ColourPanel::ShowEstimatedCost(const QString& label) {
  cost_->setText(label);
}

QString ColoursSwitchedOffMessage(const LanguageTexts& texts, int switchedOff) {
  if (switchedOff <= 0) return {};
  return QStringLiteral("%1: %2. %3")
      .arg(Q(texts.Iact(iact::ColoursSwitchedOff)))
      .arg(switchedOff)
      .arg(Q(texts.Iact(iact::TickThemAgain)));
}

}  // namespace tessellora
