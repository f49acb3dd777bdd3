// Candidates, clusters and the fit of one cluster.
#include "analysis/snr_cluster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace mca::snr {
namespace {

// Two candidates join one cluster when they are less than two FWHM apart, measured at the later
// one. For example, with an FWHM of 3 channels, peaks at 100 and 105 merge (5 < 6), while peaks at
// 100 and 107 do not.
constexpr double kMultipletSpacing = 2.0;
// The baseline is measured where the peaks have fallen below half a percent.
constexpr double kRegionReach = 2.0;
// A region stops 1.4 FWHM short of a neighbour cluster's outer peak, but never comes closer than
// 0.75 FWHM to its own outer peak (kOwnClearance).
constexpr double kNeighbourClearance = 1.4;
constexpr double kOwnClearance = 0.75;
// A free width outside these is not a peak's width.
constexpr double kFreeWidthLow = 0.6;
constexpr double kFreeWidthHigh = 1.8;
// Gaussian components are drawn out to five sigma on each side of the centroid.
constexpr double kGaussianReachInSigma = 5.0;

// The clusters and their members must be sorted by position, since front and back are taken as the
// outer peaks. Example with an FWHM of 4: lo = 200 gives first = 192. A previous peak at 190 gives
// 195.6, while 200 - 3 = 197; the smaller value, 195.6, beats 192, so first = 195.
void placeRegions(std::vector<Cluster>& clusters, const WidthRule& fwhm, int channelCount) {
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        Cluster& cl = clusters[i];
        const double lo = cl.members.front().position;
        const double hi = cl.members.back().position;
        double first = lo - kRegionReach * fwhm(lo);
        double last = hi + kRegionReach * fwhm(hi);
        // A neighbour fitted in an earlier round is taken away from the counts: the region need
        // not stop short of it.
        if (i > 0 && !clusters[i - 1].members.back().prior) {
            const double prev = clusters[i - 1].members.back().position;
            first = std::max(first, std::min(prev + kNeighbourClearance * fwhm(prev), lo - kOwnClearance * fwhm(lo)));
        }
        if (i + 1 < clusters.size() && !clusters[i + 1].members.front().prior) {
            const double next = clusters[i + 1].members.front().position;
            last = std::min(last, std::max(next - kNeighbourClearance * fwhm(next), hi + kOwnClearance * fwhm(hi)));
        }
        // The region is clamped to the spectrum, channels 0 through channelCount - 1.
        cl.first = std::max(0, static_cast<int>(std::floor(first)));
        cl.last = std::min(channelCount - 1, static_cast<int>(std::ceil(last)));
    }
}

}  // namespace

// Each maximum's channel becomes a candidate position, with its significance read at that channel,
// so `significance` needs an entry for every maximum index.
std::vector<Candidate> candidatesAt(const std::vector<int>& maxima, const std::vector<double>& significance) {
    std::vector<Candidate> out;
    for (int m : maxima) out.push_back({double(m), significance[static_cast<std::size_t>(m)], false, std::nullopt});
    return out;
}

// The candidates are copied and sorted here. An edge candidate never joins a cluster: it gets its
// own region of two FWHM on each side and is appended after the peak clusters.
std::vector<Cluster> clustersOf(std::vector<Candidate> candidates, const WidthRule& fwhm, int channelCount) {
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.position < b.position; });
    std::vector<Cluster> clusters;
    std::vector<Cluster> edges;
    for (const Candidate& c : candidates) {
        if (c.edge)
            edges.push_back({{c}, 0, 0});
        else if (!clusters.empty() &&
                 c.position - clusters.back().members.back().position < kMultipletSpacing * fwhm(c.position))
            clusters.back().members.push_back(c);
        else
            clusters.push_back({{c}, 0, 0});
    }
    // Regions are placed before the edges are appended, so the neighbour clearance considers peak
    // clusters only, and edge regions may overlap them.
    placeRegions(clusters, fwhm, channelCount);
    for (Cluster& e : edges) {
        const double at = e.members.front().position;
        e.first = std::max(0, static_cast<int>(std::floor(at - kRegionReach * fwhm(at))));
        e.last = std::min(channelCount - 1, static_cast<int>(std::ceil(at + kRegionReach * fwhm(at))));
    }
    clusters.insert(clusters.end(), edges.begin(), edges.end());
    return clusters;
}

// `steps` marks the edge members. `fwhms` carries a previously fitted width only for prior
// non-edge members and 0.0 for all others.
PeakFitRequest requestFor(const Cluster& cl, const WidthRule& expected, double scale, bool fitWidth) {
    PeakFitRequest r;
    r.firstChannel = cl.first;
    r.lastChannel = cl.last;
    for (const Candidate& c : cl.members) {
        r.centroids.push_back(c.position);
        r.steps.push_back(c.edge);
        // A peak keeps the width it showed: a blend of close lines is wider than one line.
        r.fwhms.push_back(c.prior && !c.edge ? c.prior->fit.fwhm : 0.0);
    }
    r.expectedFwhm = expected;
    r.widthScale = scale;
    r.fitWidth = fitWidth;
    return r;
}

// The width is freed only when a non-edge member reaches kStrongSignificance. A free fit that
// fails to converge, or whose width scale falls outside 0.6 to 1.8 (say 2.1), is replaced by a
// fixed-width fit at scale 1.0.
PeakFitResult fitCluster(std::span<const double> counts, std::span<const double> variance, const Cluster& cl,
                         const WidthRule& scaled) {
    const bool freeWidth = std::any_of(cl.members.begin(), cl.members.end(), [](const Candidate& c) {
        return !c.edge && c.significance >= kStrongSignificance;
    });
    PeakFitResult fit = fitPeaks(counts, requestFor(cl, scaled, 1.0, freeWidth), variance);
    if (freeWidth && (!fit.converged || fit.widthScale < kFreeWidthLow || fit.widthScale > kFreeWidthHigh))
        fit = fitPeaks(counts, requestFor(cl, scaled, 1.0, false), variance);
    return fit;
}

// The result is the variance beyond the Poisson part, with negative counts taken as 0, inside
// first..last and zero elsewhere. For example, variance 150 with counts 100 gives 50, and variance
// 80 gives 0.
std::vector<double> unmodelledVariance(std::span<const double> counts, std::span<const double> variance, int first,
                                       int last) {
    std::vector<double> extra(counts.size(), 0.0);
    for (auto k = static_cast<std::size_t>(first); k <= static_cast<std::size_t>(last); ++k)
        extra[k] = std::max(variance[k] - std::max(counts[k], 0.0), 0.0);
    return extra;
}

// A fit is accepted when its area is positive and more than twice its uncertainty, its centroid
// stays within 0.75 FWHM of the candidate, and it lies strictly inside the region. Area 100 with
// sigma 40 passes; with sigma 55 it fails.
bool plausible(const FittedPeak& p, const Candidate& c, const Cluster& cl) {
    return p.area > 0 && p.area > 2 * p.areaSigma && std::abs(p.centroid - c.position) < 0.75 * p.fwhm &&
           p.centroid > cl.first && p.centroid < cl.last;
}

// With sign +1 this adds a fitted component per channel, and with -1 it removes one. A Gaussian
// spans five sigma around its centroid. An edge runs from channel 0 as a step of height `area`
// that falls through half its height at the centroid toward zero above it.
void addComponent(std::vector<double>& into, const FittedPeak& p, bool edge, double sign) {
    const int last = static_cast<int>(into.size()) - 1;
    const double sigma = p.fwhm / kFwhmPerSigma;
    const int from = edge ? 0 : std::max(0, static_cast<int>(std::floor(p.centroid - kGaussianReachInSigma * sigma)));
    const int to = std::min(last, static_cast<int>(std::ceil(p.centroid + kGaussianReachInSigma * sigma)));
    const double height = edge ? p.area : gaussianHeight(p.area, sigma);
    for (int k = from; k <= to; ++k) {
        const double z = (k - p.centroid) / sigma;
        const double shape = edge ? 0.5 * std::erfc(z / std::numbers::sqrt2) : std::exp(-0.5 * z * z);
        into[static_cast<std::size_t>(k)] += sign * height * shape;
    }
}

}  // namespace mca::snr
