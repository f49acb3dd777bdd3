// Window sums, imbalance and the step of background gain stabilization.
#include "device/instrument/gain_stabilization_rule.h"

#include <algorithm>

namespace mca {

namespace {

// Bounds are inclusive and clipped to 0 .. last; a window wholly outside gives from > to and a sum
// of 0. The 64-bit total keeps many 32-bit channel values from overflowing.
std::int64_t windowSum(std::span<const std::int32_t> sums, int last, int from, int to) {
    std::int64_t total = 0;
    for (int i = std::max(from, 0); i <= std::min(to, last); ++i) total += sums[static_cast<std::size_t>(i)];
    return total;
}

}  // namespace

StabilizationWindowSums stabilizationWindowSums(std::span<const std::int32_t> sums, int channelCount,
                                                int targetChannel, int plusMinus) {
    // Example: T = 2554 and W = 50 give a left window of 2503..2553 and a right window of
    // 2555..2605, 51 channels each.
    const int last = std::min(channelCount, static_cast<int>(sums.size())) - 1;
    return {windowSum(sums, last, targetChannel - plusMinus - 1, targetChannel - 1),
            windowSum(sums, last, targetChannel + 1, targetChannel + plusMinus + 1)};
}

double stabilizationImbalance(const StabilizationWindowSums& sums) {
    // Both windows empty would divide by zero, so the imbalance is 0.
    if (sums.total() == 0) return 0.0;
    return static_cast<double>(sums.right - sums.left) / static_cast<double>(sums.total()) * 100.0;
}

StabilizationStep stabilizationStep(const StabilizationWindowSums& sums, int targetSum, int allowedImbalancePercent) {
    // The total must exceed targetSum strictly; a total of exactly 5000 against 5000 still
    // accumulates. An imbalance of exactly ±allowed stays put.
    if (sums.total() <= targetSum) return StabilizationStep::Accumulate;
    const double imbalance = stabilizationImbalance(sums);
    // Example: left 3000 and right 2800 give -200 / 5800 x 100 = -3.45 %, below -2, so Up.
    if (imbalance < -allowedImbalancePercent) return StabilizationStep::Up;
    if (imbalance > allowedImbalancePercent) return StabilizationStep::Down;
    return StabilizationStep::StaysPut;
}

}  // namespace mca
