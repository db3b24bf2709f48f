#pragma once
// The main window's "3D display" panel: how the result picture shows the
// bricks. Studs shaded in 3D or flat, drawn as bricks, tubes or pearls, and
// the two depths the light and dark edges of every brick are made with.
// Pixels per stud belong to the size, so they stay in the size panel.

#include "app/ui/PanelGroup.h"
#include "core/MosaicSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace tessellora {

class RenderPanel : public PanelGroup {
  Q_OBJECT

 public:
  explicit RenderPanel(QWidget* parent = nullptr);

  void Show(const ApplicationState& app) override;

  QCheckBox* show3DSwitch() const { return show3D_; }
  QComboBox* displayCombo() const { return display_; }
  QSpinBox* depthSpin() const { return depth_; }
  QSpinBox* shadeSpin() const { return shade_; }

 signals:
  void show3DToggled(bool on);
  void displayChosen(StudDisplay display);
  // "Depth intensity" and "Shade colour depth": the shades of every colour
  // follow them.
  void depthChosen(int intensity);
  void shadeDepthChosen(int depth);

 protected:
  void ApplyPanelTexts(const LanguageTexts& texts) override;

 private:
  QCheckBox* show3D_ = nullptr;
  QLabel* displayLabel_ = nullptr;
  QComboBox* display_ = nullptr;
  QLabel* depthLabel_ = nullptr;
  QSpinBox* depth_ = nullptr;
  QLabel* shadeLabel_ = nullptr;
  QSpinBox* shade_ = nullptr;
};

}  // namespace tessellora
