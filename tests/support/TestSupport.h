#pragma once
// Helpers shared by the tests: a prompter that records what the core said
// (header only, so the window tests use it too),
// a scratch folder per test, and small file helpers.

#include <optional>
#include <string>
#include <vector>

#include "core/Prompter.h"

namespace tessellora::test {

// Records every message; answers questions from a script (default No) and
// text inputs from a script (default: the proposed text).
class RecordingPrompter : public Prompter {
 public:
  struct Message {
    std::string kind;  // "warn", "inform", "ask", "asktext"
    std::string text;
  };

  void Warn(const std::string& text) override { said.push_back({"warn", text}); }
  void Inform(const std::string& text) override { said.push_back({"inform", text}); }
  bool Ask(const std::string& text) override {
    said.push_back({"ask", text});
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  std::optional<std::string> AskText(const std::string& caption, const std::string& prompt,
                                     const std::string& proposed) override {
    said.push_back({"asktext", caption + "|" + prompt + "|" + proposed});
    if (textAnswers.empty()) return proposed;
    auto answer = textAnswers.front();
    textAnswers.erase(textAnswers.begin());
    return answer;
  }

  // The texts of one kind, in order.
  std::vector<std::string> Texts(const std::string& kind) const {
    std::vector<std::string> texts;
    for (const auto& m : said)
      if (m.kind == kind) texts.push_back(m.text);
    return texts;
  }
  int Count(const std::string& kind) const { return static_cast<int>(Texts(kind).size()); }

  std::vector<Message> said;
  std::vector<bool> answers;
  std::vector<std::optional<std::string>> textAnswers;
};

// A fresh folder under the build's temporary area, removed at destruction.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Writes a file inside the folder and returns its path.
  std::string Write(const std::string& name, const std::string& content) const;

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);

// What a shell command writes to its standard output (its errors are
// dropped); "" when it cannot be started.
std::string CommandOutput(const std::string& command);

}  // namespace tessellora::test
