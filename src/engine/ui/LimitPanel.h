#pragma once
// The main window's "Colour limiting" panel: the largest number of colours
// the mosaic may use, whether the least used colours are taken out round by
// round towards it (and how many per round), and the minimum amount of
// pieces a size of a colour needs to stay in the mosaic, absolute and as a
// percentage of all studs.

#include "app/ui/PanelGroup.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

namespace tessellora {

class LimitPanel : public PanelGroup {
  Q_OBJECT

 public:
  explicit LimitPanel(QWidget* parent = nullptr);

  // The switches and their numbers: the colour limit only with its switch
  // on, the speed only while iterating. The limit and the two minimum fields
  // are locked while a mosaic is being made (the limiting reads them).
  void Show(const ApplicationState& app) override;

  QCheckBox* limitSwitch() const { return limitSwitch_; }
  QSpinBox* limitSpin() const { return limit_; }
  QCheckBox* iterateSwitch() const { return iterateSwitch_; }
  QSpinBox* speedSpin() const { return speed_; }
  QSpinBox* minimumSpin() const { return minimum_; }
  QDoubleSpinBox* percentSpin() const { return percent_; }

 signals:
  void limitToggled(bool on);
  void limitChosen(int colours);
  void iterateToggled(bool on);
  void speedChosen(int speed);
  // The minimum amount was edited in pieces, or as a percentage of all
  // studs; the window sets the other one from it.
  void minimumEdited(int pieces);
  void percentEdited(double percent);

 protected:
  void ApplyPanelTexts(const LanguageTexts& texts) override;

 private:
  QCheckBox* limitSwitch_ = nullptr;
  QSpinBox* limit_ = nullptr;
  QCheckBox* iterateSwitch_ = nullptr;
  QSpinBox* speed_ = nullptr;
  QLabel* minimumLabel_ = nullptr;
  QSpinBox* minimum_ = nullptr;
  QDoubleSpinBox* percent_ = nullptr;
};

}  // namespace tessellora
