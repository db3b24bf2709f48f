#pragma once
// The main window's "Export" page: the BrickLink wanted list of the finished
// mosaic as an editable grid (one row per part and colour), the picture of
// the selected row's part, and the buttons that write the list as BrickLink
// XML or as CSV. The grid's figures are read-only on the button-face grey;
// the values the user may change (maximum price, minimum quantity,
// condition, remarks, notify) are on the base colour. The ColorID cell is
// painted in its BrickLink colour.

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "bricklink/Catalogue.h"
#include "bricklink/WantedList.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tessellora {

class WantedListPage : public QWidget {
  Q_OBJECT

 public:
  explicit WantedListPage(QWidget* parent = nullptr);

  static QString Title() { return QStringLiteral("Export"); }
  // The column titles, taken from the wanted list's header line.
  static QStringList ColumnTitles();
  // The columns the user edits.
  static bool Editable(int column) { return column >= kWantedMaxPrice; }

  // The rows to edit; the catalogue colours the ColorID cells, and part
  // pictures are `pictureFolder`/<part>.jpg.
  void ShowRows(const std::vector<WantedRow>& rows, std::shared_ptr<const Catalogue> catalogue,
                const QString& pictureFolder);
  // The grid as it stands, with the user's edits.
  std::vector<WantedRow> Rows() const;
  bool openAfterCreation() const;

  QTableWidget* grid() const { return grid_; }
  QLabel* pictureLabel() const { return picture_; }
  QCheckBox* openCheck() const { return open_; }
  QPushButton* createButton() const { return create_; }

 signals:
  void createWantedListClicked();
  void savePickABrickClicked();
  void savePartsListClicked();

 private:
  void ShowPicture(int row);

  std::shared_ptr<const Catalogue> catalogue_;
  QString pictureFolder_;
  QTableWidget* grid_;
  QLabel* picture_;
  QLabel* count_;
  QCheckBox* open_;
  QPushButton* create_;
  QPushButton* pickABrick_;
  QPushButton* partsList_;
};

}  // namespace tessellora
