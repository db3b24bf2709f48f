#pragma once
// The result picture printed as a poster into a PDF file: the page picture
// of one sheet (filled, or the picture centred at a scale) cut into sheets
// across and down, each sheet's tile enlarged onto a page of its own. The
// command line's `poster` writes it; the window prints to a file with it.

#include <string>

#include "core/Image.h"
#include "core/Result.h"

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
// column, then the next).
Result<std::string> PosterPdfText(const Image& result, const PosterRequest& request);

}  // namespace tessellora
