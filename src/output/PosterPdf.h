#pragma once
// The result picture printed as a poster into a PDF file: the page picture
// of one sheet (filled, or the picture centred at a scale) cut into sheets
// across and down, each sheet's tile enlarged onto a page of its own. The
// command line's `poster` writes it; the window prints to a file with it.

#include <string>

#include "core/Image.h"
#include "core/Result.h"
#include "output/PosterLayout.h"

namespace tessellora {

struct PosterRequest {
  int across = 1;
  int down = 1;
  int paper = 0;           // the paper index of the PDF blueprints (A4 first)
  bool landscape = false;  // the chosen orientation; an unequal poster picks its own
  bool centre = false;     // "Center the picture" instead of "Page fill"
  double zoom = 1.0;       // the picture's share of the page-filling size, 0 < zoom <= 1
};

// The bytes of the PDF: across x down pages in print order (down the first
// column, then the next). The page picture has the shape of a page in the
// chosen orientation; the sheets are turned to suit their tiles (see
// PosterLandscape), so two landscape halves fill two portrait sheets.
Result<std::string> PosterPdfText(const Image& result, const PosterRequest& request);

// The result picture at its size on the page picture (Lanczos), made once
// for all sheets of a print.
Image PosterPicture(const Image& result, const PageLayout& page);

// One sheet's picture: its tile of the white page picture holding the
// poster picture, stretched (nearest neighbour) to the tile's size.
Image PosterSheetPicture(const Image& posterPicture, const PageLayout& page, const PosterTile& tile);

}  // namespace tessellora
