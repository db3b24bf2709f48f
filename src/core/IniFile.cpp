#include "core/IniFile.h"

#include "core/Files.h"
#include "core/Text.h"

namespace tessellora {

Result<IniFile> IniFile::Load(const std::string& path) {
  auto text = ReadTextFile(path);
  if (!text) return Error{text.error()};
  return Parse(*text);
}

IniFile IniFile::Parse(const std::string& text) {
  IniFile ini;
  Section* current = nullptr;
  std::string_view body = text;
  if (body.size() >= 3 && body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);  // UTF-8 BOM
  for (const std::string& raw : SplitLines(body)) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      current = &ini.SectionFor(Trim(std::string_view(line).substr(1, line.size() - 2)));
      continue;
    }
    if (current == nullptr) continue;
    // Keep the value exactly: only the key is trimmed, and leading blanks of
    // the raw line before the key.
    const size_t eq = raw.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trim(std::string_view(raw).substr(0, eq));
    if (key.empty()) continue;
    // Carriage returns at the end belong to the line break ("\r\r\n" too);
    // a written value never ends with one.
    std::string value = raw.substr(eq + 1);
    while (!value.empty() && value.back() == '\r') value.pop_back();
    current->Add(key, std::move(value));  // first occurrence wins
  }
  return ini;
}

std::string IniFile::ToText() const {
  std::string out;
  for (size_t s = 0; s < sections_.size(); ++s) {
    if (s > 0) out += "\n";
    out += "[" + sections_[s].name + "]\n";
    for (const auto& entry : sections_[s].entries) out += entry.key + "=" + entry.value + "\n";
  }
  return out;
}

Status IniFile::Save(const std::string& path) const {
  return WriteFileAtomically(path, ToText());
}

const IniFile::Entry* IniFile::Section::Find(const std::string& key) const {
  const auto found = positions.find(ToLower(key));
  return found == positions.end() ? nullptr : &entries[found->second];
}

IniFile::Entry* IniFile::Section::Find(const std::string& key) {
  const auto found = positions.find(ToLower(key));
  return found == positions.end() ? nullptr : &entries[found->second];
}

void IniFile::Section::Add(std::string key, std::string value) {
  if (positions.emplace(ToLower(key), entries.size()).second)
    entries.push_back({std::move(key), std::move(value)});
}

const IniFile::Section* IniFile::FindSection(const std::string& name) const {
  const auto found = sectionPositions_.find(ToLower(name));
  return found == sectionPositions_.end() ? nullptr : &sections_[found->second];
}

IniFile::Section& IniFile::SectionFor(const std::string& name) {
  const auto [position, added] = sectionPositions_.emplace(ToLower(name), sections_.size());
  if (added) sections_.push_back({name, {}, {}});
  return sections_[position->second];
}

bool IniFile::HasSection(const std::string& section) const {
  return FindSection(section) != nullptr;
}

bool IniFile::HasKey(const std::string& section, const std::string& key) const {
  return Find(section, key).has_value();
}

std::optional<std::string> IniFile::Find(const std::string& section, const std::string& key) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return std::nullopt;
  const Entry* entry = s->Find(key);
  if (entry == nullptr) return std::nullopt;
  return entry->value;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
  return Find(section, key).value_or(fallback);
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const {
  const auto text = Find(section, key);
  if (!text) return fallback;
  return ParseInt32(*text).value_or(fallback);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
  const auto text = Find(section, key);
  if (!text) return fallback;
  const auto value = ParseInt32(*text);
  return value ? *value != 0 : fallback;
}

double IniFile::ReadFloat(const std::string& section, const std::string& key, double fallback) const {
  const auto text = Find(section, key);
  if (!text) return fallback;
  return ParseDouble(*text).value_or(fallback);
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // A line break would split the value into a second line; keep it on one.
  std::string clean = value;
  for (char& ch : clean)
    if (ch == '\n' || ch == '\r') ch = ' ';
  Section& s = SectionFor(section);
  if (Entry* entry = s.Find(key))
    entry->value = std::move(clean);
  else
    s.Add(key, std::move(clean));
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
  WriteString(section, key, FormatNumber(value));
}

void IniFile::EraseKey(const std::string& section, const std::string& key) {
  const auto found = sectionPositions_.find(ToLower(section));
  if (found == sectionPositions_.end()) return;
  Section& s = sections_[found->second];
  const auto position = s.positions.find(ToLower(key));
  if (position == s.positions.end()) return;
  s.entries.erase(s.entries.begin() + static_cast<std::ptrdiff_t>(position->second));
  s.positions.clear();
  for (size_t i = 0; i < s.entries.size(); ++i) s.positions.emplace(ToLower(s.entries[i].key), i);
}

std::vector<std::string> IniFile::Keys(const std::string& section) const {
  std::vector<std::string> keys;
  if (const Section* s = FindSection(section))
    for (const auto& entry : s->entries) keys.push_back(entry.key);
  return keys;
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> names;
  for (const auto& s : sections_) names.push_back(s.name);
  return names;
}

}  // namespace tessellora
