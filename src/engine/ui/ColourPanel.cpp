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
#include <array>
#include <vector>

#include "app/ApplicationState.h"
#include "app/Sizes.h"
#include "core/Numbers.h"
#include "engine/ColourMode.h"
#include "engine/MatchQuality.h"
#include "lang/TextKeys.h"

namespace tessellora {

namespace {

// The colours a cartoon keeps, as the settings file holds them.
constexpr int kMinCartoonColours = 1;
constexpr int kMaxCartoonColours = 250;
constexpr int kColourMetrics = 4;   // RGB, CIE76, CIE94, CIEDE2000
constexpr int kHeatMapWidth = 200;  // the error map's most pixels across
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
  metricLabel_ = new QLabel;
  metric_ = new QComboBox;
  metric_->setObjectName("MetricCombo");
  for (int m = 0; m < kColourMetrics; ++m) metric_->addItem(QString());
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
  accuracy_ = new QLabel;
  accuracy_->setObjectName("AccuracyLabel");
  heatMap_ = new QLabel;
  heatMap_->setObjectName("ErrorHeatMap");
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
  grid->addWidget(metricLabel_, 3, 0);
  grid->addWidget(metric_, 3, 1);
  grid->addWidget(hue_, 4, 0, 1, 2);
  grid->addWidget(cartoon_, 5, 0);
  grid->addWidget(cartoonColours_, 5, 1, Qt::AlignLeft);
  grid->addWidget(colours_, 6, 0, 1, 2);
  grid->addWidget(resetButton_, 7, 1, Qt::AlignRight);
  grid->addWidget(coloursUsed_, 8, 0);
  grid->addWidget(accuracy_, 8, 1);
  grid->addWidget(heatMap_, 9, 0, 1, 2, Qt::AlignLeft);
  grid->addWidget(cost_, 10, 0);
  grid->addWidget(amounts_, 10, 1, Qt::AlignRight);
  grid->setColumnStretch(1, 1);

  connect(resize_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) emit resizeMethodChosen(index);
  });
  connect(colourMode_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) emit colourModeChosen(index);
  });
  connect(ditherMix_, &QSpinBox::valueChanged, this, &ColourPanel::ditherMixChosen);
  connect(hue_, &QCheckBox::toggled, this, &ColourPanel::hueToggled);
  connect(metric_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) emit metricChosen(index);
  });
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
  metricLabel_->setText(Q(t.Intf(intf::ColourDistance)));
  RelabelItems(metric_, Texts(t, intf::ColourMetrics, kColourMetrics));
  heatMap_->setToolTip(Q(t.Intf(intf::ErrorHeatMapHint)));
  cartoon_->setText(Q(t.Intf(intf::CartoonColours)));
  resetButton_->setText(Q(t.Intf(intf::UseAllColoursAgain)));
  resetAction_->setText(Q(t.Intf(intf::UseAllColoursAgain)));
  RelabelItems(resize_, Texts(t, intf::ResizeMethods, kResizeMethods));
  RelabelItems(colourMode_, Texts(t, intf::ColourModes, kColourModes));

  const std::pair<QWidget*, int> hints[] = {
      {resize_, tips::ResizeMethod},    {colourMode_, tips::ColourMode},
      {ditherMix_, tips::DitherMix},    {hue_, tips::IncludeHue},
      {cartoon_, tips::CartoonColours}, {cartoonColours_, tips::CartoonColourCount},
      {colours_, tips::ColourList},     {resetButton_, tips::UseAllColoursAgain},
  };
  for (const auto& [widget, key] : hints) widget->setToolTip(Q(t.Tips(key)));
  resetAction_->setToolTip(Q(t.Tips(tips::UseAllColoursAgain)));
}

void ColourPanel::Show(const ApplicationState& app) {
  const MosaicSettings& s = app.settings;
  {
    const QSignalBlocker blockers[] = {QSignalBlocker(resize_),        QSignalBlocker(colourMode_),
                                       QSignalBlocker(ditherMix_),     QSignalBlocker(hue_),
                                       QSignalBlocker(metric_),        QSignalBlocker(cartoon_),
                                       QSignalBlocker(cartoonColours_)};
    resize_->setCurrentIndex(std::clamp(s.ResizeMethod, 0, kResizeMethods - 1));
    colourMode_->setCurrentIndex(std::clamp(s.ColourMode, 0, kColourModes - 1));
    // A field that already shows the value keeps the text being typed.
    if (ditherMix_->value() != Round(s.DitherMix)) ditherMix_->setValue(Round(s.DitherMix));
    hue_->setChecked(s.UseHue);
    metric_->setCurrentIndex(static_cast<int>(s.Metric));
    cartoon_->setChecked(s.UseCartoon);
    if (cartoonColours_->value() != s.CartoonColours) cartoonColours_->setValue(s.CartoonColours);
  }
  ditherMix_->setEnabled(s.ColourMode == kColourDithered);
  ditherMixLabel_->setEnabled(s.ColourMode == kColourDithered);
  cartoonColours_->setEnabled(s.UseCartoon);
  hue_->setEnabled(s.Metric == ColourMetric::Rgb);  // the hue term belongs to the RGB distance
  ShowColours(app);
  ShowAccuracy(app);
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

void ColourPanel::ShowAccuracy(const ApplicationState& app) {
  const MatchQuality& quality = app.session.Quality;
  if (quality.empty() || app.session.Creating) {
    accuracy_->clear();
    heatMap_->clear();
    heatMap_->hide();
    mapped_ = {};
    return;
  }
  const LanguageTexts& t = app.texts;
  accuracy_->setText(QStringLiteral("%1: %2 %3, %4 %5")
                         .arg(Q(t.Intf(intf::ColourAccuracy)), Q(t.Intf(intf::AccuracyMean)))
                         .arg(quality.meanDeltaE2000, 0, 'f', 2)
                         .arg(Q(t.Intf(intf::AccuracyP95)))
                         .arg(quality.p95DeltaE2000, 0, 'f', 2));
  // The map is drawn once per mosaic (told apart by its size and figures),
  // not on every refresh of the panel.
  const std::array<double, 4> mapped{static_cast<double>(quality.width), static_cast<double>(quality.height),
                                     quality.meanDeltaE2000, quality.p95DeltaE2000};
  heatMap_->show();
  if (mapped == mapped_) return;
  mapped_ = mapped;
  // At most 200 pixels across, each stud a sharp block of at least a pixel.
  const QImage map = ErrorHeatMap(quality);
  const int scale = std::max(1, kHeatMapWidth / std::max(1, map.width()));
  const QImage shown = map.width() * scale > kHeatMapWidth
                           ? map.scaledToWidth(kHeatMapWidth, Qt::SmoothTransformation)
                           : map.scaled(map.width() * scale, map.height() * scale);
  heatMap_->setPixmap(QPixmap::fromImage(shown));
}

QImage ErrorHeatMap(const MatchQuality& quality) {
  QImage map(std::max(1, quality.width), std::max(1, quality.height), QImage::Format_RGB32);
  map.fill(Qt::black);
  // The ramp's stops: error, red, green, blue.
  constexpr double kStops[][4] = {{0, 20, 40, 120}, {5, 40, 170, 70}, {10, 240, 220, 40}, {20, 220, 30, 30}};
  for (int y = 0; y < quality.height; ++y) {
    for (int x = 0; x < quality.width; ++x) {
      const double error = quality.ErrorAt(x, y);
      size_t k = 1;
      while (k + 1 < std::size(kStops) && error > kStops[k][0]) ++k;
      const double f = std::clamp((error - kStops[k - 1][0]) / (kStops[k][0] - kStops[k - 1][0]), 0.0, 1.0);
      auto channel = [&](int i) {
        return static_cast<int>(kStops[k - 1][i] + f * (kStops[k][i] - kStops[k - 1][i]));
      };
      map.setPixel(x, y, qRgb(channel(1), channel(2), channel(3)));
    }
  }
  return map;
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
