#pragma once
// The catalogue copy as four read-only pages of the main window: the
// part-colour combinations (" Partslist "), the colours with their names
// painted in their colour (" Colours "), and the used and new price guides.
// The pages are added to the tab widget the first time they are opened and
// show a snapshot of the catalogue.

#include <QObject>
#include <QString>
#include <array>
#include <memory>

#include "bricklink/Catalogue.h"

class QTabWidget;
class QTableView;

namespace tessellora {

class CatalogueListModel;

class CatalogueDataPages : public QObject {
  Q_OBJECT

 public:
  enum Page { kPartsList, kColours, kUsedPrices, kNewPrices, kPages };

  explicit CatalogueDataPages(QTabWidget* pages);
  ~CatalogueDataPages() override;

  void Show(std::shared_ptr<const Catalogue> catalogue);
  // Adds the pages when they are not there yet and makes the first current.
  void Open();

  static QString Title(Page page);
  // The grid of a page; nullptr before the pages were first opened.
  QTableView* grid(Page page) const { return grids_[page]; }

 private:
  QTabWidget* pages_;
  std::shared_ptr<const Catalogue> catalogue_;
  std::array<CatalogueListModel*, kPages> models_{};
  std::array<QTableView*, kPages> grids_{};
};

}  // namespace tessellora
