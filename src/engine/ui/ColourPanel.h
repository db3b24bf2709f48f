#pragma once
// The main window's "Colours" panel: how the picture is resized and its
// colours are matched (the colour mode with its dither mix, the colour
// distance, the hue factor, cartoon colours), the table's colours with the
// ones in use ticked and the pieces the mosaic uses of each, how many
// colours the mosaic uses and how close they come to the picture (with a
// small map of the error per stud), its estimated cost, and the button of
// the cost summary.

#include <QImage>
#include <QString>
#include <array>

#include "app/ui/PanelGroup.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tessellora {

struct MatchQuality;

// The error of every stud as a picture of one pixel per stud: CIEDE2000 0
// dark blue, through green (5) and yellow (10) to red (20 and more).
QImage ErrorHeatMap(const MatchQuality& quality);

class ColourPanel : public PanelGroup {
  Q_OBJECT

 public:
  explicit ColourPanel(QWidget* parent = nullptr);

  // The methods and switches of matching, the table's colours and their
  // switches, the colours used; the cost summary only once there is a
  // mosaic. The colour list is built again only when the table's colours
  // differ, so it keeps its place. After a creation each colour the mosaic
  // uses shows its pieces: "Reddish Brown  (245)". The dither mix is for
  // "Colour dithered" only, the cartoon's count for cartoon colours.
  void Show(const ApplicationState& app) override;
  // The colours used while the colour limiting runs its rounds.
  void ShowColoursUsed(const LanguageTexts& texts, int used);
  // "Est. Cost: 12 EUR" as the last creation or currency change gave it.
  void ShowEstimatedCost(const QString& label);

  QComboBox* resizeCombo() const { return resize_; }
  QComboBox* colourModeCombo() const { return colourMode_; }
  QListWidget* colourList() const { return colours_; }
  QPushButton* amountsButton() const { return amounts_; }
  QSpinBox* ditherMixSpin() const { return ditherMix_; }
  QCheckBox* hueSwitch() const { return hue_; }
  QComboBox* metricCombo() const { return metric_; }
  QLabel* accuracyLabel() const { return accuracy_; }
  QLabel* heatMap() const { return heatMap_; }
  QCheckBox* cartoonSwitch() const { return cartoon_; }
  QSpinBox* cartoonSpin() const { return cartoonColours_; }
  QPushButton* resetColoursButton() const { return resetButton_; }

 signals:
  void resizeMethodChosen(int method);
  void colourModeChosen(int mode);
  void ditherMixChosen(int percent);
  void hueToggled(bool on);
  void metricChosen(int metric);
  void cartoonToggled(bool on);
  void cartoonColoursChosen(int colours);
  // The user ticked (or cleared) colour `index` of the table.
  void colourSwitched(int index, bool active);
  // "Use all colours again", from the button under the list or the list's
  // context menu: every colour the table keeps is ticked again.
  void resetColoursClicked();
  void amountsClicked();

 protected:
  void ApplyPanelTexts(const LanguageTexts& texts) override;

 private:
  void ShowColours(const ApplicationState& app);
  void ShowAccuracy(const ApplicationState& app);

  QLabel* resizeLabel_ = nullptr;
  QComboBox* resize_ = nullptr;
  QLabel* colourModeLabel_ = nullptr;
  QComboBox* colourMode_ = nullptr;
  QLabel* ditherMixLabel_ = nullptr;
  QSpinBox* ditherMix_ = nullptr;
  QCheckBox* hue_ = nullptr;
  QLabel* metricLabel_ = nullptr;
  QComboBox* metric_ = nullptr;
  QLabel* accuracy_ = nullptr;
  QLabel* heatMap_ = nullptr;
  std::array<double, 4> mapped_{};  // size and figures of the mosaic the map shows
  QCheckBox* cartoon_ = nullptr;
  QSpinBox* cartoonColours_ = nullptr;
  QListWidget* colours_ = nullptr;
  QPushButton* resetButton_ = nullptr;
  QAction* resetAction_ = nullptr;
  QLabel* coloursUsed_ = nullptr;
  QLabel* cost_ = nullptr;
  QPushButton* amounts_ = nullptr;
};

// The status line after a creation that switched colours off: how many, and
// how to have them back; empty when it switched none off.
QString ColoursSwitchedOffMessage(const LanguageTexts& texts, int switchedOff);

}  // namespace tessellora
