#pragma once
// A small drawing layer over cairo's PDF surface that speaks the blueprints'
// terms: page units of 1/96 inch with the origin at the top-left corner and y
// growing downwards, font sizes in points, rectangles that cover
// x1 <= x < x2 and y1 <= y < y2 with a one-unit outline, and text placed by
// the top-left corner of its first character cell. The document is built in
// memory; Finish() hands back the bytes of the PDF file.

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/Image.h"
#include "core/Result.h"
#include "output/Paper.h"

namespace tessellora {

struct PaperPoints {
  int width = 0;  // in points (1/72 inch)
  int height = 0;
};

// A4 595 x 842, A3 842 x 1190, Letter 612 x 792, Legal 612 x 1008; landscape
// swaps the sides. An unknown paper index gives A4.
PaperPoints PaperSizePoints(int paper, bool landscape);
// Page units of a length in points: round(points x 96 / 72).
int PageUnits(int points);

// The document's font family: "Calibri" when fontconfig has it (its metric
// twin Carlito counts when fontconfig maps Calibri to it), else "Arial".
const std::string& BlueprintFontFamily();

// Helpers of every cairo document we write.
namespace pdf {
// The family fontconfig really delivers for a requested one ("" when it
// cannot say).
std::string MatchedFamily(const char* requested);
// Cairo refuses a whole text, and stops drawing the document, on bytes that
// are not UTF-8 or decode to a non-character (a file name from an old disk,
// say). Such sequences become '?'.
std::string DrawableText(const std::string& text);
// "YYYY-MM-DDTHH:MM:SS", the form of cairo's creation date.
std::string IsoDate(const std::tm& t);
}  // namespace pdf

struct PdfMetadata {
  std::string Title;
  std::string Subject;
  std::string Keywords;
  std::string Author;
  std::tm Created{};
};

// Joins documents made by PdfCanvas into one: the pages of each follow those
// of the one before; the first one's document information stands for all,
// and each keeps its own fonts. Fails, joining nothing, on a file in a form
// it cannot read for this (a cross-reference stream instead of a table, a
// page tree that is not one list of pages), which newer cairo versions may
// write.
Result<std::string> JoinPdfDocuments(const std::vector<std::string>& documents);

class PdfCanvas {
 public:
  // A document whose pages have the given paper and orientation. A piece of
  // a larger document (see JoinPdfDocuments) gives the number its first page
  // has in the whole.
  PdfCanvas(int paper, bool landscape, int firstPage = 1);
  ~PdfCanvas();
  PdfCanvas(const PdfCanvas&) = delete;
  PdfCanvas& operator=(const PdfCanvas&) = delete;

  // Page size in units.
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Position of the current page in the document, the first page being 1.
  int PageNumber() const { return page_; }

  void SetMetadata(const PdfMetadata& metadata);
  // Ends the current page and starts the next one of the same size.
  void NewPage();

  // Text state: size in points and colour of the text drawn from now on.
  void SetFont(double points);
  double FontSize() const { return fontPoints_; }
  void SetTextColour(const Rgb& colour);

  // Draws the text with the top-left corner of its first character cell at
  // (x, y), without background.
  void Text(double x, double y, const std::string& text);
  // Draws the text as Text() does, in the current font size and text
  // colour, but at the next DrawDeferredTexts() (or NewPage), after what is
  // drawn in between and in one go with the other texts deferred in its size
  // and colour: texts between shapes cost the document several times as
  // much. The file places a deferred text by an exact step from the one
  // before it (a text whose step would not be exact is drawn at once); a
  // renderer may round such a position differently from one written out, so
  // a glyph lying exactly on a pixel fraction can come out a fraction over
  // (poppler does, on some paper sizes). Only for texts that nothing drawn
  // in between reaches.
  void DeferText(double x, double y, const std::string& text);
  // Draws the deferred texts, each size and colour in the order deferred.
  // The font size and text colour stay as they were.
  void DrawDeferredTexts();

  // Advance width of the text and height of a character cell (ascent plus
  // descent) in the current font, in units.
  double TextWidth(const std::string& text);
  double TextHeight();
  // Where the text's glyphs put ink in the current font, relative to the
  // point Text() places it at; all zero for a text without ink.
  struct InkBox {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
  };
  InkBox TextInk(const std::string& text);

  // Outline (one unit wide, inside the rectangle) and fill; either may be
  // left out.
  void Rectangle(double x1, double y1, double x2, double y2, std::optional<Rgb> outline,
                 std::optional<Rgb> fill);

  // Draws the picture scaled into the rectangle. A picture with more than
  // maxPixelsPerUnit pixels per unit is reduced first, so that a large result
  // picture does not bloat the file.
  void Picture(const Image& picture, double x1, double y1, double x2, double y2,
               double maxPixelsPerUnit = 2.0);

  // The program's logo, a small pile of bricks with studs, as vectors in the
  // given box.
  void Logo(double x1, double y1, double x2, double y2);

  // Closes the document: the bytes of the PDF file, or why it failed. Nothing
  // may be drawn afterwards.
  Result<std::string> Finish();

 private:
  struct Cairo;
  struct TextRun;
  void ApplyFont();
  // The glyphs of the text in the current font size, laid out once; null
  // for a text cairo cannot lay out, which is then drawn as it comes.
  const TextRun* RunOf(const std::string& text);
  // Draws the Text() calls not drawn yet; before anything else is drawn.
  void FlushText();
  // Cairo's matrix for page units, or the identity for points.
  void InUnits();
  void InPoints();
  // Makes the colour cairo's source unless it is already.
  void Source(const Rgb& colour);
  // Where cairo starts the glyphs of a text drawn at (x, y).
  void GlyphOrigin(double x, double y, double& gx, double& gy);

  std::unique_ptr<Cairo> cairo_;
  int width_ = 0;
  int height_ = 0;
  int page_ = 1;
  double fontPoints_ = 10.0;
  Rgb textColour_{0, 0, 0};
  bool finished_ = false;
};

}  // namespace tessellora
