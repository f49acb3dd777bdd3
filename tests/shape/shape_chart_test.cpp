// The calibration window's chart views: each view's points come from the right cells, the fitted
// curves are the models the searches use, and nothing is drawn from a calibration not in force.
#include "shape/shape_chart.h"

#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace mca {
namespace {

using namespace shape_field;

constexpr int kChannels = 4096;

// A peak at `channel` whose relative FWHM follows 0.02 + 1.5 / sqrt(channel), its baseline a
// little wider than its region, and an efficiency 3 x^-0.75.
void fillSlot(ShapeCalibration& cal, int slot, double channel) {
    // Relative FWHM falls with channel: at channel 700 it is 0.02 + 1.5 / 26.46 = 0.0767, which is
    // a FWHM of 53.7 channels.
    const double relative = 0.02 + 1.5 / std::sqrt(channel);
    // A Gaussian's FWHM is 2.355 sigma, so at channel 700 sigma = 53.7 / 2.355 = 22.8 channels.
    const double sigma = channel * relative / 2.355;
    cal.cell(slot, kChannel) = formatFull(channel);
    // Half the channel, to agree with the fixture's energy calibration of k = 0.5 keV per channel.
    cal.cell(slot, kEnergy) = formatFull(channel * 0.5);
    cal.cell(slot, kRelativeFwhm) = formatFull(relative);
    cal.cell(slot, kSigma) = formatFull(sigma);
    // The region is ±3 sigma, so the Width view expects 6 sigma.
    cal.cell(slot, kLeftEdge) = formatFull(channel - 3 * sigma);
    cal.cell(slot, kRightEdge) = formatFull(channel + 3 * sigma);
    // The baseline reaches 4 sigma left and 5 sigma right, the distances the Left and Right views
    // are expected to plot.
    cal.cell(slot, kBaselineStart) = formatFull(channel - 4 * sigma);
    cal.cell(slot, kBaselineEnd) = formatFull(channel + 5 * sigma);
    // An exact power law, so the fitted efficiency curve can be checked against it.
    cal.cell(slot, kAbsoluteEfficiency) = formatFull(3.0 * std::pow(channel, -0.75));
}

// Each test gets a calibration with four slots filled and already in force. The constructor
// asserts that ApplyShapeCalibration succeeds, because a calibration not in force yields points
// but no curves.
class ShapeChartTest : public ::testing::Test {
protected:
    ShapeChartTest() {
        // A valid linear calibration at 0.5 keV per channel, so the Efficiency view can put energy
        // on its x axis.
        energy.pointCount = 2;
        energy.k = 0.5;
        energy.linearQuality = 1;
        energy.linearValid = true;
        int slot = 1;
        // Slots are numbered from 1, so channels 200, 700, 1500 and 2600 land in slots 1 to 4.
        for (double channel : kPeakChannels) fillSlot(cal, slot++, channel);
        EXPECT_TRUE(ApplyShapeCalibration(cal));
    }

    static constexpr double kPeakChannels[] = {200.0, 700.0, 1500.0, 2600.0};
    EnergyCalibration energy;
    ShapeCalibration cal;
};

TEST_F(ShapeChartTest, FwhmViewShowsTheWidthsInChannelsAndBothModels) {
    const ShapeChart chart = shapeChart(cal, energy, kChannels, ShapeChartView::Fwhm);
    EXPECT_EQ(chart.title, "Shape Calibration Fit");
    EXPECT_EQ(chart.subtitle, "Channel vs. FWHM");
    EXPECT_EQ(chart.xLabel, "Channel");
    EXPECT_EQ(chart.yLabel, "FWHM (channels)");
    // One point per filled slot.
    ASSERT_EQ(chart.points.x.size(), 4U);
    EXPECT_EQ(chart.points.x[1], 700);
    // Points are FWHM in channels, channel × relative FWHM: 700 × 0.0767 = 53.7.
    EXPECT_NEAR(chart.points.y[1], 700 * (0.02 + 1.5 / std::sqrt(700.0)), 1e-9);
    ASSERT_EQ(chart.curves.size(), 2U);
    for (const ChartSeries& curve : chart.curves) {
        // Curves run from channel 1 to 4095, so index i is channel i + 1 and y[999] is channel
        // 1000.
        ASSERT_EQ(curve.x.size(), static_cast<std::size_t>(kChannels - 1));
        EXPECT_EQ(curve.x.front(), 1);
        EXPECT_EQ(curve.x.back(), kChannels - 1);
    }
    // The red curve is the width the searches use; exact points put the green one on it too.
    EXPECT_NEAR(chart.curves[0].y[999], FwhmAtChannel(cal, 1000), 1e-9);
    EXPECT_NEAR(chart.curves[1].y[999], FwhmAtChannel(cal, 1000), 1e-6);
}

TEST_F(ShapeChartTest, SelectorViewsShowTheirMeasureAndItsLine) {
    // Each case pairs a view with the value its points should hold, worked out from a slot's
    // channel and sigma, and with a member pointer that picks the fitted line from ShapeModels.
    struct Case {
        ShapeChartView view;
        const char* subtitle;
        std::function<double(double channel, double sigma)> measure;
        LinearFitResult ShapeModels::*line;
    };
    const Case cases[] = {
        {ShapeChartView::Left, "Channel vs. Left", [](double, double s) { return 4 * s; }, &ShapeModels::leftDistance},
        {ShapeChartView::Right, "Channel vs. Right", [](double, double s) { return 5 * s; }, &ShapeModels::rightDistance},
        {ShapeChartView::Sd, "Channel vs. SD", [](double, double s) { return s; }, &ShapeModels::sigma},
        {ShapeChartView::Width, "Channel vs. Width", [](double, double s) { return 6 * s; }, &ShapeModels::width},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtitle);
        const ShapeChart chart = shapeChart(cal, energy, kChannels, c.view);
        EXPECT_EQ(chart.subtitle, c.subtitle);
        ASSERT_EQ(chart.points.y.size(), 4U);
        // Slot 3 at channel 1500 has relative FWHM 0.02 + 1.5 / 38.73 = 0.0587, so FWHM is 88.1
        // channels and sigma 37.4.
        const double sigma = 1500 * (0.02 + 1.5 / std::sqrt(1500.0)) / 2.355;
        EXPECT_NEAR(chart.points.y[2], c.measure(1500, sigma), 1e-6);
        ASSERT_EQ(chart.curves.size(), 1U);
        // Applies the member pointer to the fitted models of the calibration in force.
        const LinearFitResult& fit = cal.models.*c.line;
        // Index 1499 is channel 1500, so the single curve must be the straight line k·x + d.
        EXPECT_NEAR(chart.curves[0].y[1499], fit.k * 1500 + fit.d, 1e-9);
    }
}

TEST_F(ShapeChartTest, EfficiencyViewIsAgainstEnergyAndThePowerLawStartsAfterTheFirstPoint) {
    const ShapeChart chart = shapeChart(cal, energy, kChannels, ShapeChartView::Efficiency);
    EXPECT_EQ(chart.title, "Efficiency Calibration Fit");
    EXPECT_EQ(chart.subtitle, "Energy vs. Absolute Efficiency");
    EXPECT_EQ(chart.xLabel, "Energy (keV)");
    EXPECT_EQ(chart.yLabel, "Efficiency");
    ASSERT_EQ(chart.points.x.size(), 4U);
    // 200 × 0.5 keV = 100.
    EXPECT_EQ(chart.points.x[0], 100);   // slot 1's energy, not its channel
    ASSERT_EQ(chart.curves.size(), 2U);
    // The first curve starts at channel 1, which is 0.5 keV.
    EXPECT_EQ(chart.curves[0].x.front(), 0.5);
    EXPECT_EQ(chart.curves[1].x.front(), 100.5);   // channel 201
    // At channel 201 the power-law curve must return the law that generated the cells.
    EXPECT_NEAR(chart.curves[1].y.front(), 3.0 * std::pow(201.0, -0.75), 1e-9);
}

TEST_F(ShapeChartTest, ACalibrationNotInForceShowsItsPointsWithoutCurves) {
    ShapeCalibration single;
    // Two slots are filled, then slot 2's relative FWHM is made unreadable so the calibration
    // cannot come into force.
    fillSlot(single, 1, 700);
    fillSlot(single, 2, 1500);
    single.cell(2, kRelativeFwhm) = "wide";
    EXPECT_FALSE(ApplyShapeCalibration(single));
    // The FWHM view needs relative FWHM and loses slot 2's point. Sd and Efficiency read other
    // cells and keep both points.
    for (const ShapeChartView view : {ShapeChartView::Fwhm, ShapeChartView::Sd, ShapeChartView::Efficiency}) {
        const ShapeChart chart = shapeChart(single, energy, kChannels, view);
        EXPECT_TRUE(chart.curves.empty());
        // The unreadable cell drops only the point that needs it.
        EXPECT_EQ(chart.points.x.size(), view == ShapeChartView::Fwhm ? 1U : 2U);
    }
}

}  // namespace
}  // namespace mca
