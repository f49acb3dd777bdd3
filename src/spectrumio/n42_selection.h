// Which spectrum of an N42 document becomes the converted spectrum: the first gamma spectrum, or
// the sum of the gamma spectra whose calibrations agree with the first's; and the listing of what
// a document holds.
#pragma once

#include "spectrumio/n42_reader.h"

#include <string>

namespace mca {

// The first gamma spectrum. Throws N42FormatError "the file holds no gamma spectrum".
ImportedSpectrum firstGammaSpectrum(const N42Document& document);

struct SummedSpectrum {
    ImportedSpectrum spectrum;
    int summed = 0;   // gamma spectra in the sum
    int gamma = 0;    // gamma spectra in the document
};

// The first gamma spectrum plus every later one with the same number of channels and a calibration
// that agrees with the first's (both absent, or every coefficient within one part in a million).
// Counts, live and real times add up; the start is the earliest start. Spectra whose calibrations
// differ are left out rather than added channel by channel, which would smear their peaks.
SummedSpectrum summedGammaSpectra(const N42Document& document);

// A spectrum's channels, live and real times, start (when known) and calibration: "4096 channels,
// live 1 s, real 2 s, start ..., keV = 0 + 0.5 ch" or "..., no calibration".
std::string spectrumSummary(const ImportedSpectrum& s);

// One line for the document ("N42-2011, 2 spectra, instrument: ...") and one per spectrum: its
// number, measurement, class, detector, kind, channels, times, start and calibration. Lines end in
// "\n".
std::string n42Listing(const N42Document& document);

}  // namespace mca
