// Telling a Compton edge's shoulder from a peak.
#include "analysis/snr_edges.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace mca::snr {
namespace {

// A fitted baseline that falls by more than this many peak heights across the region may be an edge.
constexpr double kEdgeDropInHeights = 1.2;
// The shoulder of a predicted edge lies within this many FWHM below it.
constexpr double kBelowEdgeInFwhm = 1.5;

bool belowPredictedEdge(const FittedPeak& peak, const std::vector<double>& edgesAt) {
    return std::any_of(edgesAt.begin(), edgesAt.end(),
                       [&](double e) { return peak.centroid > e - kBelowEdgeInFwhm * peak.fwhm && peak.centroid < e; });
}

// The fitted centroids of the members worth trying. A member kept as a peak in an earlier round
// is tried only below a predicted edge: elsewhere its neighbours are better known now than when
// it passed.
std::vector<double> suspects(const Cluster& cl, const PeakFitResult& fit, const std::vector<double>& edgesAt) {
    const double drop = fit.baselineAtFirst - fit.baselineAtLast;
    std::vector<double> out;
    for (std::size_t i = 0; i < cl.members.size(); ++i) {
        if (cl.members[i].edge) continue;
        const FittedPeak& peak = fit.peaks[i];
        const double height = gaussianHeight(peak.area, peak.fwhm / kFwhmPerSigma);
        if (belowPredictedEdge(peak, edgesAt) || (!cl.members[i].prior && drop >= kEdgeDropInHeights * height))
            out.push_back(peak.centroid);
    }
    return out;
}

// The cluster at its fitted positions with member i a step, and with `keepPeak` a Gaussian
// where it was as well (just above the step, as the fit keeps its components apart).
Cluster withStep(const Cluster& cl, const PeakFitResult& fit, std::size_t i, bool keepPeak) {
    Cluster out = cl;
    for (std::size_t j = 0; j < cl.members.size(); ++j) out.members[j].position = fit.peaks[j].centroid;
    out.members[i].edge = true;
    out.members[i].prior.reset();
    if (keepPeak) {
        out.members.push_back(cl.members[i]);
        out.members.back().position = fit.peaks[i].centroid;
        std::stable_sort(out.members.begin(), out.members.end(),
                         [](const Candidate& a, const Candidate& b) { return a.position < b.position; });
    }
    return out;
}

// The member of the given kind nearest a position, by where the fit put each (or, without a fit,
// by where each starts).
std::size_t nearest(const Cluster& cl, const PeakFitResult* fit, double position, bool edge) {
    std::size_t best = 0;
    double distance = -1;
    for (std::size_t j = 0; j < cl.members.size(); ++j) {
        const double at = fit ? fit->peaks[j].centroid : cl.members[j].position;
        const double d = std::abs(at - position);
        if (cl.members[j].edge == edge && (distance < 0 || d < distance)) {
            best = j;
            distance = d;
        }
    }
    return best;
}

}  // namespace

std::vector<double> predictedEdges(const std::vector<SnrPeak>& peaks, const SnrSearchOptions& options) {
    std::vector<double> edges;
    if (!options.comptonEdgeChannel) return edges;
    for (const SnrPeak& p : peaks) {
        if (p.significance >= kStrongSignificance) edges.push_back(options.comptonEdgeChannel(p.fit.centroid));
    }
    return edges;
}

void findEdges(std::span<const double> counts, std::span<const double> variance, const WidthRule& scaled,
               const std::vector<double>& edgesAt, double threshold, Cluster& cl, PeakFitResult& fit) {
    for (double suspect : suspects(cl, fit, edgesAt)) {
        const std::size_t i = nearest(cl, &fit, suspect, false);
        const Cluster stepped = withStep(cl, fit, i, false);
        const PeakFitResult step = fitCluster(counts, variance, stepped, scaled);
        if (!step.converged || step.chiSquare > fit.chiSquare ||
            step.peaks[nearest(stepped, nullptr, suspect, true)].area <= 0)
            continue;
        const Cluster both = withStep(cl, fit, i, true);
        const PeakFitResult bothFit = fitCluster(counts, variance, both, scaled);
        const std::size_t peak = nearest(both, nullptr, suspect, false);
        const bool standsOnEdge = bothFit.converged && bothFit.chiSquare <= step.chiSquare - threshold * threshold &&
                                  plausible(bothFit.peaks[peak], both.members[peak], both);
        cl = standsOnEdge ? both : stepped;
        fit = standsOnEdge ? bothFit : step;
    }
}

}  // namespace mca::snr
