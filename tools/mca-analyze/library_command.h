// mca-analyze library: the library-based analysis of a saved spectrum, printed as the
// Library-Based ID and Activity Report or as JSON.
#pragma once

#include <string>
#include <vector>

namespace mca::analyze {

// Runs `library` with its arguments (everything after the word "library"):
//   SPECTRUM --library LIB --shape FILE.ush [--background BKG.usf] [--unattended] [--full] [--json]
// Text: the report (with --unattended, one line per found nuclide: its name, a tab and its rounded
// primary net rate in cpm). JSON: {"nuclides": [...], "report": [lines]}, or {"refused": message}
// when the analysis refuses. Returns the exit status: 0 done (a refusal included, in JSON), 2 for
// any bad input and, in text, a refusal; told in one line on standard error.
int libraryCommand(const std::vector<std::string>& args);

inline constexpr const char* kLibraryUsage =
    "       mca-analyze library SPECTRUM --library LIB --shape FILE.ush [--background BKG.usf] [--unattended]\n"
    "                           [--full] [--json]\n";

}  // namespace mca::analyze
