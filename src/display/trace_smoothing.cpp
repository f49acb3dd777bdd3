// The six display smoothing factors of the live trace.
#include "display/trace_smoothing.h"

#include "core/number_text.h"
#include "display/moving_window.h"
#include "display/sqrt_window.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace mca {
namespace {

// Index cast for std::array; every caller below passes a non-negative channel.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Moves channels 0..R-2 by the clamped offset. Positions outside the array are dropped and vacated
// ones stay 0. With offset 3, channel 0 lands at 3 and channels 0..2 read 0. Channel R-1 is never
// carried.
ChannelValues shifted(const ChannelValues& v, int channelCount, int offset) {
    ChannelValues d{};
    const int o = std::clamp(offset, kMinDisplayOffset, kMaxDisplayOffset);
    for (int i = 0; i <= channelCount - 2; ++i) {
        const int position = i + o;
        if (position >= 0 && position < kMaxChannels) d[at(position)] = v[at(i)];
    }
    return d;
}

// The width is the latest odd rounded sqrt(i), kept while the rounding is even. Channels 0..6 keep
// w = 1. At i = 7, sqrt rounds to 3, so h = 1 and three channels are averaged.
ChannelValues oddSqrtWindow(const ChannelValues& v, int channelCount) {
    ChannelValues d{};
    int w = 1;
    for (int i = 0; i <= channelCount - 2; ++i) {
        const auto r = static_cast<int>(roundHalfEven(std::sqrt(static_cast<double>(i))));
        if (r % 2 == 1) w = r;
        const int h = w / 2;
        double sum = 0;
        // Divided by w even where the top of the spectrum cuts the window short.
        for (int k = std::max(0, i - h); k <= std::min(channelCount - 2, i + h); ++k) sum += v[at(k)];
        d[at(i)] = sum / w;
    }
    // The loops stop at R-2, so the last channel is copied through unsmoothed.
    d[at(channelCount - 1)] = v[at(channelCount - 1)];
    return d;
}

}  // namespace

ChannelValues smoothTrace(const ChannelValues& v, int channelCount, int factor, int offsetChannels) {
    const int r = std::clamp(channelCount, 2, kMaxChannels);
    switch (factor) {
        case 8:
        case 16:
        // Factors 8, 16 and 24 are plain moving means, 36 is the odd square-root window, and 48 is
        // the growing window with no background. Any other factor, 1 included, only shifts by the
        // offset.
        case 24: return movingWindowTrace(v, r, plainMeanWindow(factor));
        case 36: return oddSqrtWindow(v, r);
        case 48: return growingSqrtTrace(v, r, ChannelValues{});
        default: return shifted(v, r, offsetChannels);
    }
}

}  // namespace mca
