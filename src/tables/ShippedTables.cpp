#include "tables/ShippedTables.h"

#include "core/Files.h"

namespace tessellora {

std::string ShippedTablePath(const std::string& colourTableFolder, const std::string& name) {
  return JoinPath(colourTableFolder, name + ".xml");
}

namespace {

Status InstallMissing(const std::string& folder, std::span<const ShippedTable> files,
                      const std::string& extension) {
  if (Status made = EnsureDirectory(folder); !made) return made;
  for (const ShippedTable& shipped : files) {
    const std::string file = JoinPath(folder, shipped.name + extension);
    if (FileExists(file)) continue;
    if (Status written = WriteFileAtomically(file, std::string(shipped.text)); !written) return written;
  }
  return {};
}

}  // namespace

Status InstallShippedTables(const std::string& colourTableFolder) {
  return InstallMissing(colourTableFolder, ShippedColourTables(), ".xml");
}

Status InstallShippedPalettes(const std::string& standardsFolder) {
  return InstallMissing(standardsFolder, ShippedPalettes(), ".dat");
}

}  // namespace tessellora
