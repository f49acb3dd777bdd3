// The chart's values with the background taken off.
#include "display/subtracted_trace.h"

#include "display/sqrt_window.h"
#include "display/trace_smoothing.h"

#include <algorithm>
#include <cstddef>

namespace mca {

ChannelValues subtractedTrace(const ChannelValues& counts, const ChannelValues& backgroundRate, double elapsedSeconds,
                              bool subtractBackground, int channelCount, int factor, int offsetChannels) {
    // Subtracting first and then smoothing the difference is right except for factors 36 and 48
    // with subtraction shown. Those two need each window's centre-channel background.
    if (!subtractBackground || (factor != 36 && factor != 48)) {
        return smoothTrace(displayValues(counts, backgroundRate, elapsedSeconds, subtractBackground), channelCount,
                           factor, offsetChannels);
    }
    ChannelValues centre{};
    // Each channel's background rate times the counting time. For example, 0.5 counts/s over 120 s
    // gives 60 counts. The window functions take centre[i] off the mean around channel i.
    for (std::size_t i = 0; i < centre.size(); ++i) centre[i] = elapsedSeconds * backgroundRate[i];
    const int r = std::clamp(channelCount, 2, kMaxChannels);
    return factor == 48 ? growingSqrtTrace(counts, r, centre) : roundedSqrtTrace(counts, r, centre);
}

}  // namespace mca
