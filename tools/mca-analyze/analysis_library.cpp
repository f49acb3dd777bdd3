// Choosing and loading the library of a subcommand.
#include "analysis_library.h"

#include "library/load_library.h"

#include <string>

namespace mca::analyze {

std::filesystem::path defaultLibraryFolder(const Workstation& w) {
    const std::string name(w.state.edition.defaultLibrary);
    // The application folder wins only when the edition's default library file is actually in it.
    if (std::filesystem::exists(w.folders.library / name)) return w.folders.library;
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the program's own path cannot be read, the application folder is used even without the
    // file.
    return error ? w.folders.library : program.parent_path() / "Library";
}

bool loadAnalysisLibrary(NuclideLibrary& library, Workstation& w, const std::optional<std::filesystem::path>& file) {
    // A path given on the command line is passed as it is, and otherwise the edition's default
    // library name is used.
    const std::filesystem::path chosen = file.value_or(std::string(w.state.edition.defaultLibrary));
    return loadLibraryFile(library, chosen, defaultLibraryFolder(w), w.op());
}

}  // namespace mca::analyze
