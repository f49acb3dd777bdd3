// mca-analyze roi-cal: the ROI efficiency calibration of an ROI set against a counted source.
#pragma once

#include <string>
#include <vector>

namespace mca::analyze {

// Runs `roi-cal` with its arguments (everything after the word "roi-cal"):
//   SPECTRUM --roi SET.roi --sources SOURCES.csv --out FILE.EfR [--background BKG.usf]
//   [--shape FILE.ush]
// SOURCES.csv has the header "roi,nuclide,energy_keV,yield_percent,activity,units" and one line
// per ROI of the set (numbered as the set file numbers them); "unknown" as the nuclide marks the
// ROI unknown, whose efficiency then comes from the shape calibration at the line's yield.
// "R&OI Eff. Cal!" runs in a scratch CalFiles folder; only a finished calibration is copied out:
// FILE.EfR, the report beside it with the extension .rtf and the set's archive copy (the set as
// calibrated, sorted by centre channel, which the .EfR's records follow) under its archive name.
// Returns the exit status: 0 done, 2 for any input it cannot use, an incomplete source table
// included (told on standard error in one line; nothing is written).
int roiCalCommand(const std::vector<std::string>& args);

inline constexpr const char* kRoiCalUsage =
    "       mca-analyze roi-cal SPECTRUM --roi SET.roi --sources SOURCES.csv --out FILE.EfR\n"
    "                           [--background BKG.usf] [--shape FILE.ush]\n";

}  // namespace mca::analyze
