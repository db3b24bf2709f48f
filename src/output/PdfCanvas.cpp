#include "output/PdfCanvas.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Numbers.h"
#include "imaging/Imaging.h"

namespace tessellora {

namespace pdf {

// The family fontconfig really delivers for a requested one ("" when it
// cannot say).
std::string MatchedFamily(const char* requested) {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return "";
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(requested));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string family;
  FcChar8* name = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
    family = reinterpret_cast<const char*>(name);
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return family;
}

// Cairo refuses a whole text, and stops drawing the document, on bytes that
// are not UTF-8 or decode to a non-character (a file name from an old disk,
// say). Such sequences become '?'.
std::string DrawableText(const std::string& text) {
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return text;
  }
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    bool valid = length > 0 && i + length <= text.size();
    uint32_t code = length == 1   ? lead
                    : length == 2 ? (lead & 0x1Fu)
                    : length == 3 ? (lead & 0x0Fu)
                                  : (lead & 0x07u);
    for (size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3Fu);
    }
    if (valid) {
      const size_t shortest = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
      valid = shortest == length && code < 0x110000 && (code & 0xFFFFF800u) != 0xD800 &&
              (code < 0xFDD0 || code > 0xFDEF) && (code & 0xFFFE) != 0xFFFE;
    }
    if (valid) {
      out.append(text, i, length);
      i += length;
    } else {
      out.push_back('?');
      ++i;
    }
  }
  return out;
}

std::string IsoDate(const std::tm& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

}  // namespace pdf

namespace {

// Cairo draws in points; one page unit is 72 / 96 of a point.
constexpr double kPointsPerUnit = 72.0 / 96.0;
constexpr double kPi = std::numbers::pi;
// Texts up to this length (numbers, labels) are laid out once per font size
// and kept; longer ones are mostly drawn once and laid out each time.
constexpr size_t kKeptTextLength = 16;

struct FontChoice {
  std::string family;  // "Calibri" or "Arial"
  std::string face;    // the family cairo asks fontconfig for
};

const FontChoice& ChosenFont() {
  static const FontChoice choice = [] {
    const std::string calibri = pdf::MatchedFamily("Calibri");
    if (strcasecmp(calibri.c_str(), "Calibri") == 0 || strcasecmp(calibri.c_str(), "Carlito") == 0) {
      return FontChoice{"Calibri", calibri};
    }
    const std::string arial = pdf::MatchedFamily("Arial");
    return FontChoice{"Arial", arial.empty() ? std::string("Arial") : arial};
  }();
  return choice;
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void SetColour(cairo_t* cr, const Rgb& c) {
  cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
}

// A cairo surface holding the picture's pixels. Opaque pictures go in as
// RGB so that the PDF carries no soft mask; others are premultiplied.
cairo_surface_t* SurfaceOf(const Image& picture) {
  bool opaque = true;
  for (int y = 0; y < picture.height() && opaque; ++y) {
    const uint32_t* row = picture.row(y);
    for (int x = 0; x < picture.width(); ++x) {
      if (AlphaOf(row[x]) != 255) {
        opaque = false;
        break;
      }
    }
  }
  cairo_surface_t* surface = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                                        picture.width(), picture.height());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < picture.height(); ++y) {
    const uint32_t* source = picture.row(y);
    auto* target = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < picture.width(); ++x) {
      const uint32_t p = source[x];
      const int a = AlphaOf(p);
      if (a == 255) {
        target[x] = p;
      } else {
        auto pre = [a](int v) { return (v * a + 127) / 255; };
        target[x] = Argb(a, pre(RedOf(p)), pre(GreenOf(p)), pre(BlueOf(p)));
      }
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

void RoundedBox(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

Rgb Shade(const Rgb& c, double factor) {
  auto f = [factor](int v) {
    const double t = factor >= 1.0 ? v + (255 - v) * (factor - 1.0) : v * factor;
    return std::clamp(static_cast<int>(std::lround(t)), 0, 255);
  };
  return {f(c.red), f(c.green), f(c.blue)};
}

// One brick of the logo seen from the front: a body with a light top edge
// and a darker foot, outlined in a darker shade.
void LogoBrick(cairo_t* cr, double x, double y, double w, double h, const Rgb& colour) {
  RoundedBox(cr, x, y, w, h, 1.5);
  SetColour(cr, colour);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  SetColour(cr, Shade(colour, 1.35));
  cairo_rectangle(cr, x, y, w, 2.5);
  cairo_fill(cr);
  SetColour(cr, Shade(colour, 0.72));
  cairo_rectangle(cr, x, y + h - 3.5, w, 3.5);
  cairo_fill(cr);
  cairo_restore(cr);
  RoundedBox(cr, x + 0.4, y + 0.4, w - 0.8, h - 0.8, 1.3);
  SetColour(cr, Shade(colour, 0.55));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

void LogoStud(cairo_t* cr, double x, double y, const Rgb& colour) {
  RoundedBox(cr, x, y, 8, 5.5, 1.2);
  SetColour(cr, colour);
  cairo_fill_preserve(cr);
  SetColour(cr, Shade(colour, 0.55));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  SetColour(cr, Shade(colour, 1.45));
  cairo_rectangle(cr, x + 1.5, y + 1.2, 2, 3);
  cairo_fill(cr);
}

// Joining documents. A file as cairo writes it: a header, objects ("n 0 obj
// ... endobj", a stream's data between "stream" and "endstream"), one
// cross-reference table and a trailer naming the catalog and the document
// information. The catalog names the page tree, a list of the pages.

// One object of a file: its number and its text, up to where the next
// object (or the cross-reference table) starts.
struct PdfObject {
  int number = 0;
  std::string_view text;
};

struct PdfFile {
  std::string_view header;         // before the first object
  std::vector<PdfObject> objects;  // in the order of the file
  std::map<int, size_t> byNumber;  // where in `objects`
  std::string_view trailer;        // from "trailer" to "startxref"
  int root = 0;
  int info = 0;

  const PdfObject* Find(int number) const {
    const auto found = byNumber.find(number);
    return found == byNumber.end() ? nullptr : &objects[found->second];
  }
};

bool IsPdfSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsPdfDelimiter(char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
         c == '/' || c == '%';
}

// Reads a whole number at `at` after white space; false when there is none.
bool ReadNumber(std::string_view text, size_t& at, long long& value) {
  while (at < text.size() && IsPdfSpace(text[at])) ++at;
  const size_t start = at;
  value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 18) {
    value = value * 10 + (text[at] - '0');
    ++at;
  }
  return at > start;
}

// The object number of a reference "n 0 R" after `key` in the text; 0
// when there is none.
int ReferenceAfter(std::string_view text, std::string_view key) {
  size_t at = text.find(key);
  if (at == std::string_view::npos) return 0;
  at += key.size();
  long long number = 0, generation = 0;
  if (!ReadNumber(text, at, number) || !ReadNumber(text, at, generation) || generation != 0) return 0;
  while (at < text.size() && IsPdfSpace(text[at])) ++at;
  return at < text.size() && text[at] == 'R' ? static_cast<int>(number) : 0;
}

Result<PdfFile> ReadForJoining(std::string_view pdf) {
  const Error unknown{"a PDF document in a form that cannot be joined"};
  PdfFile file;
  size_t at = pdf.rfind("startxref");
  long long xref = 0;
  if (at == std::string_view::npos) return unknown;
  at += 9;
  if (!ReadNumber(pdf, at, xref) || xref < 0 || static_cast<size_t>(xref) >= pdf.size() ||
      pdf.substr(static_cast<size_t>(xref), 4) != "xref") {
    return unknown;
  }
  std::vector<std::pair<long long, int>> placed;  // offset, number
  at = static_cast<size_t>(xref) + 4;
  while (true) {
    while (at < pdf.size() && IsPdfSpace(pdf[at])) ++at;
    if (pdf.substr(at, 7) == "trailer") break;
    long long first = 0, count = 0;
    if (!ReadNumber(pdf, at, first) || !ReadNumber(pdf, at, count)) return unknown;
    for (long long i = 0; i < count; ++i) {
      long long offset = 0, generation = 0;
      if (!ReadNumber(pdf, at, offset) || !ReadNumber(pdf, at, generation)) return unknown;
      while (at < pdf.size() && IsPdfSpace(pdf[at])) ++at;
      if (at >= pdf.size()) return unknown;
      if (pdf[at] == 'n') {
        if (generation != 0 || offset <= 0 || offset >= xref) return unknown;
        placed.emplace_back(offset, static_cast<int>(first + i));
      } else if (pdf[at] != 'f') {
        return unknown;
      }
      ++at;
    }
  }
  const size_t trailerEnd = pdf.find("startxref", at);
  file.trailer = pdf.substr(at, trailerEnd - at);
  // Another cross-reference section, an encryption: not a file as cairo
  // writes it.
  for (const char* key : {"/Prev", "/XRefStm", "/Encrypt"}) {
    if (file.trailer.find(key) != std::string_view::npos) return unknown;
  }
  file.root = ReferenceAfter(file.trailer, "/Root");
  file.info = ReferenceAfter(file.trailer, "/Info");
  if (placed.empty() || file.root == 0) return unknown;
  std::sort(placed.begin(), placed.end());
  file.header = pdf.substr(0, static_cast<size_t>(placed.front().first));
  for (size_t i = 0; i < placed.size(); ++i) {
    const auto begin = static_cast<size_t>(placed[i].first);
    const auto end = static_cast<size_t>(i + 1 < placed.size() ? placed[i + 1].first : xref);
    PdfObject object{placed[i].second, pdf.substr(begin, end - begin)};
    size_t p = 0;
    long long number = 0, generation = 0;
    if (!ReadNumber(object.text, p, number) || number != object.number ||
        !ReadNumber(object.text, p, generation) || generation != 0 || object.text.substr(p, 4) != " obj") {
      return unknown;
    }
    file.byNumber[object.number] = file.objects.size();
    file.objects.push_back(object);
  }
  return file;
}

// Copies an object with a new number, renumbering the objects it refers
// to ("n 0 R"); a stream's data is copied as it is. False when it refers to
// an object `renumber` gives no number (0).
bool CopyRenumbered(std::string_view text, int number, const std::function<int(int)>& renumber,
                    std::string& out) {
  size_t at = 0;
  long long old = 0, generation = 0;
  ReadNumber(text, at, old);
  ReadNumber(text, at, generation);
  out += std::to_string(number);
  out += " 0";
  // Whole numbers just read, with where they were written: two of them and
  // an R make a reference.
  struct Number {
    long long value;
    size_t written;
    size_t length;
  };
  std::optional<Number> before, last;
  while (at < text.size()) {
    const char c = text[at];
    if (IsPdfSpace(c)) {
      out += c;
      ++at;
    } else if (c == '%') {
      const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
      out.append(text.substr(at, end - at));
      at = end;
    } else if (c == '(') {
      // A string, with nested brackets and escapes.
      size_t end = at + 1;
      for (int depth = 1; end < text.size() && depth > 0; ++end) {
        if (text[end] == '\\') {
          ++end;
        } else if (text[end] == '(') {
          ++depth;
        } else if (text[end] == ')') {
          --depth;
        }
      }
      out.append(text.substr(at, end - at));
      at = end;
      before = last = std::nullopt;
    } else if (c == '<' && at + 1 < text.size() && text[at + 1] != '<') {
      const size_t end = std::min(text.find('>', at), text.size() - 1) + 1;  // a hexadecimal string
      out.append(text.substr(at, end - at));
      at = end;
      before = last = std::nullopt;
    } else if (IsPdfDelimiter(c)) {
      size_t end = at + 1;
      if (c == '/') {
        while (end < text.size() && !IsPdfSpace(text[end]) && !IsPdfDelimiter(text[end])) ++end;
      } else if ((c == '<' || c == '>') && end < text.size() && text[end] == c) {
        ++end;
      }
      out.append(text.substr(at, end - at));
      at = end;
      before = last = std::nullopt;
    } else {
      size_t end = at;
      while (end < text.size() && !IsPdfSpace(text[end]) && !IsPdfDelimiter(text[end])) ++end;
      const std::string_view token = text.substr(at, end - at);
      const bool whole = std::all_of(token.begin(), token.end(), [](char d) { return d >= '0' && d <= '9'; });
      if (token == "stream" || token == "endobj") {
        out.append(text.substr(at));
        return true;
      }
      if (token == "R" && before && last && last->value == 0) {
        const int target = renumber(static_cast<int>(before->value));
        if (target == 0) return false;
        out.replace(before->written, before->length, std::to_string(target));
        before = last = std::nullopt;
      } else if (whole && token.size() < 10) {
        before = last;
        last = Number{std::stoll(std::string(token)), out.size(), token.size()};
      } else {
        before = last = std::nullopt;
      }
      out.append(token);
      at = end;
    }
  }
  return true;
}

// The objects a text refers to, in order.
std::vector<int> ReferencesIn(std::string_view text) {
  std::vector<int> found;
  std::string ignored;
  CopyRenumbered(
      text, 0,
      [&](int n) {
        found.push_back(n);
        return n;
      },
      ignored);
  return found;
}

}  // namespace

Result<std::string> JoinPdfDocuments(const std::vector<std::string>& documents) {
  if (documents.empty()) return Error{"No PDF documents to join"};
  if (documents.size() == 1) return documents.front();
  const Error unknown{"a PDF document in a form that cannot be joined"};
  std::vector<PdfFile> files;
  for (const std::string& document : documents) {
    Result<PdfFile> file = ReadForJoining(document);
    if (!file) return Error{file.error()};
    files.push_back(std::move(*file));
  }
  // The page tree of each file: one list of pages under the catalog.
  std::vector<int> pagesOf;
  std::vector<std::vector<int>> kidsOf;
  for (const PdfFile& file : files) {
    const PdfObject* catalog = file.Find(file.root);
    const int pages = catalog != nullptr ? ReferenceAfter(catalog->text, "/Pages") : 0;
    const PdfObject* tree = file.Find(pages);
    if (tree == nullptr || ReferencesIn(catalog->text) != std::vector<int>{pages}) return unknown;
    std::vector<int> kids = ReferencesIn(tree->text);
    for (int kid : kids) {
      const PdfObject* page = file.Find(kid);
      if (page == nullptr || page->text.find("/Type /Page") == std::string_view::npos ||
          page->text.find("/Type /Pages") != std::string_view::npos) {
        return unknown;
      }
    }
    pagesOf.push_back(pages);
    kidsOf.push_back(std::move(kids));
  }

  // The first file keeps its numbers; the others' objects follow, numbered
  // on, without their catalogs, information and page trees.
  const PdfFile& first = files.front();
  int next = 0;
  for (const PdfObject& object : first.objects) next = std::max(next, object.number + 1);
  std::vector<std::map<int, int>> numbers(files.size());
  for (size_t f = 1; f < files.size(); ++f) {
    for (const PdfObject& object : files[f].objects) {
      if (object.number == files[f].root || object.number == files[f].info || object.number == pagesOf[f]) {
        continue;
      }
      numbers[f][object.number] = next++;
    }
    numbers[f][pagesOf[f]] = pagesOf[0];
  }
  std::string allKids;
  size_t pageCount = 0;
  for (size_t f = 0; f < files.size(); ++f) {
    for (int kid : kidsOf[f]) allKids += std::to_string(f == 0 ? kid : numbers[f][kid]) + " 0 R ";
    pageCount += kidsOf[f].size();
  }

  size_t total = 0;
  for (const std::string& document : documents) total += document.size();
  std::string out;
  out.reserve(total + 64 * static_cast<size_t>(next));
  constexpr size_t kUnused = std::string::npos;
  std::vector<size_t> offsets(static_cast<size_t>(next), kUnused);
  out.append(first.header);
  for (const PdfObject& object : first.objects) {
    offsets[static_cast<size_t>(object.number)] = out.size();
    if (object.number != pagesOf[0]) {
      out.append(object.text);
      continue;
    }
    // The page tree lists the pages of every file.
    const size_t kids = object.text.find("/Kids [");
    const size_t kidsEnd = object.text.find(']', kids);
    const size_t count = object.text.find("/Count ");
    if (kids == std::string_view::npos || kidsEnd == std::string_view::npos ||
        count == std::string_view::npos || count < kidsEnd) {
      return unknown;
    }
    size_t countEnd = count + 7;
    long long ignored = 0;
    if (!ReadNumber(object.text, countEnd, ignored)) return unknown;
    out.append(object.text.substr(0, kids + 7));
    out += ' ';
    out += allKids;
    out.append(object.text.substr(kidsEnd, count + 7 - kidsEnd));
    out += std::to_string(pageCount);
    out.append(object.text.substr(countEnd));
  }
  for (size_t f = 1; f < files.size(); ++f) {
    const std::map<int, int>& renumbered = numbers[f];
    auto renumber = [&](int n) {
      const auto found = renumbered.find(n);
      return found == renumbered.end() ? 0 : found->second;
    };
    for (const PdfObject& object : files[f].objects) {
      const int number = renumber(object.number);
      if (number == 0 || object.number == pagesOf[f]) continue;
      offsets[static_cast<size_t>(number)] = out.size();
      if (!CopyRenumbered(object.text, number, renumber, out)) return unknown;
    }
  }

  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(next) + "\n0000000000 65535 f \n";
  char entry[32];
  for (int n = 1; n < next; ++n) {
    const size_t offset = offsets[static_cast<size_t>(n)];
    if (offset == kUnused) {
      out += "0000000000 00000 f \n";
    } else {
      std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
      out += entry;
    }
  }
  // The first file's trailer, with the new number of objects.
  const std::string_view trailer = first.trailer;
  size_t size = trailer.find("/Size");
  if (size == std::string_view::npos) return unknown;
  size += 5;
  size_t sizeEnd = size;
  long long ignored = 0;
  if (!ReadNumber(trailer, sizeEnd, ignored)) return unknown;
  out.append(trailer.substr(0, size));
  out += ' ' + std::to_string(next);
  out.append(trailer.substr(sizeEnd));
  out += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

PaperPoints PaperSizePoints(int paper, bool landscape) {
  PaperPoints p;
  switch (paper) {
    case kPaperA3:
      p = {842, 1190};
      break;
    case kPaperLetter:
      p = {612, 792};
      break;
    case kPaperLegal:
      p = {612, 1008};
      break;
    default:
      p = {595, 842};
      break;
  }
  if (landscape) std::swap(p.width, p.height);
  return p;
}

int PageUnits(int points) {
  return Round(points * 96.0 / 72.0);
}

const std::string& BlueprintFontFamily() {
  return ChosenFont().family;
}

// A text laid out in one font size: the glyphs and clusters cairo_show_text
// makes of it and each glyph's advance, so that drawing it again only places
// the glyphs, exactly where cairo_show_text would.
struct PdfCanvas::TextRun {
  std::string utf8;  // the drawable text
  std::vector<unsigned long> indices;
  std::vector<double> xAdvances;
  std::vector<double> yAdvances;
  std::vector<cairo_text_cluster_t> clusters;
  double width = 0.0;  // the advance width, as cairo_text_extents gives it
};

struct PdfCanvas::Cairo {
  // Texts in one font size and colour drawn in one cairo call: consecutive
  // Text() calls, which cairo then writes as it writes them one by one (they
  // share a text object either way) but records and checks as one operation
  // instead of many; or the texts deferred in that size and colour.
  struct TextBatch {
    double points = 0.0;  // for deferred texts
    Rgb colour;
    double lastX = 0.0;  // where the last deferred text was placed
    double lastY = 0.0;
    std::vector<cairo_glyph_t> glyphs;
    std::string utf8;
    std::vector<cairo_text_cluster_t> clusters;

    bool Empty() const { return glyphs.empty(); }
    void Add(const TextRun& run, double gx, double gy) {
      // Glyph after glyph by its advance, as cairo_show_text places them.
      for (size_t i = 0; i < run.indices.size(); ++i) {
        glyphs.push_back({run.indices[i], gx, gy});
        gx += run.xAdvances[i];
        gy += run.yAdvances[i];
      }
      utf8 += run.utf8;
      clusters.insert(clusters.end(), run.clusters.begin(), run.clusters.end());
    }
    // Draws the texts in the current font and source and empties the batch.
    void Show(cairo_t* context) {
      if (Empty()) return;
      cairo_show_text_glyphs(context, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                             static_cast<int>(glyphs.size()), clusters.data(),
                             static_cast<int>(clusters.size()), static_cast<cairo_text_cluster_flags_t>(0));
      glyphs.clear();
      utf8.clear();
      clusters.clear();
    }
  };

  std::string bytes;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  cairo_font_face_t* face = nullptr;
  double ascent = 0.0;
  double cellHeight = 0.0;
  // Shapes are drawn with cairo's matrix at the identity, in points (see
  // Rectangle), everything else in page units; the matrix changes only
  // when the kind of drawing does.
  bool inPoints = false;
  // The colour cairo draws with, so that a run of shapes or texts in one
  // colour sets it once; unset while another source is in place.
  std::optional<Rgb> source;
  // Laid-out texts by font size and text; a null run for a text cairo
  // cannot lay out. Map nodes stay put, so runs may be pointed to.
  std::map<std::pair<double, std::string>, std::unique_ptr<TextRun>> runs;
  TextBatch pending;                // Text() calls not drawn yet, in the current font size
  std::vector<TextBatch> deferred;  // by size and colour, in the order first met

  ~Cairo() {
    if (cr != nullptr) cairo_destroy(cr);
    if (face != nullptr) cairo_font_face_destroy(face);
    if (surface != nullptr) cairo_surface_destroy(surface);
  }
};

PdfCanvas::PdfCanvas(int paper, bool landscape, int firstPage)
    : cairo_(std::make_unique<Cairo>()), page_(firstPage) {
  const PaperPoints points = PaperSizePoints(paper, landscape);
  width_ = PageUnits(points.width);
  height_ = PageUnits(points.height);
  cairo_->surface =
      cairo_pdf_surface_create_for_stream(AppendBytes, &cairo_->bytes, points.width, points.height);
  cairo_->cr = cairo_create(cairo_->surface);
  cairo_scale(cairo_->cr, kPointsPerUnit, kPointsPerUnit);
  cairo_->face = cairo_toy_font_face_create(ChosenFont().face.c_str(), CAIRO_FONT_SLANT_NORMAL,
                                            CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_face(cairo_->cr, cairo_->face);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cairo_->cr, options);
  cairo_font_options_destroy(options);
  ApplyFont();
}

PdfCanvas::~PdfCanvas() = default;

void PdfCanvas::SetMetadata(const PdfMetadata& m) {
  cairo_surface_t* s = cairo_->surface;
  cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, m.Title.c_str());
  cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_SUBJECT, m.Subject.c_str());
  cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_KEYWORDS, m.Keywords.c_str());
  cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_AUTHOR, m.Author.c_str());
  cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATOR, "Tessellora " TESSELLORA_VERSION);
  cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATE_DATE, pdf::IsoDate(m.Created).c_str());
}

void PdfCanvas::NewPage() {
  DrawDeferredTexts();
  cairo_show_page(cairo_->cr);
  ++page_;
}

void PdfCanvas::SetFont(double points) {
  if (points == fontPoints_) return;
  FlushText();
  fontPoints_ = points;
  ApplyFont();
}

void PdfCanvas::ApplyFont() {
  InUnits();
  cairo_set_font_size(cairo_->cr, fontPoints_ / kPointsPerUnit);
  cairo_font_extents_t extents;
  cairo_font_extents(cairo_->cr, &extents);
  cairo_->ascent = extents.ascent;
  cairo_->cellHeight = extents.ascent + extents.descent;
}

void PdfCanvas::SetTextColour(const Rgb& colour) {
  textColour_ = colour;
}

const PdfCanvas::TextRun* PdfCanvas::RunOf(const std::string& text) {
  if (text.size() > kKeptTextLength) return nullptr;
  auto [at, added] = cairo_->runs.try_emplace({fontPoints_, text});
  if (!added) return at->second.get();
  auto run = std::make_unique<TextRun>();
  run->utf8 = pdf::DrawableText(text);
  InUnits();
  cairo_t* cr = cairo_->cr;
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  cairo_glyph_t* glyphs = nullptr;
  int glyphCount = 0;
  cairo_text_cluster_t* clusters = nullptr;
  int clusterCount = 0;
  auto flags = static_cast<cairo_text_cluster_flags_t>(0);
  const cairo_status_t status =
      cairo_scaled_font_text_to_glyphs(font, 0.0, 0.0, run->utf8.data(), static_cast<int>(run->utf8.size()),
                                       &glyphs, &glyphCount, &clusters, &clusterCount, &flags);
  const bool usable = status == CAIRO_STATUS_SUCCESS && glyphCount > 0 && flags == 0;
  if (usable) {
    for (int i = 0; i < glyphCount; ++i) {
      // One glyph at the origin: its extents' advance is exactly the
      // advance cairo adds when it lays out the text.
      cairo_glyph_t glyph{glyphs[i].index, 0.0, 0.0};
      cairo_text_extents_t extents;
      cairo_scaled_font_glyph_extents(font, &glyph, 1, &extents);
      run->indices.push_back(glyphs[i].index);
      run->xAdvances.push_back(extents.x_advance);
      run->yAdvances.push_back(extents.y_advance);
    }
    run->clusters.assign(clusters, clusters + clusterCount);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, run->utf8.c_str(), &extents);
    run->width = extents.x_advance;
  }
  cairo_glyph_free(glyphs);
  cairo_text_cluster_free(clusters);
  if (usable) at->second = std::move(run);
  return at->second.get();
}

void PdfCanvas::GlyphOrigin(double x, double y, double& gx, double& gy) {
  // cairo keeps the current point in fixed point and starts the glyphs at
  // that point read back.
  InUnits();
  cairo_t* cr = cairo_->cr;
  cairo_move_to(cr, x, y + cairo_->ascent);
  cairo_get_current_point(cr, &gx, &gy);
  cairo_new_path(cr);
}

void PdfCanvas::FlushText() {
  if (cairo_->pending.Empty()) return;
  InUnits();
  Source(cairo_->pending.colour);
  cairo_->pending.Show(cairo_->cr);
}

void PdfCanvas::InUnits() {
  if (!cairo_->inPoints) return;
  cairo_identity_matrix(cairo_->cr);
  cairo_scale(cairo_->cr, kPointsPerUnit, kPointsPerUnit);
  cairo_->inPoints = false;
}

void PdfCanvas::InPoints() {
  if (cairo_->inPoints) return;
  cairo_identity_matrix(cairo_->cr);
  cairo_set_line_width(cairo_->cr, kPointsPerUnit);
  cairo_->inPoints = true;
}

void PdfCanvas::Source(const Rgb& colour) {
  if (cairo_->source == colour) return;
  SetColour(cairo_->cr, colour);
  cairo_->source = colour;
}

void PdfCanvas::Text(double x, double y, const std::string& text) {
  if (text.empty()) return;
  Cairo::TextBatch& pending = cairo_->pending;
  const TextRun* run = RunOf(text);
  if (run == nullptr) {
    FlushText();
    InUnits();
    cairo_t* cr = cairo_->cr;
    Source(textColour_);
    cairo_move_to(cr, x, y + cairo_->ascent);
    cairo_show_text(cr, pdf::DrawableText(text).c_str());
    cairo_new_path(cr);
    return;
  }
  if (!pending.Empty() && pending.colour != textColour_) FlushText();
  pending.colour = textColour_;
  double gx = 0.0, gy = 0.0;
  GlyphOrigin(x, y, gx, gy);
  pending.Add(*run, gx, gy);
}

namespace {

// Cairo writes a text that follows another one in the same text object as a
// step from it, in text space units (the font size) with six decimals, or,
// on the same line, as an offset in thousandths of a unit. Steps of whole
// page units (0.75 point) to another line are exact when the size in points
// divides 750000; other steps could move the text by a fraction of a point.
bool ExactStep(double points, double dx, double dy) {
  return dx == std::floor(dx) && dy == std::floor(dy) && dy != 0.0 && points >= 1.0 &&
         points == std::floor(points) && 750000 % static_cast<long long>(points) == 0;
}

}  // namespace

void PdfCanvas::DeferText(double x, double y, const std::string& text) {
  if (text.empty()) return;
  const TextRun* run = RunOf(text);
  auto group = std::find_if(cairo_->deferred.begin(), cairo_->deferred.end(), [&](const Cairo::TextBatch& b) {
    return b.points == fontPoints_ && b.colour == textColour_;
  });
  // A text that would not be written exactly where it belongs after the
  // last one of its group is drawn at once.
  if (run == nullptr ||
      (group != cairo_->deferred.end() && !ExactStep(fontPoints_, x - group->lastX, y - group->lastY))) {
    Text(x, y, text);
    return;
  }
  if (group == cairo_->deferred.end()) {
    cairo_->deferred.emplace_back();
    group = std::prev(cairo_->deferred.end());
    group->points = fontPoints_;
    group->colour = textColour_;
  }
  double gx = 0.0, gy = 0.0;
  GlyphOrigin(x, y, gx, gy);
  group->Add(*run, gx, gy);
  group->lastX = x;
  group->lastY = y;
}

void PdfCanvas::DrawDeferredTexts() {
  FlushText();
  if (cairo_->deferred.empty()) return;
  const double points = fontPoints_;
  for (Cairo::TextBatch& group : cairo_->deferred) {
    SetFont(group.points);
    InUnits();
    Source(group.colour);
    group.Show(cairo_->cr);
  }
  cairo_->deferred.clear();
  SetFont(points);
}

PdfCanvas::InkBox PdfCanvas::TextInk(const std::string& text) {
  if (text.empty()) return {};
  InUnits();
  cairo_text_extents_t e;
  cairo_text_extents(cairo_->cr, pdf::DrawableText(text).c_str(), &e);
  if (e.width <= 0.0 || e.height <= 0.0) return {};
  const double top = cairo_->ascent + e.y_bearing;
  return {e.x_bearing, top, e.x_bearing + e.width, top + e.height};
}

double PdfCanvas::TextWidth(const std::string& text) {
  if (text.empty()) return 0.0;
  if (const TextRun* run = RunOf(text)) return run->width;
  InUnits();
  cairo_text_extents_t extents;
  cairo_text_extents(cairo_->cr, pdf::DrawableText(text).c_str(), &extents);
  return extents.x_advance;
}

double PdfCanvas::TextHeight() {
  return cairo_->cellHeight;
}

void PdfCanvas::Rectangle(double x1, double y1, double x2, double y2, std::optional<Rgb> outline,
                          std::optional<Rgb> fill) {
  if (x2 <= x1 || y2 <= y1) return;
  FlushText();
  // In points with the identity matrix: cairo then writes a stroke without
  // a transformation of its own around it (q, cm, Q). The paths are the
  // same as in units, as units and their halves are exact in points.
  InPoints();
  cairo_t* cr = cairo_->cr;
  const double k = kPointsPerUnit;
  if (outline && x2 - x1 > 2 && y2 - y1 > 2) {
    // The outline is stroked along the middle of its unit and the fill takes
    // the same path: the stroke covers the fill's edge, so what is seen is
    // the same as a fill of the whole rectangle, and cairo writes both with
    // one operator.
    cairo_rectangle(cr, (x1 + 0.5) * k, (y1 + 0.5) * k, (x2 - x1 - 1) * k, (y2 - y1 - 1) * k);
    if (fill) {
      Source(*fill);
      cairo_fill_preserve(cr);
    }
    Source(*outline);
    cairo_stroke(cr);
    return;
  }
  if (fill) {
    Source(*fill);
    cairo_rectangle(cr, x1 * k, y1 * k, (x2 - x1) * k, (y2 - y1) * k);
    cairo_fill(cr);
  }
  if (outline) {
    // Too small for an inside: the outline covers it all.
    Source(*outline);
    cairo_rectangle(cr, x1 * k, y1 * k, (x2 - x1) * k, (y2 - y1) * k);
    cairo_fill(cr);
  }
}

void PdfCanvas::Picture(const Image& picture, double x1, double y1, double x2, double y2,
                        double maxPixelsPerUnit) {
  if (picture.empty() || x2 <= x1 || y2 <= y1) return;
  FlushText();
  InUnits();
  const Image* drawn = &picture;
  Image reduced;
  const int maxWidth = std::max(1, static_cast<int>(std::ceil((x2 - x1) * maxPixelsPerUnit)));
  const int maxHeight = std::max(1, static_cast<int>(std::ceil((y2 - y1) * maxPixelsPerUnit)));
  if (picture.width() > maxWidth || picture.height() > maxHeight) {
    const double scale = std::min(static_cast<double>(maxWidth) / picture.width(),
                                  static_cast<double>(maxHeight) / picture.height());
    reduced = Resample(picture, std::max(1, Round(picture.width() * scale)),
                       std::max(1, Round(picture.height() * scale)), ResampleFilter::Linear);
    drawn = &reduced;
  }
  cairo_surface_t* surface = SurfaceOf(*drawn);
  // An opaque picture goes into the file as JPEG: a fraction of the size of
  // the deflated pixels, and a rendered mosaic loses nothing visible.
  if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24) {
    if (Result<std::string> jpeg = EncodeJpeg(*drawn, 90)) {
      auto* data = static_cast<unsigned char*>(std::malloc(jpeg->size()));
      if (data != nullptr) {
        std::memcpy(data, jpeg->data(), jpeg->size());
        if (cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG, data, jpeg->size(), std::free, data) !=
            CAIRO_STATUS_SUCCESS) {
          std::free(data);
        }
      }
    }
  }
  cairo_t* cr = cairo_->cr;
  cairo_save(cr);
  cairo_translate(cr, x1, y1);
  cairo_scale(cr, (x2 - x1) / drawn->width(), (y2 - y1) / drawn->height());
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_rectangle(cr, 0, 0, drawn->width(), drawn->height());
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

void PdfCanvas::Logo(double x1, double y1, double x2, double y2) {
  FlushText();
  InUnits();
  cairo_t* cr = cairo_->cr;
  cairo_save(cr);
  cairo_translate(cr, x1, y1);
  cairo_scale(cr, (x2 - x1) / 64.0, (y2 - y1) / 64.0);
  const Rgb red{201, 26, 9}, blue{0, 87, 168}, yellow{245, 205, 47}, green{35, 140, 70};
  // Studs first: the bricks above cover their feet.
  LogoStud(cr, 21, 12.5, green);
  LogoStud(cr, 35, 12.5, green);
  LogoStud(cr, 7, 27.5, red);
  LogoStud(cr, 49, 27.5, yellow);
  LogoBrick(cr, 4, 47, 56, 15, blue);
  LogoBrick(cr, 4, 32, 28, 15, red);
  LogoBrick(cr, 32, 32, 28, 15, yellow);
  LogoBrick(cr, 18, 17, 28, 15, green);
  cairo_restore(cr);
}

Result<std::string> PdfCanvas::Finish() {
  if (finished_) return Error{"The PDF document was closed already"};
  DrawDeferredTexts();
  finished_ = true;
  cairo_status_t status = cairo_status(cairo_->cr);
  cairo_destroy(cairo_->cr);
  cairo_->cr = nullptr;
  cairo_surface_finish(cairo_->surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(cairo_->surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    return Error{std::string("Cannot make the PDF document: ") + cairo_status_to_string(status)};
  }
  return std::move(cairo_->bytes);
}

}  // namespace tessellora
