#pragma once
// The Goo page: the editor in which the user warps ("goos") or paints the
// source picture to fit a shaped pegboard, shown by the main window in place
// of the result viewer. The view shows the working picture with the board's
// guide blended over it; a preview of the beads on the board shows while its
// button is held.

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layout/Goo.h"
#include "layout/Pegboard.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace tessellora {

struct ApplicationState;
class Prompter;
class GooView;
class GooPaletteStrip;

class GooPage : public QWidget {
  Q_OBJECT

 public:
  // The height of the Goo view: the guide and the working picture are made
  // at this height.
  static constexpr int kViewHeight = 540;

  GooPage(ApplicationState& app, Prompter& prompter, QWidget* parent = nullptr);
  ~GooPage() override;

  // Builds the guide and the editor from the source picture file and the
  // board; false (the reason shown) when the board or the picture cannot be
  // read. Pen colours chosen before stay.
  bool Start(const std::string& sourceFile, const PegboardFile& board);
  bool InDrawMode() const { return mode_ == Mode::Draw; }
  // The main window calls it when a colour of its list is clicked in draw
  // mode: the pen takes it and the palette strip gains a swatch of it.
  void SetPenColour(uint32_t argb);
  // The captions, from app.texts.
  void ApplyTexts();

  // What the view shows (null before Start and after leaving).
  const Image* shownPicture() const { return editor_ ? &editor_->Shown() : nullptr; }
  QWidget* view() const;
  QWidget* previewWindow() const;
  QPushButton* previewButton() const { return previewButton_; }

 signals:
  // The editor was left: with the picture saved as "pegbrd~.jpg" in the
  // temporary folder (returned), or without (cancelled or not saved).
  void Finished(bool returned, QString newSourceFile);

 private:
  enum class Mode { Goo, Draw };
  friend class GooView;
  friend class GooPaletteStrip;

  void SelectMode(Mode mode);
  void SetBrushSize(int size);
  void MousePressed(QPoint at);
  void MouseMoved(QPoint at);
  void MouseReleased();
  void Tick();
  void ShowPreview();
  void HidePreview();
  void SaveImage();
  void Leave(bool returned);
  void Reset(bool hard);
  void PickPen(int index);
  void Stop();
  bool eventFilter(QObject* watched, QEvent* event) override;

  ApplicationState& app_;
  Prompter& prompter_;

  std::string sourceFile_;  // the picture the editor started from
  PegboardFile board_;
  Image boardPicture_;
  GooGuide guide_;
  QImage guideImage_;  // the guide, lightened for blending over the view
  std::unique_ptr<GooEditor> editor_;
  Mode mode_ = Mode::Goo;
  bool mouseDown_ = false;
  QPoint lastMouse_;
  bool penChosen_ = false;
  uint32_t penColour_ = 0xFF000000u;
  std::vector<uint32_t> penColours_;

  GooView* view_ = nullptr;
  GooPaletteStrip* strip_ = nullptr;
  QLabel* stripLabel_ = nullptr;
  QPushButton* gooButton_ = nullptr;
  QPushButton* drawButton_ = nullptr;
  QLabel* brushLabel_ = nullptr;
  QSpinBox* brushSize_ = nullptr;
  QPushButton* previewButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* returnButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* resetButton_ = nullptr;
  QPushButton* hardResetButton_ = nullptr;
  QLabel* preview_ = nullptr;  // the "Goo result" window
  QTimer* timer_ = nullptr;
};

}  // namespace tessellora
