// What the library-analysis tests share: a spectrum of Gaussian peaks on a flat continuum at one
// keV per channel, the analysis input over it with a fixed width, and nuclides written as values.
#pragma once

#include "analysis/library_analysis.h"
#include "core/number_text.h"

#include "peak_test_helpers.h"

#include <string>
#include <vector>

namespace mca::library_test {

// FWHM 23.55 channels everywhere: sigma 10.
inline constexpr double kFwhm = 23.55;

struct Spectrum {
    std::vector<double> counts;
    std::vector<double> backgroundRate;   // counts per second per channel; empty: none
};

inline LibraryAnalysisInput inputOver(const Spectrum& s, double realTimeSeconds = 600, int channels = 4096) {
    LibraryAnalysisInput in;
    in.spectrum = peak_test::inputFor(s.counts, channels, realTimeSeconds);
    in.spectrum.calibration = peak_test::linearCalibration(1.0, 0.0);
    in.spectrum.backgroundRate = s.backgroundRate;
    in.spectrum.shape.valid = true;
    in.spectrum.shape.fwhmAtChannel = [](double) { return kFwhm; };
    return in;
}

inline LibraryLine line(double keV, double yieldPercent, bool primary) {
    return {formatFull(keV), formatFull(yieldPercent), keV, yieldPercent, primary};
}

}  // namespace mca::library_test
