// Reading and writing the shape calibration's table.
#include "shape/shape_file.h"

#include "core/folders.h"

#include <string>

namespace mca {

std::optional<std::filesystem::path> shapeCalibrationPath(const AppFolders& folders, const DetectorRecord& record) {
    const std::string key = DetectorKey(record);
    // Keys that are empty, ".", "..", or contain '/', '\\' or NUL would not name one file inside
    // calFiles. The set is built with + '\0' because a string literal would end at the NUL.
    if (key.empty() || key.find_first_of(std::string("/\\") + '\0') != std::string::npos || key == "." || key == "..") {
        return std::nullopt;
    }
    return folders.calFiles / (key + ".ush");
}

std::filesystem::path shapeReportPath(const std::filesystem::path& tableFile) {
    // stem() drops only the last extension, so "ABC.ush" becomes "Shape and Eff ABC.rtf" in the
    // same folder.
    return tableFile.parent_path() / ("Shape and Eff " + tableFile.stem().string() + ".rtf");
}

Grid shapeTableGrid(const ShapeTable& table) {
    // Table row r maps to grid row r, including row 0, which keeps slot numbers equal to row
    // numbers.
    Grid grid(kShapeRowCount, kShapeFieldCount);
    for (int r = 0; r < kShapeRowCount; ++r) {
        for (int f = 0; f < kShapeFieldCount; ++f) {
            grid.setCell(r, f, table[static_cast<std::size_t>(r)][static_cast<std::size_t>(f)]);
        }
    }
    return grid;
}

ShapeTable shapeTableFrom(const Grid& grid, const std::filesystem::path& file) {
    // The size is checked before any cell is read, so the copy below stays in range. Example
    // message: "(8 lines of up to 51 fields; 10 lines of 51 fields expected)".
    if (grid.rowCount() != kShapeRowCount || grid.columnCount() != kShapeFieldCount) {
        throw ShapeFileError(file.string() + ": not a shape calibration table (" + std::to_string(grid.rowCount()) +
                             " lines of up to " + std::to_string(grid.columnCount()) + " fields; " +
                             std::to_string(kShapeRowCount) + " lines of " + std::to_string(kShapeFieldCount) +
                             " fields expected)");
    }
    ShapeTable table;
    for (int r = 0; r < kShapeRowCount; ++r) {
        for (int f = 0; f < kShapeFieldCount; ++f) {
            table[static_cast<std::size_t>(r)][static_cast<std::size_t>(f)] = grid.cell(r, f);
        }
    }
    return table;
}

void saveShapeCalibrationFile(const std::filesystem::path& path, const ShapeTable& table) {
    saveGridFile(path, shapeTableGrid(table));
}

ShapeTable loadShapeCalibrationFile(const std::filesystem::path& path) {
    // Errors from reading the grid propagate unchanged; only a wrongly sized grid becomes a
    // ShapeFileError.
    return shapeTableFrom(loadGridFile(path), path);
}

}  // namespace mca
