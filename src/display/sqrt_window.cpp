// The square-root window's constants and its mean.
#include "display/sqrt_window.h"

#include "core/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace mca {

SqrtWindow sqrtWindowFor(int channelCount) {
    SqrtWindow w;
    const double r = channelCount;
    // d is the channel count as a fraction of kMaxChannels, never below 0.25; with R equal to
    // kMaxChannels, d is 1.
    w.d = std::max(r / kMaxChannels, 0.25);
    w.lowEnd = static_cast<int>(truncateTowardZero(std::sqrt(r) * w.d / 2));
    // highStart uses √R / 2 without d, unlike lowEnd.
    w.highStart = channelCount - static_cast<int>(truncateTowardZero(std::sqrt(r) / 2));
    return w;
}

int sqrtHalfWidth(const SqrtWindow& window, int channel) {
    // Example: channel 400 with d = 1 gives trunc(20 / 2) = 10; with d = 0.25 it gives trunc(2.5)
    // = 2.
    return static_cast<int>(truncateTowardZero(std::sqrt(static_cast<double>(channel)) * window.d / 2));
}

double windowMean(const ChannelValues& v, int channel, int halfWidth, int limit) {
    const int first = std::max(0, channel - halfWidth);
    // The window is clipped to channel 0 and to the lower of limit - 1 and kMaxChannels - 1, so
    // near either edge the mean covers fewer channels. An empty window gives 0.
    const int last = std::min({channel + halfWidth, limit - 1, kMaxChannels - 1});
    double sum = 0;
    int n = 0;
    for (int k = first; k <= last; ++k, ++n) sum += v[static_cast<std::size_t>(k)];
    return n > 0 ? sum / n : 0.0;
}

namespace {
std::size_t at(int i) { return static_cast<std::size_t>(i); }
}  // namespace

ChannelValues growingSqrtTrace(const ChannelValues& v, int channelCount, const ChannelValues& centre) {
    ChannelValues d{};
    const SqrtWindow window = sqrtWindowFor(channelCount);
    const int lastSmoothed = window.highStart - 2;
    // Up to lowEnd the trace is the raw difference. Smoothed means run to highStart - 2, reading
    // no further than channel count - 3, and that last value is then held to channel count - 2.
    // The final channel stays 0.
    for (int i = 0; i <= std::min(window.lowEnd, channelCount - 1); ++i) d[at(i)] = v[at(i)] - centre[at(i)];
    for (int i = window.lowEnd + 1; i <= lastSmoothed; ++i) {
        d[at(i)] = windowMean(v, i, sqrtHalfWidth(window, i), channelCount - 2) - centre[at(i)];
    }
    for (int i = std::max(lastSmoothed + 1, 0); i <= channelCount - 2; ++i) d[at(i)] = d[at(lastSmoothed)];
    return d;
}

ChannelValues roundedSqrtTrace(const ChannelValues& v, int channelCount, const ChannelValues& centre) {
    constexpr int kFirstSmoothed = 4;
    ChannelValues d{};
    const SqrtWindow window = sqrtWindowFor(channelCount);
    const int lastSmoothed = channelCount - window.lowEnd - 1;
    // The first four channels are raw differences. Means are rounded half to even up to channel
    // count - lowEnd - 1, and that value is held through the last channel.
    for (int i = 0; i < std::min(kFirstSmoothed, channelCount); ++i) d[at(i)] = v[at(i)] - centre[at(i)];
    for (int i = kFirstSmoothed; i <= lastSmoothed; ++i) {
        const double mean = windowMean(v, i, sqrtHalfWidth(window, i), channelCount);
        d[at(i)] = static_cast<double>(roundHalfEven(mean - centre[at(i)]));
    }
    for (int i = std::max(lastSmoothed + 1, kFirstSmoothed); i < channelCount; ++i) {
        d[at(i)] = d[at(lastSmoothed)];
    }
    return d;
}

}  // namespace mca
