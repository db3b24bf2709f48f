#pragma once
// The main window's "Ministeck options" panel, shown while a Ministeck table
// is loaded: how the pieces are laid out (fewer single squares, cost,
// L-shapes, the random seed) and the prices of a set and of a strip of
// single squares that the estimated cost is counted in.

#include <cstdint>
#include <string>

#include "app/ui/PanelGroup.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tessellora {

class MinisteckPanel : public PanelGroup {
  Q_OBJECT

 public:
  explicit MinisteckPanel(QWidget* parent = nullptr);

  // The settings' choices; the panel shows itself only for a Ministeck table.
  void Show(const ApplicationState& app) override;

  QCheckBox* minimiseSwitch() const { return minimise_; }
  QCheckBox* optimiseSwitch() const { return optimise_; }
  QCheckBox* lShapesSwitch() const { return lShapes_; }
  QLineEdit* setPriceEdit() const { return setPrice_; }
  QLineEdit* stripPriceEdit() const { return stripPrice_; }
  QLineEdit* seedEdit() const { return seed_; }

 signals:
  void minimiseToggled(bool on);
  void optimiseToggled(bool on);
  void lShapesToggled(bool on);
  // The price texts as typed: a text that is no number counts as 0.15.
  void setPriceEdited(const std::string& text);
  void stripPriceEdited(const std::string& text);
  void seedChosen(uint64_t seed);

 protected:
  void ApplyPanelTexts(const LanguageTexts& texts) override;

 private:
  QCheckBox* minimise_ = nullptr;
  QCheckBox* optimise_ = nullptr;
  QCheckBox* lShapes_ = nullptr;
  QLabel* setPriceLabel_ = nullptr;
  QLineEdit* setPrice_ = nullptr;
  QLabel* stripPriceLabel_ = nullptr;
  QLineEdit* stripPrice_ = nullptr;
  QLabel* seedLabel_ = nullptr;
  QLineEdit* seed_ = nullptr;
};

}  // namespace tessellora
