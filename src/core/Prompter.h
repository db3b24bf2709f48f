#pragma once
// How the core talks to the user. The core never shows anything itself: the
// GUI answers with message boxes, the CLI with its options and defaults, and
// tests with a scripted fake that records what was said.

#include <optional>
#include <string>

namespace tessellora {

class Prompter {
 public:
  virtual ~Prompter() = default;
  // A warning with an OK button.
  virtual void Warn(const std::string& text) = 0;
  // An information or error box with an OK button.
  virtual void Inform(const std::string& text) = 0;
  // An error the program may not survive; an information box unless the
  // front end has a sterner one.
  virtual void Fatal(const std::string& text) { Inform(text); }
  // A Yes/No question; true means Yes.
  virtual bool Ask(const std::string& text) = 0;
  // A text input; nullopt when the user cancels.
  virtual std::optional<std::string> AskText(const std::string& caption, const std::string& prompt,
                                             const std::string& proposed) = 0;
};

// A prompter for unattended runs: messages go to a sink (or nowhere), every
// question gets the fixed answer and every text input the proposed text.
class UnattendedPrompter : public Prompter {
 public:
  using Sink = void (*)(const std::string& kind, const std::string& text);
  explicit UnattendedPrompter(bool answer = false, Sink sink = nullptr) : answer_(answer), sink_(sink) {}
  void Warn(const std::string& text) override {
    if (sink_) sink_("warning", text);
  }
  void Inform(const std::string& text) override {
    if (sink_) sink_("information", text);
  }
  bool Ask(const std::string& text) override {
    if (sink_) sink_("question", text);
    return answer_;
  }
  std::optional<std::string> AskText(const std::string&, const std::string&,
                                     const std::string& proposed) override {
    return proposed;
  }

 private:
  bool answer_;
  Sink sink_;
};

}  // namespace tessellora
