#pragma once
// The core's questions answered with message boxes. Calls from a worker
// thread are handed to the GUI thread and wait there for the answer.

#include <QObject>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

#include "core/Prompter.h"

class QWidget;

namespace tessellora::gui {

class GuiPrompter : public QObject, public Prompter {
  Q_OBJECT

 public:
  explicit GuiPrompter(QObject* parent = nullptr);

  // The dialogs' parent window.
  void SetWindow(QWidget* window) { window_ = window; }

  // Run before and after every dialog shown (the owner hides its floating
  // windows around modal dialogs).
  void SetAroundDialog(std::function<void()> before, std::function<void()> after) {
    beforeDialog_ = std::move(before);
    afterDialog_ = std::move(after);
  }

  // Unattended runs (tests, screenshots): nothing is shown, every question
  // gets `answer` and every text input its proposed text; what was said is
  // kept in said().
  void SetUnattended(bool answer);
  void SetAttended() { unattended_ = false; }
  const QStringList& said() const { return said_; }

  // While the window closes, calls from the worker get the unattended
  // answers so that the worker can finish.
  void SetClosing() { closing_.store(true); }

  void Warn(const std::string& text) override;
  void Inform(const std::string& text) override;
  // The fatal start-up box: a critical message box.
  void Fatal(const std::string& text) override;
  bool Ask(const std::string& text) override;
  std::optional<std::string> AskText(const std::string& caption, const std::string& prompt,
                                     const std::string& proposed) override;

 private:
  // Runs `show` on the GUI thread, waiting for it when called from another.
  template <typename Show>
  void OnGuiThread(Show&& show);
  bool Quiet(const char* kind, const std::string& text);
  template <typename Dialog>
  auto Around(Dialog&& dialog);

  QWidget* window_ = nullptr;
  bool unattended_ = false;
  bool answer_ = false;
  std::atomic<bool> closing_{false};
  QStringList said_;
  std::function<void()> beforeDialog_;
  std::function<void()> afterDialog_;
};

}  // namespace tessellora::gui
