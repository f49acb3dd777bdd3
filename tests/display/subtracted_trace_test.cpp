// The chart's values with the background taken off: the plain factors subtract channel by
// channel, the square-root factors take the centre channel's background for the whole window.
#include "display/subtracted_trace.h"

#include "display/trace_smoothing.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace mca {
namespace {

constexpr double kSeconds = 60;

// 1000 counts in every channel of 4096, and a background only in channel 100: 0.51 counts per
// second, 30.6 counts over the minute.
struct Flat {
    ChannelValues counts{};
    ChannelValues rate{};
    Flat() {
        counts.fill(1000);
        rate[100] = 0.51;
    }
};

struct SubtractionCase {
    std::string name;
    int factor;
    double at99, at100, at101;
};

class BackgroundSubtractedTrace : public ::testing::TestWithParam<SubtractionCase> {};

TEST_P(BackgroundSubtractedTrace, TakesTheScaledBackgroundWhereTheFactorSays) {
    const SubtractionCase& c = GetParam();
    const Flat f;
    const ChannelValues d = subtractedTrace(f.counts, f.rate, kSeconds, true, kMaxChannels, c.factor, 0);
    EXPECT_DOUBLE_EQ(d[99], c.at99);
    EXPECT_DOUBLE_EQ(d[100], c.at100);
    EXPECT_DOUBLE_EQ(d[101], c.at101);
}

INSTANTIATE_TEST_SUITE_P(
    Factors, BackgroundSubtractedTrace,
    ::testing::Values(
        SubtractionCase{"Unsmoothed", 1, 1000, 1000 - 30.6, 1000},
        SubtractionCase{"ThreeChannelMean", 8, 1000 - 10.2, 1000 - 10.2, 1000 - 10.2},
        // The neighbours' windows hold channel 100 too, but subtract their own (zero) background.
        SubtractionCase{"GrowingWindowTakesTheCentreBackground", 48, 1000, 1000 - 30.6, 1000},
        SubtractionCase{"RoundedWindowTakesTheCentreBackground", 36, 1000, 969, 1000}),
    [](const ::testing::TestParamInfo<SubtractionCase>& c) { return c.param.name; });

TEST(BackgroundSubtractedTrace, WithoutSubtractionIsThePlainTrace) {
    const Flat f;
    for (const int factor : {1, 8, 16, 24, 36, 48}) {
        EXPECT_EQ(subtractedTrace(f.counts, f.rate, kSeconds, false, 1024, factor, 0),
                  smoothTrace(f.counts, 1024, factor, 0))
            << factor;
    }
}

// Above the last window both square-root factors repeat the last smoothed value, background
// taken off included.
TEST(BackgroundSubtractedTrace, TheTopRepeatsTheLastSubtractedValue) {
    Flat f;
    f.rate.fill(0.1);
    const ChannelValues d48 = subtractedTrace(f.counts, f.rate, kSeconds, true, 1024, 48, 0);
    EXPECT_DOUBLE_EQ(d48[1022], 994);
    const ChannelValues d36 = subtractedTrace(f.counts, f.rate, kSeconds, true, 1024, 36, 0);
    EXPECT_DOUBLE_EQ(d36[1023], 994);
    EXPECT_DOUBLE_EQ(d36[2], 994);
}

}  // namespace
}  // namespace mca
