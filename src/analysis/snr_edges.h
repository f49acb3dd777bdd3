// Compton edges in the noise-aware search. A blurred edge is a shoulder and a drop, and the
// matched filter takes the shoulder for a peak; these tell the two apart by fitting a step in
// the peak's place.
#pragma once

#include "analysis/snr_cluster.h"

#include <span>
#include <vector>

namespace mca::snr {

// The channels of the Compton edges of the strong peaks, where the options can say them.
std::vector<double> predictedEdges(const std::vector<SnrPeak>& peaks, const SnrSearchOptions& options);

// Tries the cluster's suspect members as edges: any member just below a predicted edge, and a
// new member where the fitted baseline falls across the region by more than its height. One a
// step fits at least as well as a Gaussian becomes an edge, and the cluster and its fit are the
// ones with the step, unless a Gaussian beside the step lowers the sum of squares by the
// threshold squared and is a peak in its own right, standing on the edge: then both stay.
void findEdges(std::span<const double> counts, std::span<const double> variance, const WidthRule& scaled,
               const std::vector<double>& edgesAt, double threshold, Cluster& cl, PeakFitResult& fit);

}  // namespace mca::snr
