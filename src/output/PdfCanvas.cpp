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
#include <numbers>

#include "core/Numbers.h"
#include "imaging/Imaging.h"

namespace tessellora {

namespace {

// Cairo draws in points; one page unit is 72 / 96 of a point.
constexpr double kPointsPerUnit = 72.0 / 96.0;
constexpr double kPi = std::numbers::pi;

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

struct FontChoice {
  std::string family;  // "Calibri" or "Arial"
  std::string face;    // the family cairo asks fontconfig for
};

const FontChoice& ChosenFont() {
  static const FontChoice choice = [] {
    const std::string calibri = MatchedFamily("Calibri");
    if (strcasecmp(calibri.c_str(), "Calibri") == 0 || strcasecmp(calibri.c_str(), "Carlito") == 0) {
      return FontChoice{"Calibri", calibri};
    }
    const std::string arial = MatchedFamily("Arial");
    return FontChoice{"Arial", arial.empty() ? std::string("Arial") : arial};
  }();
  return choice;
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

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void SetColour(cairo_t* cr, const Rgb& c) {
  cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
}

std::string IsoDate(const std::tm& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return text;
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

}  // namespace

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

struct PdfCanvas::Cairo {
  std::string bytes;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  cairo_font_face_t* face = nullptr;
  double ascent = 0.0;
  double cellHeight = 0.0;

  ~Cairo() {
    if (cr != nullptr) cairo_destroy(cr);
    if (face != nullptr) cairo_font_face_destroy(face);
    if (surface != nullptr) cairo_surface_destroy(surface);
  }
};

PdfCanvas::PdfCanvas(int paper, bool landscape) : cairo_(std::make_unique<Cairo>()) {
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
  cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATE_DATE, IsoDate(m.Created).c_str());
}

void PdfCanvas::NewPage() {
  cairo_show_page(cairo_->cr);
  ++page_;
}

void PdfCanvas::SetFont(double points) {
  if (points == fontPoints_) return;
  fontPoints_ = points;
  ApplyFont();
}

void PdfCanvas::ApplyFont() {
  cairo_set_font_size(cairo_->cr, fontPoints_ / kPointsPerUnit);
  cairo_font_extents_t extents;
  cairo_font_extents(cairo_->cr, &extents);
  cairo_->ascent = extents.ascent;
  cairo_->cellHeight = extents.ascent + extents.descent;
}

void PdfCanvas::SetTextColour(const Rgb& colour) {
  textColour_ = colour;
}

void PdfCanvas::Text(double x, double y, const std::string& text) {
  if (text.empty()) return;
  cairo_t* cr = cairo_->cr;
  SetColour(cr, textColour_);
  cairo_move_to(cr, x, y + cairo_->ascent);
  cairo_show_text(cr, DrawableText(text).c_str());
  cairo_new_path(cr);
}

double PdfCanvas::TextWidth(const std::string& text) {
  if (text.empty()) return 0.0;
  cairo_text_extents_t extents;
  cairo_text_extents(cairo_->cr, DrawableText(text).c_str(), &extents);
  return extents.x_advance;
}

double PdfCanvas::TextHeight() {
  return cairo_->cellHeight;
}

void PdfCanvas::Rectangle(double x1, double y1, double x2, double y2, std::optional<Rgb> outline,
                          std::optional<Rgb> fill) {
  if (x2 <= x1 || y2 <= y1) return;
  cairo_t* cr = cairo_->cr;
  if (fill) {
    SetColour(cr, *fill);
    cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
    cairo_fill(cr);
  }
  if (outline) {
    SetColour(cr, *outline);
    if (x2 - x1 <= 2 || y2 - y1 <= 2) {
      // Too small for an inside: the outline covers it all.
      cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
      cairo_fill(cr);
    } else {
      cairo_set_line_width(cr, 1.0);
      cairo_rectangle(cr, x1 + 0.5, y1 + 0.5, x2 - x1 - 1, y2 - y1 - 1);
      cairo_stroke(cr);
    }
  }
}

void PdfCanvas::Picture(const Image& picture, double x1, double y1, double x2, double y2,
                        double maxPixelsPerUnit) {
  if (picture.empty() || x2 <= x1 || y2 <= y1) return;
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
