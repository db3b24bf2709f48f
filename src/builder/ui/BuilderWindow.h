#pragma once
// "Tessellora Builder": the finished mosaic brick by brick. The viewer shows
// the stud ground with one picture layer per ticked colour over it (a colour
// check box in the list at the right shows or hides its layer); the labels
// under it say where the mouse is, and a follow-me text names the brick
// under it. A click selects a brick; the edit panel picks its new colour and
// applies it, to the brick or to every like brick, with an undo.
//
// The window drives a BuilderModel the owner hands it once the layers are
// built; every change goes through the model into the application's layout,
// counts, cost and result picture, and mosaicChanged() tells the owner to
// show them. Saving the layers and rebuilding need the application: the
// window asks for them with signals.

#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

#include "builder/BuilderModel.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;
class QVBoxLayout;

namespace tessellora {

class BuilderCanvas;
class BuilderEditPanel;
class LanguageTexts;

class BuilderWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMinimumZoom = 40;
  static constexpr int kMaximumZoom = 200;

  // A window of its own, owned by `mainWindow`, always on top.
  explicit BuilderWindow(QWidget* mainWindow);
  ~BuilderWindow() override;

  void ApplyTexts(const LanguageTexts& texts);

  // The model with its layers built: the viewer, the colour list and the
  // pickers start over with it, zoomed to fit. `metric`: the mouse position
  // in centimetres, else inches. `showEditPanel`: the preference "Always
  // show editor in Builder".
  void Open(std::unique_ptr<BuilderModel> model, bool metric, bool showEditPanel);
  // Not built again: no model, no layers, no history; the window hides.
  void Reset();
  bool Built() const { return model_ != nullptr; }
  BuilderModel* model() const { return model_.get(); }
  // 50 pixels below and 24 right of the main window's corner, 100 pixels
  // smaller in both directions.
  void PlaceBeside(const QWidget& mainWindow);
  // While the owner's worker runs, nothing may change the mosaic.
  void SetBusy(bool busy);

  // The commands of the controls, callable without the mouse.
  // ShowEditBrick on a cell (0-based); in the quick-apply state the picked
  // colour is applied at once. False outside the mosaic.
  bool SelectCell(int x, int y);
  // SelectNewBrick: false when the colour cannot be picked for the brick.
  bool PickColour(int colour);
  // ApplyChange and UndoEdit: false when nothing changed.
  bool ApplyChange();
  bool UndoEdit();
  // Colour layer `layer` (counted from 0) shown or hidden; "All colors".
  void ShowLayer(int layer, bool visible);
  void ShowAllLayers(bool visible);
  void ZoomTo(int percent);
  void ZoomToFit();
  void ShowEditPanel(bool show);
  void ShowFollowMe(bool show);
  // A key held over the viewer: clicks apply the colour picked last.
  void SetQuickApply(bool on);

  int zoom() const { return zoom_; }
  // The visible layers composed at the Builder's scale.
  const QImage& picture() const { return composite_; }
  int layerCount() const { return static_cast<int>(layerBoxes_.size()); }
  QWidget* canvas() const;
  QSlider* zoomBar() const { return zoomBar_; }
  QCheckBox* allColoursBox() const { return allColours_; }
  QCheckBox* followMeSwitch() const { return showFollowMe_; }
  QLabel* followMeLabel() const { return followMe_; }
  QLabel* mousePositionLabel() const { return mousePosition_; }
  QLabel* studPositionLabel() const { return studPosition_; }
  QLabel* brickPositionLabel() const { return brickPosition_; }
  QLabel* sizeLabel() const { return brickSize_; }
  QPushButton* rebuildButton() const { return rebuild_; }
  QPushButton* editPanelButton() const { return editButton_; }
  BuilderEditPanel* editPanel() const { return panel_; }

 signals:
  // An Apply or Undo changed the layout, the counts, the cost and the
  // result picture.
  void mosaicChanged();
  void saveLayersRequested();
  // RebuildViewer: the owner asks and builds the window anew.
  void rebuildRequested();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class BuilderCanvas;
  void BuildLayout();
  void ShowLayerList();
  // The composed picture of the visible layers, in a rectangle of the
  // Builder's pixels or whole.
  void Compose(const QRect& area);
  void ComposeAll();
  void Redraw(const std::vector<ChangedBrick>& changed);
  // The selected brick in the panel and the selection frame.
  void ShowSelection();
  QImage BrickPicture(int colour) const;
  void ShowHoveredColour(int colour);
  // ViewerMouseMove: the labels and the follow-me text.
  void CanvasHover(QPoint canvas, QPoint viewport);
  void CanvasLeft();
  void CanvasClick(QPoint canvas);
  // The selection frames in canvas pixels: one around the brick, or one
  // around each cell of a Ministeck L-shape; none without a selection.
  std::vector<QRect> SelectionFrames() const;
  double Zoom() const { return zoom_ / 100.0; }

  std::unique_ptr<BuilderModel> model_;
  BuilderWords words_;
  bool metric_ = true;
  std::vector<bool> visible_;
  QImage composite_;
  int zoom_ = kMinimumZoom;
  bool busy_ = false;

  QSlider* zoomBar_ = nullptr;
  QLabel* zoomLabel_ = nullptr;
  QPushButton* fullSize_ = nullptr;
  QPushButton* fit_ = nullptr;
  QCheckBox* showFollowMe_ = nullptr;
  QPushButton* editButton_ = nullptr;
  QPushButton* rebuild_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  BuilderCanvas* canvas_ = nullptr;
  QLabel* followMe_ = nullptr;
  QCheckBox* allColours_ = nullptr;
  QVBoxLayout* layerList_ = nullptr;
  std::vector<QCheckBox*> layerBoxes_;
  QLabel* mousePosition_ = nullptr;
  QLabel* studPosition_ = nullptr;
  QLabel* brickPosition_ = nullptr;
  QLabel* brickSize_ = nullptr;
  BuilderEditPanel* panel_ = nullptr;
};

}  // namespace tessellora
