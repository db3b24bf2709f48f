#include "output/ui/CostSummaryWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "lang/LanguageTexts.h"
#include "lang/TextKeys.h"
#include "tables/ColourTable.h"

namespace tessellora {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

bool InByteRange(const Rgb& c) {
  auto ok = [](int v) { return v >= 0 && v <= 255; };
  return ok(c.red) && ok(c.green) && ok(c.blue);
}

// Paints the colour-name cells in their colour; every other cell as usual.
class ColourNameDelegate : public QStyledItemDelegate {
 public:
  ColourNameDelegate(CostSummaryWindow* window, QTableWidget* grid, const char* errorPrefix)
      : QStyledItemDelegate(grid), window_(window), grid_(grid), errorPrefix_(errorPrefix) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    try {
      PaintCell(painter, option, index);
    } catch (const std::exception& e) {
      window_->ReportDrawError(QString::fromLatin1(errorPrefix_) + QString::fromLocal8Bit(e.what()));
    }
    painter->restore();
  }

 private:
  void PaintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int colour = window_->ColourOfCell(grid_, index.row(), index.column());
    if (colour < 0) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    const Rgb& rgb = window_->ColourRgb(colour);
    if (!InByteRange(rgb)) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    const QRect r = option.rect;
    painter->fillRect(r, QColor(rgb.red, rgb.green, rgb.blue));
    painter->setPen(window_->palette().color(QPalette::Window));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    painter->setPen(HslLightness(rgb) > 0.5 ? Qt::black : Qt::white);
    painter->setFont(option.font);
    painter->drawText(r.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
  }

  CostSummaryWindow* window_;
  QTableWidget* grid_;
  const char* errorPrefix_;
};

void FillGrid(QTableWidget* grid, const SummaryGrid& cells) {
  grid->clearContents();
  grid->setRowCount(cells.rows);
  grid->setColumnCount(cells.columns);
  for (int r = 0; r < cells.rows; ++r) {
    for (int c = 0; c < cells.columns; ++c) {
      auto* item = new QTableWidgetItem(Q(cells.At(r, c)));
      item->setFlags(Qt::ItemIsEnabled);
      grid->setItem(r, c, item);
    }
  }
}

void SizeRows(QTableWidget* grid, int rowHeight) {
  grid->verticalHeader()->setDefaultSectionSize(rowHeight);
  for (int r = 0; r < grid->rowCount(); ++r) grid->setRowHeight(r, rowHeight);
}

}  // namespace

CostSummaryWindow::CostSummaryWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("AmountsForm");
  setWindowTitle("Tessellora - Cost summary");

  topPanel_ = new QWidget(this);
  topPanel_->setObjectName("TopPanel");
  controls_ = new QWidget(topPanel_);
  amountButton_ = new QRadioButton(controls_);
  amountButton_->setObjectName("RBAmount");
  amountButton_->setChecked(true);
  costButton_ = new QRadioButton(controls_);
  costButton_->setObjectName("RBCost");
  for (int i = 0; i < 3; ++i) {
    labels_[i] = new QLabel(controls_);
    labels_[i]->setObjectName(QString("Label%1").arg(i + 1));
  }
  helpButton_ = new QPushButton("?", controls_);
  helpButton_->setObjectName("AmountHelpBtn");
  helpButton_->setFixedSize(24, 22);
  titleImage_ = new QLabel(topPanel_);
  titleImage_->setObjectName("RotImg");
  titleImage_->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  // The titles may reach past a narrow window; they never widen it.
  titleImage_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

  auto* controlsLayout = new QVBoxLayout(controls_);
  controlsLayout->setContentsMargins(6, 4, 4, 4);
  controlsLayout->setSpacing(2);
  controlsLayout->addWidget(amountButton_);
  controlsLayout->addWidget(costButton_);
  controlsLayout->addSpacing(4);
  for (QLabel* label : labels_) controlsLayout->addWidget(label);
  controlsLayout->addSpacing(4);
  controlsLayout->addWidget(helpButton_, 0, Qt::AlignLeft);
  controlsLayout->addStretch(1);

  auto* top = new QHBoxLayout(topPanel_);
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);
  top->addWidget(controls_, 0, Qt::AlignLeft | Qt::AlignTop);
  top->addWidget(titleImage_, 1);

  amountGrid_ = NewGrid("AmountGrid", false);
  costGrid_ = NewGrid("CostGrid", false);
  amountGridOne_ = NewGrid("AmountGridOne", true);
  costGridOne_ = NewGrid("CostGridOne", true);

  // The grid fills the window below the top panel, as the size rules expect.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(topPanel_);
  for (QTableWidget* grid : {amountGrid_, costGrid_, amountGridOne_, costGridOne_}) {
    layout->addWidget(grid, 1);
    grid->hide();
  }
  amountGrid_->show();

  connect(amountButton_, &QRadioButton::toggled, this, [this] { SelectInfoType(); });
  connect(costButton_, &QRadioButton::toggled, this, [this] { SelectInfoType(); });
  connect(helpButton_, &QPushButton::clicked, this,
          [this] { emit helpRequested(kHelpInformationKey, helpTopic_); });
  ApplyTexts(LanguageTexts::BuiltinEnglish());
}

QTableWidget* CostSummaryWindow::NewGrid(const char* name, bool single) {
  auto* grid = new QTableWidget(this);
  grid->setObjectName(name);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setMinimumSectionSize(1);
  grid->verticalHeader()->setMinimumSectionSize(1);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  grid->setFocusPolicy(Qt::NoFocus);
  grid->setWordWrap(false);
  // The window's size rules decide its height, not the scroll area's minimum.
  grid->setMinimumSize(1, 1);
  grid->setItemDelegate(new ColourNameDelegate(this, grid, single ? "Draw error 2: " : "Draw error 1: "));
  return grid;
}

QLabel* CostSummaryWindow::totalLabel(int n) const {
  return n >= 1 && n <= 3 ? labels_[n - 1] : nullptr;
}

void CostSummaryWindow::ApplyTexts(const LanguageTexts& texts) {
  amountButton_->setText(Q(texts.Intf(intf::Amount)));
  costButton_->setText(Q(texts.Intf(intf::Cost)));
  helpButton_->setText(Q(texts.Intf(intf::HelpMark)));
  helpTopic_ = Q(texts.Intf(intf::CostSummary));
  if (filled_) labels_[0]->setText(Q(texts.Iact(iact::GrandTotal) + ":"));
}

int CostSummaryWindow::TextWidth(const std::string& text) const {
  return fontMetrics().horizontalAdvance(Q(text));
}

void CostSummaryWindow::ShowSummary(const ColourTable& table, const LanguageTexts& texts,
                                    const std::string& currencyCode, int unity, bool guidelines,
                                    QSize mainClientSize) {
  ApplyTexts(texts);
  const CostSummary summary = BuildCostSummary(table, texts, currencyCode, unity);
  colourRgb_ = table.ColourRGB;
  singleShape_ = summary.singleShape;
  labels_[0]->setText(Q(summary.label1));
  labels_[1]->setText(Q(summary.label2));
  labels_[2]->setText(Q(summary.label3));
  guidelines_ = guidelines;

  metrics_ = Metrics(guidelines);

  if (singleShape_) {
    FillSingleShape(summary, mainClientSize);
  } else {
    setWindowTitle(Q(texts.Iact(iact::CostAmountSummary)));
    FillTwoShapes(summary, mainClientSize);
  }
  filled_ = true;
  show();
  raise();
}

void CostSummaryWindow::FillTwoShapes(const CostSummary& summary, QSize mainClientSize) {
  rowColours_ = summary.rowColours;
  single_ = SingleShapeGrids{};
  FillGrid(amountGrid_, summary.amountGrid);
  FillGrid(costGrid_, summary.costGrid);

  // Column 0 holds the names and, above it, the controls of the top panel,
  // so that the titles start over column 1.
  const int frame = amountGrid_->frameWidth();
  int names = 0;
  for (int r = 0; r < summary.amountGrid.rows; ++r)
    names = std::max(names, TextWidth(summary.amountGrid.At(r, 0)));
  controls_->setMinimumWidth(0);
  controls_->setMaximumWidth(QWIDGETSIZE_MAX);
  column0Width_ = std::max(names + 12, controls_->sizeHint().width() - frame);
  controls_->setFixedWidth(column0Width_ + frame);

  titles_ = summary.columnTitles;
  const QPixmap titles = ColumnTitles(titles_, metrics_.columnWidth);
  titleImage_->setPixmap(titles);
  titleImage_->show();
  const int titlesHeight = static_cast<int>(titles.height() / titles.devicePixelRatio());
  topPanelHeight_ = std::max(controls_->sizeHint().height(), titlesHeight);
  topPanel_->setFixedHeight(topPanelHeight_);
  ApplyMetrics();

  mainClient_ = mainClientSize;
  usedShapes_ = summary.UsedShapes();
  usedColours_ = summary.UsedColours();
  amountButton_->setChecked(true);
  SelectInfoType();
  FitWindow();
}

void CostSummaryWindow::FillSingleShape(const CostSummary& summary, QSize mainClientSize) {
  rowColours_.clear();
  titles_.clear();
  titleImage_->clear();
  titleImage_->hide();
  controls_->setMinimumWidth(0);
  controls_->setMaximumWidth(QWIDGETSIZE_MAX);
  controls_->setFixedWidth(controls_->sizeHint().width());
  topPanelHeight_ = controls_->sizeHint().height();
  topPanel_->setFixedHeight(topPanelHeight_);

  const SingleShapeLayout layout =
      SingleShapePairs(summary.UsedColours(), metrics_.rowHeight, topPanelHeight_, mainClientSize.height());
  single_ = LayOutSingleShape(summary, layout);
  FillGrid(amountGridOne_, single_.amount);
  FillGrid(costGridOne_, single_.cost);
  int names = 0;
  for (const SummaryEntry& e : summary.entries) names = std::max(names, TextWidth(e.name));
  nameWidth_ = std::max(metrics_.columnWidth, names + 12);
  ApplyMetrics();

  mainClient_ = mainClientSize;
  singleLayout_ = layout;
  SelectInfoType();
  FitWindow();
}

void CostSummaryWindow::FitWindow() {
  SummaryWindowInputs in;
  in.column0Width = column0Width_;
  in.columnWidth = metrics_.columnWidth;
  in.rowHeight = metrics_.rowHeight;
  in.shapes = usedShapes_;
  in.colours = usedColours_;
  in.guidelines = guidelines_;
  in.topPanelHeight = topPanelHeight_;
  in.mainClientWidth = mainClient_.width();
  in.mainClientHeight = mainClient_.height();
  in.scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const ClientSize size =
      singleShape_ ? SingleShapeClientSize(nameWidth_, metrics_.valueColumnWidth, singleLayout_, in)
                   : SummaryClientSize(in);
  resize(size.width, size.height);
}

void CostSummaryWindow::ApplyMetrics() {
  for (QTableWidget* grid : {amountGrid_, costGrid_}) {
    grid->setShowGrid(guidelines_);
    grid->horizontalHeader()->setDefaultSectionSize(metrics_.columnWidth);
    for (int c = 0; c < grid->columnCount(); ++c)
      grid->setColumnWidth(c, c == 0 ? column0Width_ : metrics_.columnWidth);
    SizeRows(grid, metrics_.rowHeight);
  }
  for (QTableWidget* grid : {amountGridOne_, costGridOne_}) {
    grid->setShowGrid(guidelines_);
    for (int c = 0; c < grid->columnCount(); ++c)
      grid->setColumnWidth(c, c % 2 == 0 ? nameWidth_ : metrics_.valueColumnWidth);
    SizeRows(grid, metrics_.rowHeight);
  }
}

GridMetrics CostSummaryWindow::Metrics(bool guidelines) const {
  // The grid defaults, widened where the font needs it.
  const QFontMetrics fm = fontMetrics();
  const int columnWidth = std::max(kDefaultColumnWidth, fm.horizontalAdvance("     00000") + 8);
  const int rowHeight = std::max(kDefaultRowHeight, fm.height() + 6);
  const int valueWidth = std::max(kDefaultColumnWidth, fm.horizontalAdvance("     0000.00") + 8);
  return SetDefaultColumnWidths(columnWidth, rowHeight, valueWidth, guidelines);
}

void CostSummaryWindow::SetGuidelines(bool guidelines) {
  guidelines_ = guidelines;
  metrics_ = Metrics(guidelines);
  if (!titles_.empty()) titleImage_->setPixmap(ColumnTitles(titles_, metrics_.columnWidth));
  ApplyMetrics();
  if (filled_) FitWindow();
}

void CostSummaryWindow::SelectInfoType() {
  const bool cost = costButton_->isChecked();
  QTableWidget* shown =
      singleShape_ ? (cost ? costGridOne_ : amountGridOne_) : (cost ? costGrid_ : amountGrid_);
  // Hidden first, so that two grids never claim room at once and stretch
  // the window.
  for (QTableWidget* grid : {amountGrid_, costGrid_, amountGridOne_, costGridOne_}) {
    if (grid != shown) grid->hide();
  }
  shown->show();
}

QPixmap CostSummaryWindow::ColumnTitles(const std::vector<std::string>& titles, int columnWidth) const {
  const QFontMetrics fm = fontMetrics();
  int widest = 0;
  for (const std::string& title : titles) widest = std::max(widest, TextWidth(title));
  const int count = static_cast<int>(titles.size());
  const int width = widest + 10;
  const int height = std::max(count * columnWidth, ColumnTitleTop(count - 1, columnWidth) + fm.height() + 2);
  const qreal ratio = devicePixelRatioF();
  QImage image(QSize(width, height) * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setFont(font());
    painter.setPen(Qt::black);
    for (int i = 0; i < count; ++i) {
      painter.drawText(QRect(4, ColumnTitleTop(i, columnWidth), width - 4, fm.height()),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Q(titles[static_cast<size_t>(i)]));
    }
  }
  // Turned so that the titles read upwards, their ends towards the grid.
  QImage turned = image.transformed(QTransform().rotate(270));
  turned.setDevicePixelRatio(ratio);
  return QPixmap::fromImage(turned);
}

int CostSummaryWindow::ColourOfCell(const QTableWidget* grid, int row, int column) const {
  if (grid == amountGrid_ || grid == costGrid_) {
    if (column != 0 || row < 0 || static_cast<size_t>(row) >= rowColours_.size()) return -1;
    return rowColours_[static_cast<size_t>(row)];
  }
  if (grid == amountGridOne_ || grid == costGridOne_) return single_.ColourAt(column, row);
  return -1;
}

void CostSummaryWindow::ReportDrawError(const QString& line) {
  emit logMessage(line);
}

}  // namespace tessellora
