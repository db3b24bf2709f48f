#include "bricklink/ui/CatalogueDataPages.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHeaderView>
#include <QStringList>
#include <QTabWidget>
#include <QTableView>

#include "core/Colour.h"

namespace tessellora {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

const QStringList kPriceColumns = {"No.", "PartID", "ColorID", "Lots", "Qty", "Min", "Avg", "QtyAvg", "Max"};

}  // namespace

// One of the four lists; rows are numbered from 1 as in the files.
class CatalogueListModel : public QAbstractTableModel {
 public:
  CatalogueListModel(CatalogueDataPages::Page page, QObject* parent)
      : QAbstractTableModel(parent), page_(page) {}

  void SetCatalogue(const Catalogue* catalogue) {
    beginResetModel();
    catalogue_ = catalogue;
    endResetModel();
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    if (parent.isValid() || !catalogue_) return 0;
    switch (page_) {
      case CatalogueDataPages::kPartsList:
        return static_cast<int>(catalogue_->Bricks.size());
      case CatalogueDataPages::kColours:
        return static_cast<int>(catalogue_->Colours.size());
      case CatalogueDataPages::kUsedPrices:
        return static_cast<int>(catalogue_->UsedPrices.size());
      default:
        return static_cast<int>(catalogue_->NewPrices.size());
    }
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(Headers().size());
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return Headers().value(section);
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!catalogue_ || !index.isValid()) return {};
    const size_t row = static_cast<size_t>(index.row());
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
      return QVariant::fromValue((IsText(column) ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    if (page_ == CatalogueDataPages::kColours && column == 2 &&
        (role == Qt::BackgroundRole || role == Qt::ForegroundRole)) {
      const CatalogueColour& c = catalogue_->Colours[row];
      if (role == Qt::BackgroundRole) return QColor(c.Red, c.Green, c.Blue);
      return HslLightness(Rgb{c.Red, c.Green, c.Blue}) > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
    }
    if (role != Qt::DisplayRole) return {};
    if (column == 0) return QString::number(index.row() + 1);
    switch (page_) {
      case CatalogueDataPages::kPartsList: {
        const CatalogueBrick& b = catalogue_->Bricks[row];
        const QString cells[] = {Q(b.PartID), QString::number(b.ColorID), QString::number(b.Sold)};
        return cells[column - 1];
      }
      case CatalogueDataPages::kColours: {
        const CatalogueColour& c = catalogue_->Colours[row];
        const QString cells[] = {
            QString::number(c.Number), Q(c.Name), Q(c.Hex), QString::number(c.Red), QString::number(c.Green),
            QString::number(c.Blue)};
        return cells[column - 1];
      }
      default: {
        const PriceRow& p = page_ == CatalogueDataPages::kUsedPrices ? catalogue_->UsedPrices[row]
                                                                     : catalogue_->NewPrices[row];
        const std::string* cells[] = {&p.PartID, &p.ColorID, &p.Lots,   &p.Qty,
                                      &p.Min,    &p.Avg,     &p.QtyAvg, &p.Max};
        return Q(*cells[column - 1]);
      }
    }
  }

 private:
  QStringList Headers() const {
    switch (page_) {
      case CatalogueDataPages::kPartsList:
        return {"No.", "PartID", "ColorID", "Sold lots"};
      case CatalogueDataPages::kColours:
        return {"No.", "ColorID", "Name", "Hex", "Red", "Green", "Blue"};
      default:
        return kPriceColumns;
    }
  }
  bool IsText(int column) const {
    if (page_ == CatalogueDataPages::kColours) return column == 2 || column == 3;
    return column == 1;
  }

  CatalogueDataPages::Page page_;
  const Catalogue* catalogue_ = nullptr;
};

CatalogueDataPages::CatalogueDataPages(QTabWidget* pages) : QObject(pages), pages_(pages) {
  for (int page = 0; page < kPages; ++page)
    models_[static_cast<size_t>(page)] = new CatalogueListModel(static_cast<Page>(page), this);
}

CatalogueDataPages::~CatalogueDataPages() = default;

QString CatalogueDataPages::Title(Page page) {
  static const char* const kTitles[] = {" Partslist ", " Colours ", " Bricklink used prices ",
                                        " Bricklink new prices "};
  return QString::fromLatin1(kTitles[page]);
}

void CatalogueDataPages::Show(std::shared_ptr<const Catalogue> catalogue) {
  catalogue_ = std::move(catalogue);
  for (CatalogueListModel* model : models_) model->SetCatalogue(catalogue_.get());
}

void CatalogueDataPages::Open() {
  for (int page = 0; page < kPages; ++page) {
    QTableView*& grid = grids_[static_cast<size_t>(page)];
    if (!grid) {
      grid = new QTableView;
      grid->setObjectName(QStringLiteral("CatalogueGrid%1").arg(page));
      grid->setModel(models_[static_cast<size_t>(page)]);
      grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
      grid->verticalHeader()->hide();
      grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
      grid->horizontalHeader()->setDefaultSectionSize(80);
      if (page == kColours) grid->setColumnWidth(2, 220);
    }
    if (pages_->indexOf(grid) < 0) pages_->addTab(grid, Title(static_cast<Page>(page)));
  }
  pages_->setCurrentWidget(grids_[kPartsList]);
}

}  // namespace tessellora
