#pragma once
// The table and project commands without their windows: open a colour table,
// open a project, save a project.

#include <string>

#include "app/ApplicationState.h"
#include "core/Prompter.h"
#include "tables/Dataset.h"

namespace tessellora {

// Makes the file the current table (the old one becomes OldDataFile) and
// reads it. A refused file leaves the previous table and DataFile in place;
// the error names the file and why (the user has seen the product's box).
Status OpenTable(ApplicationState& app, const std::string& file, Prompter& prompter,
                 const DatasetHooks& hooks = {});

// Reads a project: its table, settings, active colours and saved layout.
// Restoring is set only while the file is read.
Status ReadProject(ApplicationState& app, const std::string& file, Prompter& prompter,
                   const DatasetHooks& hooks = {});

// Asks for a project name (proposing "MyProject"), confirms replacing an
// existing file, and writes the table, the settings and, once a mosaic
// exists, its layout into the project folder. Returns the file written, ""
// when the user cancelled, or the error (logged as "Error E002") naming the
// file and the reason.
Result<std::string> SaveProject(ApplicationState& app, Prompter& prompter);

// The file a project name is saved to; "" for names that are not a plain
// file name (empty, a folder part, "." or "..").
std::string ProjectFileFor(const std::string& projectFolder, const std::string& name);

}  // namespace tessellora
