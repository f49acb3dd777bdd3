// The zero-area Gaussian filter and the picking of its significant maxima.
#include "analysis/matched_filter.h"

#include "analysis/gaussian_shape.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace mca {
namespace {

// The window reaches 1.5 FWHM (about 3.5 sigma) each side: wide enough for the negative wings to
// measure the continuum, narrow enough to stay off most neighbours.
constexpr double kHalfWindowInFwhm = 1.5;
// The width changes slowly along the spectrum; a kernel is reused until it is 2 % off.
constexpr double kKernelTolerance = 0.02;

// A filter built for one width: the FWHM it was made for, its half-width in channels and its
// 2*half+1 zero-sum weights.
struct Kernel {
    double fwhm = 0;
    int half = 0;
    std::vector<double> weights;   // index j + half
};

Kernel makeKernel(double fwhm) {
    Kernel k;
    k.fwhm = fwhm;
    // At least 2 channels each side; for example a FWHM of 4 gives ceil(6) = 6, so 13 weights.
    k.half = std::max(2, static_cast<int>(std::ceil(kHalfWindowInFwhm * fwhm)));
    const double sigma = fwhm / kFwhmPerSigma;
    k.weights.resize(static_cast<std::size_t>(2 * k.half + 1));
    double sum = 0;
    for (int j = -k.half; j <= k.half; ++j) {
        const double g = std::exp(-0.5 * (j / sigma) * (j / sigma));
        k.weights[static_cast<std::size_t>(j + k.half)] = g;
        sum += g;
    }
    // Subtracting the mean makes the weights sum to zero, so a flat continuum adds nothing; being
    // symmetric, they also cancel a straight slope.
    const double mean = sum / static_cast<double>(k.weights.size());
    for (double& w : k.weights) w -= mean;
    return k;
}

}  // namespace

std::vector<double> matchedFilterSignificance(std::span<const double> net, std::span<const double> variance,
                                              int channelCount, const std::function<double(double)>& fwhm) {
    std::vector<double> significance(static_cast<std::size_t>(channelCount), 0.0);
    Kernel kernel;
    for (int c = 0; c < channelCount; ++c) {
        const double width = std::max(fwhm(c), 1.0);
        // The kernel is rebuilt only when the width drifts more than 2 % from the width it was
        // built for: built at 5, it stays until the width leaves 4.9 .. 5.1.
        if (kernel.weights.empty() || std::abs(width - kernel.fwhm) > kKernelTolerance * kernel.fwhm)
            kernel = makeKernel(width);
        if (c - kernel.half < 0 || c + kernel.half >= channelCount) continue;
        double response = 0;
        double var = 0;
        const double* w = kernel.weights.data();
        const std::size_t from = static_cast<std::size_t>(c - kernel.half);
        for (std::size_t j = 0; j < kernel.weights.size(); ++j) {
            response += w[j] * net[from + j];
            // The response's variance is the sum of each weight squared times its channel's
            // variance, taking the channels as independent.
            var += w[j] * w[j] * variance[from + j];
        }
        if (var > 0) significance[static_cast<std::size_t>(c)] = response / std::sqrt(var);
    }
    return significance;
}

std::vector<int> significantMaxima(const std::vector<double>& significance, double threshold, int first, int last,
                                   const std::function<double(double)>& fwhm) {
    std::vector<int> candidates;
    // Clamped so that c - 1 and c + 1 always exist.
    first = std::max(first, 1);
    last = std::min(last, static_cast<int>(significance.size()) - 2);
    for (int c = first; c <= last; ++c) {
        const double s = significance[static_cast<std::size_t>(c)];
        // On a flat top of equal values only its rightmost channel passes, since the right
        // neighbour must be strictly lower.
        if (s >= threshold && s >= significance[static_cast<std::size_t>(c - 1)] &&
            s > significance[static_cast<std::size_t>(c + 1)])
            candidates.push_back(c);
    }
    // stable_sort keeps equal significances in channel order, so the lower channel wins a tie in
    // the suppression below.
    std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) {
        return significance[static_cast<std::size_t>(a)] > significance[static_cast<std::size_t>(b)];
    });
    std::vector<int> kept;
    for (int c : candidates) {
        const double width = fwhm(c);
        // A greedy pass: a weaker maximum closer than the FWHM at its own channel to any kept one
        // is dropped.
        const bool clear = std::none_of(kept.begin(), kept.end(), [&](int k) { return std::abs(k - c) < width; });
        if (clear) kept.push_back(c);
    }
    return kept;
}

}  // namespace mca
