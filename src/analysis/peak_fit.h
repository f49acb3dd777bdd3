// The least-squares fit of the noise-aware search: Gaussians on a straight baseline over one
// region of raw counts, weighted by the Poisson variance of the model. Peaks closer than a few
// widths are fitted together, sharing one width scale on top of the expected width at each.
#pragma once

#include <functional>
#include <span>
#include <vector>

namespace mca {

struct PeakFitRequest {
    int firstChannel = 0;                  // the region, both ends included
    int lastChannel = 0;
    std::vector<double> centroids;         // starting centroids, ascending, inside the region
    std::function<double(double channel)> expectedFwhm;   // channels
    // Per centroid (missing or 0 entries read expectedFwhm there): the FWHM a peak already
    // showed in an earlier fit, which a blend of close lines makes wider than the expected one.
    std::vector<double> fwhms;
    double widthScale = 1.0;               // starting (or fixed) ratio of fitted to expected FWHM
    bool fitWidth = false;                 // the width scale is a free parameter
    bool fitCentroids = true;              // false holds each centroid where it starts
    // Per centroid (missing entries read false): a blurred step down to the right, as a Compton
    // edge, instead of a Gaussian. Its "area" is the step's height.
    std::vector<bool> steps;
    // Runs of the minimiser: the first weighs channels by their counts, each further one by the
    // model the last fitted. One is enough where only the width is wanted.
    int weighings = 2;
};

struct FittedPeak {
    double centroid = 0;         // channel, sub-channel
    double centroidSigma = 0;
    double area = 0;             // net counts of the Gaussian
    double areaSigma = 0;
    double fwhm = 0;             // channels
};

struct PeakFitResult {
    bool converged = false;
    std::vector<FittedPeak> peaks;
    double widthScale = 1.0;
    double widthScaleSigma = 0;
    double baselineAtFirst = 0;  // the baseline's height at the region's first and last channel
    double baselineAtLast = 0;
    double reducedChiSquare = 0;
    double chiSquare = 0;

    double baselineAt(double channel, int first, int last) const;
};

// The straight line through (first, atFirst) and (last, atLast), at a channel.
double baselineBetween(int first, double atFirst, int last, double atLast, double channel);

// Fits the request to counts[first .. last] (counts outside the span read as 0). The model of a
// channel is the Gaussian's value at its centre; its variance is the count itself on the first
// weighing and the fitted model on the next, at least 1, plus extraVariance[k] when given (the
// part of the counts' variance the model does not carry, as a subtracted background's). Centroids
// stay in ascending order, at least one sigma apart.
PeakFitResult fitPeaks(std::span<const double> counts, const PeakFitRequest& request,
                       std::span<const double> extraVariance = {});

}  // namespace mca
