#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bricklink/Catalogue.h"
#include "core/Files.h"

namespace tessellora {

// Generated from resources/catalogue (cmake/EmbedCatalogue.cmake): the text
// of a shipped catalogue file by its name.
std::string_view ShippedCatalogueText(std::string_view fileName);

namespace {

bool HoldsAnyCatalogueFile(const std::string& folder) {
  for (std::string_view name : kCatalogueFiles)
    if (FileExists(JoinPath(folder, std::string(name)))) return true;
  return false;
}

// Takes back the files an interrupted install wrote, so that the next start
// finds none of the four and installs again instead of keeping a partial copy.
void RemoveFiles(const std::vector<std::string>& files) {
  std::error_code ignored;
  for (const std::string& file : files) std::filesystem::remove(file, ignored);
}

}  // namespace

Result<bool> InstallShippedCatalogue(const std::string& catalogueFolder) {
  if (HoldsAnyCatalogueFile(catalogueFolder)) return false;
  if (Status made = EnsureDirectory(catalogueFolder); !made) return Error{made.error()};
  std::vector<std::string> written;
  for (std::string_view name : kCatalogueFiles) {
    const std::string file = JoinPath(catalogueFolder, std::string(name));
    if (Status saved = WriteFileAtomically(file, std::string(ShippedCatalogueText(name))); !saved) {
      RemoveFiles(written);
      return Error{saved.error()};
    }
    written.push_back(file);
  }
  return true;
}

}  // namespace tessellora
