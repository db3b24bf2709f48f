#pragma once
// Reading a written PDF back with poppler's tools, for the blueprint tests:
// pdfinfo for the pages and properties, pdftotext for the words, pdftoppm
// for the pixels. Tests skip when poppler-utils are missing.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/Text.h"
#include "support/TestSupport.h"

namespace tessellora::test {

inline bool HavePoppler() {
  static const bool have =
      CommandOutput("command -v pdfinfo && command -v pdftotext && command -v pdftoppm").find("pdftoppm") !=
      std::string::npos;
  return have;
}

#define REQUIRE_POPPLER()                 \
  if (!::tessellora::test::HavePoppler()) \
  GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) are not installed"

inline std::string Quote(const std::string& path) {
  return "'" + path + "'";
}

inline std::string Info(const std::string& pdf) {
  return CommandOutput("pdfinfo " + Quote(pdf));
}

inline int PageCount(const std::string& pdf) {
  std::smatch m;
  const std::string info = Info(pdf);
  return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m[1]) : -1;
}

// Runs of blanks as one space: pdftotext measures the gaps between words,
// not the blanks that were written.
inline std::string Squeezed(const std::string& text) {
  return std::regex_replace(text, std::regex(R"(\s+)"), " ");
}

// The text of one page (1-based) as laid out: one line per line of the page.
inline std::string PageText(const std::string& pdf, int page) {
  const std::string p = std::to_string(page);
  return CommandOutput("pdftotext -layout -f " + p + " -l " + p + " " + Quote(pdf) + " -");
}

// The words of one page (1-based) in reading order, blanks squeezed.
inline std::string PageWords(const std::string& pdf, int page) {
  const std::string p = std::to_string(page);
  return Squeezed(CommandOutput("pdftotext -raw -f " + p + " -l " + p + " " + Quote(pdf) + " -"));
}

// True when the words hold the phrase (blanks squeezed in both).
inline bool Has(const std::string& words, const std::string& phrase) {
  return words.find(Squeezed(phrase)) != std::string::npos;
}

// The lines of the text that the pattern finds something in.
inline int LinesMatching(const std::string& text, const std::string& pattern) {
  const std::regex re(pattern);
  int n = 0;
  for (const std::string& line : SplitLines(text)) n += std::regex_search(line, re) ? 1 : 0;
  return n;
}

// A page rendered at 96 dpi without smoothing, so that one pixel is one page
// unit.
struct Raster {
  int width = 0;
  int height = 0;
  std::string rgb;
  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
            static_cast<unsigned char>(rgb[i + 2])};
  }
};

inline Raster RenderPage(const std::string& pdf, int page) {
  const std::string p = std::to_string(page);
  const std::string ppm =
      CommandOutput("pdftoppm -r 96 -aa no -aaVector no -f " + p + " -l " + p + " " + Quote(pdf));
  Raster r;
  // "P6\n<w> <h>\n255\n" and the pixels.
  std::smatch m;
  if (!std::regex_search(ppm, m, std::regex(R"(^P6\s+(\d+)\s+(\d+)\s+255\s)"))) return r;
  r.width = std::stoi(m[1]);
  r.height = std::stoi(m[2]);
  r.rgb = ppm.substr(static_cast<size_t>(m.length(0)));
  return r;
}

// A word and its box in page units, as pdftotext -bbox gives it in points.
struct Word {
  std::string text;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The words of one page (1-based) with their boxes, in page units of
// 1/unitsPerInch inch (96 for the brick and Ministeck blueprints).
inline std::vector<Word> PageWordBoxes(const std::string& pdf, int page, double unitsPerInch = 96) {
  const std::string p = std::to_string(page);
  const std::string html = CommandOutput("pdftotext -bbox -f " + p + " -l " + p + " " + Quote(pdf) + " -");
  const std::regex word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  const double units = unitsPerInch / 72.0;
  std::vector<Word> words;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    words.push_back({m[5], std::stod(m[1]) * units, std::stod(m[2]) * units, std::stod(m[3]) * units,
                     std::stod(m[4]) * units});
  }
  return words;
}

// The first word of that text; null when none.
inline const Word* Find(const std::vector<Word>& words, const std::string& text) {
  for (const Word& w : words)
    if (w.text == text) return &w;
  return nullptr;
}

}  // namespace tessellora::test
