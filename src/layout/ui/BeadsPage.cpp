/*
 * Builds the beads panel and keeps it in step with the application state. User input leaves the
 * page as signals only, and the settings come back in through the refresh method. Signals of the
 * widgets being set are blocked meanwhile, so a refresh is not mistaken for a user's choice. The
 * board list keeps a parallel vector of file names, which turns a clicked row back into a file.
 */
#include "layout/ui/BeadsPage.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "app/ApplicationState.h"
#include "app/CreateMosaic.h"
#include "core/Files.h"
#include "imaging/Imaging.h"
#include "lang/TextKeys.h"

namespace tessellora {

namespace {

constexpr int kThumbnail = 64;

// The board as a thumbnail of kThumbnail pixels on its longer side,
// resampled bicubically; its black one-pixel pegs become grey dots.
QPixmap Thumbnail(const std::string& path) {
  auto loaded = LoadPicture(path);
  if (!loaded || loaded->image.empty()) return QPixmap();
  const Image& board = loaded->image;
  // A board of 100 x 50 gets the scale 0.64 and becomes 64 x 32. The lower limit of 1 below keeps
  // very thin boards drawable: 300 x 1 would otherwise round to a height of 0.
  const double scale = static_cast<double>(kThumbnail) / std::max(board.width(), board.height());
  const int w = std::max(1, static_cast<int>(board.width() * scale + 0.5));
  const int h = std::max(1, static_cast<int>(board.height() * scale + 0.5));
  Image small = Resample(board, w, h, ResampleFilter::Bicubic);
  // One-pixel pegs fade to a light grey when shrunk: the darkest grey is
  // stretched to black so that the board's shape shows.
  int darkest = 255;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) darkest = std::min(darkest, GreyValue(small.at(x, y)));
  // A nearly white picture is left alone. The limit also rules out a darkest value of 255, which
  // would divide by zero.
  if (darkest < 250)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Distances from white are scaled up. With 155 as the darkest grey, 155 becomes 0, 205
        // becomes 255 - 127 = 128, and 255 stays white.
        const int grey = 255 - (255 - GreyValue(small.at(x, y))) * 255 / (255 - darkest);
        // The multiplication puts the same grey into red, green and blue.
        small.at(x, y) = 0xFF000000u | static_cast<uint32_t>(grey) * 0x010101u;
      }
  const QImage image(reinterpret_cast<const uchar*>(small.data()), w, h, small.strideBytes(),
                     QImage::Format_ARGB32);
  // The QImage only borrows the pixels of the local picture, so the copy gives them storage that
  // outlives this function.
  return QPixmap::fromImage(image.copy());
}

}  // namespace

BeadsPage::BeadsPage(QWidget* parent) : PanelGroup("BeadsGroup", intf::BeadsPage, kNoHelp, parent) {
  brandsLabel_ = new QLabel;
  const char* names[] = {"ArtkalBox", "HamaBox", "PerlerBox", "NabbiBox"};
  // A box reports kBeadBrands[i], while brandSwitch finds it by the brand's numeric value. The
  // names here, kBeadBrands and the enumeration must therefore keep one order.
  for (int i = 0; i < 4; ++i) {
    brands_[i] = new QCheckBox;
    brands_[i]->setObjectName(names[i]);
    connect(brands_[i], &QCheckBox::toggled, this,
            [this, i](bool on) { emit brandToggled(kBeadBrands[i], on); });
  }
  update_ = new QPushButton;
  update_->setObjectName("UpdateColourSetBtn");
  boardsLabel_ = new QLabel;
  boards_ = new QListWidget;
  boards_->setObjectName("MultiPeg");
  boards_->setViewMode(QListView::IconMode);
  boards_->setIconSize(QSize(kThumbnail, kThumbnail));
  boards_->setGridSize(QSize(kThumbnail + 24, kThumbnail + 36));
  boards_->setMovement(QListView::Static);
  boards_->setResizeMode(QListView::Adjust);
  boards_->setWrapping(true);
  boards_->setMinimumHeight(2 * (kThumbnail + 40));
  apply_ = new QCheckBox;
  apply_->setObjectName("PegboardBox");
  correctionLabel_ = new QLabel;
  correction_ = new QSpinBox;
  correction_->setObjectName("PegCorrection");
  correction_->setRange(-10, 10);
  goo_ = new QPushButton;
  goo_->setObjectName("GooBtn");

  auto* grid = new QGridLayout(this);
  grid->addWidget(brandsLabel_, 0, 0, 1, 2);
  grid->addWidget(brands_[0], 1, 0);
  grid->addWidget(brands_[1], 1, 1);
  grid->addWidget(brands_[2], 2, 0);
  grid->addWidget(brands_[3], 2, 1);
  grid->addWidget(update_, 3, 0, 1, 2);
  grid->addWidget(boardsLabel_, 4, 0, 1, 2);
  grid->addWidget(boards_, 5, 0, 1, 2);
  grid->addWidget(apply_, 6, 0, 1, 2);
  grid->addWidget(correctionLabel_, 7, 0);
  grid->addWidget(correction_, 7, 1);
  grid->addWidget(goo_, 8, 0, 1, 2);
  grid->setColumnStretch(1, 1);

  connect(update_, &QPushButton::clicked, this, &BeadsPage::updateColourSetClicked);
  // Qt reports row -1 when no item is current, and the check keeps that from indexing the file
  // names.
  connect(boards_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && static_cast<size_t>(row) < boardFiles_.size())
      emit boardChosen(boardFiles_[static_cast<size_t>(row)]);
  });
  connect(apply_, &QCheckBox::toggled, this, &BeadsPage::applyPegboardToggled);
  connect(correction_, &QSpinBox::valueChanged, this, &BeadsPage::correctionChosen);
  connect(goo_, &QPushButton::clicked, this, &BeadsPage::gooClicked);
}

void BeadsPage::ApplyPanelTexts(const LanguageTexts& t) {
  brandsLabel_->setText(Q(t.Intf(intf::BeadBrands)));
  // The text keys of the four brands must follow one another, beginning with UseArtkal.
  for (int i = 0; i < 4; ++i) brands_[i]->setText(Q(t.Intf(intf::UseArtkal + i)));
  update_->setText(Q(t.Intf(intf::UpdateColourSet)));
  boardsLabel_->setText(Q(t.Intf(intf::Pegboards)));
  apply_->setText(Q(t.Intf(intf::ApplyPegboard)));
  correctionLabel_->setText(Q(t.Intf(intf::PegSizeCorrection)));
  goo_->setText(Q(t.Intf(intf::GooStart)));
}

void BeadsPage::ShowBoards(const std::vector<PegboardFile>& boards, const std::string& chosen) {
  std::vector<std::string> files;
  for (const PegboardFile& board : boards) files.push_back(FileNameOf(board.path));
  // Clearing, filling and selecting would each be able to change the current row and so emit
  // boardChosen for a choice nobody made.
  const QSignalBlocker blocker(boards_);
  // Each thumbnail means loading and resampling a picture, so the items are rebuilt only when the
  // file names or their order differ.
  if (files != boardFiles_) {
    boardFiles_ = files;
    boards_->clear();
    for (const PegboardFile& board : boards) {
      // Passing the list as parent appends the item, so rows match the indices of boardFiles_.
      // Boards of one peg size share a label, and the tooltip tells them apart.
      auto* item = new QListWidgetItem(QIcon(Thumbnail(board.path)),
                                       Q(board.label.empty() ? board.name : board.label), boards_);
      item->setToolTip(Q(board.name));
    }
  }
  // A chosen name that is not listed selects nothing new.
  for (size_t row = 0; row < boardFiles_.size(); ++row)
    if (boardFiles_[row] == chosen) boards_->setCurrentRow(static_cast<int>(row));
}

void BeadsPage::Show(const ApplicationState& app) {
  const MosaicSettings& s = app.settings;
  // Setting the boxes and the spin box below would otherwise send their values back as if the user
  // had entered them.
  const QSignalBlocker blockers[] = {QSignalBlocker(brands_[0]), QSignalBlocker(brands_[1]),
                                     QSignalBlocker(brands_[2]), QSignalBlocker(brands_[3]),
                                     QSignalBlocker(apply_),     QSignalBlocker(correction_)};
  for (BeadBrand brand : kBeadBrands) brandSwitch(brand)->setChecked(BeadBrandTicked(s, brand));
  apply_->setChecked(s.ApplyPegboard);
  correction_->setValue(s.PegSizeCorrection);
  // Pegboards take beads: with another table only the brands can be used,
  // to make a beads table.
  const bool beads = app.table.IsBeads;
  boards_->setEnabled(beads);
  apply_->setEnabled(beads);
  correction_->setEnabled(beads);
  // The editor needs a picture and a board to shape it to.
  goo_->setEnabled(beads && !app.session.Source.picture.empty() && !s.Pegboard.empty() &&
                   !app.session.Creating);
}

}  // namespace tessellora
