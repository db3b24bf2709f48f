// tessellora-cli: the mosaic engine and the table tools without a display.

#include <iostream>

#include "cli/Commands.h"

int main(int argc, char** argv) {
  CLI::App app{"Tessellora: turns a photograph into a buildable mosaic (command line)"};
  app.set_version_flag("--version", std::string("tessellora-cli ") + TESSELLORA_VERSION);
  app.require_subcommand(1);
  tessellora::cli::ExitStatus status;
  tessellora::cli::AddTableCommands(app, status);
  tessellora::cli::AddMatchCommand(app, status);
  tessellora::cli::AddPrepareCommand(app, status);
  tessellora::cli::AddCreateCommand(app, status);
  tessellora::cli::AddSettingsCommand(app, status);
  tessellora::cli::AddBricklinkCommands(app, status);
  tessellora::cli::AddEditCommand(app, status);
  tessellora::cli::AddBeadsCommands(app, status);
  tessellora::cli::AddPosterCommand(app, status);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return status.value;
}
