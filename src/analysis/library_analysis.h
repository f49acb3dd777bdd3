// Library-based analysis, the arithmetic: for every enabled nuclide of the library, each of its
// enabled gamma lines is looked for in the smoothed net spectrum with a Gaussian of the calibrated
// width at the line's channel; the net rate, the critical level and the correlation of spectrum
// and Gaussian decide whether the line is there, and the yield seen, the primary line and the
// mean correlation whether the nuclide is. Plain values in, plain values out: the session gathers
// the inputs, the report and the terse table read the result.
#pragma once

#include "analysis/library_analysis_settings.h"
#include "analysis/peak_inputs.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mca {

class NuclideLibrary;

// One enabled gamma line as the analysis takes it from the library.
struct LibraryLine {
    std::string energyText;      // keV, as the library writes it
    std::string yieldText;       // percent, as the library writes it
    std::optional<double> energyKeV;
    double yieldPercent = 0;     // 0 when the text is not a number
    bool primary = false;
};

struct LibraryNuclide {
    std::string name;
    std::vector<LibraryLine> lines;
};

// The enabled nuclides with their enabled gamma lines, in library order.
std::vector<LibraryNuclide> libraryNuclides(const NuclideLibrary& library);

// Absolute efficiency at a channel; nullopt when no efficiency calibration exists.
using ChannelEfficiency = std::function<std::optional<double>(double channel)>;

struct LibraryAnalysisInput {
    // Spectrum (MCA 2's added in the summed mode), background rate, RT, channel count, energy
    // calibration and, in `shape`, the FWHM in channels at a channel.
    PeakAnalysisInput spectrum;
    ChannelEfficiency efficiencyAtChannel;   // empty: no efficiency
    int smoothingField = 14;            // the peak panel's smoothing width for 4096 channels
    LibraryAnalysisSettings settings;
};

struct LineResult {
    LibraryLine line;
    long long channel = 0;               // n, the rounded channel of the energy
    double fwhm = 0;                     // channels
    double sigma = 0;
    long long left = 0;                  // window [L, R]
    long long right = 0;
    double height = 0;                   // g, the smoothed net spectrum at n
    double baselineLevel = 0;            // a
    double area = 0;                     // A, counts
    double netCpm = 0;
    double baselineSum = 0;
    double backgroundSum = 0;
    double criticalLevel = 0;            // cpm; 0 when the sums are not positive
    double correlation = 0;              // r of the Gaussian against the smoothed spectrum
    // The line lies on the spectrum and has a positive width; a line that does not is not found.
    bool measured = false;
    bool found = false;
};

struct NuclideResult {
    std::string name;
    std::vector<LineResult> lines;
    int hits = 0;
    double totalYield = 0;               // fractions
    double foundYield = 0;
    double correlationSum = 0;           // over the found lines
    double primaryCorrelation = 0;
    double primaryCriticalLevel = 0;     // both 0 unless the primary line was found
    double primaryNetCpm = 0;
    std::optional<double> activityDpm;   // the found primary line's, with an efficiency
    double yieldFractionPercent = 0;     // F; 0 when the lines carry no yield
    bool found = false;

    // Correlation sum / hits; 0 without hits.
    double meanPeakCorrelation() const { return hits > 0 ? correlationSum / hits : 0.0; }
};

struct LibraryAnalysisResult {
    std::vector<NuclideResult> nuclides;
    bool efficiencyAvailable = false;    // an efficiency calibration existed for the activities
    int smoothingWidth = 1;
    double realTimeSeconds = 0;
};

// Net[i] = spectrum[i] - RT x background rate[i] (MCA 2 added in the summed mode), then its moving
// average of `width` channels: entry width div 2 is the mean of Net[0 .. width-1], and for
// r = width .. N - width div 2, entry r - width div 2 the mean of Net[r-width+1 .. r]; other entries 0.
PeakArray librarySmoothedSpectrum(const PeakArray& net, int width, int channelCount);

// One line against the prepared spectra. `shape.fwhmAtChannel` must be set.
LineResult analyseLine(const LibraryLine& line, const PeakArray& net, const PeakArray& smoothed,
                       const LibraryAnalysisInput& in);

// The per-nuclide rules over the lines of one nuclide.
NuclideResult analyseNuclide(const LibraryNuclide& nuclide, const PeakArray& net, const PeakArray& smoothed,
                             const LibraryAnalysisInput& in);

// The whole analysis. The input's real time must be positive and its width function set; the
// session checks both.
LibraryAnalysisResult analyseLibrary(std::span<const LibraryNuclide> nuclides, const LibraryAnalysisInput& in);

}  // namespace mca
