// Library-based analysis on synthetic spectra: a clean single-line nuclide is found, a nuclide
// whose primary line is missing never is, the yield-fraction threshold, the smoothing width by
// channel count and the moving average, the background taken off once, lines that cannot be
// measured, and the activity from the efficiency at the primary line's channel.
#include "analysis/library_analysis.h"

#include "library_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace mca {
namespace {

using library_test::inputOver;
using library_test::line;
using library_test::Spectrum;

// 600 s at one keV per channel: 10 counts in every channel and a Gaussian of sigma 10 and 50 000
// counts at 662 keV.
Spectrum caesiumSpectrum() { return {peak_test::syntheticSpectrum(4096, 10, {{662, 10, 50000}}), {}}; }

LibraryNuclide caesium() { return {"Cs-137", {line(662, 84.99, true)}}; }

TEST(LibraryAnalysis, ACleanSingleLineNuclideIsFoundWithOneHitAndTheWholeYield) {
    const Spectrum s = caesiumSpectrum();
    const LibraryAnalysisInput in = inputOver(s);
    const LibraryNuclide nuclides[] = {caesium()};
    const LibraryAnalysisResult result = analyseLibrary(nuclides, in);
    ASSERT_EQ(result.nuclides.size(), 1u);
    const NuclideResult& n = result.nuclides[0];
    ASSERT_EQ(n.lines.size(), 1u);
    const LineResult& r = n.lines[0];
    EXPECT_TRUE(r.measured);
    EXPECT_EQ(r.channel, 662);
    EXPECT_EQ(r.left, 662 - 27);    // w = 5.594 x 10: trunc(27.97)
    EXPECT_EQ(r.right, 662 + 28);   // round(27.97)
    EXPECT_GT(r.correlation, 0.99);
    EXPECT_GT(r.netCpm, 3 * r.criticalLevel);
    // The moving average of 14 channels flattens the peak a little, and the baseline drawn between
    // the window's ends stands on the peak's tails: the area comes out near 90 %.
    EXPECT_NEAR(r.area, 0.90 * 50000, 0.02 * 50000);
    EXPECT_DOUBLE_EQ(r.netCpm, r.area / 10.0);
    EXPECT_TRUE(n.found);
    EXPECT_EQ(n.hits, 1);
    EXPECT_DOUBLE_EQ(n.yieldFractionPercent, 100.0);
    EXPECT_DOUBLE_EQ(n.primaryNetCpm, r.netCpm);
    EXPECT_DOUBLE_EQ(n.primaryCorrelation, r.correlation);
    EXPECT_FALSE(n.activityDpm.has_value()) << "no efficiency given";
}

TEST(LibraryAnalysis, ANuclideWhosePrimaryLineIsMissingIsNeverFound) {
    const Spectrum s = caesiumSpectrum();
    // The strong line at 662 keV carries 90 % of the yield, but the primary at 1000 keV has no peak.
    const LibraryNuclide nuclides[] = {{"X-1", {line(1000, 10, true), line(662, 90, false)}}};
    const LibraryAnalysisResult result = analyseLibrary(nuclides, inputOver(s));
    const NuclideResult& n = result.nuclides[0];
    EXPECT_FALSE(n.lines[0].found);
    EXPECT_TRUE(n.lines[1].found);
    EXPECT_EQ(n.hits, 1);
    EXPECT_DOUBLE_EQ(n.yieldFractionPercent, 90.0);
    EXPECT_DOUBLE_EQ(n.primaryNetCpm, 0.0);
    EXPECT_DOUBLE_EQ(n.primaryCriticalLevel, 0.0);
    EXPECT_FALSE(n.found);
}

TEST(LibraryAnalysis, EachNuclideThresholdCanKeepAFoundNuclideOut) {
    struct Case {
        const char* name;
        void (*change)(LibraryAnalysisSettings&);
        bool found;
    };
    const Case cases[] = {
        {"initial settings", [](LibraryAnalysisSettings&) {}, true},
        {"yield fraction at 100 %: it must be exceeded", [](LibraryAnalysisSettings& s) { s.yieldFractionPercent = 100; }, false},
        {"yield fraction just below 100 %", [](LibraryAnalysisSettings& s) { s.yieldFractionPercent = 99.9; }, true},
        {"primary correlation above any r", [](LibraryAnalysisSettings& s) { s.primaryCorrelation = 1.0; }, false},
        {"peak correlation above any r", [](LibraryAnalysisSettings& s) { s.peakCorrelation = 1.0; }, false},
        {"critical-level factor beyond the net rate", [](LibraryAnalysisSettings& s) { s.criticalLevelFactor = 9999999; }, false},
    };
    const Spectrum s = caesiumSpectrum();
    const LibraryNuclide nuclides[] = {caesium()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryAnalysisInput in = inputOver(s);
        c.change(in.settings);
        EXPECT_EQ(analyseLibrary(nuclides, in).nuclides[0].found, c.found);
    }
}

TEST(LibraryAnalysis, TheSmoothingWidthFollowsTheChannelCount) {
    struct Case {
        int field;
        int channels;
        int width;
    };
    const Case cases[] = {
        {14, 4096, 14}, {14, 2048, 7}, {14, 1024, 4},   // round(3.5): halves to even
        {14, 512, 1},   {120, 512, 1}, {1, 512, 1},     // 4 replaces the field at 512 channels
        {14, 256, 2},   {120, 256, 15},
        {2, 256, 1},    // round(0.25) would be 0: no channel to average over
    };
    for (const Case& c : cases) {
        EXPECT_EQ(librarySmoothingWidth(c.field, c.channels), c.width) << c.field << " at " << c.channels;
    }
}

TEST(LibraryAnalysis, TheMovingAverageIsPlacedAtTheWindowsMiddleChannel) {
    PeakArray net{};
    for (std::size_t i = 0; i < 8; ++i) net[i] = static_cast<double>(i);
    const PeakArray three = librarySmoothedSpectrum(net, 3, 8);
    const std::vector<double> expected{0, 1, 2, 3, 4, 5, 6, 0};   // entry 1 = mean(0..2), ..., entry 6 = mean(5..7)
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_DOUBLE_EQ(three[i], expected[i]) << "channel " << i;
    const PeakArray one = librarySmoothedSpectrum(net, 1, 8);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(one[i], net[i]) << "channel " << i;
}

// The smoothed spectrum is made of the net one, so the line's height comes from it as it stands:
// a background taken off there is not taken off a second time.
TEST(LibraryAnalysis, TheBackgroundIsTakenOffOnce) {
    constexpr double kSeconds = 600;
    constexpr double kBackgroundPerChannel = 40;   // counts in the measurement's time
    Spectrum measured = caesiumSpectrum();
    Spectrum reference = caesiumSpectrum();
    for (double& c : measured.counts) c += kBackgroundPerChannel;
    measured.backgroundRate.assign(4096, kBackgroundPerChannel / kSeconds);

    const LibraryNuclide nuclides[] = {caesium()};
    const LineResult with = analyseLibrary(nuclides, inputOver(measured, kSeconds)).nuclides[0].lines[0];
    const LineResult without = analyseLibrary(nuclides, inputOver(reference, kSeconds)).nuclides[0].lines[0];
    EXPECT_NEAR(with.height, without.height, 1e-9);
    EXPECT_NEAR(with.netCpm, without.netCpm, 1e-9 * without.netCpm);
    EXPECT_NEAR(with.correlation, without.correlation, 1e-12);
    EXPECT_NEAR(with.baselineSum, without.baselineSum, 1e-6);
    // The background still counts towards the critical level.
    EXPECT_NEAR(with.backgroundSum, kBackgroundPerChannel * static_cast<double>(with.right - with.left + 1), 1e-6);
    EXPECT_GT(with.criticalLevel, without.criticalLevel);
}

TEST(LibraryAnalysis, ALineThatCannotBeMeasuredIsNotFoundAndStillCountsItsYield) {
    struct Case {
        const char* name;
        LibraryLine line;
        double fwhm;
    };
    LibraryLine unreadable = line(662, 50, true);
    unreadable.energyText = "6x2";
    unreadable.energyKeV.reset();
    const Case cases[] = {
        {"energy beyond the last channel", line(5000, 50, true), library_test::kFwhm},
        {"energy below channel 0", line(-20, 50, true), library_test::kFwhm},
        {"energy that is not a number", unreadable, library_test::kFwhm},
        {"no width at the channel", line(662, 50, true), 0.0},
        {"a width that is not a number", line(662, 50, true), std::nan("")},
    };
    const Spectrum s = caesiumSpectrum();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryAnalysisInput in = inputOver(s);
        const double fwhm = c.fwhm;
        in.spectrum.shape.fwhmAtChannel = [fwhm](double) { return fwhm; };
        const LibraryNuclide nuclides[] = {{"X-1", {c.line, line(662, 50, false)}}};
        const NuclideResult n = analyseLibrary(nuclides, in).nuclides[0];
        EXPECT_FALSE(n.lines[0].measured);
        EXPECT_FALSE(n.lines[0].found);
        EXPECT_DOUBLE_EQ(n.totalYield, 1.0);
        EXPECT_FALSE(n.found);
    }
}

TEST(LibraryAnalysis, TheActivityDividesThePrimaryNetRateByEfficiencyTimesYield) {
    const Spectrum s = caesiumSpectrum();
    LibraryAnalysisInput in = inputOver(s);
    std::vector<double> asked;
    in.efficiencyAtChannel = [&asked](double channel) -> std::optional<double> {
        asked.push_back(channel);
        return 0.02;
    };
    const LibraryNuclide nuclides[] = {caesium()};
    const LibraryAnalysisResult result = analyseLibrary(nuclides, in);
    const NuclideResult& n = result.nuclides[0];
    EXPECT_TRUE(result.efficiencyAvailable);
    ASSERT_TRUE(n.activityDpm.has_value());
    EXPECT_DOUBLE_EQ(*n.activityDpm, n.primaryNetCpm / (0.02 * 0.8499));
    EXPECT_EQ(asked.back(), 662.0);

    in.efficiencyAtChannel = [](double) { return std::optional<double>(); };
    const LibraryAnalysisResult none = analyseLibrary(nuclides, in);
    EXPECT_FALSE(none.efficiencyAvailable);
    EXPECT_TRUE(none.nuclides[0].found);
    EXPECT_FALSE(none.nuclides[0].activityDpm.has_value());
}

}  // namespace
}  // namespace mca
