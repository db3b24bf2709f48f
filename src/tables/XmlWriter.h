#pragma once
// A small writer of indented XML text: the declaration, two blanks per level,
// one element per line, empty elements as <name/>. Used for every XML file
// the product writes, so the layout is the same byte for byte everywhere.

#include <string>
#include <string_view>
#include <vector>

namespace tessellora {

class XmlWriter {
 public:
  XmlWriter();

  // Opens an element; attributes are (name, value) pairs.
  void Open(std::string_view name,
            std::initializer_list<std::pair<std::string_view, std::string>> attributes = {});
  void Close();
  // An element with text content (or <name/> when the text is empty).
  void Element(std::string_view name, const std::string& text);
  void Element(std::string_view name, long long value) { Element(name, std::to_string(value)); }
  void Boolean(std::string_view name, bool value) { Element(name, value ? "True" : "False"); }

  // The document; closes what is still open.
  std::string Finish();

  static std::string Escape(std::string_view text, bool attribute);

 private:
  void Indent();
  void FlushPendingOpen(bool empty);

  std::string out_;
  std::vector<std::string> open_;
  bool pendingOpen_ = false;  // the last Open has not been written out yet
  std::string pendingTag_;
};

}  // namespace tessellora
