#pragma once
// What the PDF blueprints are built from, for the module and its tests: the
// printed date, the counting of bricks per colour and size behind the count
// tables, the number of pages a document will have, and the small pieces the
// brick and the Ministeck blueprint share.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/Result.h"
#include "lang/LanguageTexts.h"
#include "output/Blueprint.h"
#include "output/PdfBlueprint.h"
#include "output/PdfCanvas.h"
#include "tables/ColourTable.h"
#include "tables/LayoutGrid.h"

namespace tessellora {

namespace pdf {

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kGrey{0x80, 0x80, 0x80};
inline constexpr Rgb kTableLine{0xDC, 0xDC, 0xDC};
inline constexpr Rgb kMosaicExtent{0xDE, 0xDE, 0xDE};

// printf into a string.
template <typename... Args>
std::string Format(const char* format, Args... values) {
  const int n = std::snprintf(nullptr, 0, format, values...);
  if (n <= 0) return "";
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, values...);
  text.resize(static_cast<size_t>(n));
  return text;
}

inline std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// Table swatches keep every component at most 250, so that a white swatch
// still shows against the paper.
inline Rgb Limited(const Rgb& c) {
  return {c.red < 250 ? c.red : 250, c.green < 250 ? c.green : 250, c.blue < 250 ? c.blue : 250};
}

// Black on light fills, white on dark ones (HSL lightness above one half).
inline Rgb TextColourOn(const Rgb& fill) {
  return HslLightness(fill) > 0.5 ? kBlack : kWhite;
}

std::string CopyrightNotice(const std::tm& date);
// The program, its version and the copyright notice, as page footers begin.
std::string ProgramNotice(const std::tm& date);

// The document information both blueprints carry; only the keywords differ.
PdfMetadata Metadata(const PdfOptions& options, const std::string& keywords);

// Why the inputs make no document.
Status CheckInputs(const BlueprintInputs& in, const PdfOptions& options);

// The language texts of the inputs, or the built-in English ones.
const LanguageTexts& TextsOf(const BlueprintInputs& in);

// One line of a summary page's project data: line number n, label and value.
struct ProjectLine {
  int n = 0;
  std::string label;
  std::string value;
};
// Date, cost, size, mosaic size, pages, colours, the colour accuracy (when
// measured) and the title of the page map, one a line; the cost is given
// already written out.
std::vector<ProjectLine> ProjectLines(const BlueprintInputs& in, const PdfOptions& options,
                                      const PageGrid& pages, const std::string& cost);

// What every blueprint's "Save PDF" shares once the file is chosen: nothing
// while another is being written (Busy), the file-in-use warning, the busy
// flag held while `write` runs (an exception counts as a failed write), and
// the result of writing: Saved, Cancelled, or Failed with the reason and any
// drawing failure. Logs nothing: what a failure logs is the blueprint's.
PdfOutcome RunPdfSave(const std::string& file, const LanguageTexts& texts, Prompter& prompter,
                      Progress& progress, bool& pdfBusy, const std::string& errorCode,
                      const std::function<PdfWritten()>& write);

}  // namespace pdf

// "d mmmm yyyy" with English month names: "7 March 2024".
std::string BlueprintDate(const std::tm& date);

// Longest brick side the count tables hold. Bricks with a longer side (only
// from broken layouts) are drawn but not counted.
inline constexpr int kCountedSide = 64;

// Bricks per colour and size: a 2 x 4 and a 4 x 2 brick both count as long
// side L = 4, short side S = 2. A brick counts by the size of its shape (in a
// wall a 1 x 2 brick covers one cell and still counts as 1 x 2); by its
// extents when the layout does not record the shape. Only the colour and
// size pairs that occur take room, so that a table per stud page stays small.
class BrickCountTable {
 public:
  // The bricks of one colour and footprint.
  struct Entry {
    int colour = 0;
    int longSide = 0;
    int shortSide = 0;
    int count = 0;
  };

  explicit BrickCountTable(int colours = 0);
  void Clear();
  // Counts one brick at an anchor; false (nothing counted) for a colour out
  // of range or a side outside 1..kCountedSide.
  bool Add(int colour, int across, int down);
  int Count(int colour, int longSide, int shortSide) const;
  int Colours() const { return colours_; }
  // True when some colour has a brick of this footprint.
  bool SizeOccurs(int longSide, int shortSide) const;
  // The pairs with a count, by colour, then long side, then short side.
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry>::const_iterator Find(int colour, int longSide, int shortSide) const;
  int colours_ = 0;
  std::vector<Entry> entries_;
};

// The sides of the part anchored in `cell`, as counted: its shape's width and
// height, or its extents when the shape is not known.
struct CountedSize {
  int across = 0;
  int down = 0;
};
CountedSize CountedSizeOf(const ColourTable& table, const LayoutCell& cell);

// Counts the bricks anchored in the studs x0 <= x < x1, y0 <= y < y1 (clipped
// to the layout). Empty studs (negative colour) and non-anchor studs count
// nothing.
void CountBricks(const ColourTable& table, const LayoutGrid& layout, int x0, int y0, int x1, int y1,
                 BrickCountTable& counts);

// Numbers 1, 2, 3, ... for the colours with at least one counted brick, in
// colour-table order; 0 for the others.
std::vector<int> ColourSequenceOf(const BrickCountTable& counts);

// The bricks each stud page counts, pages row by row: a brick counts on the
// page of its top-left stud, so that the pages' tables add up to the whole
// mosaic's. `anchorOf` is StudAnchors(in).
std::vector<BrickCountTable> CountStudPages(const BlueprintInputs& in, int studsPerPage,
                                            const std::vector<int32_t>& anchorOf);

// Per stud (row by row) the index y x MosaicWidth + x of the anchor of the
// brick that covers it; -1 where no brick of a colour of the table does.
// Where bricks overlap, the one anchored last (row by row) covers the stud.
std::vector<int32_t> StudAnchors(const BlueprintInputs& in);

// Row numbers of the footprints that occur, in the order first met walking
// the colours in table order, then L = 1.., then S = 1..
class SizeSequence {
 public:
  SizeSequence();
  explicit SizeSequence(const BrickCountTable& counts);
  int Row(int longSide, int shortSide) const;  // 0 = no row
  // Gives the footprint the next row number unless it has one.
  void Ensure(int longSide, int shortSide);
  int Sizes() const { return sizes_; }
  // Rows of the table: the sizes, but at least 2.
  int Rows() const { return sizes_ < 2 ? 2 : sizes_; }

 private:
  std::vector<int> rows_;
  int sizes_ = 0;
};

// Number of pages the document will have: cover, summary, stud pages (two
// each with ColoursOnNewPage, more where a count table continues on a page
// of its own) and code pages.
int PdfPageCount(const BlueprintInputs& in, const PdfOptions& options);

}  // namespace tessellora
