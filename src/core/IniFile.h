#pragma once
// INI files: "[Section]" lines and "Key=Value" lines, used for the settings
// file and the language files. Section and key look-ups ignore case; a value
// is everything after the first '=' and reads back exactly as written.
// Booleans are "1"/"0"; reals use the shortest exact decimal form.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Result.h"

namespace tessellora {

class IniFile {
 public:
  IniFile() = default;

  static Result<IniFile> Load(const std::string& path);
  static IniFile Parse(const std::string& text);
  Status Save(const std::string& path) const;  // atomically
  std::string ToText() const;

  bool HasSection(const std::string& section) const;
  bool HasKey(const std::string& section, const std::string& key) const;
  std::optional<std::string> Find(const std::string& section, const std::string& key) const;

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& fallback) const;
  // The fallback when the key is missing or not a whole number.
  int ReadInteger(const std::string& section, const std::string& key, int fallback) const;
  // Any non-zero integer is true, zero false; the fallback otherwise.
  bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;
  double ReadFloat(const std::string& section, const std::string& key, double fallback) const;

  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);
  void WriteFloat(const std::string& section, const std::string& key, double value);
  void EraseKey(const std::string& section, const std::string& key);

  // Keys of a section in file order.
  std::vector<std::string> Keys(const std::string& section) const;
  std::vector<std::string> Sections() const;

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  // Entries in file order, and where each key (lower case) stands among
  // them, so that a look-up does not walk the section.
  struct Section {
    std::string name;
    std::vector<Entry> entries;
    std::unordered_map<std::string, size_t> positions;
    const Entry* Find(const std::string& key) const;
    Entry* Find(const std::string& key);
    // Appends the key unless the section holds it already.
    void Add(std::string key, std::string value);
  };
  const Section* FindSection(const std::string& name) const;
  Section& SectionFor(const std::string& name);

  std::vector<Section> sections_;
  std::unordered_map<std::string, size_t> sectionPositions_;  // lower-case name to index
};

}  // namespace tessellora
