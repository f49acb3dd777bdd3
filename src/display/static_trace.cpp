// The static trace's smoothing variants.
#include "display/static_trace.h"

#include "display/moving_window.h"
#include "display/sqrt_window.h"
#include "display/trace_smoothing.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace mca {
namespace {

// Five- and seven-point Savitzky-Golay quadratic smoothing weights; they sum to 35 and 21.
constexpr std::array<double, 5> kSavitzkyGolay5{-3, 12, 17, 12, -3};
constexpr std::array<double, 7> kSavitzkyGolay7{-2, 3, 6, 7, 6, 3, -2};

}  // namespace

ChannelValues smoothStaticTrace(const ChannelValues& v, int channelCount, int factor, int offsetChannels) {
    // Clamped so that at least two channels reach the smoothing, whatever count the caller holds.
    const int r = std::clamp(channelCount, 2, kMaxChannels);
    switch (factor) {
        // Factors 16 and 24 use these weights in place of the plain mean's, keeping only its end
        // handling (lastFromEnd).
        case 16: return movingWindowTrace(v, r, {kSavitzkyGolay5, plainMeanWindow(16).lastFromEnd});
        case 24: return movingWindowTrace(v, r, {kSavitzkyGolay7, plainMeanWindow(24).lastFromEnd});
        // Unlike the live trace's odd window, the static factor 36 uses the rounded square-root
        // window with no background. Every other factor falls through to the live smoothing.
        case 36: return roundedSqrtTrace(v, r, ChannelValues{});
        default: return smoothTrace(v, r, factor, offsetChannels);
    }
}

}  // namespace mca
