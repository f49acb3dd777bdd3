// The sources file of mca-analyze roi-cal: for ROIs of the set, the nuclide and gamma line each
// covers and the activity of the counted source, or that the ROI is an unknown.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mca::analyze {

inline constexpr const char* kRoiSourcesHeader = "roi,nuclide,energy_keV,yield_percent,activity,units";
// Written in the nuclide column, it marks the ROI an unknown.
inline constexpr const char* kUnknownNuclide = "unknown";

struct RoiCalSource {
    int roi = 0;            // the slot as the set file numbers it, 1..50
    std::string nuclide;
    bool unknown = false;
    std::string lineText;   // "661.7 keV @ 85.1%": energy and yield general-4
    std::string activity;   // as written; may be empty (the calibration then finds the ROI incomplete)
    std::string units;      // a unit name of the efficiency panel; empty on an unknown ROI's line
};

// Reads the file. Throws BadInput naming the file and line for an unreadable file, a wrong header,
// a malformed line (an ROI outside 1..50 or given twice, an energy or yield that is no number, an
// activity that is neither empty nor a number, units not in the list), or units that differ
// between lines. "uCi" stands for "µCi".
std::vector<RoiCalSource> readRoiCalSources(const std::filesystem::path& file);

}  // namespace mca::analyze
