#pragma once
// The BrickLink colour table window: the catalogue's parts (columns) and
// colours (rows) in one matrix of prices or quantities, with a check mark
// per part and per colour. The part header (size, ID, category, mark) and the
// colour list (mark, No., ID, name painted in its colour, hex) are the
// matrix's own headers, so the three scroll together and stay in view. A
// click on a mark toggles it; the statistics line, the picture of the part
// and the auto-fills follow the marks.
//
// The window owns the matrix and its marks (they stay while it is hidden)
// and paints from a snapshot of the catalogue, so the application's copy may
// be replaced meanwhile. What needs the application (building a table and
// making it current, opening a table, the catalogue update) it asks for with
// signals; the owner answers and shows the outcome here.

#include <QString>
#include <QWidget>
#include <memory>

#include "bricklink/Catalogue.h"
#include "bricklink/CatalogueMatrix.h"
#include "bricklink/CatalogueUpdate.h"

class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace tessellora {

struct ColourTable;
class LanguageTexts;
class CatalogueMatrixModel;
class PartHeaderView;
class ColourHeaderView;

class BricklinkWindow : public QWidget {
  Q_OBJECT

 public:
  // The marks as the headers show them.
  static constexpr const char* kSelectedMark = "\u2713";
  static constexpr const char* kNotAvailableMark = "\u2717";

  // A window of its own, owned by `mainWindow`.
  explicit BricklinkWindow(QWidget* mainWindow);
  ~BricklinkWindow() override;

  // Shows a catalogue: the overview is made anew (prices of the chosen kind,
  // the first part and colour selected). `version` is the catalogue's
  // version; part pictures are `pictureFolder`/<part>.jpg.
  void ShowCatalogue(std::shared_ptr<const Catalogue> catalogue, const QString& version,
                     const QString& pictureFolder);
  void ApplyTexts(const LanguageTexts& texts);

  // The commands on the marks.
  void TogglePart(int part);
  void ToggleColour(int colour);
  void FillWithAvailableColours();
  void FillWithAvailableBricks();
  void ResetTable();
  // The parts and colours of the loaded colour table become the selection.
  void CopyFromTable(const ColourTable& table);
  void ChoosePriceKind(int kind);
  void ShowAmounts(bool amounts);
  // The picture (and description) of a part; nothing shown for -1.
  void ShowPart(int part);

  // The catalogue update as the owner runs it.
  void ShowUpdateCheck(const CatalogueUpdateInfo& info);
  void ShowUpdateFailure(const QString& reason);
  // While the update runs: the progress bar and Cancel, the other update
  // commands off.
  void SetUpdateRunning(bool running);
  void ShowUpdateProgress(int maximum, int position);

  const CatalogueMatrix& matrix() const { return matrix_; }
  const Catalogue* catalogue() const { return catalogue_.get(); }
  int shownPart() const { return shownPart_; }
  QTableView* matrixView() const { return view_; }
  QLabel* statisticsLabel() const { return statistics_; }
  QLabel* estimatedLabel() const { return estimated_; }
  QLabel* pictureLabel() const { return picture_; }
  QComboBox* priceKindBox() const { return priceKind_; }
  QRadioButton* pricesButton() const { return prices_; }
  QRadioButton* amountButton() const { return amounts_; }
  QProgressBar* progressBar() const { return progress_; }
  QPushButton* updateButton() const { return update_; }
  QLabel* currentVersionLabel() const { return currentVersion_; }
  QLabel* webVersionLabel() const { return webVersion_; }
  QLabel* statusLabel() const { return status_; }

 signals:
  // The owner builds the table of matrix() and makes it current: under a
  // name it asks for, over the current table file, or as the temporary set.
  void createTableRequested();
  void saveTableRequested();
  void copyToCurrentRequested();
  // The owner calls CopyFromTable with the loaded table.
  void copyFromCurrentRequested();
  void openTableRequested();
  void checkUpdateRequested();
  void updateRequested();
  void cancelUpdateRequested();
  void importZipRequested();

 private:
  void BuildActions();
  void BuildLayout();
  QAction* AddCommand(const char* name, const QString& text, void (BricklinkWindow::*signal)());
  // The matrix, its headers and the statistics after a change of the marks.
  void MarksChanged();
  void ShowStatistics();
  void ShowVersions();

  std::shared_ptr<const Catalogue> catalogue_;
  CatalogueMatrix matrix_;
  QString pictureFolder_;
  QString version_;
  int shownPart_ = -1;
  const LanguageTexts* texts_;

  CatalogueMatrixModel* model_ = nullptr;
  PartHeaderView* partHeader_ = nullptr;
  ColourHeaderView* colourHeader_ = nullptr;
  QTableView* view_ = nullptr;
  QRadioButton* prices_ = nullptr;
  QRadioButton* amounts_ = nullptr;
  QComboBox* priceKind_ = nullptr;
  QLabel* estimated_ = nullptr;
  QLabel* statistics_ = nullptr;
  QLabel* picture_ = nullptr;
  QLabel* partText_ = nullptr;
  QLabel* currentVersion_ = nullptr;
  QLabel* webVersion_ = nullptr;
  QLabel* status_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* check_ = nullptr;
  QPushButton* update_ = nullptr;
  QAction* checkAction_ = nullptr;
  QAction* updateAction_ = nullptr;
  QAction* importAction_ = nullptr;
  QString webVersionText_;
};

}  // namespace tessellora
