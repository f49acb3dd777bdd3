// ROI count analysis on a small spectrum whose numbers are worked out by hand: a flat continuum
// of 10 counts per channel over channels 0..60 with a peak of 10, 30, 50, 30, 10 over 20..24,
// 256 channels (where the smoothing leaves channels 4..63 as they are), counted for 60 s.
#include "roi/roi_analysis.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace mca {
namespace {

constexpr std::array<double, 5> kPeak{10, 30, 50, 30, 10};

std::vector<double> fixtureCounts() {
    std::vector<double> counts(4096, 0.0);
    for (int k = 0; k <= 60; ++k) counts[static_cast<std::size_t>(k)] = 10;
    for (std::size_t i = 0; i < kPeak.size(); ++i) counts[20 + i] += kPeak[i];
    return counts;
}

RoiSet windowSet(int s, int e) {
    RoiSet set;
    Roi& roi = set.slot(1);
    roi.name = "Peak";
    roi.startChannel = std::to_string(s);
    roi.endChannel = std::to_string(e);
    roi.startEnergy = std::to_string(s);
    roi.endEnergy = std::to_string(e);
    return set;
}

enum class Bkg { None, Light, Heavy };   // 0.1 or 1 count per second per channel, Tb = 600 s

struct Case {
    const char* name;
    RoiAnalysisOptions options;
    Bkg background;
    int s, e;
    bool summed;
    const char* efficiency;     // "ROI eff"; "ROI NC eff" is twice it
    // Columns 3, 5, 6, 7, 8, 9, 10, 11.
    std::array<const char*, 8> expected;
};

constexpr RoiAnalysisOptions kPlainStrip{false, true, false};
constexpr RoiAnalysisOptions kCompensatedStrip{true, true, false};
constexpr RoiAnalysisOptions kPlain{false, false, false};
constexpr RoiAnalysisOptions kPlainNegZero{false, false, true};

const Case kCases[] = {
    // L = R = 50 over the five channels beside each edge: C = 4 / 10 x 100.
    {"plain, no background", kPlainStrip, Bkg::None, 20, 24, false, "", {"180", "0", "40", "140", "100", "140", "0", "13.4164"}},
    // L = R = 20, the heights at the edges: C = (20 + 20) / 2 x 4.
    {"compensated, no background", kCompensatedStrip, Bkg::None, 20, 24, false, "",
     {"180", "0", "80", "100", "100", "100", "0", "13.4164"}},
    // The smoothed net spectrum has 6 counts per channel less, and B is taken off again.
    {"compensated with background", kCompensatedStrip, Bkg::Light, 20, 24, false, "",
     {"150", "30", "56", "64", "100", "64", "8.68157", "12.2474"}},
    {"plain with background", kPlainStrip, Bkg::Light, 20, 24, false, "",
     {"180", "30", "16", "134", "100", "134", "8.68157", "13.4164"}},
    {"Strip Compton off", kPlain, Bkg::None, 20, 24, false, "", {"180", "0", "0", "180", "100", "180", "0", "13.4164"}},
    {"one channel, plain", kPlainStrip, Bkg::None, 22, 22, false, "", {"60", "0", "0", "60", "100", "60", "0", "7.74597"}},
    {"one channel, compensated", kCompensatedStrip, Bkg::None, 22, 22, false, "",
     {"60", "0", "0", "60", "100", "60", "0", "7.74597"}},
    {"negative as zero", kPlainNegZero, Bkg::Heavy, 20, 24, false, "",
     {"180", "300", "0", "-120", "100", "0", "21.6034", "13.4164"}},
    {"negative kept", kPlain, Bkg::Heavy, 20, 24, false, "",
     {"180", "300", "0", "-120", "100", "-120", "21.6034", "13.4164"}},
    {"stripped efficiency", kPlainStrip, Bkg::None, 20, 24, false, "0.25",
     {"180", "0", "40", "140", "25", "560", "0", "53.6656"}},
    {"not-stripped efficiency", kPlain, Bkg::None, 20, 24, false, "0.25",
     {"180", "0", "0", "180", "50", "360", "0", "26.8328"}},
    {"efficiency of zero counts as none", kPlain, Bkg::None, 20, 24, false, "0",
     {"180", "0", "0", "180", "100", "180", "0", "13.4164"}},
    // Two instruments summed take the plain path even when compensated.
    {"summed", kCompensatedStrip, Bkg::None, 20, 24, true, "", {"360", "0", "80", "280", "100", "280", "0", "18.9737"}},
};

TEST(RoiAnalysis, ColumnsOfOneWindow) {
    const std::vector<double> counts = fixtureCounts();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<double> rate(4096, c.background == Bkg::Light ? 0.1 : 1.0);
        RoiAnalysisInput in;
        in.counts = counts;
        if (c.summed) in.summedCounts = counts;
        if (c.background != Bkg::None) in.backgroundRate = rate;
        in.backgroundSeconds = 600;
        in.seconds = 60;
        in.channelCount = 256;
        in.options = c.options;
        if (*c.efficiency) {
            in.efficiencies[0].efficiency = c.efficiency;
            in.efficiencies[0].ncEfficiency = std::string(c.efficiency) == "0" ? "0" : "0.5";
        }
        const RoiResult row = analyseRoiSet(windowSet(c.s, c.e), in)[0];
        using namespace roi_column;
        const std::array<std::string, 8> actual{row[kGross], row[kBackground], row[kCompton], row[kNetCpm],
                                                row[kEfficiencyPercent], row[kActivity], row[kMda], row[kUncertainty]};
        for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_EQ(actual[i], c.expected[i]) << "value " << i;
    }
}

TEST(RoiAnalysis, TextColumnsAndEmptySlots) {
    const std::vector<double> counts = fixtureCounts();
    RoiAnalysisInput in;
    in.counts = counts;
    in.seconds = 90;
    in.channelCount = 256;
    in.efficiencies[0] = RoiEfficiency{"Cs-137", "661.7", "", ""};
    RoiSet set = windowSet(20, 24);
    set.slot(1).startEnergy = "19.98765";
    set.slot(1).endEnergy = "1234567";
    set.slot(3).startEnergy = "5";   // energies without channels: not analysed
    const RoiResultTable table = analyseRoiSet(set, in);
    using namespace roi_column;
    EXPECT_EQ(table[0][kName], "Peak");
    EXPECT_EQ(table[0][kNuclideAndLine], "Cs-137, 661.7");
    EXPECT_EQ(table[0][kEnergyRange], "19.99 to 1.235e+06");
    EXPECT_EQ(table[0][kLiveTime], "90");
    EXPECT_EQ(table[1], RoiResult{});
    EXPECT_EQ(table[2], RoiResult{});
}

TEST(RoiAnalysis, ACellThatDoesNotReadStopsTheAnalysis) {
    const std::vector<double> counts = fixtureCounts();
    RoiAnalysisInput in;
    in.counts = counts;
    in.seconds = 60;
    RoiSet channel = windowSet(20, 24);
    channel.slot(1).endChannel = "24.5";
    EXPECT_THROW(analyseRoiSet(channel, in), RoiConversionError);
    RoiSet energy = windowSet(20, 24);
    energy.slot(1).startEnergy = "abc";
    EXPECT_THROW(analyseRoiSet(energy, in), RoiConversionError);
}

}  // namespace
}  // namespace mca
