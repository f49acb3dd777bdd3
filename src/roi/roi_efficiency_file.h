// The ROI set's efficiency file (.EfR): 51 comma-separated lines of 30 fields, a line of column
// headers and one efficiency record per slot, read by the grid rules every grid file shares. What
// is read is what the ROI analysis takes: the nuclide, the line and the two ROI efficiencies.
#pragma once

#include "core/csv_grid.h"
#include "roi/roi_analysis.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace mca {

inline constexpr int kRoiEfficiencyFileColumns = 30;

// The columns of an efficiency record that the analysis reads.
namespace efficiency_column {
inline constexpr int kNuclide = 0;
inline constexpr int kLine = 1;
inline constexpr int kRoiEfficiency = 9;     // Compton stripped, fraction
inline constexpr int kRoiNcEfficiency = 16;  // not stripped, fraction
}  // namespace efficiency_column

// The header of the first column, which opens every efficiency file.
inline constexpr const char* kRoiEfficiencyFirstHeader = "Nuclide 0";

// The records of slots 1..50 from lines 2..51: lines after the 51st are dropped, missing lines
// leave their records empty, fields beyond the thirtieth are ignored.
RoiEfficiencies readRoiEfficiencyGrid(const Grid& grid);

// A file whose first line is not the efficiency file's header (a set file given in its place).
class RoiEfficiencyFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The records of the file; FileError when it cannot be read, RoiEfficiencyFileError when it is
// not an efficiency file.
RoiEfficiencies loadRoiEfficiencyFile(const std::filesystem::path& path);

// "ROI n: 'x' is not a valid floating point value" for the first record whose efficiency or NC
// efficiency holds text that is not a number; nothing when every one is empty or a number. (The
// analysis takes such a text as no efficiency at all, that is 100 %.)
std::optional<std::string> unreadableEfficiency(const RoiEfficiencies& efficiencies);

}  // namespace mca
