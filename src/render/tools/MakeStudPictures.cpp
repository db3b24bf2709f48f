// Writes the five stud pictures of the overlay as PNG files into a folder,
// by default resources/studs of the work tree, so that they can be looked at.
// Usage: tessellora-studs [folder]

#include <cstdio>
#include <string>

#include "core/Files.h"
#include "imaging/Imaging.h"
#include "render/Renderer.h"

int main(int argc, char** argv) {
  using namespace tessellora;
  const std::string folder = argc > 1 ? argv[1] : "resources/studs";
  if (auto made = EnsureDirectory(folder); !made) {
    std::fprintf(stderr, "%s\n", made.error().c_str());
    return 1;
  }
  const struct {
    StudPicture which;
    const char* name;
  } pictures[] = {{StudPicture::BrickStud, "BrickStud"}, {StudPicture::Bead, "Bead"},
                  {StudPicture::Pearl, "Pearl"},         {StudPicture::Dup, "Dup"},
                  {StudPicture::Peg2, "Peg2"},           {StudPicture::Peg1, "Peg1"}};
  for (const auto& picture : pictures) {
    const std::string path = JoinPath(folder, std::string(picture.name) + ".png");
    if (auto saved = SavePng(StudPictureOf(picture.which), path); !saved) {
      std::fprintf(stderr, "%s\n", saved.error().c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
