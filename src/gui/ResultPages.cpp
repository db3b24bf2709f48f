#include "gui/ResultPages.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

#include "app/ApplicationState.h"
#include "app/CreateMosaic.h"
#include "lang/TextKeys.h"
#include "render/ui/ResultViewer.h"

namespace tessellora::gui {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

ResultPages::ResultPages(QWidget* parent)
    : QTabWidget(parent), viewer_(new ResultViewer), logbook_(new QListWidget) {
  setObjectName("Pages");
  viewer_->setObjectName("TabViewer");
  logbook_->setObjectName("Logbook");
  addTab(viewer_, QString());
  addTab(logbook_, QString());
}

void ResultPages::ApplyTexts(const LanguageTexts& t) {
  auto text = [&](int key) { return Q(t.Intf(key)); };
  setTabText(0, text(intf::ResultViewer));
  setTabText(1, text(intf::Logbook));
  viewer_->SetTexts(text(intf::Fit), text(intf::FullSize), text(intf::ShowFollowMe), text(intf::Zoom));
  viewer_->SetWords({t.Intf(intf::Studs), t.Intf(intf::LShape)});
  const std::pair<QWidget*, int> hints[] = {
      {viewer_->zoomBar(), tips::ZoomBar},
      {viewer_->findChild<QWidget*>("FitBtn"), tips::Fit},
      {viewer_->findChild<QWidget*>("FullSizeBtn"), tips::FullSize},
      {viewer_->followMeSwitch(), tips::ShowFollowMe},
  };
  for (const auto& [widget, key] : hints)
    if (widget) widget->setToolTip(Q(t.Tips(key)));
}

void ResultPages::ShowResult(const ApplicationState& app) {
  const MosaicSession& s = app.session;
  if (!s.MosaicDone || s.Result.empty()) return;
  ResultPicture result;
  result.image = s.Result;
  result.cells = s.Cells;
  Show(app, std::move(result));
}

void ResultPages::ShowCancelledResult(const ApplicationState& app, Image picture) {
  if (picture.empty()) return;
  ResultPicture result;
  result.image = std::move(picture);
  Show(app, std::move(result));
}

void ResultPages::Show(const ApplicationState& app, ResultPicture result) {
  result.colourNames = app.table.ColourNames;
  result.studPixels = app.session.StudPixels;
  result.cellAspect = app.session.CellAspect;
  result.kind = InPegboardMode(app)                           ? ResultKind::Pegboard
                : app.table.LibraryName == Library::Ministeck ? ResultKind::Ministeck
                                                              : ResultKind::Bricks;
  setCurrentWidget(viewer_);
  viewer_->SetResult(std::move(result));
}

void ResultPages::AddLogLine(const QString& line) {
  logbook_->addItem(line);
  logbook_->setCurrentRow(logbook_->count() - 1);
}

void ResultPages::SetBusy(bool busy) {
  if (busy)
    viewer_->setCursor(Qt::BusyCursor);
  else
    viewer_->unsetCursor();
}

}  // namespace tessellora::gui
