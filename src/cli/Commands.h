#pragma once
// The sub-commands of tessellora-cli. Each registers itself on the parser;
// its handler returns the process exit status.

#include <CLI/CLI.hpp>

namespace tessellora::cli {

// Set by a sub-command's callback; main returns it.
struct ExitStatus {
  int value = 0;
};

void AddTableCommands(CLI::App& app, ExitStatus& status);
void AddMatchCommand(CLI::App& app, ExitStatus& status);
void AddCreateCommand(CLI::App& app, ExitStatus& status);
void AddSettingsCommand(CLI::App& app, ExitStatus& status);
void AddPrepareCommand(CLI::App& app, ExitStatus& status);
void AddBricklinkCommands(CLI::App& app, ExitStatus& status);
void AddEditCommand(CLI::App& app, ExitStatus& status);
void AddBeadsCommands(CLI::App& app, ExitStatus& status);
void AddPosterCommand(CLI::App& app, ExitStatus& status);

// Sub-commands of "table", registered by AddTableCommands.
void AddTableEditCommands(CLI::App& table, ExitStatus& status);
void AddNewTableCommands(CLI::App& table, ExitStatus& status);

}  // namespace tessellora::cli
