// What the refresh draws: the smoothing command, the ROI shading from the ROI set, the static
// trace, and the instruments each chart draws in the layouts.
#include "chart_fixture.h"

namespace mca {
namespace {

class ChartTraceTest : public ChartFixture {};

// Channel 500 holds 9 and every other channel stays 0, so each smoothed value shows the window
// directly. Factor 8 gives 3 on three channels (9 / 3), and factor 16 gives 1.8 (9 / 5), so these
// factors spread over 3 and 5 channels.
TEST_F(ChartTraceTest, SmoothingCommandChangesTheDrawnTrace) {
    w().session(1).spectrum.counts[500] = 9;
    struct Case {
        int factor;
        double at499, at500, at501;
    };
    // The last case goes back to factor 1 after two smoothed cases, so the single 9 must reappear
    // and the smoothing must leave nothing behind.
    for (const Case& c : {Case{1, 0, 9, 0}, Case{8, 3, 3, 3}, Case{16, 1.8, 1.8, 1.8}, Case{1, 0, 9, 0}}) {
        SCOPED_TRACE(c.factor);
        area.setSmoothFactor(c.factor);
        // The command must also store the factor in the workstation settings, not only redraw.
        EXPECT_EQ(w().settings.smoothFactor, c.factor);
        EXPECT_DOUBLE_EQ(drawn(1, 499), c.at499);
        EXPECT_DOUBLE_EQ(drawn(1, 500), c.at500);
        EXPECT_DOUBLE_EQ(drawn(1, 501), c.at501);
    }
    area.setSmoothFactor(5);   // not offered: unsmoothed
    EXPECT_EQ(w().settings.smoothFactor, 1);
}

// The count in channel 500 is drawn 5 channels later only when unsmoothed; at factor 8 the 3 stays
// centred on channel 500, so the offset is not applied to the smoothed trace.
TEST_F(ChartTraceTest, DisplayOffsetShiftsOnlyTheUnsmoothedTrace) {
    w().session(1).spectrum.counts[500] = 9;
    w().screen.displayOffsetChannels = 5;
    area.setSmoothFactor(1);
    EXPECT_DOUBLE_EQ(drawn(1, 505), 9.0);
    area.setSmoothFactor(8);
    EXPECT_DOUBLE_EQ(drawn(1, 500), 3.0);
}

TEST_F(ChartTraceTest, RoiShadingCoversChannelsAfterTheStartUpToTheEnd) {
    roiInSlotOne("Cs-137", 100, 110, "650", "670");
    // Each channel's count equals its index, so a shaded point's height shows which channel it was
    // taken from.
    for (int i = 0; i < 4096; ++i) w().session(1).spectrum.counts[static_cast<std::size_t>(i)] = i;
    area.setShowRois(true);
    const QVector<QPointF> shaded = chart(1).layerPoints(ChartLayer::Roi);
    // An ROI from 100 to 110 shades 10 points, channels 101 to 110: the start channel is left out
    // and the end channel is kept.
    ASSERT_EQ(shaded.size(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_DOUBLE_EQ(shaded[i].x(), 101 + i);
        EXPECT_DOUBLE_EQ(shaded[i].y(), 101 + i);   // the trace's own heights, recoloured
    }
    EXPECT_EQ(chart(1).layerColour(ChartLayer::Roi), QColor(255, 0, 0));

    // With this calibration the first shaded point moves to 2.0 × 101 = 202 once the axis shows
    // energy, so the shading follows the axis conversion.
    linearCalibration(2.0, 0.0);
    area.showXAxisAsKeV();
    EXPECT_DOUBLE_EQ(chart(1).layerPoints(ChartLayer::Roi).front().x(), 202.0);

    // Turning ROIs off must empty the layer, not just leave the last shading in place.
    area.setShowRois(false);
    EXPECT_TRUE(chart(1).layerPoints(ChartLayer::Roi).isEmpty());
}

TEST_F(ChartTraceTest, StaticTraceIsDrawnWhenShownAndNotAcquiring) {
    StaticSpectrumData data;
    data.counts[7] = 40;
    // The length decides how many points are drawn (1024 here), whatever the channel array can
    // hold.
    data.length = 1024;
    loadStatic(data);
    area.setShowStatic(true);
    const QVector<QPointF> points = chart(1).layerPoints(ChartLayer::Static);
    ASSERT_EQ(points.size(), 1024);
    EXPECT_DOUBLE_EQ(points[7].y(), 40.0);
    EXPECT_EQ(chart(1).layerColour(ChartLayer::Static), QColor(0, 255, 0));

    // With a second instrument open in the split view, the static trace moves from chart 1 to
    // chart 2 after the layout update.
    w().session(2).open = true;
    w().state.view.twoInstrumentView = TwoInstrumentView::Split;
    area.updateLayout();
    EXPECT_TRUE(chart(1).layerPoints(ChartLayer::Static).isEmpty()) << "the split view draws it on chart 2";
    EXPECT_EQ(chart(2).layerPoints(ChartLayer::Static).size(), 1024);

    area.setShowStatic(false);
    EXPECT_TRUE(chart(2).layerPoints(ChartLayer::Static).isEmpty());
}

// "Show Static Spectrum" off through its command removes the trace at the next refresh, even while
// an acquisition runs (which otherwise leaves the static trace alone).
TEST_F(ChartTraceTest, HidingTheStaticTraceTakesEffectWhileAcquiring) {
    StaticSpectrumData data;
    data.counts[7] = 40;
    data.length = 1024;
    loadStatic(data);
    // No show command is given here: after loading, the static trace is already drawn at the first
    // refresh.
    area.refreshAll();
    ASSERT_FALSE(chart(1).layerPoints(ChartLayer::Static).isEmpty());
    w().state.acquiring = true;
    // The command path goes through the application's chart layers, not through the area, so this
    // checks that the next refresh reads that switch even with acquiring set.
    app.chartLayers().setStaticShown(false);
    area.refreshAll();
    EXPECT_TRUE(chart(1).layerPoints(ChartLayer::Static).isEmpty());
}

TEST_F(ChartTraceTest, BackgroundSubtractedTraceTakesTheRateTimesTheElapsedTime) {
    w().session(1).spectrum.counts[300] = 100;
    ChannelValues rate{};
    rate[300] = 2.0;   // counts per second
    loadBackground(rate);
    // Worked number: 100 counts − 2.0 counts/s × 10 s = 80.
    w().state.realTime = 10;
    area.setBackgroundSubtracted(true);
    EXPECT_DOUBLE_EQ(drawn(1, 300), 80.0);
    // Turning the subtraction off restores the raw 100, so the subtraction never changes the
    // stored counts.
    area.setBackgroundSubtracted(false);
    EXPECT_DOUBLE_EQ(drawn(1, 300), 100.0);
}

// The square-root factors take the centre channel's background off every channel of its window:
// a background in one channel lowers that channel only, not its neighbours.
TEST_F(ChartTraceTest, TheSquareRootFactorsSubtractTheCentreChannelsBackground) {
    w().session(1).spectrum.counts.fill(1000);
    ChannelValues rate{};
    rate[400] = 0.5;
    loadBackground(rate);
    // 0.5 × 60 = 30 comes off channel 400 only (1000 → 970). Channels 399 and 401 stay at 1000
    // even though their windows take in channel 400.
    w().state.realTime = 60;
    area.setBackgroundSubtracted(true);
    for (const int factor : {36, 48}) {
        SCOPED_TRACE(factor);
        area.setSmoothFactor(factor);
        EXPECT_DOUBLE_EQ(drawn(1, 399), 1000.0);
        EXPECT_DOUBLE_EQ(drawn(1, 400), 970.0);
        EXPECT_DOUBLE_EQ(drawn(1, 401), 1000.0);
    }
}

TEST_F(ChartTraceTest, LayoutsShowTheirChartsAndTheirInstruments) {
    // Session n holds n in channel 10, so the value drawn at channel 10 shows which session feeds
    // each chart.
    for (int n = 1; n <= 4; ++n) w().session(n).spectrum.counts[10] = n;
    struct Case {
        const char* name;
        bool quad;
        bool secondOpen;
        TwoInstrumentView view;
        std::array<bool, 4> shown;
        double chart1At10;
    };
    // In the Combined view chart 1 draws 1 + 2 = 3, the sum of both sessions. MCA #2 puts session
    // 2 on chart 1, and only Split and the quad layout show more than chart 1.
    const Case cases[] = {
        {"one instrument", false, false, TwoInstrumentView::Mca1, {true, false, false, false}, 1},
        {"two instruments, MCA #1", false, true, TwoInstrumentView::Mca1, {true, false, false, false}, 1},
        {"two instruments, MCA #2", false, true, TwoInstrumentView::Mca2, {true, false, false, false}, 2},
        {"two instruments, Combined", false, true, TwoInstrumentView::Combined, {true, false, false, false}, 3},
        {"two instruments, Split", false, true, TwoInstrumentView::Split, {true, true, false, false}, 1},
        {"four charts", true, true, TwoInstrumentView::Mca1, {true, true, true, true}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w().state.quadLayout = c.quad;
        w().session(2).open = c.secondOpen;
        w().state.view.twoInstrumentView = c.view;
        area.updateLayout();
        area.refreshAll();
        for (int k = 1; k <= 4; ++k) {
            // The area's own record and the widget's visibility are checked apart, so they cannot
            // drift from each other.
            EXPECT_EQ(area.chartShown(k), c.shown[static_cast<std::size_t>(k - 1)]) << "chart " << k;
            EXPECT_EQ(!chart(k).isHidden(), c.shown[static_cast<std::size_t>(k - 1)]) << "chart " << k;
            // Every extra chart that is shown draws its own session (chart k draws k); chart 1 is
            // checked against the case value below.
            if (c.shown[static_cast<std::size_t>(k - 1)] && k > 1) {
                EXPECT_DOUBLE_EQ(drawn(k, 10), k);
            }
        }
        EXPECT_DOUBLE_EQ(drawn(1, 10), c.chart1At10);
    }
}

TEST_F(ChartTraceTest, MainTraceStyleAndColourApplyToChartOneOnly) {
    // The quad layout gives a second chart that must keep its white main trace.
    w().state.quadLayout = true;
    // The single value in op.colours is what the colour command applies; it must show as
    // QColor(255, 255, 0) on chart 1 only.
    op.colours = {0x0000FFFF};
    area.chooseMainSpectrumColour();
    EXPECT_EQ(chart(1).layerColour(ChartLayer::Main), QColor(255, 255, 0));
    EXPECT_EQ(chart(2).layerColour(ChartLayer::Main), QColor(255, 255, 255));
}

}  // namespace
}  // namespace mca
