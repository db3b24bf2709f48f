#pragma once
// The main window's secondary windows, made with it in the product's order:
// colour table editor, builder, BrickLink data, print options, source
// analysis, information, controls, help, web update, goo result and cost
// summary. Around modal dialogs the visible ones are hidden, and afterwards
// exactly those are shown again.

#include <utility>
#include <vector>

class QWidget;

namespace tessellora {
class BricklinkWindow;
class BuilderWindow;
class ColourTableEditor;
class CostSummaryWindow;
class LanguageTexts;
class PrintOptionsWindow;
}  // namespace tessellora

namespace tessellora::gui {

class ShellWindow;
class TipForm;

class SecondaryWindows {
 public:
  // The windows are children of `mainWindow`.
  explicit SecondaryWindows(QWidget* mainWindow);

  void ApplyTexts(const LanguageTexts& texts);

  // Dialogs may open dialogs: only the outermost pair hides and shows.
  void HideForDialog();
  void ShowAfterDialog();

  const std::vector<QWidget*>& all() const { return windows_; }
  TipForm* tipForm() const { return tipForm_; }
  CostSummaryWindow* costWindow() const { return costWindow_; }
  BricklinkWindow* bricklinkWindow() const { return bricklinkWindow_; }
  BuilderWindow* builderWindow() const { return builderWindow_; }
  ColourTableEditor* tableEditor() const { return tableEditor_; }
  PrintOptionsWindow* printWindow() const { return printWindow_; }

 private:
  std::vector<QWidget*> windows_;
  std::vector<std::pair<ShellWindow*, std::pair<int, int>>> shells_;  // caption and purpose keys
  TipForm* tipForm_ = nullptr;
  CostSummaryWindow* costWindow_ = nullptr;
  BricklinkWindow* bricklinkWindow_ = nullptr;
  BuilderWindow* builderWindow_ = nullptr;
  ColourTableEditor* tableEditor_ = nullptr;
  PrintOptionsWindow* printWindow_ = nullptr;
  std::vector<QWidget*> hidden_;
  int dialogDepth_ = 0;
};

}  // namespace tessellora::gui
