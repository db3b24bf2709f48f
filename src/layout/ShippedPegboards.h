#pragma once
// The pegboard pictures that ship with the program (resources/pegboards,
// built in): square, round, heart, star and hexagon boards at each peg size.
// They are copied into the pegboard folder at start-up.

#include <span>
#include <string>
#include <string_view>

#include "core/Result.h"

namespace tessellora {

struct ShippedPegboard {
  const char* file;        // file name, such as "5 Heart.png"
  std::string_view bytes;  // the PNG file
};

std::span<const ShippedPegboard> ShippedPegboards();

// Writes every shipped board that the folder does not hold yet (a board the
// user replaced is left alone). The error names the first file that could
// not be written.
Status InstallShippedPegboards(const std::string& pegboardFolder);

}  // namespace tessellora
