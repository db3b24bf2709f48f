#include "lang/LanguageTexts.h"

#include "core/IniFile.h"

namespace tessellora {

namespace {
constexpr TextSection kSections[] = {TextSection::Interface, TextSection::Interactive, TextSection::Tips,
                                     TextSection::Information};

const char* DefaultPrefix(TextSection section) {
  switch (section) {
    case TextSection::Interface:
      return "intf";
    case TextSection::Interactive:
      return "iact";
    case TextSection::Tips:
      return "tips";
    case TextSection::Information:
      return "info";
  }
  return "";
}
}  // namespace

LanguageTexts::LanguageTexts() {
  for (TextSection section : kSections) {
    auto& texts = Array(section);
    texts.resize(static_cast<size_t>(KeyCount(section)) + 1);
    for (int key = 1; key <= KeyCount(section); ++key)
      texts[static_cast<size_t>(key)] = DefaultText(section, key);
  }
}

int LanguageTexts::KeyCount(TextSection section) {
  switch (section) {
    case TextSection::Interface:
      return kInterfaceTexts;
    case TextSection::Interactive:
      return kInteractiveTexts;
    case TextSection::Tips:
      return kTipTexts;
    case TextSection::Information:
      return kInformationTexts;
  }
  return 0;
}

const char* LanguageTexts::SectionName(TextSection section) {
  switch (section) {
    case TextSection::Interface:
      return "interface";
    case TextSection::Interactive:
      return "interactive";
    case TextSection::Tips:
      return "tips";
    case TextSection::Information:
      return "information";
  }
  return "";
}

std::string LanguageTexts::DefaultText(TextSection section, int key) {
  return std::string(DefaultPrefix(section)) + "[" + std::to_string(key) + "]";
}

std::vector<std::string>& LanguageTexts::Array(TextSection section) {
  switch (section) {
    case TextSection::Interface:
      return interface_;
    case TextSection::Interactive:
      return interactive_;
    case TextSection::Tips:
      return tips_;
    case TextSection::Information:
      return information_;
  }
  return interface_;
}

const std::vector<std::string>& LanguageTexts::Array(TextSection section) const {
  return const_cast<LanguageTexts*>(this)->Array(section);
}

const std::string& LanguageTexts::Get(TextSection section, int key) const {
  static const std::string empty;
  const auto& texts = Array(section);
  if (key < 1 || static_cast<size_t>(key) >= texts.size()) return empty;
  return texts[static_cast<size_t>(key)];
}

void LanguageTexts::Set(TextSection section, int key, std::string text) {
  auto& texts = Array(section);
  if (key < 1 || static_cast<size_t>(key) >= texts.size()) return;
  texts[static_cast<size_t>(key)] = std::move(text);
}

bool LanguageTexts::IsDefault(TextSection section, int key) const {
  return Get(section, key) == DefaultText(section, key);
}

LanguageTexts LanguageTexts::FromIni(const IniFile& ini) {
  LanguageTexts texts;
  for (TextSection section : kSections) {
    for (int key = 1; key <= KeyCount(section); ++key) {
      if (auto value = ini.Find(SectionName(section), std::to_string(key))) texts.Set(section, key, *value);
    }
  }
  return texts;
}

Result<LanguageTexts> LanguageTexts::Load(const std::string& path) {
  auto ini = IniFile::Load(path);
  if (!ini) return Error{ini.error()};
  return FromIni(*ini);
}

std::string LanguageTexts::ToLanFile() const {
  IniFile ini;
  for (TextSection section : kSections) {
    for (int key = 1; key <= KeyCount(section); ++key) {
      if (!IsDefault(section, key))
        ini.WriteString(SectionName(section), std::to_string(key), Get(section, key));
    }
  }
  return ini.ToText();
}

}  // namespace tessellora
