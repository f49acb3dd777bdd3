// The noise-aware peak search: a matched filter at the expected peak width, its response in
// standard deviations, the significant maxima at least one FWHM apart, and a weighted
// least-squares fit of Gaussians on a straight baseline over each peak's region of raw counts.
// Pure arithmetic on arrays; snr_peak_list.h turns its result into the found-peak list.
#pragma once

#include "analysis/peak_fit.h"

#include <functional>
#include <span>
#include <vector>

namespace mca {

struct SnrSearchOptions {
    double threshold = 5.0;        // significance, in standard deviations, a maximum must reach
    int firstChannel = 10;         // lowest channel a peak may be centred on
    int lastChannel = 4095;        // highest
    // The expected width is measured (a valid shape calibration): the search does not rescale it
    // from the spectrum's strong peaks.
    bool widthTrusted = false;
    // The channel of the Compton edge of a line at a channel, where the energy calibration says
    // it; empty where it cannot. A strong peak's edge is where a shoulder is tried as an edge.
    std::function<double(double channel)> comptonEdgeChannel;
};

struct SnrPeak {
    FittedPeak fit;
    double significance = 0;       // the filter's, at the maximum that found it
    int leftChannel = 0;           // the peak's region: its fit region, or its own part of a multiplet's
    int rightChannel = 0;
    int fitFirstChannel = 0;       // the region of the fit it came from, with its baseline
    int fitLastChannel = 0;
    double baselineAtFirst = 0;
    double baselineAtLast = 0;

    double baselineAt(double channel) const;
};

struct SnrSearchResult {
    std::vector<SnrPeak> peaks;    // ascending centroid
    double widthScale = 1.0;       // fitted FWHM over expected FWHM, as the search used it
    std::vector<double> significance;   // the filter's output at that width
};

// net and variance as for matchedFilterSignificance; expectedFwhm in channels.
SnrSearchResult snrSearch(std::span<const double> net, std::span<const double> variance, int channelCount,
                          const std::function<double(double)>& expectedFwhm, const SnrSearchOptions& options);

}  // namespace mca
