// mca-analyze export: the sheets and documents of the Misc menu's exports and "Export Spectrum as
// N42...", made from a saved spectrum with the settings texts of the file's own header.
#pragma once

#include <string>
#include <vector>

namespace mca::analyze {

// Runs `export` with its arguments (everything after the word "export"):
//   SPECTRUM (--csv | --csv-kev | --xlsx512 | --n42) OUT
// Returns the exit status: 0 written; 2 for arguments or a spectrum it cannot use; 1 when OUT
// cannot be written.
int exportCommand(const std::vector<std::string>& args);

inline constexpr const char* kExportUsage =
    "       mca-analyze export SPECTRUM (--csv | --csv-kev | --xlsx512 | --n42) OUT\n";

}  // namespace mca::analyze
