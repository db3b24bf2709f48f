#include "bricklink/ui/BricklinkWindow.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "core/Colour.h"
#include "lang/LanguageTexts.h"
#include "lang/TextKeys.h"
#include "tables/ColourTable.h"

namespace tessellora {

namespace {

// [interactive] texts of the update labels; they have no named key yet.
constexpr int kNewCatalogueText = 86;  // "A new version of the “Bricklink” catalogue is available."
constexpr int kUpToDateText = 139;     // "Your version is up to date."
constexpr int kNoDownloadText = 140;   // "No need to download."
constexpr int kRecommendText = 146;    // "We recommend to download the upgrade."

const QColor kSelectedCell(214, 240, 206);
const QColor kNotAvailableCell(236, 236, 236);
const QColor kSelectedInk(0, 128, 0);
const QColor kNotAvailableInk(200, 0, 0);

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

QString MarkText(SelectionMark mark) {
  switch (mark) {
    case SelectionMark::Selected:
      return QString::fromUtf8(BricklinkWindow::kSelectedMark);
    case SelectionMark::NotAvailable:
      return QString::fromUtf8(BricklinkWindow::kNotAvailableMark);
    default:
      return {};
  }
}

void PaintMark(QPainter* painter, const QRect& rect, SelectionMark mark, const QPalette& palette) {
  painter->fillRect(rect, palette.base());
  if (mark == SelectionMark::None) return;
  painter->save();
  QFont font = painter->font();
  font.setBold(true);
  painter->setFont(font);
  painter->setPen(mark == SelectionMark::Selected ? kSelectedInk : kNotAvailableInk);
  painter->drawText(rect, Qt::AlignCenter, MarkText(mark));
  painter->restore();
}

}  // namespace

// --- the matrix model ---------------------------------------------------------

// The prices or quantities of the matrix, with the marks' colours: a cell
// whose part and colour are both selected is green, a not-available row or
// column grey.
class CatalogueMatrixModel : public QAbstractTableModel {
 public:
  CatalogueMatrixModel(const CatalogueMatrix& matrix, QObject* parent)
      : QAbstractTableModel(parent), matrix_(matrix) {}

  void SetCatalogue(const Catalogue* catalogue) { catalogue_ = catalogue; }
  void SetAmounts(bool amounts) {
    amounts_ = amounts;
    Refresh();
  }
  bool amounts() const { return amounts_; }
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  void Refresh() {
    if (rowCount() > 0 && columnCount() > 0)
      emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : matrix_.Colours();
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : matrix_.Parts();
  }

  QVariant data(const QModelIndex& index, int role) const override {
    const int colour = index.row();
    const int part = index.column();
    switch (role) {
      case Qt::DisplayRole:
        return Q(Cell(colour, part));
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      case Qt::BackgroundRole: {
        const SelectionMark partMark = PartMark(part);
        const SelectionMark colourMark = ColourMark(colour);
        if (partMark == SelectionMark::Selected && colourMark == SelectionMark::Selected &&
            !Cell(colour, part).empty())
          return kSelectedCell;
        if (partMark == SelectionMark::NotAvailable || colourMark == SelectionMark::NotAvailable)
          return kNotAvailableCell;
        return {};
      }
      default:
        return {};
    }
  }

  // The headers as text (the views paint them themselves).
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role == Qt::ToolTipRole) {
      if (orientation == Qt::Vertical) return ColourName(section);
      const CataloguePart* p = Part(section);
      return p ? Q(p->Number + "  " + p->Description + "\n" + p->Category) : QVariant();
    }
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) {
      const std::array<QString, 3> lines = PartLines(section);
      return lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + MarkText(PartMark(section));
    }
    return MarkText(ColourMark(section)) + " " + QString::number(section + 1) + " " + ColourId(section) +
           " " + ColourName(section) + " " + ColourHex(section);
  }

  const std::string& Cell(int colour, int part) const {
    static const std::string kEmpty;
    const auto& grid = amounts_ ? matrix_.Amount : matrix_.Cost;
    if (colour < 0 || static_cast<size_t>(colour) >= grid.size()) return kEmpty;
    const auto& row = grid[static_cast<size_t>(colour)];
    if (part < 0 || static_cast<size_t>(part) >= row.size()) return kEmpty;
    return row[static_cast<size_t>(part)];
  }
  SelectionMark PartMark(int part) const {
    return part >= 0 && part < matrix_.Parts() ? matrix_.PartMarks[static_cast<size_t>(part)]
                                               : SelectionMark::None;
  }
  SelectionMark ColourMark(int colour) const {
    return colour >= 0 && colour < matrix_.Colours() ? matrix_.ColourMarks[static_cast<size_t>(colour)]
                                                     : SelectionMark::None;
  }
  const CataloguePart* Part(int part) const {
    if (!catalogue_ || part < 0 || static_cast<size_t>(part) >= catalogue_->Parts.size()) return nullptr;
    return &catalogue_->Parts[static_cast<size_t>(part)];
  }
  const CatalogueColour* Colour(int colour) const {
    if (!catalogue_ || colour < 0 || static_cast<size_t>(colour) >= catalogue_->Colours.size())
      return nullptr;
    return &catalogue_->Colours[static_cast<size_t>(colour)];
  }
  // "2x4", the part ID and the category.
  std::array<QString, 3> PartLines(int part) const {
    const CataloguePart* p = Part(part);
    if (!p) return {};
    return {QString("%1x%2").arg(p->Width).arg(p->Lengte), Q(p->Number), Q(p->Category)};
  }
  QString ColourId(int colour) const {
    const CatalogueColour* c = Colour(colour);
    return c ? QString::number(c->Number) : QString();
  }
  QString ColourName(int colour) const {
    const CatalogueColour* c = Colour(colour);
    return c ? Q(c->Name) : QString();
  }
  QString ColourHex(int colour) const {
    const CatalogueColour* c = Colour(colour);
    return c ? Q(c->Hex) : QString();
  }

 private:
  const CatalogueMatrix& matrix_;
  const Catalogue* catalogue_ = nullptr;
  bool amounts_ = false;
};

// --- the headers --------------------------------------------------------------

// The part header: size, part ID and category over the part's column, its
// mark below. A click anywhere on a part's header toggles its mark.
class PartHeaderView : public QHeaderView {
  Q_OBJECT

 public:
  explicit PartHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionResizeMode(QHeaderView::Fixed);
    setHighlightSections(false);
    setSectionsClickable(false);
    setDefaultSectionSize(ColumnWidth());
    setFixedHeight(4 * LineHeight() + 2);
  }

  int LineHeight() const { return fontMetrics().height() + 4; }
  int ColumnWidth() const { return std::max(64, fontMetrics().horizontalAdvance("Plate, Round") / 2 + 24); }

 signals:
  void markClicked(int part);

 protected:
  QSize sectionSizeFromContents(int) const override { return {ColumnWidth(), 4 * LineHeight() + 2}; }

  void paintSection(QPainter* painter, const QRect& rect, int part) const override {
    if (!rect.isValid()) return;
    const auto* matrix = static_cast<const CatalogueMatrixModel*>(model());
    const std::array<QString, 3> lines = matrix->PartLines(part);
    const int line = LineHeight();
    painter->save();
    painter->fillRect(rect, palette().button());
    painter->setPen(palette().color(QPalette::ButtonText));
    for (int i = 0; i < 3; ++i) {
      const QRect r(rect.left() + 2, rect.top() + i * line, rect.width() - 4, line);
      QFont font = painter->font();
      font.setBold(i == 1);
      painter->setFont(font);
      painter->drawText(r, Qt::AlignCenter,
                        painter->fontMetrics().elidedText(lines[i], Qt::ElideRight, r.width()));
    }
    const QRect markRect(rect.left() + 1, rect.top() + 3 * line, rect.width() - 2,
                         rect.height() - 3 * line - 1);
    PaintMark(painter, markRect, matrix->PartMark(part), palette());
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
  }

  void mousePressEvent(QMouseEvent* event) override {
    const int part = logicalIndexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && part >= 0) emit markClicked(part);
    event->accept();
  }
};

// The colour list beside the rows: mark, No., colour ID, the name painted in
// the colour, hex. A click on a colour's row header toggles its mark.
class ColourHeaderView : public QHeaderView {
  Q_OBJECT

 public:
  enum Part { kMark, kNo, kId, kName, kHex, kParts };

  explicit ColourHeaderView(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
    setSectionResizeMode(QHeaderView::Fixed);
    setHighlightSections(false);
    setSectionsClickable(false);
    setDefaultSectionSize(fontMetrics().height() + 6);
    const QFontMetrics fm = fontMetrics();
    widths_ = {22, fm.horizontalAdvance("0000") + 10, fm.horizontalAdvance("0000") + 10,
               fm.horizontalAdvance("Trans-Medium Reddish Violet") + 12, fm.horizontalAdvance("DDDDDD") + 12};
    setFixedWidth(Left(kParts));
  }

  // Where a part of the row begins, from the header's left edge.
  int Left(int part) const {
    int x = 0;
    for (int i = 0; i < part; ++i) x += widths_[static_cast<size_t>(i)];
    return x;
  }
  int Width(int part) const { return widths_[static_cast<size_t>(part)]; }

 signals:
  void markClicked(int colour);

 protected:
  QSize sectionSizeFromContents(int) const override { return {Left(kParts), defaultSectionSize()}; }

  void paintSection(QPainter* painter, const QRect& rect, int colour) const override {
    if (!rect.isValid()) return;
    const auto* matrix = static_cast<const CatalogueMatrixModel*>(model());
    auto cell = [&](int part) {
      return QRect(rect.left() + Left(part), rect.top(), Width(part), rect.height());
    };
    painter->save();
    painter->fillRect(rect, palette().button());
    PaintMark(painter, cell(kMark).adjusted(1, 1, -1, -1), matrix->ColourMark(colour), palette());
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(cell(kNo).adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                      QString::number(colour + 1));
    painter->drawText(cell(kId).adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                      matrix->ColourId(colour));
    if (const CatalogueColour* c = matrix->Colour(colour)) {
      const QRect name = cell(kName);
      const Rgb rgb{c->Red, c->Green, c->Blue};
      painter->fillRect(name, QColor(c->Red, c->Green, c->Blue));
      painter->setPen(HslLightness(rgb) > 0.5 ? Qt::black : Qt::white);
      const QRect text = name.adjusted(4, 0, -2, 0);
      painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                        painter->fontMetrics().elidedText(Q(c->Name), Qt::ElideRight, text.width()));
    }
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(cell(kHex).adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      matrix->ColourHex(colour));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->restore();
  }

  void mousePressEvent(QMouseEvent* event) override {
    const int colour = logicalIndexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && colour >= 0) emit markClicked(colour);
    event->accept();
  }

 private:
  std::array<int, kParts> widths_{};
};

namespace {

// The corner above the colour list names the header rows and the list's
// columns.
class CornerTitles : public QObject {
 public:
  CornerTitles(QAbstractButton* corner, PartHeaderView* parts, ColourHeaderView* colours)
      : QObject(corner), corner_(corner), parts_(parts), colours_(colours) {
    corner->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != corner_ || event->type() != QEvent::Paint) return false;
    QPainter painter(corner_);
    const QRect r = corner_->rect();
    painter.fillRect(r, corner_->palette().button());
    painter.setPen(corner_->palette().color(QPalette::ButtonText));
    const int line = parts_->LineHeight();
    static const char* const kRows[] = {"Size", "Part", "Category"};
    for (int i = 0; i < 3; ++i)
      painter.drawText(QRect(r.left(), r.top() + i * line, r.width() - 6, line),
                       Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(kRows[i]));
    const QRect titles(r.left(), r.top() + 3 * line, r.width(), r.height() - 3 * line);
    static const char* const kColumns[] = {"", "No.", "ID", "Name", "Hex"};
    for (int part = 1; part < ColourHeaderView::kParts; ++part) {
      const QRect cell(titles.left() + colours_->Left(part), titles.top(), colours_->Width(part),
                       titles.height());
      const bool number = part == ColourHeaderView::kNo || part == ColourHeaderView::kId;
      painter.drawText(cell.adjusted(4, 0, -4, 0),
                       (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                       QString::fromLatin1(kColumns[part]));
    }
    painter.setPen(corner_->palette().color(QPalette::Mid));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    return true;
  }

 private:
  QAbstractButton* corner_;
  PartHeaderView* parts_;
  ColourHeaderView* colours_;
};

}  // namespace

// --- the window ---------------------------------------------------------------

BricklinkWindow::BricklinkWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), texts_(&LanguageTexts::BuiltinEnglish()) {
  setObjectName("BricklinkForm");
  setWindowTitle("Tessellora - Bricklink Data");
  model_ = new CatalogueMatrixModel(matrix_, this);
  BuildLayout();
  BuildActions();
  resize(1100, 720);
  ShowStatistics();
  ShowVersions();
}

BricklinkWindow::~BricklinkWindow() = default;

QAction* BricklinkWindow::AddCommand(const char* name, const QString& text,
                                     void (BricklinkWindow::*signal)()) {
  auto* action = new QAction(text, this);
  action->setObjectName(QString::fromLatin1(name));
  connect(action, &QAction::triggered, this, signal);
  return action;
}

void BricklinkWindow::BuildActions() {
  auto* menus = new QMenuBar(this);
  layout()->setMenuBar(menus);

  QMenu* table = menus->addMenu("&Table");
  auto mark = [this, table](const char* name, const QString& text, void (BricklinkWindow::*command)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, command);
    table->addAction(action);
  };
  mark("AutoFillColours", "Fill with available colours", &BricklinkWindow::FillWithAvailableColours);
  mark("AutoFillBricks", "Fill with available bricks", &BricklinkWindow::FillWithAvailableBricks);
  mark("ResetTable", "Reset table", &BricklinkWindow::ResetTable);
  table->addSeparator();
  table->addAction(
      AddCommand("CopyFromCurrent", "Copy from current", &BricklinkWindow::copyFromCurrentRequested));
  table->addAction(
      AddCommand("CreateColorTable", "Create colour table", &BricklinkWindow::createTableRequested));
  table->addAction(AddCommand("SaveTable", "Save", &BricklinkWindow::saveTableRequested));
  table->addAction(AddCommand("CopyToCurrent", "Copy to current", &BricklinkWindow::copyToCurrentRequested));
  table->addAction(AddCommand("OpenTable", "Open table", &BricklinkWindow::openTableRequested));
  table->addSeparator();
  auto* exit = new QAction("Exit", this);
  exit->setObjectName("ExitForm");
  connect(exit, &QAction::triggered, this, &QWidget::hide);
  table->addAction(exit);

  QMenu* catalogue = menus->addMenu("&Catalogue");
  checkAction_ = AddCommand("CheckUpdate", "Check for update", &BricklinkWindow::checkUpdateRequested);
  updateAction_ = AddCommand("UpdateDatabase", "Update database", &BricklinkWindow::updateRequested);
  importAction_ = AddCommand("ImportZip", "Import catalogue zip", &BricklinkWindow::importZipRequested);
  catalogue->addAction(checkAction_);
  catalogue->addAction(updateAction_);
  catalogue->addSeparator();
  catalogue->addAction(importAction_);
  updateAction_->setEnabled(false);
}

void BricklinkWindow::BuildLayout() {
  // The buttons along the top.
  auto button = [this](const char* name, const QString& text, void (BricklinkWindow::*signal)()) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, signal);
    return b;
  };
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(
      button("CopyFromCurrentBtn", "Copy from current", &BricklinkWindow::copyFromCurrentRequested));
  buttons->addWidget(button("CreateTableBtn", "Create colour table", &BricklinkWindow::createTableRequested));
  buttons->addWidget(button("CopyToCurrentBtn", "Copy to current", &BricklinkWindow::copyToCurrentRequested));
  buttons->addStretch(1);
  check_ = button("CheckUpdateBtn", "Check for update", &BricklinkWindow::checkUpdateRequested);
  update_ = button("UpdateDatabaseBtn", "Update database", &BricklinkWindow::updateRequested);
  update_->setEnabled(false);
  buttons->addWidget(check_);
  buttons->addWidget(update_);

  // The controls on the left.
  prices_ = new QRadioButton("Prices");
  prices_->setObjectName("RBCost");
  prices_->setChecked(true);
  amounts_ = new QRadioButton(" Amount");
  amounts_->setObjectName("RBAmount");
  connect(amounts_, &QRadioButton::toggled, this, &BricklinkWindow::ShowAmounts);
  priceKind_ = new QComboBox;
  priceKind_->setObjectName("PriceKind");
  for (const char* name : kPriceKindNames) priceKind_->addItem(QString::fromLatin1(name));
  priceKind_->setCurrentIndex(kDefaultPriceKind);
  connect(priceKind_, &QComboBox::currentIndexChanged, this, &BricklinkWindow::ChoosePriceKind);
  estimated_ = new QLabel("Prices: estimated, not live price-guide data");
  estimated_->setObjectName("EstimatedLbl");
  estimated_->setWordWrap(true);
  estimated_->setStyleSheet("color: #a05000;");
  estimated_->hide();

  auto* show = new QGroupBox;
  auto* showLayout = new QVBoxLayout(show);
  auto* radios = new QHBoxLayout;
  radios->addWidget(prices_);
  radios->addWidget(amounts_);
  radios->addStretch(1);
  showLayout->addLayout(radios);
  showLayout->addWidget(priceKind_);
  showLayout->addWidget(estimated_);

  statistics_ = new QLabel;
  statistics_->setObjectName("Label2");
  statistics_->setWordWrap(true);
  picture_ = new QLabel;
  picture_->setObjectName("BrickImg");
  picture_->setFixedSize(200, 150);
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setFrameShape(QFrame::StyledPanel);
  partText_ = new QLabel;
  partText_->setObjectName("PartLbl");
  partText_->setWordWrap(true);
  currentVersion_ = new QLabel;
  currentVersion_->setObjectName("curcatLbl");
  webVersion_ = new QLabel;
  webVersion_->setObjectName("webcatLbl");
  status_ = new QLabel;
  status_->setObjectName("UpdateStatusLbl");
  status_->setWordWrap(true);
  status_->hide();
  progress_ = new QProgressBar;
  progress_->setObjectName("ProgBar");
  progress_->hide();
  cancel_ = new QPushButton("Cancel");
  cancel_->setObjectName("CancelUpdateBtn");
  cancel_->hide();
  connect(cancel_, &QPushButton::clicked, this, &BricklinkWindow::cancelUpdateRequested);

  auto* left = new QWidget;
  left->setFixedWidth(220);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(show);
  leftLayout->addWidget(statistics_);
  leftLayout->addSpacing(8);
  leftLayout->addWidget(picture_);
  leftLayout->addWidget(partText_);
  leftLayout->addStretch(1);
  leftLayout->addWidget(currentVersion_);
  leftLayout->addWidget(webVersion_);
  leftLayout->addWidget(status_);
  leftLayout->addWidget(progress_);
  leftLayout->addWidget(cancel_);

  // The matrix with the part header and the colour list as its headers.
  view_ = new QTableView;
  view_->setObjectName("CostGrid");
  partHeader_ = new PartHeaderView(view_);
  colourHeader_ = new ColourHeaderView(view_);
  view_->setHorizontalHeader(partHeader_);
  view_->setVerticalHeader(colourHeader_);
  view_->setModel(model_);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setWordWrap(false);
  if (auto* corner = view_->findChild<QAbstractButton*>()) {
    corner->setEnabled(false);  // it would select the whole matrix
    new CornerTitles(corner, partHeader_, colourHeader_);
  }
  connect(partHeader_, &PartHeaderView::markClicked, this, &BricklinkWindow::TogglePart);
  connect(colourHeader_, &ColourHeaderView::markClicked, this, &BricklinkWindow::ToggleColour);
  connect(view_, &QTableView::pressed, this, [this](const QModelIndex& index) { ShowPart(index.column()); });

  auto* body = new QHBoxLayout;
  body->addWidget(left);
  body->addWidget(view_, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addLayout(body, 1);
}

void BricklinkWindow::ApplyTexts(const LanguageTexts& texts) {
  texts_ = &texts;
  cancel_->setText(Q(texts.Intf(intf::Cancel)));
  ShowStatistics();
}

void BricklinkWindow::ShowCatalogue(std::shared_ptr<const Catalogue> catalogue, const QString& version,
                                    const QString& pictureFolder) {
  catalogue_ = catalogue ? std::move(catalogue) : std::make_shared<const Catalogue>();
  version_ = version;
  pictureFolder_ = pictureFolder;
  matrix_ = CreateOverview(*catalogue_, priceKind_->currentIndex());
  model_->SetCatalogue(catalogue_.get());
  model_->Reset();
  estimated_->setVisible(catalogue_->EstimatedPrices);
  ShowStatistics();
  ShowVersions();
  ShowPart(matrix_.Parts() > 0 ? 0 : -1);
}

void BricklinkWindow::MarksChanged() {
  model_->Refresh();
  partHeader_->viewport()->update();
  colourHeader_->viewport()->update();
  ShowStatistics();
}

void BricklinkWindow::ShowStatistics() {
  statistics_->setText(Q(StatisticsText(Statistics(matrix_), *texts_)));
}

void BricklinkWindow::ShowVersions() {
  currentVersion_->setText("Catalogue version: " + (version_.isEmpty() ? QString("-") : version_));
  webVersion_->setText(webVersionText_);
  webVersion_->setVisible(!webVersionText_.isEmpty());
}

void BricklinkWindow::TogglePart(int part) {
  if (part < 0 || part >= matrix_.Parts()) return;
  TogglePartMark(matrix_, part);
  MarksChanged();
  ShowPart(part);
}

void BricklinkWindow::ToggleColour(int colour) {
  if (colour < 0 || colour >= matrix_.Colours()) return;
  ToggleColourMark(matrix_, colour);
  MarksChanged();
}

void BricklinkWindow::FillWithAvailableColours() {
  AutoFillColours(matrix_);
  MarksChanged();
}

void BricklinkWindow::FillWithAvailableBricks() {
  AutoFillBricks(matrix_);
  MarksChanged();
}

void BricklinkWindow::ResetTable() {
  ResetMarks(matrix_);
  MarksChanged();
}

void BricklinkWindow::CopyFromTable(const ColourTable& table) {
  SyncWithTable(matrix_, *catalogue_, table);
  MarksChanged();
}

void BricklinkWindow::ChoosePriceKind(int kind) {
  if (kind < 0 || kind >= kPriceKinds) return;
  {
    const QSignalBlocker blocker(priceKind_);
    priceKind_->setCurrentIndex(kind);
  }
  if (catalogue_) FillPrices(matrix_, *catalogue_, kind);
  MarksChanged();
}

void BricklinkWindow::ShowAmounts(bool amounts) {
  {
    const QSignalBlocker blockAmounts(amounts_);
    const QSignalBlocker blockPrices(prices_);
    amounts_->setChecked(amounts);
    prices_->setChecked(!amounts);
  }
  view_->setObjectName(amounts ? "AmountGrid" : "CostGrid");
  model_->SetAmounts(amounts);
}

void BricklinkWindow::ShowPart(int part) {
  shownPart_ = part;
  const CataloguePart* p = model_->Part(part);
  if (!p) {
    picture_->clear();
    partText_->clear();
    return;
  }
  partText_->setText(Q(p->Number) + "  " + Q(p->Description));
  const QString file = pictureFolder_ + "/" + Q(p->Number) + ".jpg";
  QPixmap pixmap;
  if (!pictureFolder_.isEmpty() && QFileInfo::exists(file) && pixmap.load(file)) {
    picture_->setPixmap(
        pixmap.scaled(picture_->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  } else {
    picture_->clear();
    picture_->setText(QString("%1 x %2").arg(p->Width).arg(p->Lengte));
  }
}

// --- the catalogue update -------------------------------------------------------

void BricklinkWindow::ShowUpdateCheck(const CatalogueUpdateInfo& info) {
  webVersionText_ = "On the web: " + Q(info.Version);
  ShowVersions();
  const bool newer = info.Newer;
  status_->setStyleSheet({});
  status_->setText(Q(texts_->Iact(newer ? kNewCatalogueText : kUpToDateText)) + "\n" +
                   Q(texts_->Iact(newer ? kRecommendText : kNoDownloadText)));
  status_->show();
  update_->setEnabled(newer);
  updateAction_->setEnabled(newer);
}

void BricklinkWindow::ShowUpdateFailure(const QString& reason) {
  status_->setStyleSheet("color: #b00000;");
  status_->setText(reason);
  status_->show();
}

void BricklinkWindow::SetUpdateRunning(bool running) {
  progress_->setVisible(running);
  cancel_->setVisible(running);
  if (running) {
    progress_->setRange(0, 0);  // busy until the size is known
    status_->hide();
  } else {
    progress_->reset();
  }
  check_->setEnabled(!running);
  checkAction_->setEnabled(!running);
  importAction_->setEnabled(!running);
  // A download is offered again only by the next check.
  update_->setEnabled(false);
  updateAction_->setEnabled(false);
}

void BricklinkWindow::ShowUpdateProgress(int maximum, int position) {
  if (maximum <= 0) return;
  progress_->setRange(0, maximum);
  progress_->setValue(std::clamp(position, 0, maximum));
}

}  // namespace tessellora

#include "BricklinkWindow.moc"
