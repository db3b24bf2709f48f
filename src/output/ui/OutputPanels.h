#pragma once
// The main window's panels of the outputs: "Print special" (the PDF
// blueprint's paper, pages and switches, and its Save PDF button) and "Save
// options" (what the spreadsheet's layout cells show and their line colour).

#include <QGroupBox>

#include "lang/LanguageTexts.h"
#include "output/PdfBlueprint.h"
#include "output/XlsxBlueprint.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace tessellora {

class PrintSpecialPanel : public QGroupBox {
  Q_OBJECT

 public:
  explicit PrintSpecialPanel(QWidget* parent = nullptr);

  void ApplyTexts(const LanguageTexts& texts);
  // The pages label for a mosaic of this size.
  void SetMosaicSize(int width, int height);
  // The studs per page (the baseplate's width, or 32).
  void SetStudsPerPage(int studs);

  // The paper, orientation, studs per page and the switches as chosen.
  PdfOptions Options() const;
  void SetSwitches(bool largeFont, bool coloursOnNewPage);
  bool LargeFont() const;
  bool ColoursOnNewPage() const;
  bool OpenAfterSaving() const;

  QSpinBox* studsPerPage() const { return studs_; }
  QLabel* pagesLabel() const { return pages_; }
  QPushButton* saveButton() const { return save_; }

 signals:
  void savePdfClicked();
  void switchesChanged();

 private:
  void CalculateMultiplePages();

  QLabel* paperLabel_ = nullptr;
  QComboBox* paper_ = nullptr;
  QLabel* orientationLabel_ = nullptr;
  QComboBox* orientation_ = nullptr;
  QLabel* studsLabel_ = nullptr;
  QSpinBox* studs_ = nullptr;
  QLabel* pagesCaption_ = nullptr;
  QLabel* pages_ = nullptr;
  QCheckBox* largeFont_ = nullptr;
  QCheckBox* newPage_ = nullptr;
  QCheckBox* autoOpen_ = nullptr;
  QPushButton* save_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

class SaveOptionsPanel : public QGroupBox {
  Q_OBJECT

 public:
  explicit SaveOptionsPanel(QWidget* parent = nullptr);

  void ApplyTexts(const LanguageTexts& texts);
  void SetLabel(XlsxLabel label);
  XlsxLabel Label() const;
  // The line colour as RRGGBB.
  void SetLineColour(uint32_t rgb);
  uint32_t LineColour() const { return lineColour_; }

 signals:
  void labelChanged(XlsxLabel label);
  // The line swatch was clicked (choose a colour) or the default swatch
  // (ask whether to reset it).
  void lineColourClicked();
  void defaultColourClicked();

 private:
  QLabel* outputLabel_ = nullptr;
  QRadioButton* sequence_ = nullptr;
  QRadioButton* code_ = nullptr;
  QRadioButton* name_ = nullptr;
  QLabel* lineLabel_ = nullptr;
  QToolButton* lineSwatch_ = nullptr;     // Xbox
  QToolButton* defaultSwatch_ = nullptr;  // YBox
  uint32_t lineColour_ = kDefaultXlsxLineColour;
};

}  // namespace tessellora
