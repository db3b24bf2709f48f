#include "gui/SecondaryWindows.h"

#include <QString>

#include "bricklink/ui/BricklinkWindow.h"
#include "builder/ui/BuilderWindow.h"
#include "editor/ui/ColourTableEditor.h"
#include "gui/ShellWindow.h"
#include "gui/TipForm.h"
#include "lang/LanguageTexts.h"
#include "lang/TextKeys.h"
#include "output/ui/CostSummaryWindow.h"
#include "output/ui/PrintOptionsWindow.h"

namespace tessellora::gui {

namespace {

enum class Kind { Shell, Help, CostSummary, Bricklink, Builder, TableEditor, Print };

struct Secondary {
  Kind kind;
  const char* name;
  int caption;
  int purpose;
};

// The colour table editor, the help window, the Builder, the BrickLink
// window, the print options and the cost summary take their places among the windows not built
// yet.
constexpr Secondary kWindows[] = {
    {Kind::TableEditor, "", 0, 0},
    {Kind::Builder, "", 0, 0},
    {Kind::Bricklink, "", 0, 0},
    {Kind::Print, "", 0, 0},
    {Kind::Shell, "AnalysisForm", intf::SourceAnalysis, intf::WindowPurposes + 4},
    {Kind::Shell, "InformationForm", intf::InformationPanel, intf::WindowPurposes + 5},
    {Kind::Shell, "ControlsForm", intf::Controls, intf::WindowPurposes + 6},
    {Kind::Help, "", 0, 0},
    {Kind::Shell, "WebUpdateForm", intf::WebUpdate, intf::WindowPurposes + 7},
    {Kind::CostSummary, "", 0, 0},
};

}  // namespace

SecondaryWindows::SecondaryWindows(QWidget* mainWindow) {
  for (const Secondary& window : kWindows) {
    switch (window.kind) {
      case Kind::Help:
        tipForm_ = new TipForm(mainWindow);
        windows_.push_back(tipForm_);
        break;
      case Kind::CostSummary:
        costWindow_ = new CostSummaryWindow(mainWindow);
        windows_.push_back(costWindow_);
        break;
      case Kind::Bricklink:
        bricklinkWindow_ = new BricklinkWindow(mainWindow);
        windows_.push_back(bricklinkWindow_);
        break;
      case Kind::Builder:
        builderWindow_ = new BuilderWindow(mainWindow);
        windows_.push_back(builderWindow_);
        break;
      case Kind::Print:
        printWindow_ = new PrintOptionsWindow(mainWindow);
        windows_.push_back(printWindow_);
        break;
      case Kind::TableEditor:
        tableEditor_ = new ColourTableEditor(mainWindow);
        windows_.push_back(tableEditor_);
        break;
      case Kind::Shell: {
        auto* shell = new ShellWindow(QString::fromLatin1(window.name), mainWindow);
        shells_.push_back({shell, {window.caption, window.purpose}});
        windows_.push_back(shell);
        break;
      }
    }
  }
}

void SecondaryWindows::ApplyTexts(const LanguageTexts& t) {
  for (auto& [shell, keys] : shells_)
    shell->SetTexts(QString::fromStdString(t.Intf(keys.first)), QString::fromStdString(t.Intf(keys.second)));
  costWindow_->ApplyTexts(t);
  bricklinkWindow_->ApplyTexts(t);
  builderWindow_->ApplyTexts(t);
  tableEditor_->ApplyTexts(t);
  printWindow_->ApplyTexts(t);
}

void SecondaryWindows::HideForDialog() {
  if (dialogDepth_++ > 0) return;
  hidden_.clear();
  for (QWidget* window : windows_) {
    if (!window->isVisible()) continue;
    hidden_.push_back(window);
    window->hide();
  }
}

void SecondaryWindows::ShowAfterDialog() {
  if (dialogDepth_ == 0 || --dialogDepth_ > 0) return;
  for (QWidget* window : hidden_) window->show();
  hidden_.clear();
}

}  // namespace tessellora::gui
