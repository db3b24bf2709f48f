#pragma once
// The cost summary window: per used colour and brick shape how many bricks
// the mosaic needs and what they cost, with row, column and grand totals.
// Tables with two or more shapes get a grid of colours by shapes under a
// picture of upright column titles; tables with one shape list the colours
// in two to four pairs of name and value columns. "Amount" and "Cost" switch
// between the two grids of the current kind.

#include <QSize>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "output/Amounts.h"

class QLabel;
class QPixmap;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tessellora {

struct ColourTable;
class LanguageTexts;

class CostSummaryWindow : public QWidget {
  Q_OBJECT

 public:
  // The help text of the window's help button ([information] key).
  static constexpr int kHelpInformationKey = 40;
  // The grids' default sizes before the guide-line allowance; larger when
  // the window's font needs more.
  static constexpr int kDefaultColumnWidth = 64;
  static constexpr int kDefaultRowHeight = 24;

  // A tool window of `mainWindow`, always on top.
  explicit CostSummaryWindow(QWidget* mainWindow);

  // Fills everything from the table's current result and shows the window,
  // sized to the grid within `mainClientSize` (the main window's client area).
  void ShowSummary(const ColourTable& table, const LanguageTexts& texts, const std::string& currencyCode,
                   int unity, bool guidelines, QSize mainClientSize);
  // The captions of the controls; the grids take new texts on the next fill.
  void ApplyTexts(const LanguageTexts& texts);
  // The guide-line switch: grid lines and the column and row sizes.
  void SetGuidelines(bool guidelines);
  // Shows the amount or the cost grid of the current kind, as the radio
  // buttons say.
  void SelectInfoType();

  bool singleShape() const { return singleShape_; }
  const GridMetrics& metrics() const { return metrics_; }
  QTableWidget* amountGrid() const { return amountGrid_; }
  QTableWidget* costGrid() const { return costGrid_; }
  QTableWidget* amountGridOne() const { return amountGridOne_; }
  QTableWidget* costGridOne() const { return costGridOne_; }
  QRadioButton* amountButton() const { return amountButton_; }
  QRadioButton* costButton() const { return costButton_; }
  QLabel* totalLabel(int n) const;  // Label1..Label3
  QLabel* titleImage() const { return titleImage_; }
  QPushButton* helpButton() const { return helpButton_; }

  // The colour a grid cell names, or -1: column 0 of the two-shape grids,
  // the name columns of the single-shape grids.
  int ColourOfCell(const QTableWidget* grid, int row, int column) const;
  // Its red, green and blue; throws std::out_of_range for a colour the
  // table did not have.
  const Rgb& ColourRgb(int colour) const { return colourRgb_.at(static_cast<size_t>(colour)); }
  // A failure while painting a cell, for the log.
  void ReportDrawError(const QString& line);

 signals:
  // The help button: the owner shows [information] `informationKey` under
  // the caption "Information on " + `topic`.
  void helpRequested(int informationKey, const QString& topic);
  // A line for the logbook.
  void logMessage(const QString& line);

 private:
  QTableWidget* NewGrid(const char* name, bool single);
  void FillTwoShapes(const CostSummary& summary, QSize mainClientSize);
  void FillSingleShape(const CostSummary& summary, QSize mainClientSize);
  // cw, rh and the value column width for the window's font.
  GridMetrics Metrics(bool guidelines) const;
  // Column widths and row heights of all four grids from the metrics.
  void ApplyMetrics();
  // The column titles, drawn upright, as wide as `columnWidth` per column.
  QPixmap ColumnTitles(const std::vector<std::string>& titles, int columnWidth) const;
  int TextWidth(const std::string& text) const;
  // The window's size for the last fill, within the main window.
  void FitWindow();

  bool singleShape_ = false;
  bool guidelines_ = false;
  GridMetrics metrics_;
  int column0Width_ = 0;  // column 0 of the two-shape grids
  int nameWidth_ = 0;     // the name columns of the single-shape grids
  std::vector<int> rowColours_;
  SingleShapeGrids single_;
  std::vector<Rgb> colourRgb_;
  QString helpTopic_;
  bool filled_ = false;
  int topPanelHeight_ = 0;
  QSize mainClient_;
  int usedShapes_ = 0;
  int usedColours_ = 0;
  SingleShapeLayout singleLayout_;
  std::vector<std::string> titles_;  // the column titles of the two-shape grids

  QWidget* topPanel_;
  QWidget* controls_;
  QRadioButton* amountButton_;
  QRadioButton* costButton_;
  QLabel* labels_[3];
  QPushButton* helpButton_;
  QLabel* titleImage_;
  QTableWidget* amountGrid_;
  QTableWidget* costGrid_;
  QTableWidget* amountGridOne_;
  QTableWidget* costGridOne_;
};

}  // namespace tessellora
