// The noise-aware search: width, filter, maxima, clusters and their fits.
#include "analysis/snr_search.h"

#include "analysis/matched_filter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>

namespace mca {
namespace {

constexpr double kFwhmPerSigma = 2.3548200450309493;
// Maxima closer than this many FWHM share one fit (and one width scale).
constexpr double kMultipletSpacing = 2.0;
// A fit region reaches this far beyond its outer peaks, and stops this far short of a neighbour's
// centroid, so the baseline is measured where the peaks have fallen below half a percent.
constexpr double kRegionReach = 2.0;
constexpr double kNeighbourClearance = 1.4;
// A peak's own region, for the list and "Make ROI": 3 sigma each side.
constexpr double kPeakHalfWidthInSigma = 3.0;
// Only a peak this significant measures the width well enough to rescale the expected width.
constexpr double kWidthMeasuringSignificance = 20.0;
constexpr int kWidthRounds = 4;
// Area of a Gaussian over its height times its FWHM: sqrt(pi / (4 ln 2)).
constexpr double kGaussianAreaPerHeightFwhm = 1.0644670194312262;
// A fitted baseline that falls by more than this many peak heights across the region may be an edge.
constexpr double kEdgeDropInHeights = 1.2;

struct Cluster {
    std::vector<int> maxima;   // ascending
    int first = 0;
    int last = 0;
};

std::vector<Cluster> clustersOf(std::vector<int> maxima, const std::function<double(double)>& fwhm, int channelCount) {
    std::sort(maxima.begin(), maxima.end());
    std::vector<Cluster> clusters;
    for (int c : maxima) {
        if (!clusters.empty() && c - clusters.back().maxima.back() < kMultipletSpacing * fwhm(c))
            clusters.back().maxima.push_back(c);
        else
            clusters.push_back({{c}, 0, 0});
    }
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        Cluster& cl = clusters[i];
        const double lo = cl.maxima.front();
        const double hi = cl.maxima.back();
        double first = lo - kRegionReach * fwhm(lo);
        double last = hi + kRegionReach * fwhm(hi);
        if (i > 0) {
            const double prev = clusters[i - 1].maxima.back();
            first = std::max(first, std::min(prev + kNeighbourClearance * fwhm(prev), lo - 0.75 * fwhm(lo)));
        }
        if (i + 1 < clusters.size()) {
            const double next = clusters[i + 1].maxima.front();
            last = std::min(last, std::max(next - kNeighbourClearance * fwhm(next), hi + 0.75 * fwhm(hi)));
        }
        cl.first = std::max(0, static_cast<int>(std::floor(first)));
        cl.last = std::min(channelCount - 1, static_cast<int>(std::ceil(last)));
    }
    return clusters;
}

PeakFitRequest requestFor(const Cluster& cl, const std::function<double(double)>& expected, double scale, bool fitWidth) {
    PeakFitRequest r;
    r.firstChannel = cl.first;
    r.lastChannel = cl.last;
    r.centroids.assign(cl.maxima.begin(), cl.maxima.end());
    r.expectedFwhm = expected;
    r.widthScale = scale;
    r.fitWidth = fitWidth;
    return r;
}

double maxSignificance(const Cluster& cl, const std::vector<double>& s) {
    double best = 0;
    for (int c : cl.maxima) best = std::max(best, s[static_cast<std::size_t>(c)]);
    return best;
}

// The median ratio of fitted to expected width over the strong single peaks; none without one.
std::optional<double> measuredWidthScale(std::span<const double> net, std::span<const double> variance,
                                         const std::vector<Cluster>& clusters, const std::vector<double>& s,
                                         const std::function<double(double)>& expected) {
    std::vector<double> scales;
    for (const Cluster& cl : clusters) {
        if (cl.maxima.size() != 1 || maxSignificance(cl, s) < kWidthMeasuringSignificance) continue;
        const PeakFitResult fit = fitPeaks(net, requestFor(cl, expected, 1.0, true), variance);
        // A width held at its limit has not converged, but says which way and how far at least.
        const bool atLimit = fit.widthScale <= 0.41 || fit.widthScale >= 2.99;
        if ((fit.converged || atLimit) && !fit.peaks.empty() && fit.peaks.front().area > 0)
            scales.push_back(fit.widthScale);
    }
    if (scales.empty()) return std::nullopt;
    std::nth_element(scales.begin(), scales.begin() + static_cast<long>(scales.size() / 2), scales.end());
    return scales[scales.size() / 2];
}

// A fitted peak that is a peak: positive area clear of its uncertainty, centred near its maximum.
bool plausible(const FittedPeak& p, int maximum, const Cluster& cl) {
    return p.area > 0 && p.area > 2 * p.areaSigma && std::abs(p.centroid - maximum) < 0.75 * p.fwhm &&
           p.centroid > cl.first && p.centroid < cl.last;
}

void addPeaks(const Cluster& cl, const PeakFitResult& fit, const std::vector<double>& s, int channelCount,
              std::vector<SnrPeak>& out) {
    for (std::size_t i = 0; i < fit.peaks.size(); ++i) {
        const FittedPeak& p = fit.peaks[i];
        const int maximum = cl.maxima[i];
        if (!plausible(p, maximum, cl)) continue;
        SnrPeak peak;
        peak.fit = p;
        peak.significance = s[static_cast<std::size_t>(maximum)];
        const double half = kPeakHalfWidthInSigma * p.fwhm / kFwhmPerSigma;
        peak.leftChannel = std::clamp(static_cast<int>(std::floor(p.centroid - half)), cl.first, cl.last);
        peak.rightChannel = std::clamp(static_cast<int>(std::ceil(p.centroid + half)), cl.first, cl.last);
        peak.rightChannel = std::min(peak.rightChannel, channelCount - 1);
        peak.fitFirstChannel = cl.first;
        peak.fitLastChannel = cl.last;
        peak.baselineAtFirst = fit.baselineAtFirst;
        peak.baselineAtLast = fit.baselineAtLast;
        out.push_back(peak);
    }
}

// A Compton edge, blurred, is a shoulder and a drop: a single peak whose baseline falls across it
// by more than its own height, and that a step on the same baseline fits as well as its
// Gaussian, is taken for one.
bool looksLikeAnEdge(std::span<const double> net, std::span<const double> variance, const Cluster& cl,
                     const std::function<double(double)>& expected, const PeakFitResult& gaussian) {
    const FittedPeak& peak = gaussian.peaks.front();
    const double height = peak.area / (peak.fwhm * kGaussianAreaPerHeightFwhm);
    if (gaussian.baselineAtFirst - gaussian.baselineAtLast < kEdgeDropInHeights * height) return false;
    PeakFitRequest r = requestFor(cl, expected, gaussian.widthScale, false);
    r.steps = true;
    r.centroids = {gaussian.peaks.front().centroid};
    const PeakFitResult step = fitPeaks(net, r, variance);
    return step.converged && step.peaks.front().area > 0 && step.chiSquare <= gaussian.chiSquare;
}

std::vector<SnrPeak> fitClusters(std::span<const double> net, std::span<const double> variance, int channelCount,
                                 const std::vector<Cluster>& clusters, const std::function<double(double)>& scaled,
                                 const std::vector<double>& significance) {
    std::vector<SnrPeak> peaks;
    for (const Cluster& cl : clusters) {
        const bool strongSingle =
            cl.maxima.size() == 1 && maxSignificance(cl, significance) >= kWidthMeasuringSignificance;
        PeakFitResult fit = fitPeaks(net, requestFor(cl, scaled, 1.0, strongSingle), variance);
        // A free width that ran to its limit is not a peak's width: fit again at the expected one.
        if (strongSingle && (!fit.converged || fit.widthScale < 0.6 || fit.widthScale > 1.8))
            fit = fitPeaks(net, requestFor(cl, scaled, 1.0, false), variance);
        if (!fit.converged) continue;
        if (cl.maxima.size() == 1 && looksLikeAnEdge(net, variance, cl, scaled, fit)) continue;
        addPeaks(cl, fit, significance, channelCount, peaks);
    }
    return peaks;
}

}  // namespace

double SnrPeak::baselineAt(double channel) const {
    if (fitLastChannel == fitFirstChannel) return baselineAtFirst;
    return baselineAtFirst + (baselineAtLast - baselineAtFirst) * (channel - fitFirstChannel) /
                                 (fitLastChannel - fitFirstChannel);
}

SnrSearchResult snrSearch(std::span<const double> net, std::span<const double> variance, int channelCount,
                          const std::function<double(double)>& expectedFwhm, const SnrSearchOptions& options) {
    SnrSearchResult result;
    double scale = 1.0;
    auto scaled = [&](double c) { return scale * expectedFwhm(c); };
    std::vector<int> maxima;
    std::vector<Cluster> clusters;
    for (int round = 0;; ++round) {
        result.significance = matchedFilterSignificance(net, variance, channelCount, scaled);
        maxima = significantMaxima(result.significance, options.threshold, options.firstChannel,
                                   options.lastChannel, scaled);
        clusters = clustersOf(maxima, scaled, channelCount);
        if (options.widthTrusted || round == kWidthRounds) break;
        const std::optional<double> measured = measuredWidthScale(net, variance, clusters, result.significance, scaled);
        if (!measured) break;
        // Within this the fits' free widths absorb the difference; beyond it the filter misses.
        const bool close = std::abs(std::log(*measured)) < std::log(1.6);
        if (close) break;
        scale *= *measured;
    }
    result.widthScale = scale;

    result.peaks = fitClusters(net, variance, channelCount, clusters, scaled, result.significance);
    std::sort(result.peaks.begin(), result.peaks.end(),
              [](const SnrPeak& a, const SnrPeak& b) { return a.fit.centroid < b.fit.centroid; });
    return result;
}

}  // namespace mca
