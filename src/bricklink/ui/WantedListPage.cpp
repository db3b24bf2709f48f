#include "bricklink/ui/WantedListPage.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "core/Colour.h"

namespace tessellora {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

QColor InkFor(const QColor& fill) {
  return HslLightness(Rgb{fill.red(), fill.green(), fill.blue()}) > 0.5 ? QColor(Qt::black)
                                                                        : QColor(Qt::white);
}

}  // namespace

WantedListPage::WantedListPage(QWidget* parent) : QWidget(parent) {
  setObjectName("ExportPage");
  grid_ = new QTableWidget(0, kWantedColumns);
  grid_->setObjectName("CopyGrid");
  grid_->setHorizontalHeaderLabels(ColumnTitles());
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  // Columns as wide as their titles (the figures are shorter), room for
  // remarks; the last column takes what is left.
  QHeaderView* header = grid_->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setStretchLastSection(true);
  const QFontMetrics fm = header->fontMetrics();
  const QStringList titles = ColumnTitles();
  for (int column = 0; column < kWantedColumns; ++column)
    grid_->setColumnWidth(column,
                          std::max(fm.horizontalAdvance("0.000"), fm.horizontalAdvance(titles[column])) + 12);
  grid_->setColumnWidth(kWantedPartID, fm.horizontalAdvance("3001pr0001") + 12);
  grid_->setColumnWidth(kWantedRemarks, fm.horizontalAdvance("Remarks") * 2 + 12);
  header->setMinimumSectionSize(24);
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) { ShowPicture(row); });

  picture_ = new QLabel;
  picture_->setObjectName("ExportImg");
  picture_->setFixedSize(120, 90);
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setFrameShape(QFrame::StyledPanel);
  count_ = new QLabel;
  count_->setObjectName("ExportCountLbl");
  count_->setWordWrap(true);
  open_ = new QCheckBox(" Open list after creation");
  open_->setObjectName("CBOpenWanted");
  create_ = new QPushButton("Create Wanted List");
  create_->setObjectName("ExportBtn");
  pickABrick_ = new QPushButton("Save as Pick a Brick CSV...");
  pickABrick_->setObjectName("PickABrickBtn");
  partsList_ = new QPushButton("Save parts list as CSV...");
  partsList_->setObjectName("PartsListBtn");
  connect(create_, &QPushButton::clicked, this, &WantedListPage::createWantedListClicked);
  connect(pickABrick_, &QPushButton::clicked, this, &WantedListPage::savePickABrickClicked);
  connect(partsList_, &QPushButton::clicked, this, &WantedListPage::savePartsListClicked);

  // The picture and the commands above the grid, which gets the width.
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(create_);
  buttons->addSpacing(12);
  buttons->addWidget(pickABrick_);
  buttons->addWidget(partsList_);
  buttons->addStretch(1);
  auto* commands = new QVBoxLayout;
  commands->addWidget(count_);
  commands->addWidget(open_);
  commands->addLayout(buttons);
  commands->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(picture_);
  top->addLayout(commands, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(grid_, 1);
}

QStringList WantedListPage::ColumnTitles() {
  return QString::fromLatin1(kWantedHeader).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void WantedListPage::ShowRows(const std::vector<WantedRow>& rows, std::shared_ptr<const Catalogue> catalogue,
                              const QString& pictureFolder) {
  catalogue_ = std::move(catalogue);
  pictureFolder_ = pictureFolder;
  const QColor face = palette().color(QPalette::Button);
  const QColor base = palette().color(QPalette::Base);
  grid_->clearContents();
  grid_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const WantedRow& row = rows[static_cast<size_t>(r)];
    for (int c = 0; c < kWantedColumns; ++c) {
      auto* item = new QTableWidgetItem(Q(row[static_cast<size_t>(c)]));
      QColor fill = Editable(c) ? base : face;
      if (c == kWantedColorID) {
        // A number the catalogue lacks, or no number at all, counts as colour 1.
        bool number = false;
        const int id = item->text().toInt(&number);
        const int found = catalogue_ ? FindCatalogueColour(*catalogue_, number ? id : 1) : -1;
        if (found >= 0) {
          const CatalogueColour& colour = catalogue_->Colours[static_cast<size_t>(found)];
          fill = QColor(colour.Red, colour.Green, colour.Blue);
        }
      }
      item->setBackground(fill);
      item->setForeground(InkFor(fill));
      item->setTextAlignment((c == kWantedPartID || c == kWantedRemarks ? Qt::AlignLeft : Qt::AlignRight) |
                             Qt::AlignVCenter);
      item->setFlags(Editable(c) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                 : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      grid_->setItem(r, c, item);
    }
  }
  long pieces = 0;
  for (const WantedRow& row : rows) pieces += std::atol(row[kWantedAmount].c_str());
  count_->setText(rows.empty() ? QString("No mosaic to export: make a mosaic first.")
                               : QString("%1 pieces in %2 rows").arg(pieces).arg(rows.size()));
  create_->setEnabled(!rows.empty());
  pickABrick_->setEnabled(!rows.empty());
  partsList_->setEnabled(!rows.empty());
  if (!rows.empty()) grid_->setCurrentCell(0, kWantedPartID);
  ShowPicture(rows.empty() ? -1 : 0);
}

std::vector<WantedRow> WantedListPage::Rows() const {
  std::vector<WantedRow> rows(static_cast<size_t>(grid_->rowCount()));
  for (int r = 0; r < grid_->rowCount(); ++r)
    for (int c = 0; c < kWantedColumns; ++c)
      if (const QTableWidgetItem* item = grid_->item(r, c))
        rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = item->text().toStdString();
  return rows;
}

bool WantedListPage::openAfterCreation() const {
  return open_->isChecked();
}

void WantedListPage::ShowPicture(int row) {
  picture_->clear();
  const QTableWidgetItem* part = row >= 0 ? grid_->item(row, kWantedPartID) : nullptr;
  if (!part) return;
  const QString file = pictureFolder_ + "/" + part->text() + ".jpg";
  QPixmap pixmap;
  if (!pictureFolder_.isEmpty() && QFileInfo::exists(file) && pixmap.load(file))
    picture_->setPixmap(
        pixmap.scaled(picture_->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  else
    picture_->setText(part->text());
}

}  // namespace tessellora
