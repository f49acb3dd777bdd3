// Library-based analysis: the smoothed net spectrum, the per-line test and the per-nuclide rules.
#include "analysis/library_analysis.h"

#include "core/number_text.h"
#include "fit/curve_fit.h"
#include "library/nuclide_library.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mca {

namespace {

constexpr double kFwhmPerSigma = 2.355;
// The line's window spans this many sigma.
constexpr double kWindowSigmas = 5.594;
// Height x FWHM / this is the area of a Gaussian.
constexpr double kHeightWidthPerArea = 0.939;
constexpr double kCriticalLevelSigmas = 2.33;
// The window's right end stays below the last channel of the 4096 held.
constexpr long long kLastWindowChannel = 4094;

double at(const PeakArray& a, long long k) { return peakValueAt(a, k); }

// The energy lies on the spectrum's channels (half a channel beyond the first and the last): the
// conversion to a channel would put any other on the first or last channel.
bool onSpectrum(double keV, const PeakAnalysisInput& s) {
    const double a = ChannelToKeV(s.calibration, -0.5);
    const double b = ChannelToKeV(s.calibration, s.channelCount - 0.5);
    return keV >= std::min(a, b) && keV <= std::max(a, b);
}

// The window, height and area of a line at channel n of width fwhm.
void placeLine(LineResult& r, const PeakArray& net, const PeakArray& smoothed, const LibraryAnalysisInput& in) {
    r.sigma = r.fwhm / kFwhmPerSigma;
    const double w = kWindowSigmas * r.sigma;
    r.left = std::max<long long>(r.channel - static_cast<long long>(std::trunc(w / 2)), 0);
    r.right = std::min<long long>(r.channel + roundHalfEven(w / 2), kLastWindowChannel);
    // The smoothed spectrum is the net one already: the background comes off once.
    r.height = at(smoothed, r.channel);
    r.baselineLevel = (at(net, r.left) + at(net, r.right)) / 2;
    r.area = (r.height - r.baselineLevel) * r.fwhm / kHeightWidthPerArea;
    r.netCpm = r.area / (in.spectrum.realTimeSeconds / 60.0);
}

// Baseline and background sums over the window and the correlation of the Gaussian with the
// smoothed spectrum there.
void measureWindow(LineResult& r, const PeakArray& net, const PeakArray& smoothed, const LibraryAnalysisInput& in) {
    const double netLeft = at(net, r.left);
    const double slope = r.right > r.left ? (at(net, r.right) - netLeft) / static_cast<double>(r.right - r.left) : 0.0;
    const double peakHeight = r.area / std::sqrt(2 * std::numbers::pi * r.sigma * r.sigma);
    TCurveFit fit;
    for (long long k = r.left; k <= r.right; ++k) {
        r.backgroundSum += backgroundCountsAt(in.spectrum, k);
        r.baselineSum += netLeft + slope * static_cast<double>(k - r.left);
        const double d = static_cast<double>(k - r.channel);
        fit.AddPoint(peakHeight * std::exp(-d * d / (2 * r.sigma * r.sigma)), at(smoothed, k));
    }
    r.correlation = fit.CorrelationCoefficient();
}

void decideLine(LineResult& r, const LibraryAnalysisInput& in) {
    const double sums = r.baselineSum + r.backgroundSum;
    if (!(sums > 0)) return;
    r.criticalLevel = kCriticalLevelSigmas * std::sqrt(sums / (in.spectrum.realTimeSeconds / 60.0));
    const LibraryAnalysisSettings& s = in.settings;
    r.found = r.netCpm > s.criticalLevelFactor * r.criticalLevel && r.netCpm > 0 && r.correlation > s.peakCorrelation;
}

// What a line adds to its nuclide.
void addLine(NuclideResult& n, const LineResult& r, const LibraryAnalysisInput& in) {
    const double yield = r.line.yieldPercent / 100.0;
    n.totalYield += yield;
    if (r.line.primary) n.primaryCorrelation = r.correlation;
    if (!r.found) return;
    ++n.hits;
    n.foundYield += yield;
    n.correlationSum += r.correlation;
    if (!r.line.primary) return;
    n.primaryCriticalLevel = r.criticalLevel;
    n.primaryNetCpm = r.netCpm;
    if (!in.efficiencyAtChannel || !(yield > 0)) return;
    if (const std::optional<double> efficiency = in.efficiencyAtChannel(static_cast<double>(r.channel))) {
        n.activityDpm = r.netCpm / (*efficiency * yield);
    }
}

void decideNuclide(NuclideResult& n, const LibraryAnalysisSettings& s) {
    n.yieldFractionPercent = n.totalYield > 0 ? n.foundYield / n.totalYield * 100.0 : 0.0;
    n.found = n.yieldFractionPercent > s.yieldFractionPercent &&
              n.primaryNetCpm > s.criticalLevelFactor * n.primaryCriticalLevel &&
              n.primaryCorrelation > s.primaryCorrelation && n.hits > 0 && n.meanPeakCorrelation() > s.peakCorrelation;
}

}  // namespace

std::vector<LibraryNuclide> libraryNuclides(const NuclideLibrary& library) {
    std::vector<LibraryNuclide> nuclides;
    for (const std::string& name : library.nuclideList()) {
        LibraryNuclide nuclide{name, {}};
        for (const GammaLine& g : library.enabledGammaLines(name)) {
            nuclide.lines.push_back({g.energy, g.yield, g.energyKeV(), g.yieldPercent().value_or(0.0), g.primary});
        }
        nuclides.push_back(std::move(nuclide));
    }
    return nuclides;
}

PeakArray librarySmoothedSpectrum(const PeakArray& net, int width, int channelCount) {
    PeakArray smoothed{};
    const long long s = std::max(width, 1);
    const long long half = s / 2;
    const long long last = std::min<long long>(channelCount, kPeakArraySize - 1);
    double sum = 0;
    for (long long k = 0; k < s; ++k) sum += at(net, k);
    if (half < kPeakArraySize) smoothed[static_cast<std::size_t>(half)] = sum / static_cast<double>(s);
    for (long long r = s; r <= last - half; ++r) {
        sum += at(net, r) - at(net, r - s);
        smoothed[static_cast<std::size_t>(r - half)] = sum / static_cast<double>(s);
    }
    return smoothed;
}

LineResult analyseLine(const LibraryLine& line, const PeakArray& net, const PeakArray& smoothed,
                       const LibraryAnalysisInput& in) {
    LineResult r;
    r.line = line;
    const PeakAnalysisInput& s = in.spectrum;
    if (!line.energyKeV || !onSpectrum(*line.energyKeV, s)) return r;
    const double channel = KeVToChannel(s.calibration, *line.energyKeV, s.channelCount);
    if (!std::isfinite(channel)) return r;
    r.channel = roundHalfEven(channel);
    if (r.channel < 0 || r.channel >= s.channelCount) return r;
    r.fwhm = s.shape.fwhmAtChannel(static_cast<double>(r.channel));
    if (!std::isfinite(r.fwhm) || !(r.fwhm > 0)) return r;
    r.measured = true;
    placeLine(r, net, smoothed, in);
    measureWindow(r, net, smoothed, in);
    decideLine(r, in);
    return r;
}

NuclideResult analyseNuclide(const LibraryNuclide& nuclide, const PeakArray& net, const PeakArray& smoothed,
                             const LibraryAnalysisInput& in) {
    NuclideResult n;
    n.name = nuclide.name;
    for (const LibraryLine& line : nuclide.lines) {
        n.lines.push_back(analyseLine(line, net, smoothed, in));
        addLine(n, n.lines.back(), in);
    }
    decideNuclide(n, in.settings);
    return n;
}

LibraryAnalysisResult analyseLibrary(std::span<const LibraryNuclide> nuclides, const LibraryAnalysisInput& in) {
    LibraryAnalysisResult result;
    result.smoothingWidth = librarySmoothingWidth(in.smoothingField, in.spectrum.channelCount);
    result.realTimeSeconds = in.spectrum.realTimeSeconds;
    // An efficiency calibration answers at every channel, or at none.
    result.efficiencyAvailable = in.efficiencyAtChannel && in.efficiencyAtChannel(0.0).has_value();
    const PeakArray net = netSpectrum(in.spectrum);
    const PeakArray smoothed = librarySmoothedSpectrum(net, result.smoothingWidth, in.spectrum.channelCount);
    result.nuclides.reserve(nuclides.size());
    for (const LibraryNuclide& nuclide : nuclides) result.nuclides.push_back(analyseNuclide(nuclide, net, smoothed, in));
    return result;
}

}  // namespace mca
