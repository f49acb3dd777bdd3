// A round of cluster fits, and the search of what they hid.
#include "analysis/snr_round.h"

#include "analysis/matched_filter.h"
#include "analysis/snr_edges.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace mca::snr {
namespace {

// A peak's own region, for the list and "Make ROI": 3 sigma each side.
constexpr double kPeakHalfWidthInSigma = 3.0;
// Peaks a cluster's fit may add where its counts stand above it, per round.
constexpr int kHiddenPeaksPerCluster = 2;

// The counts a cluster is fitted to: the net counts less every earlier component outside the
// cluster, so a strong neighbour's tail is not read as baseline or as a peak of this cluster.
std::vector<double> countsFor(const Cluster& cl, const std::vector<double>& othersRemoved) {
    std::vector<double> counts(othersRemoved);
    for (const Candidate& c : cl.members) {
        if (c.prior) addComponent(counts, c.prior->fit, c.edge, 1.0);
    }
    return counts;
}

// The fitted model over the cluster's region: baseline, Gaussians and steps.
std::vector<double> modelOf(const Cluster& cl, const PeakFitResult& fit, std::size_t size) {
    std::vector<double> model(size, 0.0);
    for (std::size_t i = 0; i < cl.members.size(); ++i) addComponent(model, fit.peaks[i], cl.members[i].edge, 1.0);
    for (int k = cl.first; k <= cl.last; ++k) model[static_cast<std::size_t>(k)] += fit.baselineAt(k, cl.first, cl.last);
    return model;
}

bool clearOfPeaks(const Cluster& cl, const PeakFitResult& fit, int channel, double width) {
    for (std::size_t i = 0; i < cl.members.size(); ++i) {
        if (!cl.members[i].edge && std::abs(fit.peaks[i].centroid - channel) < width) return false;
    }
    return true;
}

// Where the counts stand highest above the fit, as a Gaussian of the expected width: its height
// over the height's standard deviation, the best estimate and test of a peak the fit lacks. Only
// places a FWHM clear of every peak in the cluster are looked at.
std::optional<Candidate> strongestExcess(std::span<const double> counts, std::span<const double> extra,
                                         const Cluster& cl, const PeakFitResult& fit, const WidthRule& scaled) {
    const std::vector<double> model = modelOf(cl, fit, counts.size());
    std::optional<Candidate> best;
    for (int c = cl.first + 1; c < cl.last; ++c) {
        const double width = scaled(c);
        if (!clearOfPeaks(cl, fit, c, width)) continue;
        const double sigma = width / kFwhmPerSigma;
        const int half = static_cast<int>(std::ceil(2 * sigma));
        double num = 0;
        double den = 0;
        for (int k = std::max(cl.first, c - half); k <= std::min(cl.last, c + half); ++k) {
            const auto at = static_cast<std::size_t>(k);
            const double z = (k - c) / sigma;
            const double g = std::exp(-0.5 * z * z);
            const double var = std::max(model[at], 1.0) + extra[at];
            num += g * (counts[at] - model[at]) / var;
            den += g * g / var;
        }
        const double significance = den > 0 ? num / std::sqrt(den) : 0.0;
        if (!best || significance > best->significance) best = Candidate{double(c), significance, false, std::nullopt};
    }
    return best;
}

// A peak a stronger neighbour's filter wings hid, inside the neighbour's own region, shows as
// counts the fit cannot take: one more Gaussian there, kept when it lowers the sum of squares by
// the threshold squared and comes out a peak (and not an edge).
void addHiddenPeaks(std::span<const double> counts, std::span<const double> extra, const WidthRule& scaled,
                    const std::vector<double>& edgesAt, double threshold, Cluster& cl, PeakFitResult& fit) {
    for (int added = 0; added < kHiddenPeaksPerCluster; ++added) {
        const std::optional<Candidate> excess = strongestExcess(counts, extra, cl, fit, scaled);
        if (!excess || excess->significance < threshold) return;
        Cluster wider = cl;
        for (std::size_t j = 0; j < cl.members.size(); ++j) wider.members[j].position = fit.peaks[j].centroid;
        const auto at = std::upper_bound(wider.members.begin(), wider.members.end(), excess->position,
                                         [](double x, const Candidate& m) { return x < m.position; });
        const auto index = static_cast<std::size_t>(at - wider.members.begin());
        wider.members.insert(at, *excess);
        const PeakFitResult refit = fitCluster(counts, extra, wider, scaled);
        if (!refit.converged || refit.chiSquare > fit.chiSquare - threshold * threshold ||
            !plausible(refit.peaks[index], wider.members[index], wider))
            return;
        cl = wider;
        fit = refit;
        findEdges(counts, extra, scaled, edgesAt, threshold, cl, fit);
    }
}

SnrPeak snrPeakOf(const FittedPeak& p, const Candidate& c, const Cluster& cl, const PeakFitResult& fit,
                  int channelCount) {
    SnrPeak peak;
    peak.fit = p;
    peak.significance = c.significance;
    const double half = kPeakHalfWidthInSigma * p.fwhm / kFwhmPerSigma;
    peak.leftChannel = std::clamp(static_cast<int>(std::floor(p.centroid - half)), cl.first, cl.last);
    peak.rightChannel = std::clamp(static_cast<int>(std::ceil(p.centroid + half)), cl.first, cl.last);
    peak.rightChannel = std::min(peak.rightChannel, channelCount - 1);
    peak.fitFirstChannel = cl.first;
    peak.fitLastChannel = cl.last;
    peak.baselineAtFirst = fit.baselineAtFirst;
    peak.baselineAtLast = fit.baselineAtLast;
    return peak;
}

SnrPeak edgeOf(const FittedPeak& p) {
    SnrPeak edge;
    edge.fit = p;
    return edge;
}

// A cluster whose refit failed keeps what the last round fitted there; its new maxima go.
void keepPrior(const Cluster& cl, RoundResult& result) {
    for (const Candidate& c : cl.members) {
        if (!c.prior)
            result.rejected.push_back(c.position);
        else if (c.edge)
            result.edges.push_back(c);
        else
            result.peaks.push_back(*c.prior);
    }
}

void keepResults(const Cluster& cl, const PeakFitResult& fit, int channelCount, RoundResult& result) {
    if (!fit.converged) {
        keepPrior(cl, result);
        return;
    }
    for (std::size_t i = 0; i < cl.members.size(); ++i) {
        const Candidate& c = cl.members[i];
        const FittedPeak& p = fit.peaks[i];
        if (c.edge && p.area > 0)
            result.edges.push_back({p.centroid, c.significance, true, edgeOf(p)});
        else if (!c.edge && plausible(p, c, cl))
            result.peaks.push_back(snrPeakOf(p, c, cl, fit, channelCount));
        else if (!c.edge && c.prior && c.significance >= kStrongSignificance)
            result.peaks.push_back(*c.prior);   // a strong peak is not lost to one bad refit
        else
            result.rejected.push_back(c.position);
    }
}

}  // namespace

std::vector<double> withoutComponents(const SearchSpectrum& spectrum, const RoundResult& round) {
    std::vector<double> out(spectrum.net.begin(), spectrum.net.begin() + spectrum.channelCount);
    for (const SnrPeak& p : round.peaks) addComponent(out, p.fit, false, -1.0);
    for (const Candidate& e : round.edges) addComponent(out, e.prior->fit, true, -1.0);
    return out;
}

RoundResult fitRound(const SearchSpectrum& spectrum, std::vector<Cluster> clusters, const RoundResult& prior,
                     const std::vector<double>& residual, const WidthRule& scaled, const SnrSearchOptions& options) {
    const std::vector<double> edgesAt = predictedEdges(prior.peaks, options);
    RoundResult result;
    for (Cluster& cl : clusters) {
        const std::vector<double> counts = countsFor(cl, residual);
        const std::vector<double> extra = unmodelledVariance(counts, spectrum.variance, cl.first, cl.last);
        PeakFitResult fit = fitCluster(counts, extra, cl, scaled);
        if (fit.converged) findEdges(counts, extra, scaled, edgesAt, options.threshold, cl, fit);
        if (fit.converged && !cl.members.front().edge)
            addHiddenPeaks(counts, extra, scaled, edgesAt, options.threshold, cl, fit);
        keepResults(cl, fit, spectrum.channelCount, result);
    }
    std::sort(result.peaks.begin(), result.peaks.end(),
              [](const SnrPeak& a, const SnrPeak& b) { return a.fit.centroid < b.fit.centroid; });
    return result;
}

std::vector<Candidate> hiddenMaxima(const SearchSpectrum& spectrum, const std::vector<double>& residual,
                                    const RoundResult& round, const WidthRule& scaled, const SnrSearchOptions& options) {
    std::vector<double> s = matchedFilterSignificance(residual, spectrum.variance, spectrum.channelCount, scaled);
    // What is left within a FWHM of a kept component is its fit's imperfection, and next to a
    // rejected place the same structure again: neither may stand for, or crowd out, a maximum
    // further off.
    const auto mask = [&](double position) {
        const double width = scaled(position);
        const int from = std::max(0, static_cast<int>(std::ceil(position - width)));
        const int to = std::min(spectrum.channelCount - 1, static_cast<int>(std::floor(position + width)));
        for (int k = from; k <= to; ++k) s[static_cast<std::size_t>(k)] = 0;
    };
    for (const SnrPeak& p : round.peaks) mask(p.fit.centroid);
    for (const Candidate& e : round.edges) mask(e.position);
    for (double r : round.rejected) mask(r);
    return candidatesAt(significantMaxima(s, options.threshold, options.firstChannel, options.lastChannel, scaled), s);
}

std::vector<Candidate> candidatesOf(const RoundResult& round, const std::vector<Candidate>& fresh) {
    std::vector<Candidate> out = fresh;
    for (const SnrPeak& p : round.peaks) out.push_back({p.fit.centroid, p.significance, false, p});
    out.insert(out.end(), round.edges.begin(), round.edges.end());
    return out;
}

}  // namespace mca::snr
