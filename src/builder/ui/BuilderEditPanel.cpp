#include "builder/ui/BuilderEditPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace tessellora {

namespace {

constexpr int kPreviewSide = 40;
const QColor kPickerGround(240, 240, 240);
const QColor kPickerFrame(150, 150, 150);
const QColor kPickerGridLine(200, 200, 200);
const QColor kHeaderColour(52, 73, 94);
constexpr int kDiscRadius = 8;

QColor DisplayColour(const ColourTable& table, int colour) {
  if (colour < 0 || static_cast<size_t>(colour) >= table.ColourValues.size()) return Qt::white;
  return QColor::fromRgb(table.ColourValues[static_cast<size_t>(colour)]);
}

}  // namespace

// The 250 x 250 picker: the picture of the plane or the grid, and the
// colour under the mouse by the hover rule of each.
class BuilderColourPicker : public QWidget {
 public:
  explicit BuilderColourPicker(BuilderEditPanel* panel) : QWidget(panel), panel_(panel) {
    setObjectName("ColourPicker");
    setFixedSize(kPickerSize, kPickerSize);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
  }

  void ShowColours(const ColourTable& table) {
    const int n = table.ColourCount;
    planePoints_.clear();
    gridPoints_.clear();
    for (int c = 0; c < n; ++c) {
      const Rgb rgb =
          static_cast<size_t>(c) < table.ColourRGB.size() ? table.ColourRGB[static_cast<size_t>(c)] : Rgb{};
      planePoints_.push_back(PlanePointOf(rgb));
      gridPoints_.push_back(GridPointOf(c, n));
    }
    gridReach_ = n > 0 ? GridCellSize(n) / 2.0 : 0.0;
    DrawPlane(table);
    DrawGrid(table);
    update();
  }

  void SetGrid(bool grid) {
    grid_ = grid;
    update();
  }

  // The panel is going: the leave event its destruction may send must not
  // reach it.
  void Detach() { panel_ = nullptr; }

  int ColourAt(QPoint at) const {
    return grid_ ? PickerColourAt(gridPoints_, at.x(), at.y(), gridReach_)
                 : PickerColourAt(planePoints_, at.x(), at.y(), kPlaneReach);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, grid_ ? grid_picture_ : plane_);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    const int colour = ColourAt(event->position().toPoint());
    if (colour == hovered_) return;
    hovered_ = colour;
    if (panel_) emit panel_->colourHovered(colour);
  }
  void leaveEvent(QEvent*) override {
    hovered_ = -1;
    if (panel_) emit panel_->colourHovered(-1);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    const int colour = ColourAt(event->position().toPoint());
    if (panel_ && colour >= 0) emit panel_->colourClicked(colour);
  }

 private:
  static QImage Ground(bool gridLines) {
    QImage picture(kPickerSize, kPickerSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(kPickerGround);
    QPainter painter(&picture);
    if (gridLines) {
      painter.setPen(kPickerGridLine);
      for (int q = 1; q < 4; ++q) {
        const int at = kPickerSize * q / 4;
        painter.drawLine(at, 0, at, kPickerSize - 1);
        painter.drawLine(0, at, kPickerSize - 1, at);
      }
    }
    painter.setPen(kPickerFrame);
    painter.drawRect(0, 0, kPickerSize - 1, kPickerSize - 1);
    return picture;
  }

  void DrawPlane(const ColourTable& table) {
    plane_ = Ground(true);
    QPainter painter(&plane_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    for (size_t c = 0; c < planePoints_.size(); ++c) {
      painter.setBrush(DisplayColour(table, static_cast<int>(c)));
      painter.drawEllipse(QPointF(planePoints_[c].x, planePoints_[c].y), kDiscRadius, kDiscRadius);
    }
  }

  void DrawGrid(const ColourTable& table) {
    grid_picture_ = Ground(false);
    QPainter painter(&grid_picture_);
    painter.setPen(QPen(Qt::black, 1));
    const int n = static_cast<int>(gridPoints_.size());
    for (int c = 0; c < n; ++c) {
      const PickerRect r = GridSwatchOf(c, n);
      painter.setBrush(DisplayColour(table, c));
      painter.drawRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1);
    }
  }

  BuilderEditPanel* panel_;
  std::vector<PickerPoint> planePoints_;
  std::vector<PickerPoint> gridPoints_;
  double gridReach_ = 0.0;
  QImage plane_;
  QImage grid_picture_;
  bool grid_ = false;
  int hovered_ = -1;
};

BuilderEditPanel::BuilderEditPanel(QWidget* parent) : QFrame(parent) {
  setObjectName("EditPanel");
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 6);
  layout->setSpacing(6);

  // The header the panel is dragged by, with its close button.
  header_ = new QWidget(this);
  header_->setObjectName("EditPanelHeader");
  header_->setAutoFillBackground(true);
  QPalette headerPalette = header_->palette();
  headerPalette.setColor(QPalette::Window, kHeaderColour);
  headerPalette.setColor(QPalette::WindowText, Qt::white);
  headerPalette.setColor(QPalette::ButtonText, Qt::white);
  header_->setPalette(headerPalette);
  header_->setCursor(Qt::SizeAllCursor);
  header_->installEventFilter(this);
  auto* headerRow = new QHBoxLayout(header_);
  headerRow->setContentsMargins(8, 4, 4, 4);
  title_ = new QLabel(header_);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  auto* close = new QToolButton(header_);
  close->setObjectName("EditPanelClose");
  close->setText(QString::fromUtf8("\u2715"));
  close->setAutoRaise(true);
  headerRow->addWidget(title_, 1);
  headerRow->addWidget(close);
  layout->addWidget(header_);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(8, 0, 8, 0);
  body->setSpacing(6);
  layout->addLayout(body);

  // The two previews and the selected brick's labels.
  auto* previews = new QGridLayout;
  previews->setHorizontalSpacing(10);
  auto makePreview = [this](const char* name) {
    auto* preview = new QLabel(this);
    preview->setObjectName(name);
    preview->setFixedSize(kPreviewSide, kPreviewSide);
    preview->setFrameShape(QFrame::Box);
    return preview;
  };
  current_ = makePreview("CurrentBrick");
  new_ = makePreview("NewBrick");
  auto* currentCaption = new QLabel(QStringLiteral("Current"), this);
  auto* newCaption = new QLabel(QStringLiteral("New"), this);
  previews->addWidget(current_, 0, 0, Qt::AlignHCenter);
  previews->addWidget(new_, 0, 1, Qt::AlignHCenter);
  previews->addWidget(currentCaption, 1, 0, Qt::AlignHCenter);
  previews->addWidget(newCaption, 1, 1, Qt::AlignHCenter);
  auto* selected = new QVBoxLayout;
  selectedColour_ = new QLabel(this);
  selectedColour_->setObjectName("SelectedColour");
  selectedSize_ = new QLabel(this);
  selectedSize_->setObjectName("SelectedSize");
  selectedPosition_ = new QLabel(this);
  selectedPosition_->setObjectName("SelectedPosition");
  for (QLabel* label : {selectedColour_, selectedSize_, selectedPosition_}) selected->addWidget(label);
  selected->addStretch(1);
  previews->addLayout(selected, 0, 2, 2, 1);
  previews->setColumnStretch(2, 1);
  body->addLayout(previews);

  // The picker with its two mode buttons.
  auto* modes = new QHBoxLayout;
  planeButton_ = new QToolButton(this);
  planeButton_->setObjectName("PlanePickerBtn");
  planeButton_->setText(QStringLiteral("Plane"));
  gridButton_ = new QToolButton(this);
  gridButton_->setObjectName("GridPickerBtn");
  gridButton_->setText(QStringLiteral("Grid"));
  auto* modeGroup = new QButtonGroup(this);
  for (QToolButton* button : {planeButton_, gridButton_}) {
    button->setCheckable(true);
    button->setAutoRaise(false);
    modeGroup->addButton(button);
    modes->addWidget(button);
  }
  planeButton_->setChecked(true);
  modes->addStretch(1);
  body->addLayout(modes);
  picker_ = new BuilderColourPicker(this);
  body->addWidget(picker_, 0, Qt::AlignHCenter);

  // The figures of the colour under the mouse.
  auto* info = new QGridLayout;
  info->setVerticalSpacing(2);
  infoColour_ = new QLabel(this);
  infoColour_->setObjectName("HoverColour");
  infoUsed_ = new QLabel(this);
  infoUsed_->setObjectName("HoverUsed");
  infoAvailable_ = new QLabel(this);
  infoAvailable_->setObjectName("HoverAvailable");
  infoCost_ = new QLabel(this);
  infoCost_->setObjectName("HoverCost");
  info->addWidget(infoColour_, 0, 0, 1, 2);
  info->addWidget(new QLabel(QStringLiteral("Used / stock:"), this), 1, 0);
  info->addWidget(infoUsed_, 1, 1);
  info->addWidget(new QLabel(QStringLiteral("Available:"), this), 2, 0);
  info->addWidget(infoAvailable_, 2, 1);
  info->addWidget(new QLabel(QStringLiteral("Cost:"), this), 3, 0);
  info->addWidget(infoCost_, 3, 1);
  info->setColumnStretch(1, 1);
  body->addLayout(info);

  // The edit's buttons.
  all_ = new QCheckBox(QStringLiteral("All"), this);
  all_->setObjectName("AllBricks");
  all_->setToolTip(QStringLiteral("Recolour every brick of the same shape and colour"));
  apply_ = new QPushButton(QStringLiteral("Apply"), this);
  apply_->setObjectName("ApplyBtn");
  undo_ = new QPushButton(QStringLiteral("Undo"), this);
  undo_->setObjectName("UndoBtn");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(all_);
  buttons->addStretch(1);
  buttons->addWidget(apply_);
  buttons->addWidget(undo_);
  body->addLayout(buttons);
  save_ = new QPushButton(QStringLiteral("Save layers as PSD"), this);
  save_->setObjectName("SavePsdBtn");
  body->addWidget(save_);

  connect(close, &QToolButton::clicked, this, &BuilderEditPanel::closeClicked);
  connect(planeButton_, &QToolButton::clicked, this, [this] { ShowGrid(false); });
  connect(gridButton_, &QToolButton::clicked, this, [this] { ShowGrid(true); });
  connect(apply_, &QPushButton::clicked, this, &BuilderEditPanel::applyClicked);
  connect(undo_, &QPushButton::clicked, this, &BuilderEditPanel::undoClicked);
  connect(save_, &QPushButton::clicked, this, &BuilderEditPanel::saveClicked);

  ClearSelection();
  ClearColourInfo();
  adjustSize();
}

BuilderEditPanel::~BuilderEditPanel() {
  picker_->Detach();
}

QWidget* BuilderEditPanel::picker() const {
  return picker_;
}

void BuilderEditPanel::SetTitle(const QString& title) {
  title_->setText(title);
}

void BuilderEditPanel::ShowColours(const ColourTable& table) {
  picker_->ShowColours(table);
  ShowGrid(false);
}

void BuilderEditPanel::ShowGrid(bool grid) {
  grid_ = grid;
  picker_->SetGrid(grid);
  (grid ? gridButton_ : planeButton_)->setChecked(true);
}

void BuilderEditPanel::ShowSelection(const QImage& brick, const QString& colour, const QString& size,
                                     const QString& position, bool keepNewColour) {
  current_->setPixmap(QPixmap::fromImage(brick));
  if (!keepNewColour) ShowNewColour(brick);
  selectedColour_->setText(colour);
  selectedSize_->setText(size);
  selectedPosition_->setText(position);
}

void BuilderEditPanel::ClearSelection() {
  current_->clear();
  newBrick_ = QImage();
  ShowNewPreview();
  selectedColour_->setText(QStringLiteral("No brick selected"));
  selectedSize_->clear();
  selectedPosition_->clear();
}

void BuilderEditPanel::ShowNewColour(const QImage& brick) {
  newBrick_ = brick;
  ShowNewPreview();
}

void BuilderEditPanel::ShowColourInfo(const ColourInfo& info) {
  infoColour_->setText(QString::fromStdString(info.colour));
  infoUsed_->setText(QString::fromStdString(info.used));
  infoAvailable_->setText(QString::fromStdString(info.available));
  infoCost_->setText(QString::fromStdString(info.cost));
  crossedOut_ = !info.availableForShape;
  ShowNewPreview();
}

void BuilderEditPanel::ClearColourInfo() {
  for (QLabel* label : {infoColour_, infoUsed_, infoAvailable_, infoCost_})
    label->setText(QStringLiteral("-"));
  crossedOut_ = false;
  ShowNewPreview();
}

void BuilderEditPanel::ShowNewPreview() {
  if (newBrick_.isNull()) {
    new_->clear();
    return;
  }
  QImage shown = newBrick_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (crossedOut_) {
    // Not available for the selected shape.
    QPainter painter(&shown);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 0, 0), 3));
    painter.drawLine(4, 4, shown.width() - 5, shown.height() - 5);
    painter.drawLine(shown.width() - 5, 4, 4, shown.height() - 5);
  }
  new_->setPixmap(QPixmap::fromImage(shown));
}

bool BuilderEditPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched != header_) return QFrame::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) break;
      dragging_ = true;
      dragOffset_ = mouse->globalPosition().toPoint() - pos();
      return true;
    }
    case QEvent::MouseMove: {
      if (!dragging_) break;
      auto* mouse = static_cast<QMouseEvent*>(event);
      QPoint to = mouse->globalPosition().toPoint() - dragOffset_;
      // The header stays within the window, so the panel can be caught again.
      if (const QWidget* owner = parentWidget()) {
        to.setX(std::clamp(to.x(), -width() + 60, std::max(0, owner->width() - 60)));
        to.setY(std::clamp(to.y(), 0, std::max(0, owner->height() - header_->height())));
      }
      move(to);
      return true;
    }
    case QEvent::MouseButtonRelease:
      dragging_ = false;
      return true;
    default:
      break;
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace tessellora
