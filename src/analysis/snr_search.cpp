// The noise-aware search: the expected width, corrected from the strong peaks; the filter's
// maxima; the clusters' fits; then rounds that look again where the fitted components hid
// weaker peaks.
#include "analysis/snr_search.h"

#include "analysis/matched_filter.h"
#include "analysis/snr_round.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace mca {
namespace {

using snr::Cluster;
using snr::RoundResult;

constexpr int kWidthRounds = 4;
// A fitted width scale this close to the fit's limits (0.4 and 3) ran into them.
constexpr double kWidthScaleLow = 0.41;
constexpr double kWidthScaleHigh = 2.99;
// Within this factor the fits' free widths absorb a wrong expected width; beyond it the filter misses.
constexpr double kCloseWidthFactor = 1.6;
// The filter runs again on what the fitted components leave this many times at most: a strong
// peak's filter wings hide a weaker neighbour until the strong one is taken away.
constexpr int kResidualRounds = 3;

bool strongSingle(const Cluster& cl) {
    return cl.members.size() == 1 && !cl.members.front().edge &&
           cl.members.front().significance >= snr::kStrongSignificance;
}

// The median ratio of fitted to expected width over the strong single peaks; none without one.
// extra: the variance the fits' model does not carry (snr::unmodelledVariance of the net counts).
std::optional<double> measuredWidthScale(std::span<const double> net, std::span<const double> extra,
                                         const std::vector<Cluster>& clusters, const snr::WidthRule& expected) {
    std::vector<double> scales;
    for (const Cluster& cl : clusters) {
        if (!strongSingle(cl)) continue;
        PeakFitRequest request = snr::requestFor(cl, expected, 1.0, true);
        request.weighings = 1;
        const PeakFitResult fit = fitPeaks(net, request, extra);
        // A width held at its limit has not converged, but says which way and how far at least.
        const bool atLimit = fit.widthScale <= kWidthScaleLow || fit.widthScale >= kWidthScaleHigh;
        if ((fit.converged || atLimit) && !fit.peaks.empty() && fit.peaks.front().area > 0)
            scales.push_back(fit.widthScale);
    }
    if (scales.empty()) return std::nullopt;
    std::nth_element(scales.begin(), scales.begin() + static_cast<long>(scales.size() / 2), scales.end());
    return scales[scales.size() / 2];
}

}  // namespace

double SnrPeak::baselineAt(double channel) const {
    return baselineBetween(fitFirstChannel, baselineAtFirst, fitLastChannel, baselineAtLast, channel);
}

SnrSearchResult snrSearch(std::span<const double> net, std::span<const double> variance, int channelCount,
                          const std::function<double(double)>& expectedFwhm, const SnrSearchOptions& options) {
    SnrSearchResult result;
    double scale = 1.0;
    const snr::WidthRule scaled = [&](double c) { return scale * expectedFwhm(c); };
    std::vector<Cluster> clusters;
    // The width is corrected again only while the fits ran to their limit, which says "at least
    // this far": after a measured correction, a second large one would mean the first made the
    // filter take neighbours, or an edge, for one peak.
    bool measured = false;
    const std::vector<double> extra = snr::unmodelledVariance(net, variance, 0, channelCount - 1);
    for (int round = 0;; ++round) {
        result.significance = matchedFilterSignificance(net, variance, channelCount, scaled);
        const std::vector<int> maxima = significantMaxima(result.significance, options.threshold, options.firstChannel,
                                                          options.lastChannel, scaled);
        clusters = snr::clustersOf(snr::candidatesAt(maxima, result.significance), scaled, channelCount);
        if (options.widthTrusted || round == kWidthRounds || measured) break;
        const std::optional<double> ratio = measuredWidthScale(net, extra, clusters, scaled);
        if (!ratio || std::abs(std::log(*ratio)) < std::log(kCloseWidthFactor)) break;
        scale *= *ratio;
        measured = *ratio > kWidthScaleLow && *ratio < kWidthScaleHigh;
    }
    result.widthScale = scale;

    const snr::SearchSpectrum spectrum{net, variance, channelCount};
    RoundResult found = snr::fitRound(spectrum, clusters, {}, snr::withoutComponents(spectrum, {}), scaled, options);
    for (int round = 0; round < kResidualRounds; ++round) {
        const std::vector<double> residual = snr::withoutComponents(spectrum, found);
        const std::vector<snr::Candidate> fresh = snr::hiddenMaxima(spectrum, residual, found, scaled, options);
        if (fresh.empty()) break;
        RoundResult next = snr::fitRound(spectrum, snr::clustersOf(snr::candidatesOf(found, fresh), scaled, channelCount),
                                         found, residual, scaled, options);
        next.rejected.insert(next.rejected.end(), found.rejected.begin(), found.rejected.end());
        found = std::move(next);
    }
    result.peaks = std::move(found.peaks);
    return result;
}

}  // namespace mca
