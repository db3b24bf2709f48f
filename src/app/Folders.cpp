#include "app/Folders.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "core/Files.h"
#include "core/Text.h"

namespace tessellora {

std::optional<std::string> ProcessEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

namespace {

std::string ProgramFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().string();
}

// A folder of the XDG user directories (XDG_DOCUMENTS_DIR and so on), read
// from user-dirs.dirs; the fallback when it is not set there.
std::string UserDirectory(const EnvironmentReader& env, const std::string& home, const std::string& key,
                          const std::string& fallback) {
  const std::string config = env("XDG_CONFIG_HOME").value_or(JoinPath(home, ".config"));
  auto text = ReadTextFile(JoinPath(config, "user-dirs.dirs"));
  if (!text) return fallback;
  for (const std::string& raw : SplitLines(*text)) {
    const std::string line = Trim(raw);
    if (line.rfind(key + "=", 0) != 0) continue;
    std::string value = line.substr(key.size() + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    if (value.empty() || value.front() != '/') return fallback;
    return value;
  }
  return fallback;
}

}  // namespace

SessionFolders ResolveFolders(const EnvironmentReader& env) {
  SessionFolders f;
  f.ProgramFolder = ProgramFolder();
  const std::string home = env("HOME").value_or("/tmp");
  std::string dataRoot;
  std::string documentsRoot;
  if (auto root = env("TESSELLORA_HOME")) {
    dataRoot = JoinPath(*root, "data");
    documentsRoot = JoinPath(*root, "documents");
    f.TempFolder = JoinPath(*root, "tmp");
    f.DesktopFolder = JoinPath(*root, "desktop");
    f.PicturesFolder = JoinPath(*root, "pictures");
    f.DocumentsFolder = documentsRoot;
  } else {
    const std::string xdgData = env("XDG_DATA_HOME").value_or(JoinPath(home, ".local/share"));
    dataRoot = JoinPath(xdgData, "Tessellora");
    f.DocumentsFolder = UserDirectory(env, home, "XDG_DOCUMENTS_DIR", JoinPath(home, "Documents"));
    documentsRoot = JoinPath(f.DocumentsFolder, "Tessellora");
    f.DesktopFolder = UserDirectory(env, home, "XDG_DESKTOP_DIR", JoinPath(home, "Desktop"));
    f.PicturesFolder = UserDirectory(env, home, "XDG_PICTURES_DIR", JoinPath(home, "Pictures"));
    // A folder of our own inside the system's temporary folder, so that two
    // users of one machine do not share scratch files.
    const std::string tmp = env("TMPDIR").value_or("/tmp");
    f.TempFolder = JoinPath(tmp, "tessellora-" + std::to_string(static_cast<long>(::getuid())));
  }
  f.DataFolder = dataRoot;
  f.SourceFolder = JoinPath(documentsRoot, "Sources");
  f.ResultFolder = "";
  f.ProjectFolder = JoinPath(documentsRoot, "Projects");
  f.StandardsFolder = JoinPath(documentsRoot, "Standards");
  f.ColourTableFolder = JoinPath(documentsRoot, "ColourTables");
  f.BrickPictureFolder = JoinPath(f.ColourTableFolder, "Bricks");
  f.LanguageFolder = JoinPath(dataRoot, "Languages");
  f.CatalogueFolder = JoinPath(dataRoot, "Catalogue");
  f.PegboardFolder = JoinPath(dataRoot, "Pegboards");
  f.AnimationFile = JoinPath(f.ProgramFolder, "Animation");
  f.SettingsFile = JoinPath(JoinPath(dataRoot, "Settings"), "Tessellora.ini");
  return f;
}

Status CreateFolders(const SessionFolders& f) {
  for (const std::string* folder :
       {&f.DataFolder, &f.SourceFolder, &f.ProjectFolder, &f.StandardsFolder, &f.ColourTableFolder,
        &f.BrickPictureFolder, &f.LanguageFolder, &f.CatalogueFolder, &f.PegboardFolder}) {
    if (auto status = EnsureDirectory(*folder); !status) return status;
  }
  return EnsureDirectory(FolderOf(f.SettingsFile));
}

int CleanScratch(const SessionFolders& f) {
  namespace fs = std::filesystem;
  static constexpr const char* kScratchPictures[] = {"cstuds~.bmp", "studs~.bmp", "bstuds~.bmp", "sstuds~.bmp"};
  constexpr auto kAbandonedAfter = std::chrono::hours(1);
  int removed = 0;
  std::error_code ec;
  for (const char* name : kScratchPictures) removed += fs::remove(JoinPath(f.TempFolder, name), ec) ? 1 : 0;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(f.TempFolder, ec), end; !ec && it != end; it.increment(ec)) {
    // ".<name>.tmp-XXXXXX", as AtomicFile names its temporaries.
    const std::string name = it->path().filename().string();
    const size_t mark = name.rfind(".tmp-");
    if (name.front() != '.' || mark == std::string::npos || name.size() != mark + 11) continue;
    std::error_code statError;
    if (!it->is_regular_file(statError) || it->is_symlink(statError)) continue;
    const auto written = it->last_write_time(statError);
    if (statError || now - written < kAbandonedAfter) continue;
    removed += fs::remove(it->path(), statError) ? 1 : 0;
  }
  return removed;
}

}  // namespace tessellora
