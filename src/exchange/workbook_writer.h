// Writes a sheet of text cells as an .xlsx workbook: the cells of the numeric columns that read as
// numbers become number cells, everything else stays text so header texts ("10.0", serial numbers
// with leading zeros, "1,234,567") keep their exact form.
#pragma once

#include "core/csv_grid.h"

#include <filesystem>
#include <set>

namespace mca {

// Replaces (or creates) the workbook at `path` atomically: it is written beside it and renamed
// over it. Number cells show 4 decimals. Throws FileError ("Cannot create file " + path and the
// reason) and leaves an existing file untouched on failure.
void writeWorkbook(const std::filesystem::path& path, const Grid& sheet, const std::set<int>& numericColumns);

}  // namespace mca
