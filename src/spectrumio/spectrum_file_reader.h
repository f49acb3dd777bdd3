// Reading a spectrum file (.usf): into its grid by the comma-separated grid rules first, and when
// that leaves no count in row 100 (a short or oddly quoted file), a plainer reading line by line;
// then from the grid into a spectrum record.
#pragma once

#include "core/csv_grid.h"
#include "spectrumio/spectrum_record.h"

#include <filesystem>
#include <string_view>

namespace mca {

// Both readings of the text of a file (UTF-8).
Grid parseSpectrumText(std::string_view text);

// Line by line: the text up to the first comma, up to the next comma, and the rest of the line
// (kept only when not empty); one leading and one trailing double quote dropped from each.
Grid parseSpectrumLines(std::string_view text);

// Reads and parses a file (Windows-1252). Throws FileError "Cannot open file " + path.
Grid readSpectrumFile(const std::filesystem::path& path);

// The record a grid holds. Counts are read from row 0 down column 0 until a cell that is not a
// number or the last row; the record says where the reading stopped, and the commit step decides
// whether enough was read. Throws SpectrumReadError when not even channel 0 holds a count: the
// file is not a spectrum. Header cells are taken as they stand; nothing else fails.
SpectrumRecord usfRecordOfGrid(const Grid& grid);

// The same from the text of a file (UTF-8).
SpectrumRecord parseUsfText(std::string_view text);

}  // namespace mca
