// The sources file of mca-analyze shape-cal: one line per source line with its nuclide, energy,
// yield, certified activity and units, each matched to a gamma line of the library.
#pragma once

#include "library/nuclide_library.h"

#include <filesystem>
#include <string>
#include <vector>

namespace mca::analyze {

inline constexpr const char* kSourcesHeader = "nuclide,energy_keV,yield_percent,activity,units";
// A source line matches the library's gamma line of its nuclide within this many keV.
inline constexpr double kSourceLineToleranceKeV = 1.0;

struct CalibrationSource {
    std::string nuclide;
    double energyKeV = 0;
    double yieldPercent = 0;        // as the file gives it
    std::string activity;           // certified, as written
    std::string units;              // one of the window's units
    std::string lineText;           // the library's line: "661.7 keV @ 85.1%"
    double libraryYieldPercent = 0;
};

// Reads the file and matches every line to the library. Throws BadInput naming the file and line
// for an unreadable file, a wrong header, a malformed line, a nuclide or line not in the library,
// more than nine lines, or units that differ between lines.
std::vector<CalibrationSource> readCalibrationSources(const std::filesystem::path& file, const NuclideLibrary& library);

}  // namespace mca::analyze
