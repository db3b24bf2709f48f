#include "output/PegboardBlueprint.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Colour.h"
#include "core/ErrorCodes.h"
#include "core/Files.h"
#include "core/Numbers.h"
#include "core/Result.h"
#include "core/Text.h"
#include "lang/TextKeys.h"
#include "output/PdfBlueprintParts.h"
#include "output/PdfCanvas.h"
#include "output/PegboardBlueprintParts.h"

namespace tessellora {

namespace {

using pdf::Format;
using pdf::kBlack;
using pdf::kWhite;
using pdf::Limited;
using pdf::TextColourOn;

constexpr const char* kKeywords = "Tessellora, Beads Shaped Build Blueprint";
constexpr int kPageCount = 3;
constexpr double kPi = std::numbers::pi;
// The print-and-cut picture in the bottom right corner of the print-size
// page, in units, and its distance from the page's edges.
constexpr int kPrintAndCutWidth = 288;
constexpr int kPrintAndCutHeight = 144;
constexpr int kPrintAndCutMargin = 50;

// Bead sizes by kind: the print-size radius is a x 300 / 72 units, the board
// page's radius b x 96 / 72 times its scale.
struct BeadFactors {
  double a = 0.0;
  double b = 0.0;
};

BeadFactors FactorsOf(char kind) {
  switch (kind) {
    case '1':
      return {11.0, 8.0};
    case '5':
      return {5.5, 5.0};
    case '2':
      return {2.86, 2.6};
    default:
      return {};
  }
}

// The blueprint is set in Tahoma when fontconfig has it. Otherwise in DejaVu
// Sans: free, installed nearly everywhere, and like Tahoma a wide humanist
// sans with a large x-height, so that the bead numbers stay legible small.
const std::string& BeadsFontFamily() {
  static const std::string family = [] {
    const std::string tahoma = pdf::MatchedFamily("Tahoma");
    return strcasecmp(tahoma.c_str(), "Tahoma") == 0 ? tahoma : std::string("DejaVu Sans");
  }();
  return family;
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void SetColour(cairo_t* cr, const Rgb& c) {
  cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
}

// A cairo PDF document drawn in page units of 1/g inch with y growing
// downwards. Text at (x, y) has the top-left corner of its first character
// cell there; a font size n draws characters n x 96 / 72 units high.
class BeadsCanvas {
 public:
  explicit BeadsCanvas(const PegboardPageSetup& setup) {
    surface_ = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes_, setup.paperWidth, setup.paperHeight);
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, 72.0 / setup.resolution, 72.0 / setup.resolution);
    cairo_set_line_width(cr_, 1.0);
    face_ = cairo_toy_font_face_create(BeadsFontFamily().c_str(), CAIRO_FONT_SLANT_NORMAL,
                                       CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_face(cr_, face_);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    SetFont(10);
  }
  ~BeadsCanvas() {
    if (cr_ != nullptr) cairo_destroy(cr_);
    if (face_ != nullptr) cairo_font_face_destroy(face_);
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
  }
  BeadsCanvas(const BeadsCanvas&) = delete;
  BeadsCanvas& operator=(const BeadsCanvas&) = delete;

  int PageNumber() const { return page_; }

  void SetMetadata(const PdfMetadata& m) {
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, m.Title.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_SUBJECT, m.Subject.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_KEYWORDS, m.Keywords.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_AUTHOR, m.Author.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Tessellora " TESSELLORA_VERSION);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, pdf::IsoDate(m.Created).c_str());
  }

  void NewPage() {
    cairo_show_page(cr_);
    ++page_;
  }

  void SetFont(int size) {
    cairo_set_font_size(cr_, size * 96.0 / 72.0);
    cairo_font_extents_t extents;
    cairo_font_extents(cr_, &extents);
    ascent_ = extents.ascent;
    cellHeight_ = extents.ascent + extents.descent;
  }

  double TextWidth(const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, pdf::DrawableText(text).c_str(), &extents);
    return extents.x_advance;
  }

  void Text(double x, double y, const std::string& text, const Rgb& colour) {
    SetColour(cr_, colour);
    cairo_move_to(cr_, x, y + ascent_);
    cairo_show_text(cr_, pdf::DrawableText(text).c_str());
    cairo_new_path(cr_);
  }

  // The text in black on a white box as large as its cell.
  void TextOnWhite(double x, double y, const std::string& text) {
    SetColour(cr_, kWhite);
    cairo_rectangle(cr_, x, y, TextWidth(text), cellHeight_);
    cairo_fill(cr_);
    Text(x, y, text, kBlack);
  }

  // A filled ellipse inside the box x1 <= x < x2, y1 <= y < y2; nothing for
  // an empty box.
  void Ellipse(double x1, double y1, double x2, double y2, const Rgb& colour) {
    if (x2 <= x1 || y2 <= y1) return;
    cairo_save(cr_);
    cairo_translate(cr_, (x1 + x2) / 2.0, (y1 + y2) / 2.0);
    cairo_scale(cr_, (x2 - x1) / 2.0, (y2 - y1) / 2.0);
    cairo_arc(cr_, 0.0, 0.0, 1.0, 0.0, 2.0 * kPi);
    cairo_restore(cr_);
    SetColour(cr_, colour);
    cairo_fill(cr_);
  }

  // The rectangle x1 <= x < x2, y1 <= y < y2 filled, with a one-unit
  // outline inside it.
  void Rectangle(double x1, double y1, double x2, double y2, const Rgb& outline, const Rgb& fill) {
    if (x2 <= x1 || y2 <= y1) return;
    SetColour(cr_, fill);
    cairo_rectangle(cr_, x1, y1, x2 - x1, y2 - y1);
    cairo_fill(cr_);
    SetColour(cr_, outline);
    cairo_rectangle(cr_, x1 + 0.5, y1 + 0.5, x2 - x1 - 1.0, y2 - y1 - 1.0);
    cairo_stroke(cr_);
  }

  void PrintAndCut(double x, double y);

  // Stops the command when cairo has stopped drawing.
  void Check() const {
    const cairo_status_t status = cairo_status(cr_);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(cairo_status_to_string(status));
  }

  Result<std::string> Finish() {
    cairo_status_t status = cairo_status(cr_);
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(surface_);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface_);
    if (status != CAIRO_STATUS_SUCCESS) {
      return Error{std::string("Cannot make the PDF document: ") + cairo_status_to_string(status)};
    }
    return std::move(bytes_);
  }

 private:
  std::string bytes_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  cairo_font_face_t* face_ = nullptr;
  double ascent_ = 0.0;
  double cellHeight_ = 0.0;
  int page_ = 1;
};

void RoundedBox(cairo_t* cr, double x1, double y1, double x2, double y2, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x2 - r, y1 + r, r, -kPi / 2, 0);
  cairo_arc(cr, x2 - r, y2 - r, r, 0, kPi / 2);
  cairo_arc(cr, x1 + r, y2 - r, r, kPi / 2, kPi);
  cairo_arc(cr, x1 + r, y1 + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void FillAndOutline(cairo_t* cr, const Rgb& fill, const Rgb& outline, double width) {
  SetColour(cr, fill);
  cairo_fill_preserve(cr);
  SetColour(cr, outline);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// A printer with a printed sheet of beads ringed by a dashed cut line, and a
// pair of scissors cutting along a dashed line: print the page, cut the
// beads out. Drawn in a 288 x 144 box at (x, y), one unit per pixel of the
// picture it stands for.
void BeadsCanvas::PrintAndCut(double x, double y) {
  cairo_t* cr = cr_;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  const Rgb line{0x50, 0x50, 0x50};
  const Rgb paper{0xFF, 0xFF, 0xFF};
  const Rgb paperEdge{0x90, 0x90, 0x90};

  // The printer: the sheet going in, the body, the output slot and a light.
  cairo_rectangle(cr, 38, 6, 80, 46);
  FillAndOutline(cr, paper, paperEdge, 2.0);
  RoundedBox(cr, 14, 38, 142, 70, 6);
  FillAndOutline(cr, {0x6B, 0x74, 0x80}, {0x3A, 0x40, 0x48}, 2.0);
  RoundedBox(cr, 8, 62, 148, 112, 8);
  FillAndOutline(cr, {0x4A, 0x52, 0x5C}, {0x2A, 0x30, 0x36}, 2.0);
  cairo_rectangle(cr, 28, 90, 100, 7);
  SetColour(cr, {0x1E, 0x23, 0x28});
  cairo_fill(cr);
  cairo_arc(cr, 132, 76, 4, 0, 2 * kPi);
  SetColour(cr, {0x3C, 0xC8, 0x6E});
  cairo_fill(cr);

  // The printed sheet coming out, with beads inside a dashed cut line.
  cairo_rectangle(cr, 34, 94, 88, 48);
  FillAndOutline(cr, paper, paperEdge, 2.0);
  const Rgb beads[8] = {{0xD2, 0x3C, 0x32}, {0xF0, 0xC8, 0x28}, {0x28, 0x64, 0xC8}, {0x3C, 0xA0, 0x50},
                        {0xF0, 0xC8, 0x28}, {0x28, 0x64, 0xC8}, {0x3C, 0xA0, 0x50}, {0xD2, 0x3C, 0x32}};
  for (int i = 0; i < 8; ++i) {
    cairo_arc(cr, 56 + 14 * (i % 4), 110 + 14 * (i / 4), 5.5, 0, 2 * kPi);
    SetColour(cr, beads[i]);
    cairo_fill(cr);
  }
  const double dash[2] = {5.0, 3.0};
  cairo_set_dash(cr, dash, 2, 0.0);
  RoundedBox(cr, 44, 100, 112, 134, 6);
  SetColour(cr, line);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);

  // The cut line the scissors follow.
  const double longDash[2] = {8.0, 5.0};
  cairo_set_dash(cr, longDash, 2, 0.0);
  cairo_move_to(cr, 154, 72);
  cairo_line_to(cr, 216, 72);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0.0);

  // The scissors, open, pointing left at the line: two blades crossing at
  // the pivot, each with its handle ring on the other side.
  const double pivotX = 230;
  const double pivotY = 72;
  for (const double angle : {20.0, -20.0}) {
    cairo_save(cr);
    cairo_translate(cr, pivotX, pivotY);
    cairo_rotate(cr, angle * kPi / 180.0);
    cairo_move_to(cr, 10, 0);
    cairo_line_to(cr, 33, 0);
    SetColour(cr, {0xD2, 0x3C, 0x32});
    cairo_set_line_width(cr, 7.0);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 44, 0, 11, 0, 2 * kPi);
    cairo_set_line_width(cr, 6.0);
    cairo_stroke(cr);
    cairo_move_to(cr, 10, -5);
    cairo_line_to(cr, -62, -1);
    cairo_line_to(cr, -66, 1);
    cairo_line_to(cr, 10, 5);
    cairo_close_path(cr);
    FillAndOutline(cr, {0xC4, 0xCA, 0xD0}, {0x5A, 0x60, 0x68}, 1.5);
    cairo_restore(cr);
  }
  cairo_arc(cr, pivotX, pivotY, 4, 0, 2 * kPi);
  SetColour(cr, {0x5A, 0x60, 0x68});
  cairo_fill(cr);

  cairo_restore(cr);
  cairo_set_line_width(cr, 1.0);
}

class PegboardPages {
 public:
  PegboardPages(BeadsCanvas& canvas, const PegboardBlueprintInputs& in, const LanguageTexts& texts,
                const PegboardPageSetup& setup)
      : canvas_(canvas),
        in_(in),
        table_(*in.table),
        layout_(*in.layout),
        texts_(texts),
        s_(setup),
        beadNumber_(static_cast<size_t>(std::max(0, table_.ColourCount)), 0) {
    // The colours with beads, in table order, numbered from 1.
    for (int c = 0; c < table_.ColourCount; ++c) {
      if (Beads(c) > 0) {
        beadColours_.push_back(c);
        beadNumber_[static_cast<size_t>(c)] = static_cast<int>(beadColours_.size());
      }
    }
  }

  // The three pages, one progress step each; stops between pages when
  // progress is cancelled. Throws when drawing fails.
  void Draw(Progress& progress) {
    using Page = void (PegboardPages::*)();
    const Page pages[kPageCount] = {&PegboardPages::BoardPage, &PegboardPages::PrintSizePage,
                                    &PegboardPages::ColourList};
    for (int i = 0; i < kPageCount; ++i) {
      if (progress.Cancelled()) return;
      if (i > 0) canvas_.NewPage();
      (this->*pages[i])();
      canvas_.Check();
      progress.Step();
    }
  }

 private:
  int Beads(int c) const {
    const ShapeColourMatrix<int32_t>& used = table_.BrickUsed;
    return used.Shapes() > 0 && c < used.Colours() ? used(0, c) : 0;
  }
  Rgb Fill(int c) const { return Limited(table_.ColourRGB[static_cast<size_t>(c)]); }

  // Calls draw(x, y, colour) for every cell with a bead, x outer, y inner.
  template <typename Draw>
  void ForEachBead(Draw draw) const {
    for (int x = 0; x < layout_.Width(); ++x) {
      for (int y = 0; y < layout_.Height(); ++y) {
        const int c = layout_(x, y).colour;
        if (c >= 0 && c < table_.ColourCount) draw(x, y, c);
      }
    }
  }

  void BoardPage();
  void PrintSizePage();
  void ColourList();
  void Header();
  void Footer();

  BeadsCanvas& canvas_;
  const PegboardBlueprintInputs& in_;
  const ColourTable& table_;
  const LayoutGrid& layout_;
  const LanguageTexts& texts_;
  const PegboardPageSetup s_;
  std::vector<int> beadColours_;
  std::vector<int> beadNumber_;  // per colour; 0 for a colour without beads
};

// Every bead on the board, spread over the page's width, with its number.
void PegboardPages::BoardPage() {
  const double k1 = s_.boardScale;
  const int r1 = s_.boardRadius;
  const int left = s_.left;
  const int top = s_.top;
  // Numbers of the first ten table colours move right by a third of the
  // base font size.
  const int shift = Round(s_.fontSize / 3.0);
  canvas_.SetFont(s_.numberSize);
  ForEachBead([&](int x, int y, int c) {
    const Rgb fill = Fill(c);
    canvas_.Ellipse(Round(k1 * x - r1) + left, Round(k1 * y - r1) + top, Round(k1 * x + r1) + left,
                    Round(k1 * y + r1) + top, fill);
    // A board of an unknown kind has beads and numbers of size 0.
    if (s_.numberSize <= 0) return;
    const int o = c > 9 ? 0 : shift;
    canvas_.Text(Round(k1 * x + left - r1 / 2.0 + o), Round(k1 * y + top - r1 / 1.9),
                 Format("%d", beadNumber_[static_cast<size_t>(c)]), TextColourOn(fill));
  });
  Header();
  Footer();
}

// The beads alone at print size, from the page's left edge, and the
// print-and-cut picture.
void PegboardPages::PrintSizePage() {
  constexpr double k = kPegboardPrintScale;
  const double r2 = s_.printRadius;
  const int top = s_.top;
  ForEachBead([&](int x, int y, int c) {
    canvas_.Ellipse(Round(k * x - r2), Round(k * y - r2) + top, Round(k * x + r2), Round(k * y + r2) + top,
                    Fill(c));
  });
  Header();
  Footer();
  canvas_.PrintAndCut(Round(s_.pageWidth - kPrintAndCutWidth - kPrintAndCutMargin),
                      Round(s_.pageHeight - kPrintAndCutHeight - kPrintAndCutMargin));
}

// The bead colours two to a row with their amounts, and the total.
void PegboardPages::ColourList() {
  const int h = s_.rowHeight;
  const int m = s_.listMargin;
  const int cw = s_.columnWidth;
  const int x0 = s_.listLeft;
  canvas_.SetFont(s_.listFontSize);
  int total = 0;
  for (size_t k = 0; k < beadColours_.size(); ++k) {
    const int c = beadColours_[k];
    const int l = static_cast<int>(k / 2);
    const int j = static_cast<int>(k % 2);
    const int y = l * h + 7 * m;
    canvas_.Rectangle(x0 + j * cw, y, x0 + h + j * cw, y + h, kWhite, Fill(c));
    canvas_.TextOnWhite(x0 + h + j * cw + 10, y + 4,
                        Format("%d = %s (%dx)", static_cast<int>(k) + 1,
                               table_.ColourNames[static_cast<size_t>(c)].c_str(), Beads(c)));
    total += Beads(c);
  }
  const int totalRow = PegboardTotalRow(static_cast<int>(beadColours_.size()));
  canvas_.TextOnWhite(x0 + h + 10, totalRow * h + 7 * m + 4,
                      Format("%s: %d", texts_.Iact(iact::TotalBeads).c_str(), total));
  canvas_.SetFont(2 * s_.fontSize);
  canvas_.Text(x0, h + m, "Tessellora " + ToLower(texts_.Iact(iact::Colour)) + " codes", kBlack);
  Footer();
}

void PegboardPages::Header() {
  canvas_.SetFont(s_.fontSize);
  const std::string notice =
      "PDF blueprint made with Tessellora " TESSELLORA_VERSION " - " + pdf::CopyrightNotice(in_.Date);
  canvas_.TextOnWhite(Round((s_.pageWidth - canvas_.TextWidth(notice)) / 2.0), 30, notice);
}

void PegboardPages::Footer() {
  canvas_.SetFont(s_.fontSize);
  canvas_.Text(60, s_.footerY,
               Format("Page %d  |  Project \"%s\"", canvas_.PageNumber(), in_.ProjectName.c_str()), kBlack);
}

Status CheckInputs(const PegboardBlueprintInputs& in) {
  if (in.table == nullptr || in.layout == nullptr) return Error{"No pegboard mosaic to write a blueprint of"};
  if (in.layout->Width() < 1 || in.layout->Height() < 1) return Error{"The pegboard mosaic is empty"};
  return {};
}

}  // namespace

PegboardPageSetup PegboardSetup(int boardWidth, int boardHeight, char kind, bool metric) {
  PegboardPageSetup s;
  const PaperPoints paper = PaperSizePoints(metric ? kPaperA4 : kPaperLetter, false);
  s.paperWidth = paper.width;
  s.paperHeight = paper.height;
  s.resolution = std::max(300, Round(300.0 * boardHeight / (paper.height - 150.0)));
  const double g = s.resolution;
  s.pageWidth = paper.width * g / 72.0;
  s.pageHeight = paper.height * g / 72.0;
  s.fontSize = Round(g / 8.0);
  s.left = 50;
  s.top = kPegboardPrintScale * boardHeight / (s.pageHeight - 150.0) < 0.9 ? 250 : 150;
  s.boardScale = boardWidth > 0 ? (s.pageWidth - 100.0) / boardWidth : 0.0;
  const BeadFactors factors = FactorsOf(kind);
  s.printRadius = kPegboardPrintScale * factors.a;
  s.boardRadius = Round(s.boardScale * factors.b * 96.0 / 72.0);
  s.numberSize = Round(s.boardRadius / 1.5);
  s.footerY = Round(s.pageHeight - 3.0 * s.fontSize);
  s.rowHeight = Round(g / 300.0 * 70.0);
  s.listMargin = Round(g / 300.0 * 50.0);
  s.columnWidth = Round(g / 300.0 * 1300.0);
  s.listLeft = 200;
  s.listFontSize = Round(0.8 * s.fontSize);
  return s;
}

int PegboardTotalRow(int colours) {
  return Round(colours / 2.0) + 1;
}

PdfWritten WritePegboardBlueprint(const std::string& file, const PegboardBlueprintInputs& in,
                                  Progress& progress) {
  PdfWritten written;
  written.status = CheckInputs(in);
  if (!written.status) return written;

  const LanguageTexts& texts = in.texts != nullptr ? *in.texts : LanguageTexts::BuiltinEnglish();
  progress.SetLabel(texts.Iact(iact::SavingPdf));
  progress.SetMaximum(kPageCount);
  progress.SetPosition(0);

  const PegboardPageSetup setup = PegboardSetup(in.layout->Width(), in.layout->Height(), in.Kind, in.Metric);
  Result<std::string> bytes = Error{"The PDF blueprint was not drawn"};
  // A failure while drawing ends here: nothing is saved.
  try {
    BeadsCanvas canvas(setup);
    PdfOptions options;
    options.Date = in.Date;
    canvas.SetMetadata(pdf::Metadata(options, kKeywords));
    PegboardPages pages(canvas, in, texts, setup);
    pages.Draw(progress);
    if (!progress.Cancelled()) {
      bytes = canvas.Finish();
      if (!bytes) written.drawFailure = bytes.error();
    }
  } catch (const std::exception& e) {
    written.drawFailure = std::string("Drawing the PDF pages failed: ") + e.what();
  } catch (...) {
    written.drawFailure = "Drawing the PDF pages failed";
  }
  if (progress.Cancelled()) {
    written.status = Error{"Writing the PDF blueprint was cancelled"};
    return written;
  }
  if (!written.drawFailure.empty()) {
    written.status = Error{written.drawFailure};
    return written;
  }
  written.status = WriteFileAtomically(file, *bytes);
  return written;
}

PdfOutcome SavePegboardPdf(const std::string& file, const PegboardBlueprintInputs& in, Prompter& prompter,
                           Progress& progress, Logbook& log, bool& pdfBusy) {
  const LanguageTexts& texts = in.texts != nullptr ? *in.texts : LanguageTexts::BuiltinEnglish();
  PdfOutcome outcome = pdf::RunPdfSave(file, texts, prompter, progress, pdfBusy, errors::kPegboardPdf,
                                       [&] { return WritePegboardBlueprint(file, in, progress); });
  // A drawing failure goes to the general error report, not the logbook.
  if (outcome.result == PdfSaveResult::Failed && outcome.drawFailure.empty()) {
    log.LogMessage(outcome.errorCode + ": " + outcome.error);
    outcome.loggedCode = outcome.errorCode;
  }
  // Saved: the file is always opened, without a message.
  outcome.openFile = outcome.result == PdfSaveResult::Saved;
  return outcome;
}

}  // namespace tessellora
