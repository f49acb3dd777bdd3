// Background rates from a background record.
#include "background/background_rate.h"

#include "core/number_text.h"

#include <algorithm>
#include <cstddef>

namespace mca {
namespace {
// Converts a signed channel index to a std::array subscript; callers keep it within 0 ..
// kMaxChannels-1.
std::size_t at(int i) { return static_cast<std::size_t>(i); }
}  // namespace

ChannelValues rawBackgroundRate(const SpectrumRecord& record, double countingSeconds, int channelCount) {
    ChannelValues rate{};
    // Clamping keeps the loop inside ChannelValues. A negative count gives all zeros, and channels
    // from n up keep the zero that rate was initialised with.
    const int n = std::clamp(channelCount, 0, kMaxChannels);
    for (int i = 0; i < n; ++i) rate[at(i)] = record.counts[at(i)] / countingSeconds;
    return rate;
}

int backgroundSmoothingWidth(int channelCount, bool smoothing) {
    if (!smoothing) return 1;
    // 32 scaled by channelCount/kMaxChannels: 4096 gives 32, 1024 gives 8, 256 gives 32/16 = 2,
    // and 1000 gives 32/4.096 = 7.8125, which rounds to 8.
    return static_cast<int>(roundHalfEven(32.0 / (static_cast<double>(kMaxChannels) / channelCount)));
}

ChannelValues smoothedBackgroundRate(const ChannelValues& raw, int channelCount, int width) {
    ChannelValues rate = raw;
    if (width <= 1) return rate;
    const int n = std::clamp(channelCount, 0, kMaxChannels);
    const int h = width / 2;
    // With width 8 and h 4, channel 10 takes the sum of channels 6..13 over 8. Near the top the
    // window is cut at n-1 but is still divided by the full width.
    for (int i = h; i <= n - 2; ++i) {
        double sum = 0;
        for (int k = i - h; k <= std::min(i + h - 1, n - 1); ++k) sum += raw[at(k)];
        rate[at(i)] = sum / width;
    }
    return rate;
}

}  // namespace mca
