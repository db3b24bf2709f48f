// A language file on any bytes: read through the language folder as the
// program does; the texts of a file that reads, written as a language file,
// read back to the same texts (line breaks inside a text become blanks).

#include "FuzzSupport.h"
#include "core/IniFile.h"
#include "lang/LanguageTexts.h"
#include "lang/Languages.h"

using namespace tessellora;

namespace {

// A text as written: the INI writer turns a line break inside a value into
// a blank, so that the value stays on its line.
std::string AsWritten(std::string text) {
  for (char& ch : text)
    if (ch == '\r' || ch == '\n') ch = ' ';
  return text;
}

void CheckSameTexts(const LanguageTexts& read, const LanguageTexts& actual) {
  for (const TextSection section :
       {TextSection::Interface, TextSection::Interactive, TextSection::Tips, TextSection::Information})
    for (int key = 1; key <= LanguageTexts::KeyCount(section); ++key) {
      const std::string expected = AsWritten(read.Get(section, key));
      if (expected == actual.Get(section, key)) continue;
      const std::string name =
          "[" + std::string(LanguageTexts::SectionName(section)) + "] " + std::to_string(key) + "=";
      fuzz::CheckSame(name + expected, name + actual.Get(section, key),
                      "language texts do not survive writing and reading");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = fuzz::ScratchFolders().LanguageFolder;
  fuzz::WriteInput(LanguageFile(folder, "Fuzz"), data, size);
  LanguageTexts texts;
  if (!ReadLanguage(folder, "Fuzz", texts)) return 0;
  (void)HelpPageHtml(texts.Info(1));
  const LanguageTexts again = LanguageTexts::FromIni(IniFile::Parse(texts.ToLanFile()));
  CheckSameTexts(texts, again);
  return 0;
}
