// The background rate and its moving average: the width by channel count, the window's placement
// (h channels below the centre, h - 1 above), the untouched ends, and nothing from above N.
#include "background/background_rate.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace mca {
namespace {

double at(const ChannelValues& v, int i) { return v[static_cast<std::size_t>(i)]; }

TEST(BackgroundSmoothingWidth, IsThirtyTwoChannelsAt4096InProportionBelow) {
    const struct {
        int channels;
        int width;
    } cases[] = {{4096, 32}, {2048, 16}, {1024, 8}, {512, 4}, {256, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(backgroundSmoothingWidth(c.channels, true), c.width) << c.channels;
        EXPECT_EQ(backgroundSmoothingWidth(c.channels, false), 1) << c.channels;
    }
}

// One count per second in channel 100 of 1024, width 8: channels 97 .. 104 have it in their
// window (i - 4 .. i + 3), each an eighth.
TEST(SmoothedBackgroundRate, TheWindowReachesFourBelowAndThreeAbove) {
    ChannelValues raw{};
    raw[100] = 1;
    const ChannelValues r = smoothedBackgroundRate(raw, 1024, 8);
    EXPECT_EQ(at(r, 96), 0.0);
    for (int i = 97; i <= 104; ++i) EXPECT_EQ(at(r, i), 0.125) << i;
    EXPECT_EQ(at(r, 105), 0.0);
}

TEST(SmoothedBackgroundRate, TheLowChannelsAndTheLastKeepTheirRawRate) {
    ChannelValues raw{};
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<double>(i % 5);
    const ChannelValues r = smoothedBackgroundRate(raw, 1024, 8);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(at(r, i), at(raw, i)) << i;
    EXPECT_EQ(at(r, 1023), at(raw, 1023));
    // Channel 4 averages 0 .. 7.
    EXPECT_DOUBLE_EQ(at(r, 4), (0 + 1 + 2 + 3 + 4 + 0 + 1 + 2) / 8.0);
}

// The top windows run past channel N-1; what lies there counts 0, whatever the array holds.
TEST(SmoothedBackgroundRate, NothingAboveTheLastChannelCounts) {
    ChannelValues raw{};
    raw.fill(8);
    const ChannelValues r = smoothedBackgroundRate(raw, 1024, 8);
    EXPECT_DOUBLE_EQ(at(r, 1020), 8.0);       // 1016 .. 1023
    EXPECT_DOUBLE_EQ(at(r, 1021), 7.0);       // 1017 .. 1024, one past the end
    EXPECT_DOUBLE_EQ(at(r, 1022), 6.0);
    EXPECT_EQ(at(r, 1024), 8.0);              // above N nothing changes
}

TEST(SmoothedBackgroundRate, WidthOneIsTheRawRate) {
    ChannelValues raw{};
    raw[7] = 0.3;
    EXPECT_EQ(smoothedBackgroundRate(raw, 256, 1), raw);
    // At 256 channels each channel from 1 to 254 is the mean of itself and the one below.
    const ChannelValues r = smoothedBackgroundRate(raw, 256, 2);
    EXPECT_DOUBLE_EQ(at(r, 7), 0.15);
    EXPECT_DOUBLE_EQ(at(r, 8), 0.15);
    EXPECT_EQ(at(r, 6), 0.0);
}

}  // namespace
}  // namespace mca
