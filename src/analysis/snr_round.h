// One round of the noise-aware search: every cluster fitted to the counts less the other
// clusters' components from the round before, with its edges told apart and the peaks its fit
// lacks added; and the maxima the fitted components hid, for the next round.
#pragma once

#include "analysis/snr_cluster.h"

#include <span>
#include <vector>

namespace mca::snr {

// What the search knows after a round: the peaks and the edges it kept, and the places it found
// something that was neither (a fit that came out implausible), so later rounds do not pick them
// again.
struct RoundResult {
    std::vector<SnrPeak> peaks;   // ascending centroid
    std::vector<Candidate> edges;
    std::vector<double> rejected;
};

struct SearchSpectrum {
    std::span<const double> net;        // the counts the peaks stand on
    std::span<const double> variance;   // each channel's Poisson variance
    int channelCount = 0;
};

// The net counts less the round's peaks and edges.
std::vector<double> withoutComponents(const SearchSpectrum& spectrum, const RoundResult& round);

// residual: withoutComponents(spectrum, prior).
RoundResult fitRound(const SearchSpectrum& spectrum, std::vector<Cluster> clusters, const RoundResult& prior,
                     const std::vector<double>& residual, const WidthRule& scaled, const SnrSearchOptions& options);

// The filter's maxima on the residual, withoutComponents(spectrum, round), at least one FWHM from
// every component kept and every place rejected.
std::vector<Candidate> hiddenMaxima(const SearchSpectrum& spectrum, const std::vector<double>& residual,
                                    const RoundResult& round, const WidthRule& scaled, const SnrSearchOptions& options);

// The next round's candidates: the round's peaks and edges with their fits, and the new maxima.
std::vector<Candidate> candidatesOf(const RoundResult& round, const std::vector<Candidate>& fresh);

}  // namespace mca::snr
