// The noise-aware search's found-peak list.
#include "analysis/snr_peak_list.h"

#include "analysis/gaussian_shape.h"
#include "analysis/peak_search.h"
#include "analysis/snr_cluster.h"
#include "analysis/snr_search.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace mca {
namespace {

// Centroids are rounded to this many steps per channel, so 123.456 becomes 123.46.
constexpr double kCentroidHundredths = 100.0;
// The electron's rest energy in keV, the scale of the Compton edge formula below.
constexpr double kElectronRestKeV = 510.999;

// Per-channel variance of the net counts: the gross counts (the spectrum plus the summed spectrum
// where it reaches), floored at one count so an empty channel still has weight, plus the
// background counts, since background is subtracted to form the net spectrum.
std::vector<double> varianceOf(const PeakAnalysisInput& input) {
    std::vector<double> v(static_cast<std::size_t>(input.channelCount));
    for (int k = 0; k < input.channelCount; ++k) {
        double gross = spectrumAt(input, k);
        // A summed spectrum shorter than channelCount adds nothing past its end.
        if (!input.summedSpectrum.empty() && k < static_cast<int>(input.summedSpectrum.size()))
            gross += input.summedSpectrum[static_cast<std::size_t>(k)];
        v[static_cast<std::size_t>(k)] = std::max(gross, 1.0) + backgroundCountsAt(input, k);
    }
    return v;
}

// Turns one fitted peak into a list entry; every count and rate is held to kPeakCountDigits
// significant digits, and gross, rates and significance are derived from those held values.
FoundPeak foundPeakOf(const SnrPeak& p, const PeakAnalysisInput& input) {
    const double rt = input.realTimeSeconds;
    // Held to a hundredth of a channel, finer than any fit's uncertainty, as the list's texts show it.
    const double c = std::round(p.fit.centroid * kCentroidHundredths) / kCentroidHundredths;
    FoundPeak peak;
    peak.centroidChannel = c;
    peak.firstCentroidChannel = c;
    peak.centroidKeV = centroidEnergyKeV(input.calibration, c);
    peak.leftChannel = p.leftChannel;
    peak.rightChannel = p.rightChannel;
    peak.regionStartKeV = ChannelToKeV(input.calibration, p.leftChannel);
    peak.regionEndKeV = ChannelToKeV(input.calibration, p.rightChannel);
    // FWHM is listed as a percentage of the centroid: 6 channels at channel 300 gives 2.0; a
    // centroid at or below zero gives 0 and avoids dividing by it.
    peak.fwhm = c > 0 ? p.fit.fwhm * 100.0 / c : 0.0;
    peak.baselineStartChannel = p.leftChannel;
    peak.baselineEndChannel = p.rightChannel;
    // Baseline and edge heights are the fitted straight baseline at the region's two ends.
    peak.baselineStartHeight = peak.leftEdgeHeight = p.baselineAt(p.leftChannel);
    peak.baselineEndHeight = peak.rightEdgeHeight = p.baselineAt(p.rightChannel);

    double compton = 0;
    // Compton counts are the fitted baseline summed over the region, both ends included, and
    // floored at zero just below.
    for (int k = p.leftChannel; k <= p.rightChannel; ++k) compton += p.baselineAt(k);
    peak.comptonCounts = holdSignificant(std::max(compton, 0.0), kPeakCountDigits);
    peak.backgroundCounts = holdSignificant(backgroundCountsIn(input, p.leftChannel, p.rightChannel), kPeakCountDigits);
    peak.netCounts = holdSignificant(p.fit.area, kPeakCountDigits);
    peak.netCountsUncertainty = holdSignificant(p.fit.areaSigma, kPeakCountDigits);
    peak.grossCounts = holdSignificant(peak.netCounts + peak.comptonCounts + peak.backgroundCounts, kPeakCountDigits);
    peak.comptonCpm = holdSignificant(perMinute(peak.comptonCounts, rt), kPeakCountDigits);
    peak.backgroundCpm = holdSignificant(perMinute(peak.backgroundCounts, rt), kPeakCountDigits);
    peak.netCpm = holdSignificant(perMinute(peak.netCounts, rt), kPeakCountDigits);
    peak.grossCpm = holdSignificant(perMinute(peak.grossCounts, rt), kPeakCountDigits);
    // The same critical level and significance as the classic list, so reports and the
    // end-of-acquisition logic read both alike.
    peak.criticalLevelCpm =
        holdSignificant(2.33 * std::sqrt((peak.comptonCpm + peak.backgroundCpm) / (rt / 60.0)), kPeakCountDigits);
    // With no Compton or background counts the critical level is 0, and significance is set to 0
    // rather than divided by it.
    peak.significance = peak.criticalLevelCpm > 0 ? holdSignificant(peak.netCpm / peak.criticalLevelCpm, kPeakCountDigits)
                                                  : 0.0;
    return peak;
}

// Overlays one peak; peaks go to four curves by position mod 4, so the fifth shares the first's.
// The baseline curve is overwritten where regions overlap, and the sum accumulates Gaussians only.
void drawFit(const SnrPeak& p, int position, GaussFitCurves& curves) {
    const double sigma = p.fit.fwhm / kFwhmPerSigma;
    const double height = gaussianHeight(p.fit.area, sigma);
    PeakArray& own = curves.peaks[static_cast<std::size_t>(position % 4)];
    // Channels are kept within 0 .. kPeakArraySize-1, whatever the peak's region says.
    for (int k = std::max(p.leftChannel, 0); k <= p.rightChannel && k < kPeakArraySize; ++k) {
        const double z = (k - p.fit.centroid) / sigma;
        const double g = height * std::exp(-0.5 * z * z);
        const double base = p.baselineAt(k);
        curves.baseline[static_cast<std::size_t>(k)] = base;
        curves.sum[static_cast<std::size_t>(k)] += g;
        own[static_cast<std::size_t>(k)] = base + g;
    }
}

// The Compton edge of a line: the energy the electron takes when the photon scatters straight
// back. Without a usable calibration there is none.
std::function<double(double)> comptonEdgeChannels(const PeakAnalysisInput& input) {
    // The mid-spectrum energy tests the calibration; a non-positive or NaN result gives an empty
    // function, which leaves predictedEdges with no edges.
    if (!(ChannelToKeV(input.calibration, input.channelCount / 2.0) > 0)) return {};
    return [cal = input.calibration, n = input.channelCount](double channel) {
        const double keV = ChannelToKeV(cal, channel);
        // Example: a 662 keV line gives 2E/511 = 2.591, so the edge is 662 x (1 - 1/3.591) = 477.6
        // keV.
        const double edge = keV * (1 - 1 / (1 + 2 * keV / kElectronRestKeV));
        return KeVToChannel(cal, edge, n);
    };
}

constexpr double kRefitSpacing = 2.0;   // FWHM: closer peaks are refitted together
constexpr double kRefitReach = 2.0;     // FWHM beyond the outer centroids

// The FWHM in channels a listed peak showed ("fwhm%" holds it as a share of the centroid), or the
// expected one for a peak the operator added.
double listedFwhm(const FoundPeak& p, const std::function<double(double)>& expected) {
    // Example: 2.0% at channel 300 is 6 channels; a zero percentage or a non-positive centroid
    // falls back to the expected rule.
    const double c = centroidOf(p);
    return p.fwhm > 0 && c > 0 ? p.fwhm * c / 100.0 : expected(c);
}

// The refit of peaks[from, to): the request over their span, and the fitted peaks with the
// listed regions.
void refitGroup(const FoundPeakList& peaks, std::size_t from, std::size_t to, std::span<const double> counts,
                std::span<const double> extra, const std::function<double(double)>& expected,
                std::vector<SnrPeak>& out) {
    const int last = static_cast<int>(counts.size()) - 1;
    PeakFitRequest r;
    // The region starts two listed FWHM below the first centroid and ends two above the last, then
    // widens to any listed edge reaching further.
    double first = centroidOf(peaks[from]) - kRefitReach * listedFwhm(peaks[from], expected);
    double end = centroidOf(peaks[to - 1]) + kRefitReach * listedFwhm(peaks[to - 1], expected);
    for (std::size_t k = from; k < to; ++k) {
        r.centroids.push_back(centroidOf(peaks[k]));
        r.fwhms.push_back(listedFwhm(peaks[k], expected));
        first = std::min(first, double(peaks[k].leftChannel));
        end = std::max(end, double(peaks[k].rightChannel));
    }
    // The ends are rounded outward and clamped into the spectrum.
    r.firstChannel = std::clamp(static_cast<int>(std::floor(first)), 0, last);
    r.lastChannel = std::clamp(static_cast<int>(std::ceil(end)), 0, last);
    r.expectedFwhm = expected;
    // Centroids are held where the list puts them, as the operator placed them.
    r.fitCentroids = false;
    const PeakFitResult fit = fitPeaks(counts, r, extra);
    for (std::size_t k = from; k < to; ++k) {
        SnrPeak p;
        // If the fit returns fewer peaks than requested, the missing ones keep a default fit.
        // Centroid and FWHM are always the requested ones.
        if (k - from < fit.peaks.size()) p.fit = fit.peaks[k - from];
        p.fit.centroid = r.centroids[k - from];
        p.fit.fwhm = r.fwhms[k - from];
        p.leftChannel = std::clamp(peaks[k].leftChannel, 0, last);
        p.rightChannel = std::clamp(peaks[k].rightChannel, 0, last);
        p.fitFirstChannel = r.firstChannel;
        p.fitLastChannel = r.lastChannel;
        p.baselineAtFirst = fit.baselineAtFirst;
        p.baselineAtLast = fit.baselineAtLast;
        out.push_back(p);
    }
}

}  // namespace

std::function<double(double)> expectedFwhmChannels(const PeakAnalysisInput& input, const PeakSearchSettings& settings,
                                                   SnrWidthSource* source) {
    if (settings.useShapeCalibration && input.shape.usable()) {
        if (source) *source = SnrWidthSource::ShapeCalibration;
        // Widths are floored at half a channel, here and in the multiplier rule.
        return [fwhm = input.shape.fwhmAtChannel](double c) { return std::max(fwhm(c), 0.5); };
    }
    if (source) *source = SnrWidthSource::SqrtMultiplier;
    return [cal = input.calibration, m = input.multipliers.sqrtToFwhm](double c) {
        const double keV = ChannelToKeV(cal, c);
        // keV per channel is the calibration's span over one channel centred on c.
        const double keVPerChannel = ChannelToKeV(cal, c + 0.5) - ChannelToKeV(cal, c - 0.5);
        // Without a usable conversion the rule reads channels as keV.
        if (!(keV > 0) || !(keVPerChannel > 0)) return std::max(m * std::sqrt(std::max(c, 1.0)), 0.5);
        // Example: multiplier 0.5 at 400 keV gives 10 keV; at 0.5 keV per channel that is 20
        // channels.
        return std::max(m * std::sqrt(keV) / keVPerChannel, 0.5);
    };
}

int FindPeaksSnr(PeakAnalysis& state, const PeakAnalysisInput& input, const PeakSearchSettings& settings) {
    ClearPeaks(state);
    state.noiseAware = true;
    const PeakArray net = netSpectrum(input);
    state.smoothedSpectrum = net;
    EstimateContinuum(state, input, settings);

    SnrWidthSource source = SnrWidthSource::SqrtMultiplier;
    const auto fwhm = expectedFwhmChannels(input, settings, &source);
    SnrSearchOptions options;
    options.threshold = settings.snrSignificance;
    options.firstChannel = settings.lowCutoffChannel;
    // Example: 1024 channels end the search at round(993.28) = 993.
    options.lastChannel = static_cast<int>(std::lround(0.97 * input.channelCount));
    // The width is trusted only when it comes from the shape calibration.
    options.widthTrusted = source == SnrWidthSource::ShapeCalibration;
    options.comptonEdgeChannel = comptonEdgeChannels(input);
    const std::vector<double> variance = varianceOf(input);
    const SnrSearchResult found =
        snrSearch(std::span<const double>(net.data(), static_cast<std::size_t>(input.channelCount)), variance,
                  input.channelCount, fwhm, options);

    // Curves are assigned in the search's order, before the list is sorted by energy.
    for (std::size_t i = 0; i < found.peaks.size(); ++i) {
        state.peaks.push_back(foundPeakOf(found.peaks[i], input));
        drawFit(found.peaks[i], static_cast<int>(i), state.fitCurves);
    }
    sortByCentroidEnergy(state.peaks);
    renumberPeaks(state.peaks);
    state.selectedPeak = 1;
    state.peaksPresent = !state.peaks.empty();
    state.listCommandsEnabled = state.peaksPresent;
    state.foundPeakCount = static_cast<int>(state.peaks.size());
    return state.foundPeakCount;
}

int FindPeaksByMethod(PeakAnalysis& state, const PeakAnalysisInput& input, const PeakSearchSettings& settings) {
    return settings.method == PeakSearchMethod::Snr ? FindPeaksSnr(state, input, settings)
                                                    : FindPeaks(state, input, settings);
}

void RefitPeaksSnr(PeakAnalysis& state, const PeakAnalysisInput& input, const PeakSearchSettings& settings) {
    // Sorting first makes neighbours adjacent, so groups can be formed from successive centroid
    // gaps.
    sortByCentroidEnergy(state.peaks);
    const PeakArray net = netSpectrum(input);
    const std::span<const double> counts(net.data(), static_cast<std::size_t>(input.channelCount));
    // The unmodelled variance is computed once over the whole spectrum and shared by every group.
    const std::vector<double> extra = snr::unmodelledVariance(counts, varianceOf(input), 0, input.channelCount - 1);
    const auto expected = expectedFwhmChannels(input, settings);
    std::vector<SnrPeak> fitted;
    for (std::size_t from = 0; from < state.peaks.size();) {
        std::size_t to = from + 1;
        // A group grows while each gap is under twice the previous peak's FWHM, so it chains.
        // Example: centroids 100, 108, 118 at FWHM 5 give gaps 8 < 10 and 10, not under 10, so the
        // groups are {100, 108} and {118}.
        while (to < state.peaks.size() && centroidOf(state.peaks[to]) - centroidOf(state.peaks[to - 1]) <
                                              kRefitSpacing * listedFwhm(state.peaks[to - 1], expected))
            ++to;
        refitGroup(state.peaks, from, to, counts, extra, expected, fitted);
        from = to;
    }
    // The list and curves are rebuilt entirely from the refits, in sorted order.
    state.peaks.clear();
    state.fitCurves.clear();
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        state.peaks.push_back(foundPeakOf(fitted[i], input));
        drawFit(fitted[i], static_cast<int>(i), state.fitCurves);
    }
    renumberPeaks(state.peaks);
    state.peaksPresent = !state.peaks.empty();
    state.listCommandsEnabled = state.peaksPresent;
    // The selection is clamped to 1 .. count, and stays at 1 for an empty list.
    state.selectedPeak = std::clamp(state.selectedPeak, 1, std::max(1, static_cast<int>(state.peaks.size())));
}

}  // namespace mca
