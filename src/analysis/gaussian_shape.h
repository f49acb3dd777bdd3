// The Gaussian line shape as the noise-aware search's filter, fits and drawn curves share it.
#pragma once

#include <cmath>
#include <numbers>

namespace mca {

inline constexpr double kFwhmPerSigma = 2.3548200450309493;   // 2 sqrt(2 ln 2)

// The height of a Gaussian of the given area and standard deviation.
inline double gaussianHeight(double area, double sigma) { return area / (sigma * std::sqrt(2 * std::numbers::pi)); }

}  // namespace mca
