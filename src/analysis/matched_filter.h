// The noise-aware search's detector: each channel's response to a zero-area Gaussian filter at the
// expected peak width, divided by the response's Poisson standard deviation. A straight
// continuum gives no response, so the result reads as the significance, in standard deviations,
// of a peak centred on that channel.
#pragma once

#include <functional>
#include <span>
#include <vector>

namespace mca {

// net: the counts the peaks stand on (after a subtracted background); variance: each channel's
// Poisson variance (the gross counts plus the subtracted background's, at least 1). Both hold at
// least `channelCount` entries. fwhm: the expected FWHM in channels at a channel. Channels whose
// filter window leaves the spectrum get 0.
std::vector<double> matchedFilterSignificance(std::span<const double> net, std::span<const double> variance,
                                              int channelCount, const std::function<double(double)>& fwhm);

// The channels whose significance is a local maximum above `threshold`, inside first .. last,
// strongest first, each at least one FWHM from every stronger one kept.
std::vector<int> significantMaxima(const std::vector<double>& significance, double threshold, int first, int last,
                                   const std::function<double(double)>& fwhm);

}  // namespace mca
