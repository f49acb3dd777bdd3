// mca-analyze resolution: the resolution measurement at one channel of a saved spectrum, with the
// detector defaults m = 1 and w = 3.5.
#pragma once

#include <string>
#include <vector>

namespace mca::analyze {

// Runs `resolution` with its arguments (everything after the word "resolution"):
//   SPECTRUM --channel C [--json]
// Returns the exit status: 0 done, 2 for any input it cannot use (told on standard error).
int resolutionCommand(const std::vector<std::string>& args);

inline constexpr const char* kResolutionUsage = "       mca-analyze resolution SPECTRUM --channel C [--json]\n";

}  // namespace mca::analyze
