// The clipboard column of counts.
#include "exchange/spectrum_column.h"

#include "core/number_text.h"

#include <algorithm>

namespace mca {

std::string spectrumColumnText(const std::array<double, kMaxChannels>& counts, int channels) {
    // Channel counts outside 0 .. kMaxChannels are clamped, so a negative count yields an empty
    // text and a larger one stops at the array's end.
    const int n = std::clamp(channels, 0, kMaxChannels);
    std::string text;
    text.reserve(static_cast<std::size_t>(n) * 8);
    for (int i = 0; i < n; ++i) {
        // Every value, the last included, is followed by a line feed.
        text += formatFull(counts[static_cast<std::size_t>(i)]);
        text += '\n';
    }
    return text;
}

}  // namespace mca
