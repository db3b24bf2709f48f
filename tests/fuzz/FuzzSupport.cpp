#include "FuzzSupport.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/Folders.h"
#include "tables/Dataset.h"

namespace tessellora::fuzz {
namespace {

std::string& ScratchRoot() {
  static std::string root;
  return root;
}

void RemoveScratch() {
  std::error_code ec;
  if (!ScratchRoot().empty()) std::filesystem::remove_all(ScratchRoot(), ec);
}

SessionFolders MakeScratchFolders() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessellora-fuzz-XXXXXX").string();
  Check(mkdtemp(pattern.data()) != nullptr, "cannot make a scratch folder");
  ScratchRoot() = pattern;
  std::atexit(RemoveScratch);
  setenv("TESSELLORA_HOME", pattern.c_str(), 1);
  SessionFolders folders = ResolveFolders();
  Check(static_cast<bool>(CreateFolders(folders)), "cannot create the scratch folders");
  Check(static_cast<bool>(WriteEmergencySet(folders.TempFolder)), "cannot write the emergency table");
  std::ofstream(folders.SettingsFile, std::ios::binary).flush();
  return folders;
}

}  // namespace

const SessionFolders& ScratchFolders() {
  static const SessionFolders folders = MakeScratchFolders();
  return folders;
}

void WriteInput(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  Check(!out.fail(), "cannot write the input file");
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CheckSame(const std::string& expected, const std::string& actual, const char* what) {
  if (expected == actual) return;
  std::fprintf(stderr, "expected:\n%s\nactual:\n%s\n", expected.c_str(), actual.c_str());
  Check(false, what);
}

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

void CheckDecoder(PictureDecoder decode, const uint8_t* data, size_t size) {
  const auto decoded = decode(std::string(reinterpret_cast<const char*>(data), size), kMaxPicturePixels);
  if (!decoded) return;
  const Image& image = decoded->image;
  Check(image.width() > 0 && image.height() > 0, "an empty picture was accepted");
  Check(static_cast<int64_t>(image.width()) * image.height() <= kMaxPicturePixels,
        "a picture over the pixel budget was accepted");
  uint32_t mix = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) mix ^= image.row(y)[x];
  volatile uint32_t sink = mix;
  (void)sink;
}

}  // namespace tessellora::fuzz
