// The nuclide library a subcommand analyses with: the one named on the command line, or the
// edition's default from Library/ of the application folder, else from beside the program.
#pragma once

#include "core/workstation.h"
#include "library/nuclide_library.h"

#include <filesystem>
#include <optional>

namespace mca::analyze {

// Library/ of the application folder when it holds the edition's default library, else the
// Library/ folder beside the program.
std::filesystem::path defaultLibraryFolder(const Workstation& w);

// Loads `file` (a bare name from the default folder) or the edition's default library; false,
// with the reason told to w's operator, when it cannot be read.
bool loadAnalysisLibrary(NuclideLibrary& library, Workstation& w, const std::optional<std::filesystem::path>& file);

}  // namespace mca::analyze
