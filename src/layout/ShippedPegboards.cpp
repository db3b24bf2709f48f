/*
 * Copies the built-in boards into a folder under names not yet present there, so a repeated run
 * writes only what is missing.
 */
#include "layout/ShippedPegboards.h"

#include <filesystem>
#include <system_error>

#include "core/Files.h"

namespace tessellora {

Status InstallShippedPegboards(const std::string& pegboardFolder) {
  std::error_code error;
  std::filesystem::create_directories(pegboardFolder, error);
  for (const ShippedPegboard& board : ShippedPegboards()) {
    const std::string path = JoinPath(pegboardFolder, board.file);
    if (std::filesystem::exists(path, error)) continue;
    // The first failure ends the loop; boards written before it stay.
    if (const Status written = WriteFileAtomically(path, std::string(board.bytes)); !written)
      return Error{"The pegboard " + path + " could not be installed: " + written.error()};
  }
  return {};
}

}  // namespace tessellora
