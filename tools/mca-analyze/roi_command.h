// mca-analyze roi: the ROI count analysis of a saved spectrum, printed as the Simple ROI Count
// Report, the ROI-Based Activity Report or the results table in JSON.
#pragma once

#include <string>
#include <vector>

namespace mca::analyze {

// Runs `roi` with its arguments (everything after the word "roi"):
//   SPECTRUM --roi SET.roi [--efr FILE.EfR] [--background BKG.usf] [--no-compensated]
//   [--strip-compton] [--negative-as-zero] [--smooth-background] [--report count|activity] [--json]
// --report activity needs --efr.
// Returns the exit status: 0 done, 2 for any bad input (arguments, files, cells), told in one
// line on standard error.
int roiCommand(const std::vector<std::string>& args);

// The usage lines of the command.
inline constexpr const char* kRoiUsage =
    "       mca-analyze roi SPECTRUM --roi SET.roi [--efr FILE.EfR] [--background BKG.usf] [--no-compensated]\n"
    "                       [--strip-compton] [--negative-as-zero] [--smooth-background]\n"
    "                       [--report count|activity] [--json]\n";

}  // namespace mca::analyze
