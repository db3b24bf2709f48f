// tessellora-cli prepare: the source picture with the colour weights,
// contrast, saturation, photo filter and chroma key applied, as matching
// sees it (with the key's transparency in its alpha).

#include <iostream>
#include <string>

#include "app/SourcePicture.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "core/MosaicSettings.h"
#include "engine/SourcePreparation.h"
#include "imaging/Imaging.h"

namespace tessellora::cli {

namespace {

struct PrepareOptions {
  std::string picture;
  bool rotate = false;
  std::string png;
  bool quiet = false;
  PreparationOptions preparation;
};

int RunPrepare(const PrepareOptions& o, const CLI::App& command) {
  MosaicSettings settings;
  if (const Status applied = ApplyPreparationOptions(o.preparation, command, settings); !applied) {
    std::cerr << "error: " << applied.error() << "\n";
    return 1;
  }
  auto source = LoadSourcePicture(o.picture, o.rotate);
  if (!source) {
    std::cerr << "error: " << source.error() << "\n";
    return 1;
  }
  const Image prepared = PreparedWithKey(source->picture, settings);
  const bool alpha = source->hasAlpha || settings.KeyColour >= 0;
  if (const Status saved = SavePng(prepared, o.png, alpha); !saved) {
    std::cerr << "error: " << saved.error() << "\n";
    return 1;
  }
  if (!o.quiet)
    std::cout << "Prepared " << prepared.width() << " x " << prepared.height() << " pixels to " << o.png
              << "\n";
  return 0;
}

}  // namespace

void AddPrepareCommand(CLI::App& app, ExitStatus& status) {
  static PrepareOptions o;
  auto* cmd = app.add_subcommand(
      "prepare",
      "Apply colour weights, contrast, saturation, the photo filter and the chroma key to a picture");
  cmd->add_option("PICTURE", o.picture, "Source picture (PNG, JPEG or BMP)")
      ->required()
      ->check(CLI::ExistingFile);
  cmd->add_flag("--rotate", o.rotate, "Rotate the picture by 90 degrees");
  cmd->add_option("--png", o.png, "Prepared picture to write")->required();
  cmd->add_flag("--quiet", o.quiet, "No messages");
  AddPreparationOptions(*cmd, o.preparation);
  cmd->callback([&status, cmd] { status.value = RunPrepare(o, *cmd); });
}

}  // namespace tessellora::cli
