// Converting another program's spectrum file into a spectrum record, its format found by its
// content: what the converter program does between reading a file and writing our .usf.
#pragma once

#include "spectrumio/spectrum_record.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace mca {

struct ImportOptions {
    // N42 documents with several gamma spectra: the sum of those whose calibrations agree with the
    // first's, rather than the first alone.
    bool sumGammaSpectra = false;
};

// The record a file's bytes convert to: counts fitted into 256..4096 channels, times, start, and
// the calibration as coefficients and as calibration points; the detector block empty. A .usf is
// taken as it stands. Throws SpectrumReadError whose text is the path, ": " and what is wrong.
SpectrumRecord importSpectrumBytes(std::string_view bytes, const std::filesystem::path& path,
                                   const ImportOptions& options = {});

// Reads and converts the file. Throws FileError "Cannot open file " + path, or SpectrumReadError.
SpectrumRecord importSpectrumFile(const std::filesystem::path& path, const ImportOptions& options = {});

// What the file holds: a first line naming the format and the number of spectra, then one line
// per spectrum (channels, times, start, calibration). Throws as importSpectrumBytes.
std::string spectrumFileListing(std::string_view bytes, const std::filesystem::path& path);

// Where the converted file goes: the input's path with ".usf" appended (run1.N42 -> run1.N42.usf).
std::filesystem::path convertedSpectrumPath(const std::filesystem::path& input);

}  // namespace mca
