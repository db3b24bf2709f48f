#include "gui/BeadsCommands.h"

#include "app/ApplicationState.h"
#include "app/BeadsTables.h"
#include "app/ui/PanelGroup.h"
#include "core/Files.h"
#include "gui/GuiPrompter.h"
#include "gui/ResultPages.h"
#include "lang/TextKeys.h"
#include "layout/Pegboard.h"
#include "layout/ui/BeadsPage.h"
#include "layout/ui/GooPage.h"

namespace tessellora::gui {

BeadsCommands::BeadsCommands(ApplicationState& app, GuiPrompter& prompter, BeadsPage& page,
                             ResultPages& pages)
    : QObject(&page), app_(app), prompter_(prompter), page_(page), pages_(pages) {
  MosaicSettings& s = app_.settings;
  connect(&page_, &BeadsPage::brandToggled, this,
          [&s](BeadBrand brand, bool on) { SetBeadBrandTicked(s, brand, on); });
  connect(&page_, &BeadsPage::updateColourSetClicked, this, &BeadsCommands::UpdateColourSet);
  connect(&page_, &BeadsPage::boardChosen, this, [this](const std::string& file) {
    app_.settings.Pegboard = file;
    emit stateChanged();
  });
  connect(&page_, &BeadsPage::applyPegboardToggled, this, [this](bool on) {
    app_.settings.ApplyPegboard = on;
    emit stateChanged();  // the Builder and the spreadsheet follow the mode
  });
  connect(&page_, &BeadsPage::correctionChosen, this,
          [&s](int correction) { s.PegSizeCorrection = correction; });
  connect(&page_, &BeadsPage::gooClicked, this, &BeadsCommands::StartGoo);
}

void BeadsCommands::ShowBoards() {
  page_.ShowBoards(ListPegboards(app_.session.folders.PegboardFolder), app_.settings.Pegboard);
}

void BeadsCommands::UpdateColourSet() {
  const Result<BeadsTableWritten> written =
      WriteBeadsColourSet(app_.settings, app_.session.folders.StandardsFolder,
                          app_.session.folders.ColourTableFolder, app_.texts, app_.log);
  if (!written) {
    prompter_.Warn(written.error());
    return;
  }
  emit openTableRequested(Q(written->file));
}

void BeadsCommands::StartGoo() {
  if (app_.session.SourceFile.empty() || app_.settings.Pegboard.empty()) {
    prompter_.Warn(
        app_.texts.Iact(app_.settings.Pegboard.empty() ? iact::NoPegboard : iact::OpenPictureFirst));
    return;
  }
  PegboardFile board;
  board.path = JoinPath(app_.session.folders.PegboardFolder, app_.settings.Pegboard);
  board.name = FileStemOf(board.path);
  board.label = PegboardLabel(app_.settings.Pegboard);
  board.kind = PegboardKindOf(board.label);
  if (goo_ == nullptr) {
    goo_ = new GooPage(app_, prompter_);
    goo_->setObjectName("GooPage");
    connect(goo_, &GooPage::Finished, this, &BeadsCommands::FinishGoo);
  }
  goo_->ApplyTexts();
  if (!goo_->Start(app_.session.SourceFile, board)) return;
  if (pages_.indexOf(goo_) < 0) pages_.addTab(goo_, Q(app_.texts.Intf(intf::GooMode)));
  pages_.setCurrentWidget(goo_);
}

void BeadsCommands::FinishGoo(bool returned, const QString& file) {
  pages_.removeTab(pages_.indexOf(goo_));
  pages_.setCurrentIndex(0);
  if (returned && !file.isEmpty()) emit openPictureRequested(file);
}

void BeadsCommands::ApplyTexts() {
  if (goo_ == nullptr) return;
  goo_->ApplyTexts();
  if (const int tab = pages_.indexOf(goo_); tab >= 0)
    pages_.setTabText(tab, Q(app_.texts.Intf(intf::GooMode)));
}

bool BeadsCommands::TakePenColour(int colour) {
  if (goo_ == nullptr || pages_.indexOf(goo_) < 0 || !goo_->InDrawMode()) return false;
  if (colour < 0 || static_cast<size_t>(colour) >= app_.table.ColourValues.size()) return false;
  goo_->SetPenColour(app_.table.ColourValues[static_cast<size_t>(colour)]);
  return true;
}

}  // namespace tessellora::gui
