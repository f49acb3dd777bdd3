// The sources tables of shape-cal and roi-cal: comma-separated text whose first line is a fixed
// header. Cells are read trimmed, blank lines are skipped, and every fault is bad input naming the
// file (and the line).
#pragma once

#include "core/csv_grid.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace mca::analyze {

// The text without its leading and trailing blanks and tabs.
std::string trimmedCell(const std::string& text);

// An activity unit as the panels name it (dpm, pCi, µCi, mCi, Bq, kBq, MBq, GBq, with "uCi" read as
// µCi); empty for any other text.
std::string sourceUnits(const std::string& text);

// Reads `file`, checks its first line is `header`, and calls `visit` for each non-blank row after
// it with "FILE line N" for its messages. BadInput when the file cannot be read or the header differs.
void forEachSourceRow(const std::filesystem::path& file, std::string_view header,
                      const std::function<void(const Grid& grid, int row, const std::string& where)>& visit);

}  // namespace mca::analyze
