#pragma once
// The "Print options" window: a preview of the result picture on a page
// outline, the orientation, page fill or a centred picture at a scale, the
// sheets of a poster across and down, and the paper. Its choices stay from
// one opening to the next; the scale starts at its maximum every time.
// Printing itself is done by its owner on the buttons' requests.

#include <QImage>
#include <QWidget>

#include "core/Image.h"
#include "output/ui/PosterPrinting.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace tessellora {

class LanguageTexts;

class PrintPreviewArea;

class PrintOptionsWindow : public QWidget {
  Q_OBJECT

 public:
  // The left panel: the preview area and 30 pixels around it.
  static constexpr int kPanelMargin = 30;

  // A tool window of `mainWindow`, kept above it.
  explicit PrintOptionsWindow(QWidget* mainWindow);

  void ApplyTexts(const LanguageTexts& texts);

  // Prepares the window for `result`: the preview, the scale bar's range
  // for its fitting scale, the bar at its maximum.
  void FormInitiate(const Image& result);

  // The choices as they stand.
  PrintChoices Choices() const;
  const Image& result() const { return result_; }

  // The handlers of the controls.
  void ChangeOrientation();
  void CenterImage();
  void SetPageFill();
  void ScaleChange();
  void SetNrOfPages();
  // "Cancel": hides the window and lets the picture go.
  void CancelPrinting();

  QRadioButton* landscapeButton() const { return orient1_; }
  QRadioButton* portraitButton() const { return orient2_; }
  QRadioButton* fillButton() const { return fillBox_; }
  QRadioButton* centreButton() const { return centerBox_; }
  QSlider* scaleBar() const { return scaleBar_; }
  QLabel* scaleLabel() const { return scaleLabel_; }
  QSpinBox* horSpin() const { return horSpin_; }
  QSpinBox* verSpin() const { return verSpin_; }
  QComboBox* paperBox() const { return paperBox_; }
  QPushButton* printButton() const { return printButton_; }
  QPushButton* previewButton() const { return previewButton_; }
  QPushButton* pdfButton() const { return pdfButton_; }

 signals:
  void printRequested();
  void previewRequested();
  void pdfRequested();

 private:
  void ShowScale();

  Image result_;
  double fittingScale_ = 1;
  PrintPreviewArea* preview_;
  QGroupBox* orientationGroup_;
  QGroupBox* layoutGroup_;
  QRadioButton* orient1_;
  QRadioButton* orient2_;
  QRadioButton* fillBox_;
  QRadioButton* centerBox_;
  QLabel* scaleTitle_;
  QSlider* scaleBar_;
  QLabel* scaleLabel_;
  QLabel* horTitle_;
  QSpinBox* horSpin_;
  QLabel* verTitle_;
  QSpinBox* verSpin_;
  QLabel* paperTitle_;
  QComboBox* paperBox_;
  QPushButton* printButton_;
  QPushButton* previewButton_;
  QPushButton* pdfButton_;
  QPushButton* cancelButton_;
};

// The preview: a page outline in the chosen orientation with tick marks at
// the sheet divisions, and the picture drawn smoothly where printing puts it
// on that page: filling it from the top-left, or centred at the zoom.
class PrintPreviewArea : public QWidget {
  Q_OBJECT

 public:
  explicit PrintPreviewArea(QWidget* parent);

  void SetPicture(const QImage& picture);
  void SetChoices(bool landscape, bool centre, double zoom, int across, int down);
  // The page outline inside the panel.
  QRect Outline() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  bool landscape_ = true;
  bool centre_ = false;
  double zoom_ = 1;
  int across_ = 1;
  int down_ = 1;
};

}  // namespace tessellora
