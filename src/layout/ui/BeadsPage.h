#pragma once
// The main window's beads panel, shown while a beads table is loaded: the
// bead brands whose colours make a new beads table ("Update colour set"),
// the pegboards as thumbnails with their peg size, "Apply pegboard", the
// peg size correction of the beads drawn, and the start of the Goo editor
// that shapes the picture to the chosen board.

#include <string>
#include <vector>

#include "app/ui/PanelGroup.h"
#include "layout/Pegboard.h"
#include "tables/Palettes.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tessellora {

class BeadsPage : public PanelGroup {
  Q_OBJECT

 public:
  explicit BeadsPage(QWidget* parent = nullptr);

  void Show(const ApplicationState& app) override;
  // The boards of the pegboard folder as thumbnails; the settings' board is
  // selected.
  void ShowBoards(const std::vector<PegboardFile>& boards, const std::string& chosen);

  QCheckBox* brandSwitch(BeadBrand brand) const { return brands_[static_cast<int>(brand)]; }
  QPushButton* updateButton() const { return update_; }
  QListWidget* boardList() const { return boards_; }
  QCheckBox* applySwitch() const { return apply_; }
  QSpinBox* correctionSpin() const { return correction_; }
  QPushButton* gooButton() const { return goo_; }

 signals:
  void brandToggled(BeadBrand brand, bool on);
  void updateColourSetClicked();
  // The file name of the board clicked in the list.
  void boardChosen(const std::string& file);
  void applyPegboardToggled(bool on);
  void correctionChosen(int correction);
  void gooClicked();

 protected:
  void ApplyPanelTexts(const LanguageTexts& texts) override;

 private:
  QLabel* brandsLabel_ = nullptr;
  QCheckBox* brands_[4] = {};
  QPushButton* update_ = nullptr;
  QLabel* boardsLabel_ = nullptr;
  QListWidget* boards_ = nullptr;
  QCheckBox* apply_ = nullptr;
  QLabel* correctionLabel_ = nullptr;
  QSpinBox* correction_ = nullptr;
  QPushButton* goo_ = nullptr;
  std::vector<std::string> boardFiles_;  // per list row
};

}  // namespace tessellora
