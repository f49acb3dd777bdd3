// mca-analyze shape-cal: a shape and efficiency calibration made from a spectrum of known sources.
#pragma once

#include <string>
#include <vector>

namespace mca::analyze {

// Runs `shape-cal` with its arguments (everything after the word "shape-cal"):
//   SPECTRUM --sources SOURCES.csv --out FILE.ush [--library LIB] [--widths channel|energy]
// SOURCES.csv has the header "nuclide,energy_keV,yield_percent,activity,units" and one line per
// source line (at most nine, one unit for all, no decay correction). The peak search runs with
// its defaults; each source line takes the found peak whose centroid lies nearest its energy,
// within 3 FWHM (a line without one is named on standard error and skipped); "Shape Cal" then
// writes FILE.ush and, beside it, "Shape and Eff <name>.rtf". The efficiencies are measured with
// the widths the calibration gives: with the first calibration in force the search runs again and
// the peaks are captured and calibrated again.
// Returns the exit status: 0 done, 1 no valid calibration came of it (the table is written all the
// same), 2 for any input it cannot use (told on standard error).
int shapeCalCommand(const std::vector<std::string>& args);

inline constexpr const char* kShapeCalUsage =
    "       mca-analyze shape-cal SPECTRUM --sources SOURCES.csv --out FILE.ush [--library LIB]\n"
    "                             [--widths channel|energy]\n";

}  // namespace mca::analyze
