// Reading any spectrum file we know into a spectrum record: a .spe by its extension (any case) or
// by its content (a first line that opens a "$" section), anything else as our own .usf.
#pragma once

#include "spectrumio/spectrum_record.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace mca {

// The format the name or, failing that, the text (Windows-1252 bytes) says.
SpectrumFormat spectrumFormatOf(const std::filesystem::path& path, std::string_view bytes);

// The record of a file's bytes; the record's source names `path`. Throws SpectrumReadError whose
// text is the path, ": " and what the reader found ("x.usf: line 1: 'abc' is not a valid floating
// point value").
SpectrumRecord parseSpectrumRecord(std::string_view bytes, const std::filesystem::path& path);

// Reads and parses the file. Throws FileError "Cannot open file " + path, or SpectrumReadError as
// above; nothing else for what the file holds.
SpectrumRecord readSpectrumRecord(const std::filesystem::path& path);

}  // namespace mca
