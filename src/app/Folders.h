#pragma once
// Where the product keeps its files on Linux. Data (settings, catalogue,
// pegboards, languages) lives under the XDG data folder, documents (sources,
// projects, colour tables) under the XDG documents folder, each in a
// "Tessellora" sub-folder. TESSELLORA_HOME moves everything under one root.

#include <functional>
#include <optional>
#include <string>

#include "app/MosaicSession.h"
#include "core/Result.h"

namespace tessellora {

// Environment look-up; tests pass their own.
using EnvironmentReader = std::function<std::optional<std::string>(const std::string& name)>;
std::optional<std::string> ProcessEnvironment(const std::string& name);

SessionFolders ResolveFolders(const EnvironmentReader& env = ProcessEnvironment);

// Creates the folders the product writes into (not the user's desktop,
// pictures and documents folders).
Status CreateFolders(const SessionFolders& folders);

// Our own scratch in the temporary folder that no session needs from an
// earlier one: the Builder's stud pictures, and what an atomic write left
// behind when its process died (after an hour, so that a write still under
// way in another process is left alone). The emergency table stays. Returns
// the files removed.
int CleanScratch(const SessionFolders& folders);

}  // namespace tessellora
