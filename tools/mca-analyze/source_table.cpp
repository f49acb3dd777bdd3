// Reading a sources table row by row.
#include "source_table.h"

#include "command_failure.h"

#include "analysis/activity_units.h"
#include "core/atomic_file.h"
#include "core/errors.h"

namespace mca::analyze {

namespace {

// A row is blank only when every one of its cells trims to empty; such rows are skipped and never
// reach `visit`.
bool blankRow(const Grid& grid, int r) {
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (!trimmedCell(grid.cell(r, c)).empty()) return false;
    }
    return true;
}

}  // namespace

std::string sourceUnits(const std::string& text) {
    // "uCi" is renamed to "µCi" before the lookup, so the name returned is "µCi"; any name
    // `activityUnitIndex` rejects comes back empty.
    const std::string name = text == "uCi" ? "µCi" : text;
    return activityUnitIndex(name) ? name : std::string();
}

std::string trimmedCell(const std::string& text) {
    // For "  Bq\t", the first kept character is at 2 and the last at 3, so substr(2, 2) gives
    // "Bq"; text that is all blanks and tabs gives empty.
    const std::size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return text.substr(a, text.find_last_not_of(" \t") - a + 1);
}

void forEachSourceRow(const std::filesystem::path& file, std::string_view header,
                      const std::function<void(const Grid& grid, int row, const std::string& where)>& visit) {
    std::string bytes;
    try {
        bytes = readFileBytes(file);
    } catch (const FileError& e) {
        throw BadInput(e.what());
    }
    const Grid grid = readGridText(bytes);
    std::string first;
    // Row 0's trimmed cells are joined with commas, so cells " name" and "units " compare as
    // "name,units".
    for (int c = 0; c < grid.columnCount(); ++c) first += (c ? "," : "") + trimmedCell(grid.cell(0, c));
    if (grid.rowCount() == 0 || first != header) {
        throw BadInput(file.string() + ": line 1 is not '" + std::string(header) + "'");
    }
    for (int r = 1; r < grid.rowCount(); ++r) {
        if (!blankRow(grid, r)) visit(grid, r, file.string() + " line " + std::to_string(r + 1));
    }
}

}  // namespace mca::analyze
