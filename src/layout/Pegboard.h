#pragma once
// Shaped pegboards for ironing beads. A board is a picture whose black
// pixels (value 0) are pegs; its peg pitch comes from the file name ("10…"
// 10 mm, "26…" 2.6 mm, "5…" 5 mm). The pegboard mosaic gives every peg the
// nearest ticked colour over the 5 x 5 source pixels around it and draws it
// as a bead.

#include <string>
#include <vector>

#include "core/Image.h"
#include "core/Progress.h"
#include "tables/ColourTable.h"
#include "tables/LayoutGrid.h"

namespace tessellora {

// Result pixels per board pixel (single precision, as the sizes depend on it).
constexpr float kPegboardScale = 4.1666665f;
// StudPixels of a pegboard mosaic: kPegboardScale rounded.
constexpr int kPegboardStudPixels = 4;

// The label of a board file by its name (without folder): "10 mm" for a name
// starting with "10", "2.6 mm" for "26", "5 mm" for "5"; "" otherwise.
std::string PegboardLabel(const std::string& fileName);
// The pegboard kind: the first character of the label ('1', '2', '5'), or
// 0 for a board whose name gives no label.
char PegboardKindOf(const std::string& label);

// One board in the pegboard folder.
struct PegboardFile {
  std::string path;
  std::string name;   // file name without folder and extension
  std::string label;  // "10 mm", "2.6 mm", "5 mm" or ""
  char kind = 0;
};
// Every picture file (.png, .bmp, .jpg) in the folder, by name.
std::vector<PegboardFile> ListPegboards(const std::string& folder);

// The bead diameter in result pixels: round(105.8333 + c), round(52.91666 + c)
// or round(27.51667 + c) for the kinds '1', '5', '2' with the "Peg size
// correction" c (-10..10); 0 for any other kind.
int BeadDiameter(char kind, int correction);
// The radius of the guide discs in the Goo view (32, 16, 8) and of the discs
// of the Goo preview (12, 7, 4); any other kind takes those of '2'.
int GooGuideRadius(char kind);
int GooPreviewRadius(char kind);

// A board pixel is a peg when its colour is black (alpha ignored).
inline bool IsPeg(uint32_t argb) {
  return (argb & 0x00FFFFFFu) == 0;
}

struct Peg {
  int x = 0;
  int y = 0;
  friend bool operator==(const Peg&, const Peg&) = default;
};
// The pegs of a board in column order (x outer, y inner).
std::vector<Peg> PegList(const Image& board);

// The board with its canvas extended, centred and white, to the aspect of a
// source picture of sourceWidth x sourceHeight: a board relatively wider than
// the source gets the height round(width x sh / sw), else the width
// round(height x sw / sh).
Image ExtendBoardCanvas(const Image& board, int sourceWidth, int sourceHeight);

// The colour key of one peg: the sums of the absolute channel differences
// over the 5 x 5 source pixels around it, sorted ascending and weighted 3, 2
// and 1 (0 for an exact match, growing with every channel difference).
int PegColourKey(int sumRed, int sumGreen, int sumBlue);

struct PegboardMatch {
  LayoutGrid layout;       // bw x bh cells; (colour, 1, 1) at a coloured peg, else (-1, 0, 0)
  Image board;             // the extended board with every coloured peg set to its colour
  bool completed = false;  // false after a cancel
};

// Matches every peg of the extended board (bw x bh) that lies at least two
// pixels inside its edge to the ticked colour with the smallest key over the
// source pixels (source: the prepared picture at bw x bh) and counts one
// bead of the table's first shape per peg in BrickUsed and TotalCost (both
// cleared first). Progress every fifth column; a cancel stops there.
PegboardMatch MatchPegboard(const Image& board, const Image& source, ColourTable& table, float& totalCost,
                            Progress& progress);

// The result picture of a pegboard mosaic: round(bw x kPegboardScale) by
// round(bh / bw x that) white pixels, a bead of the kind's diameter per
// coloured cell with its corner at round(kPegboardScale x pos - d / 2), and
// with show3D the bead picture multiplied over every bead.
Image RenderPegboard(const LayoutGrid& layout, const ColourTable& table, char kind, int correction,
                     bool show3D);

}  // namespace tessellora
