// The shape calibration's file: the table as 10 comma-separated lines of 51 fields (row 0 included,
// all its fields empty), named after the detector key with ".ush" in the calibration folder, and
// the calibration report written beside it.
#pragma once

#include "calibration/detector_record.h"
#include "core/csv_grid.h"
#include "shape/shape_calibration.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace mca {

struct AppFolders;

// A file that is not a shape table (its lines and fields are not 10 x 51); the text names the
// file and what it holds.
class ShapeFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// CalFiles/ + DetectorKey + ".ush"; nullopt when the key cannot name a file (empty, or holding a
// path separator or a NUL).
std::optional<std::filesystem::path> shapeCalibrationPath(const AppFolders& folders, const DetectorRecord& record);

// "Shape and Eff " + the table file's name without ".ush" + ".rtf", in the table's folder: for the
// table of a detector, CalFiles/Shape and Eff <key>.rtf.
std::filesystem::path shapeReportPath(const std::filesystem::path& tableFile);

// The table as a grid and back; the grid must be 10 x 51 (ShapeFileError otherwise).
Grid shapeTableGrid(const ShapeTable& table);
ShapeTable shapeTableFrom(const Grid& grid, const std::filesystem::path& file);

// Writes the table atomically; FileError on failure.
void saveShapeCalibrationFile(const std::filesystem::path& path, const ShapeTable& table);
// Reads a table; FileError when it cannot be read, ShapeFileError when it is not a shape table.
ShapeTable loadShapeCalibrationFile(const std::filesystem::path& path);

}  // namespace mca
