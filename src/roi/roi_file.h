// The `.roi` file: 51 comma-separated lines of 9 fields, a header line holding the detector label
// and one line per slot, written and read by the grid rules every grid file shares.
#pragma once

#include "core/csv_grid.h"
#include "roi/roi_set.h"

#include <filesystem>

namespace mca {

inline constexpr int kRoiFileRows = kRoiCount + 1;
inline constexpr int kRoiFileColumns = 9;
inline constexpr int kRoiLabelColumn = 6;

// The slots and the detector label of a set as the file's 51 x 9 grid.
Grid roiSetGrid(const RoiSet& set);

// The slots and label a grid holds: rows after the 51st are dropped, missing rows leave their
// slots empty, fields beyond the ninth are ignored. Name and flags are left as they are.
void readRoiSetGrid(const Grid& grid, RoiSet& set);

// Atomic write; FileError on failure.
void saveRoiSetFile(const std::filesystem::path& path, const RoiSet& set);
// A set with the file's slots and label (name and flags default); FileError when unreadable.
RoiSet loadRoiSetFile(const std::filesystem::path& path);

}  // namespace mca
