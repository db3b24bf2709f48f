#pragma once
// The Builder's edit panel: a panel floating over the viewer, dragged by its
// header. It shows the selected brick and the colour picked for it (two
// 40 x 40 previews with their labels), the colour picker (the table's
// colours on the luminance-chroma plane or in a grid, switched by two
// buttons) with the figures of the colour under the mouse, and the buttons
// of the edit. It only shows and reports; the window applies.

#include <QFrame>
#include <QImage>
#include <vector>

#include "builder/BuilderModel.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace tessellora {

class BuilderColourPicker;

class BuilderEditPanel : public QFrame {
  Q_OBJECT

 public:
  explicit BuilderEditPanel(QWidget* parent);
  ~BuilderEditPanel() override;

  // The table's colours in both pickers; the picker shows the plane.
  void ShowColours(const ColourTable& table);
  // The selected brick: its colour in the current-brick preview (and, unless
  // `keepNewColour`, in the new-brick preview) and its labels; nothing
  // selected clears them.
  void ShowSelection(const QImage& brick, const QString& colour, const QString& size, const QString& position,
                     bool keepNewColour);
  void ClearSelection();
  // The colour picked for the brick.
  void ShowNewColour(const QImage& brick);
  // The figures of the colour under the mouse in the picker; the new-brick
  // preview is crossed out while that colour is not available for the shape.
  void ShowColourInfo(const ColourInfo& info);
  void ClearColourInfo();

  // The picker shows the grid (true) or the plane.
  void ShowGrid(bool grid);
  bool gridShown() const { return grid_; }

  void SetTitle(const QString& title);

  QWidget* picker() const;
  QCheckBox* allBox() const { return all_; }
  QPushButton* applyButton() const { return apply_; }
  QPushButton* undoButton() const { return undo_; }
  QPushButton* saveButton() const { return save_; }
  QToolButton* planeButton() const { return planeButton_; }
  QToolButton* gridButton() const { return gridButton_; }
  QLabel* colourInfoLabel() const { return infoColour_; }
  QLabel* costLabel() const { return infoCost_; }

 signals:
  void colourClicked(int colour);
  // The colour under the mouse in the picker; -1 when none is.
  void colourHovered(int colour);
  void applyClicked();
  void undoClicked();
  void saveClicked();
  void closeClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowNewPreview();

  BuilderColourPicker* picker_;
  bool grid_ = false;
  QWidget* header_;
  QLabel* title_;
  QPoint dragOffset_;
  bool dragging_ = false;
  QLabel* current_;
  QLabel* new_;
  QImage newBrick_;
  bool crossedOut_ = false;
  QLabel* selectedColour_;
  QLabel* selectedSize_;
  QLabel* selectedPosition_;
  QLabel* infoColour_;
  QLabel* infoUsed_;
  QLabel* infoAvailable_;
  QLabel* infoCost_;
  QToolButton* planeButton_;
  QToolButton* gridButton_;
  QCheckBox* all_;
  QPushButton* apply_;
  QPushButton* undo_;
  QPushButton* save_;
};

}  // namespace tessellora
