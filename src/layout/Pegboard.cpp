/*
 * Takes a peg mosaic from a folder of board pictures to a finished picture. The listing derives a
 * label and then a one-character kind from each file name, and that kind later decides how large
 * the beads are drawn. Canvas extension gives the board the source's aspect, so that a source
 * picture scaled to the same size can be matched pixel for pixel. Matching fills a layout with one
 * cell per board pixel, and drawing needs only that layout, the colour table and the kind. A
 * negative colour in a cell is the shared sign for no bead.
 */
#include "layout/Pegboard.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/Colour.h"
#include "core/Files.h"
#include "core/Numbers.h"
#include "imaging/Imaging.h"
#include "render/Drawing.h"
#include "render/Renderer.h"

namespace tessellora {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

bool StartsWith(const std::string& text, const char* prefix) {
  // A search limited to position 0 compares the beginning of the text only and does not scan the
  // rest.
  return text.rfind(prefix, 0) == 0;
}

std::string LowerCase(std::string text) {
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which plain
  // char can give for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string PegboardLabel(const std::string& fileName) {
  if (StartsWith(fileName, "10")) return "10 mm";
  if (StartsWith(fileName, "26")) return "2.6 mm";
  if (StartsWith(fileName, "5")) return "5 mm";
  return "";
}

char PegboardKindOf(const std::string& label) {
  if (label.empty()) return 0;
  const char kind = label.front();
  return kind == '1' || kind == '2' || kind == '5' ? kind : 0;
}

// A name without a known size prefix is still listed, with an empty label and kind 0.
std::vector<PegboardFile> ListPegboards(const std::string& folder) {
  std::vector<PegboardFile> boards;
  std::error_code error;
  // With the error code overload a missing folder does not throw here; the loop has no entries and
  // the list comes back empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    // Lower case first, so that ".PNG" passes the same test as ".png".
    const std::string extension = LowerCase(entry.path().extension().string());
    if (extension != ".png" && extension != ".bmp" && extension != ".jpg" && extension != ".jpeg") continue;
    PegboardFile board;
    board.path = entry.path().string();
    board.name = FileStemOf(board.path);
    board.label = PegboardLabel(FileNameOf(board.path));
    board.kind = PegboardKindOf(board.label);
    boards.push_back(std::move(board));
  }
  // Directory order is unspecified, so the list is sorted to be repeatable. The comparison is by
  // character: "10 Heart" comes before "26 Heart", and that before "5 Heart".
  std::sort(boards.begin(), boards.end(),
            [](const PegboardFile& a, const PegboardFile& b) { return a.name < b.name; });
  return boards;
}

// Without correction the diameters are 106, 53 and 28 for '1', '5' and '2'. The correction is
// added before rounding, so one step changes the diameter by one pixel.
int BeadDiameter(char kind, int correction) {
  switch (kind) {
    case '1':
      return Round(105.8333 + correction);
    case '5':
      return Round(52.91666 + correction);
    case '2':
      return Round(27.51667 + correction);
    default:
      return 0;
  }
}

int GooGuideRadius(char kind) {
  return kind == '1' ? 32 : kind == '5' ? 16 : 8;
}

int GooPreviewRadius(char kind) {
  return kind == '1' ? 12 : kind == '5' ? 7 : 4;
}

std::vector<Peg> PegList(const Image& board) {
  std::vector<Peg> pegs;
  for (int x = 0; x < board.width(); ++x)
    for (int y = 0; y < board.height(); ++y)
      if (IsPeg(board.at(x, y))) pegs.push_back({x, y});
  return pegs;
}

// A board of 100 x 50 for a square source gets the height 100 * 100 / 100 = 100 and 25 white rows
// above and below. An empty board or source size returns the board unchanged, which also keeps the
// divisions below away from zero.
Image ExtendBoardCanvas(const Image& board, int sourceWidth, int sourceHeight) {
  const int w = board.width();
  const int h = board.height();
  if (w <= 0 || h <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return board;
  int bw = w;
  int bh = h;
  // Cross-multiplied: the board is relatively wider than the source.
  if (static_cast<int64_t>(w) * sourceHeight > static_cast<int64_t>(h) * sourceWidth)
    bh = Round(static_cast<double>(w) * sourceHeight / sourceWidth);
  else
    bw = Round(static_cast<double>(h) * sourceWidth / sourceHeight);
  // Rounding must not make the canvas smaller than the board, or the row copy below would write
  // outside it.
  bw = std::max(bw, w);
  bh = std::max(bh, h);
  if (bw == w && bh == h) return board;
  Image extended(bw, bh, kWhite);
  // An odd remainder leaves the extra white column on the right, and likewise the extra row at the
  // bottom.
  const int left = (bw - w) / 2;
  const int top = (bh - h) / 2;
  for (int y = 0; y < h; ++y) std::copy(board.row(y), board.row(y) + w, extended.row(top + y) + left);
  return extended;
}

int PegColourKey(int sumRed, int sumGreen, int sumBlue) {
  // The three sums sorted ascending, each remembering its channel (1..3);
  // the channel found at a sorted position picks the sorted value that
  // position's weight applies to.
  std::array<std::pair<int, int>, 3> sorted{{{sumRed, 1}, {sumGreen, 2}, {sumBlue, 3}}};
  // Stability matters, because the channel numbers index the sums below. For the sums 20, 10, 20
  // red stays before blue and the key is 100; with the two swapped it would be 110.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto s = [&sorted](int k) { return sorted[static_cast<size_t>(k - 1)].first; };
  // Sums of 30, 10 and 20 sort to 10 (channel 2), 20 (channel 3) and 30 (channel 1). The channels
  // then pick the second, third and first sorted sums: 3 * 20 + 2 * 30 + 10 = 130.
  return 3 * s(sorted[0].second) + 2 * s(sorted[1].second) + s(sorted[2].second);
}

PegboardMatch MatchPegboard(const Image& board, const Image& source, ColourTable& table, float& totalCost,
                            Progress& progress) {
  PegboardMatch match;
  const int bw = board.width();
  const int bh = board.height();
  match.board = board;
  match.layout.Resize(bw, bh, LayoutCell{-1, 0, 0, -1});
  table.BrickUsed.Fill(0);
  totalCost = 0.0f;
  const int colours = table.ColourCount;
  // Without a source of the board's size, or without colours or bricks, the layout stays empty and
  // the board unchanged. This still counts as completed unless a cancel is pending.
  if (source.width() != bw || source.height() != bh || colours == 0 || table.BrickCount == 0) {
    match.completed = !progress.Cancelled();
    return match;
  }

  // Channels of the source, split once: the 5 x 5 sums read them 25 times.
  std::vector<std::array<int, 3>> pixels(static_cast<size_t>(bw) * static_cast<size_t>(bh));
  for (int y = 0; y < bh; ++y)
    for (int x = 0; x < bw; ++x) {
      const uint32_t p = source.at(x, y);
      pixels[static_cast<size_t>(y) * static_cast<size_t>(bw) + static_cast<size_t>(x)] = {
          static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }
  // Both lists are used from index 1 and slot 0 stays unused, so an id is the colour index plus
  // one.
  std::vector<int32_t> key(static_cast<size_t>(colours) + 1);
  std::vector<int32_t> id(static_cast<size_t>(colours) + 1);

  progress.SetMaximum(bw);
  // The margin of two keeps the 5 x 5 window inside the picture. A board narrower or lower than
  // five pixels has no position to match.
  for (int x = 2; x <= bw - 3; ++x) {
    if (x % 5 == 0) {
      progress.SetPosition(x);
      // The partial layout, counts and cost stay as they are, with completed still false.
      if (progress.Cancelled()) return match;
    }
    for (int y = 2; y <= bh - 3; ++y) {
      // Pegs are read from the untouched input, not from match.board, which is being recoloured.
      if (!IsPeg(board.at(x, y))) continue;
      for (int c = 0; c < colours; ++c) {
        const auto k = static_cast<size_t>(c) + 1;
        // Sorting reorders the ids, so they are set anew for each peg.
        id[k] = static_cast<int32_t>(k);
        if (!table.Active[static_cast<size_t>(c)]) {
          // Larger than a key of real 8-bit differences can be: 25 * 255 = 6375 per channel and 6
          // * 6375 = 38250 in all. Inactive colours therefore rank behind the active ones.
          key[k] = 100000;
          continue;
        }
        const Rgb rgb = table.ColourRGB[static_cast<size_t>(c)];
        int sr = 0, sg = 0, sb = 0;
        for (int v = y - 2; v <= y + 2; ++v)
          for (int u = x - 2; u <= x + 2; ++u) {
            const auto& p = pixels[static_cast<size_t>(v) * static_cast<size_t>(bw) + static_cast<size_t>(u)];
            sr += std::abs(p[0] - rgb.red);
            sg += std::abs(p[1] - rgb.green);
            sb += std::abs(p[2] - rgb.blue);
          }
        key[k] = PegColourKey(sr, sg, sb);
      }
      SortCandidates(key, id, colours);
      const int colour = id[1] - 1;
      match.board.at(x, y) = DisplayValue(table.ColourRGB[static_cast<size_t>(colour)]);
      match.layout(x, y) = LayoutCell{colour, 1, 1, 0};
      table.BrickUsed(0, colour) += 1;
      totalCost += static_cast<float>(table.BrickCost(0, colour));
    }
  }
  progress.SetPosition(bw);
  match.completed = !progress.Cancelled();
  return match;
}

Image RenderPegboard(const LayoutGrid& layout, const ColourTable& table, char kind, int correction,
                     bool show3D) {
  const int bw = layout.Width();
  const int bh = layout.Height();
  if (bw <= 0 || bh <= 0) return Image();
  const float scale = kPegboardScale;
  const int width = Round(static_cast<double>(static_cast<float>(bw) * scale));
  // The height follows the rounded width, not the scale: 10 x 30 cells give 42 x 126 pixels,
  // although 30 times the scale rounds to 125.
  const int height = Round(static_cast<double>(bh) / bw * width);
  Image result(width, height, kWhite);

  const int d = BeadDiameter(kind, correction);
  RenderOptions options;
  options.StudPixels = kPegboardStudPixels;
  options.IsBeads = true;
  options.Show3D = show3D;
  // Centres a bead on its cell. At d = 53, cell 10 starts at 41.67 - 26.5, so at 15; cell 2 starts
  // at -18, so beads near the edge need clipping.
  const auto corner = [&](int cell) {
    return Round(static_cast<double>(scale * static_cast<float>(cell)) - d / 2.0);
  };
  for (int x = 0; x < bw; ++x)
    for (int y = 0; y < bh; ++y) {
      const LayoutCell& cell = layout(x, y);
      if (cell.colour < 0 || d <= 0) continue;
      DrawBrick(result, corner(x), corner(y), d, d, cell.colour, table, options);
    }

  if (show3D && d > 0) {
    // The bead picture over every bead, laid into a white overlay that is
    // then multiplied into the result: a later bead covers an earlier one
    // where they overlap. The overlay is made band by band, so that a large
    // board does not hold a second picture of the result's size.
    const Image bead = Resample(StudPictureOf(StudPicture::Peg1), d, d, ResampleFilter::Bicubic);
    constexpr int kBand = 256;
    Image overlay(width, std::min(kBand, height), kWhite);
    for (int bandTop = 0; bandTop < height; bandTop += kBand) {
      const int bandRows = std::min(kBand, height - bandTop);
      overlay.fill(kWhite);
      // The cell rows whose beads may reach into the band, one more each side.
      const int firstRow = std::max(0, static_cast<int>((bandTop - d) / scale) - 1);
      const int lastRow = std::min(bh - 1, static_cast<int>((bandTop + bandRows + d) / scale) + 1);
      // The same column order in each band keeps overlaps consistent where a bead crosses a band
      // border.
      for (int x = 0; x < bw; ++x)
        for (int y = firstRow; y <= lastRow; ++y) {
          if (layout(x, y).colour < 0) continue;
          const int left = corner(x);
          const int top = corner(y);
          // Starts at the first bead row inside the band: with top 250 and bandTop 256 the rows 0
          // to 5 belong to the band above.
          for (int v = std::max(0, bandTop - top); v < d && top + v < bandTop + bandRows; ++v)
            for (int u = std::max(0, -left); u < d && left + u < width; ++u)
              overlay.at(left + u, top + v - bandTop) = bead.at(u, v);
        }
      // White overlay pixels leave the result as it is, so places without a bead keep their
      // colour.
      for (int y = 0; y < bandRows; ++y) render::MultiplyRow(result.row(bandTop + y), overlay.row(y), width);
    }
  }
  return result;
}

}  // namespace tessellora
