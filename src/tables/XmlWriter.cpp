#include "tables/XmlWriter.h"

namespace tessellora {

XmlWriter::XmlWriter() {
  out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
}

std::string XmlWriter::Escape(std::string_view text, bool attribute) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += attribute ? "&quot;" : "\"";
        break;
      default:
        // Control characters other than tab and line breaks are not allowed
        // in XML 1.0; they are dropped rather than written as broken XML.
        if (static_cast<unsigned char>(ch) < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') break;
        out += ch;
    }
  }
  return out;
}

void XmlWriter::Indent() {
  out_.append(open_.size() * 2, ' ');
}

void XmlWriter::FlushPendingOpen(bool empty) {
  if (!pendingOpen_) return;
  pendingOpen_ = false;
  if (empty) {
    out_ += pendingTag_ + "/>\n";
  } else {
    out_ += pendingTag_ + ">\n";
  }
}

void XmlWriter::Open(std::string_view name,
                     std::initializer_list<std::pair<std::string_view, std::string>> attributes) {
  FlushPendingOpen(false);
  Indent();
  pendingTag_ = "<" + std::string(name);
  for (const auto& [key, value] : attributes)
    pendingTag_ += " " + std::string(key) + "=\"" + Escape(value, true) + "\"";
  pendingOpen_ = true;
  open_.emplace_back(name);
}

void XmlWriter::Close() {
  if (open_.empty()) return;
  const std::string name = open_.back();
  open_.pop_back();
  if (pendingOpen_) {
    FlushPendingOpen(true);
    return;
  }
  Indent();
  out_ += "</" + name + ">\n";
}

void XmlWriter::Element(std::string_view name, const std::string& text) {
  FlushPendingOpen(false);
  Indent();
  if (text.empty()) {
    out_ += "<" + std::string(name) + "/>\n";
  } else {
    out_ += "<" + std::string(name) + ">" + Escape(text, false) + "</" + std::string(name) + ">\n";
  }
}

std::string XmlWriter::Finish() {
  while (!open_.empty()) Close();
  return out_;
}

}  // namespace tessellora
