// The noise-aware search's working parts: the places its fits start from, the clusters they fall
// into, and the fit of one cluster on a straight baseline. Shared by its rounds and its edge test.
#pragma once

#include "analysis/gaussian_shape.h"
#include "analysis/peak_fit.h"
#include "analysis/snr_search.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace mca::snr {

// A peak this significant measures its own width well: it rescales the expected width, its fit
// frees the width, its Compton edge is looked for, and one bad refit does not lose it.
constexpr double kStrongSignificance = 20.0;

using WidthRule = std::function<double(double channel)>;   // FWHM in channels

// A place a fit starts from: a filter maximum, or a component the last round fitted there.
struct Candidate {
    double position = 0;
    double significance = 0;            // the filter's, at the maximum that first found it
    bool edge = false;                  // a Compton edge, fitted as a step
    std::optional<SnrPeak> prior;       // the last round's fit of it
};

struct Cluster {
    std::vector<Candidate> members;   // ascending position
    int first = 0;                    // the fit region, both ends included
    int last = 0;
};

std::vector<Candidate> candidatesAt(const std::vector<int>& maxima, const std::vector<double>& significance);

// Peaks closer than two FWHM share a fit, over a region reaching two FWHM beyond its outer peaks
// and stopping short of a neighbouring cluster the last round has not fitted. An edge is fitted
// alone over its own region: its neighbours are taken away from the counts it is fitted to.
std::vector<Cluster> clustersOf(std::vector<Candidate> candidates, const WidthRule& fwhm, int channelCount);

PeakFitRequest requestFor(const Cluster& cl, const WidthRule& expected, double scale, bool fitWidth);

// The cluster fitted to counts[first .. last]; the width is free while a strong peak is in it,
// and held at the expected one when a free width runs off.
PeakFitResult fitCluster(std::span<const double> counts, std::span<const double> variance, const Cluster& cl,
                         const WidthRule& scaled);

// The variance a fit's model does not carry: the subtracted background's, twice (once in the
// gross counts, once in the subtraction), and any components taken away from these counts. Only
// channels first .. last are filled: the fit reads no others.
std::vector<double> unmodelledVariance(std::span<const double> counts, std::span<const double> variance, int first,
                                       int last);

// A fitted peak that is a peak: positive area clear of its uncertainty, centred near where it
// was looked for, inside its region.
bool plausible(const FittedPeak& p, const Candidate& c, const Cluster& cl);

// Adds sign x the component as the fit models it (its value at each channel's centre): a
// Gaussian, or a step whose full height lies to the left.
void addComponent(std::vector<double>& into, const FittedPeak& p, bool edge, double sign);

}  // namespace mca::snr
