// The resolution measurement's arithmetic: the widening smoothing, the climb to the peak top, the
// net half width with its region limits, and the refresh.
#include "shape/resolution_measurement.h"

#include "support/synthetic_sources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace mca {
namespace {

EnergyCalibration halfKeVPerChannel() {
    EnergyCalibration cal;
    cal.pointCount = 2;
    cal.k = 0.5;
    cal.linearQuality = 1;
    cal.linearValid = true;
    return cal;
}

// One count at a single channel comes out as 1 / v over the window: its width at that channel.
TEST(SmoothForResolution, WindowWidensWithTheChannel) {
    struct Case {
        int channel;
        int width;
    };
    const Case cases[] = {{50, 1},   {100, 1},   {101, 3},   {324, 3},   {325, 5},   {677, 7},
                          {1157, 9}, {1765, 11}, {2501, 13}, {3364, 13}, {3365, 15}, {4000, 15}};
    for (const Case& c : cases) {
        std::vector<double> counts(4096, 0.0);
        counts[static_cast<std::size_t>(c.channel)] = 1;
        const std::vector<double> s = SmoothForResolution(counts, 4096);
        EXPECT_DOUBLE_EQ(s[static_cast<std::size_t>(c.channel)], 1.0 / c.width) << c.channel;
    }
    // The last channel is taken as it is; a cut window keeps its divisor.
    std::vector<double> counts(4096, 6.0);
    const std::vector<double> s = SmoothForResolution(counts, 4096);
    EXPECT_EQ(s[4095], 6.0);
    EXPECT_DOUBLE_EQ(s[4094], 6.0 * 8 / 15);   // channels 4087 .. 4094 of a window of 15
}

class Measurement : public ::testing::Test {
protected:
    // A Gaussian of FWHM 40 channels (20 keV) at channel 1500 (750 keV) on 30 counts per channel.
    Measurement() : counts(4096, 30.0) {
        const double sigma = 40 / 2.3548200450309493;
        for (int i = 0; i < 4096; ++i) {
            const double z = (i - 1500) / sigma;
            counts[static_cast<std::size_t>(i)] += 50000 / (sigma * std::sqrt(2 * std::numbers::pi)) * std::exp(-z * z / 2);
        }
        in.counts = counts;
        in.calibration = halfKeVPerChannel();
    }
    std::vector<double> counts;
    ResolutionInput in;
    ResolutionState s;
};

TEST_F(Measurement, ClimbsToTheTopAndMeasuresTheWidth) {
    MeasureResolution(s, in, 1497);
    EXPECT_EQ(s.centroid, 1500);
    EXPECT_DOUBLE_EQ(s.centroidKeV, 750);
    EXPECT_EQ(s.centroidLabel, "Centroid energy = 750.000 keV");
    // 20 keV true, within the one-channel steps of the half points and the smoothing's widening.
    EXPECT_NEAR(s.fwhmKeV, 20, 1.0);
    EXPECT_NEAR(s.sqrtToFwhm, s.fwhmKeV / std::sqrt(750.0), 1e-12);
    EXPECT_EQ(s.energyText, "750.00");
    EXPECT_GT(s.netSum, 0.95 * 50000);   // the region holds nearly the whole peak
    EXPECT_NEAR(s.background, s.gross - s.netSum, 1e-9);
}

TEST_F(Measurement, TiesOnTheTopGoToTheClickedChannelElseTheLowest) {
    std::vector<double> flat(4096, 0.0);
    for (int i = 1000; i <= 1010; ++i) flat[static_cast<std::size_t>(i)] = 500;   // a plateau, smoothed alike
    in.counts = flat;
    MeasureResolution(s, in, 1005);
    EXPECT_EQ(s.centroid, 1005);
    MeasureResolution(s, in, 980);
    EXPECT_EQ(s.centroid, 1003);   // the lowest channel of the smoothed plateau's top (window 7)
}

TEST_F(Measurement, TheRegionIsCutToTheBaselineLimits) {
    s.smoothed = SmoothForResolution(counts, 4096);
    s.centroidKeV = 750;
    NetHalfWidth(s, in, -20, 5000, 1500);
    EXPECT_EQ(s.net[1], 0.0);
    EXPECT_NE(s.net[2], 0.0);
    EXPECT_NE(s.net[4092], 0.0);
    EXPECT_EQ(s.net[4093], 0.0);
}

TEST_F(Measurement, WiderRegionsChangeTheMultiplierThroughTheRefresh) {
    MeasureResolution(s, in, 1500);
    const double m = s.sqrtToFwhm;
    const int width = s.regionRight - s.regionLeft;
    s.fwhmToPeak += 1.0;
    RefreshResolution(s, in);
    EXPECT_GT(s.regionRight - s.regionLeft, width);
    EXPECT_NEAR(s.sqrtToFwhm, m, 0.1 * m);
}

TEST_F(Measurement, TheTwoInstrumentLayoutKeepsTheReportTexts) {
    in.twoInstrumentLayout = true;
    in.secondCounts = counts;
    MeasureResolution(s, in, 1500);
    EXPECT_TRUE(s.measured);
    EXPECT_EQ(s.fwhmText, "");   // no refresh of the one-instrument layout has run
    EXPECT_EQ(s.centroid, 1500);
}

TEST(ResolutionEnds, WalksStopAtTheSpectrumEnds) {
    std::vector<double> rising(4096, 0.0);
    for (int i = 0; i < 4096; ++i) rising[static_cast<std::size_t>(i)] = 100 + i;   // never falls to half
    ResolutionInput in;
    in.counts = rising;
    in.calibration = halfKeVPerChannel();
    ResolutionState s;
    MeasureResolution(s, in, 4090);
    EXPECT_EQ(s.centroid, 4095);
    EXPECT_LE(s.halfRight, 4095);
    EXPECT_GE(s.halfLeft, 0);
    MeasureResolution(s, in, 3);
    EXPECT_GE(s.halfLeft, 0);
}

}  // namespace
}  // namespace mca
