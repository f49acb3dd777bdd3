// Reading a two-column CSV spectrum: one line per channel, the channel number or the channel's
// energy in keV, then the counts. Fields are separated by a comma, a semicolon or a tab; lines
// before the first numeric one (a heading such as "Energy,Counts") are skipped, as are blank lines.
// The first column is taken as channel numbers when it counts 0, 1, 2 ... or 1, 2, 3 ... (a count
// then sits in the channel its line names); otherwise as energies, which give the calibration (a
// parabola fitted through them) and leave the counts in line order.
#pragma once

#include "spectrumio/imported_spectrum.h"

#include <string_view>

namespace mca {

class CsvSpectrumFormatError : public SpectrumReadError {
public:
    using SpectrumReadError::SpectrumReadError;
};

// More lines than this are refused rather than held in memory.
inline constexpr long long kMaxCsvChannels = 1 << 20;

// The first line with content has two fields and the second reads as a number, or it is a
// heading followed by such a line.
bool looksLikeTwoColumnCsv(std::string_view text);

// Parses the text. Throws CsvSpectrumFormatError naming the line for a line that is not two
// numbers, negative counts, or a file with no counts.
ImportedSpectrum parseCsvSpectrum(std::string_view text);

}  // namespace mca
