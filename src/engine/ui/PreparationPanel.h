#pragma once
// The main window's "Source preparation" page: the colour weights, contrast
// and saturation of the source picture, the photo filter laid over it, the
// chroma key that makes a picked colour see-through, and the colour test
// patch of the table; with a preview of the filtered picture, a preview of
// the keyed picture (where a click picks the key colour) and the picture's
// colour chart.
//
// The previews are made from a copy of the picture reduced to at most
// kPreviewSide pixels on its long side, on a thread of their own: while one
// is being made only the newest request waits, so a dragged slider never
// queues up work. The page is idle while it is hidden.

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>

#include "app/ui/PanelGroup.h"
#include "core/Image.h"
#include "core/MosaicSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

namespace tessellora {

// A picture scaled to fit the view, on a chequered light grey ground or on
// a plain colour, that reports clicks as positions in the picture it stands
// for (which may be larger than the preview it shows).
class PreparationView : public QWidget {
  Q_OBJECT

 public:
  explicit PreparationView(QWidget* parent = nullptr);

  // The preview and the size of the picture whose positions clicks report.
  void SetPicture(const QImage& preview, QSize pictureSize);
  // A plain background instead of the chequer; nothing brings it back.
  void SetBackground(std::optional<QColor> colour);
  // Whether clicks pick positions.
  void SetPicking(bool picking);

  const QImage& preview() const { return preview_; }
  // Where the picture's top left corner is drawn, and its scale in percent
  // of the picture's own size.
  QPoint offset() const;
  double zoomPercent() const;

  QSize sizeHint() const override { return {240, 240}; }

 signals:
  // Left click: the picture position under the mouse (maybe outside it).
  void positionPicked(int x, int y);
  // Right click.
  void clearRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage preview_;
  QSize pictureSize_;
  std::optional<QColor> background_;
  bool picking_ = false;
};

class PreparationPanel : public PanelGroup {
  Q_OBJECT

 public:
  // The long side of the pictures the previews are made from.
  static constexpr int kPreviewSide = 400;
  // The side of the picture's colour chart.
  static constexpr int kChartSide = 124;

  explicit PreparationPanel(QWidget* parent = nullptr);
  ~PreparationPanel() override;

  // The settings' weights, contrast, saturation, filter and key, whether
  // transparency is applied; the previews when anything they show changed.
  // The picture itself is copied only when the page has none yet.
  void Show(const ApplicationState& app) override;
  // As Show, with the session's picture copied again: it has changed.
  void ShowNewPicture(const ApplicationState& app);

  // No preview is being made or waits to be made.
  bool PreviewsDone() const;

  PreparationView* filterView() const { return filterView_; }
  PreparationView* transparencyView() const { return transparencyView_; }
  QLabel* colourChart() const { return chart_; }

 signals:
  // A weight, contrast or saturation slider moved, or Reset set all five to 0.
  void adjustmentsChosen(int red, int green, int blue, int contrast, int saturation);
  // The filter switched, its blend mode or its transparency chosen.
  void filterChosen(bool apply, int effect, int transparency);
  // The filter's colour swatch was pressed: the window asks for a colour.
  void filterColourClicked();
  void transparencyToggled(bool on);
  // A key colour picked on the transparency view (packed 0x00BBGGRR), cleared
  // by a right click (-1), or its tolerance or feather chosen.
  void keyChosen(int colour, int tolerance, int feather);
  void testPatchClicked();

 protected:
  void ApplyPanelTexts(const LanguageTexts& texts) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct PreviewRequest;
  struct PreviewPictures;
  class PreviewThread;

  // Runs on the previews' thread.
  static PreviewPictures MakePreviews(const PreviewRequest& request);

  void BuildControls();
  void BuildLayout();
  void Connect();
  void EmitAdjustments();
  void EmitFilter();
  void EmitKey(int colour);
  void PickKey(int x, int y);
  void ShowLabels();
  void ShowSwatches();
  void ShowBackground();
  void CopyPicture(const Image& picture);
  // Asks for previews of the state last shown, when they would differ from
  // the last ones asked for and the page is visible.
  void RefreshPreviews();
  void ShowPreviews(const PreviewPictures& pictures);

  QSlider* red_ = nullptr;
  QSlider* green_ = nullptr;
  QSlider* blue_ = nullptr;
  QSlider* contrast_ = nullptr;
  QSlider* saturation_ = nullptr;
  QLabel* redLabel_ = nullptr;
  QLabel* greenLabel_ = nullptr;
  QLabel* blueLabel_ = nullptr;
  QLabel* contrastLabel_ = nullptr;
  QLabel* saturationLabel_ = nullptr;
  QPushButton* reset_ = nullptr;

  QCheckBox* applyFilter_ = nullptr;
  QToolButton* filterColour_ = nullptr;
  QLabel* blendLabel_ = nullptr;
  QComboBox* blendMode_ = nullptr;
  QLabel* filterTransparencyLabel_ = nullptr;
  QSlider* filterTransparency_ = nullptr;

  QCheckBox* applyTransparency_ = nullptr;
  QLabel* keyLabel_ = nullptr;
  QLabel* keyColour_ = nullptr;
  QLabel* ownAlpha_ = nullptr;
  QLabel* toleranceLabel_ = nullptr;
  QSlider* tolerance_ = nullptr;
  QLabel* featherLabel_ = nullptr;
  QSlider* feather_ = nullptr;
  QLabel* backgroundLabel_ = nullptr;
  QSlider* background_ = nullptr;

  QPushButton* testPatch_ = nullptr;

  QLabel* filterCaption_ = nullptr;
  QLabel* transparencyCaption_ = nullptr;
  PreparationView* filterView_ = nullptr;
  PreparationView* transparencyView_ = nullptr;
  QLabel* chartCaption_ = nullptr;
  QLabel* chart_ = nullptr;

  // The texts the labels are made of.
  QString redText_, greenText_, blueText_, contrastText_, saturationText_;
  QString filterTransparencyText_, toleranceText_, featherText_;

  // The colours the swatches show (packed; the key -1 while none is picked).
  int filterColourShown_ = 0;
  int keyColourShown_ = -1;

  // The picture as the session holds it (the key colour is picked from it)
  // and its reduced copy the previews are made from; the serial tells the
  // copies of two pictures apart.
  Image picture_;
  std::shared_ptr<const Image> reduced_;
  int pictureSerial_ = 0;
  MosaicSettings shownSettings_;
  int mosaicWidth_ = 0;
  int mosaicHeight_ = 0;
  std::unique_ptr<PreviewThread> previews_;
};

}  // namespace tessellora
