// Channels from energies, centers, Kill, Make ROI from found peaks and the edge edits, under a
// linear calibration of 2 keV per channel.
#include "roi/roi_edits.h"

#include "roi_test_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mca {
namespace {

// Two keV per channel over 4096 channels, so channel = energy / 2 and energy = channel × 2.
class RoiEdits : public ::testing::Test {
protected:
    EnergyCalibration cal = roi_test::linearCalibration(2.0);
    RoiConversion conversion{cal, 4096};
    RoiSet set;
};

struct CenterCase {
    std::string start, end, centerChannel, centerEnergy;
};

class RoiCenters : public RoiEdits, public ::testing::WithParamInterface<CenterCase> {};

// The centre channel is the mean of the edges rounded half to even, and the centre energy is the
// unrounded mean times 2. For example, 100 and 201 give 150.5, so channel 150 and energy 301.
// Likewise 101 and 202 give 151.5, so 152 and 303.
TEST_P(RoiCenters, HalvesGoToEven) {
    set.slot(1).startChannel = GetParam().start;
    set.slot(1).endChannel = GetParam().end;
    recomputeCenters(set, conversion);
    EXPECT_EQ(set.slot(1).centerChannel, GetParam().centerChannel);
    EXPECT_EQ(set.slot(1).centerEnergy, GetParam().centerEnergy);
}

INSTANTIATE_TEST_SUITE_P(Channels, RoiCenters,
                         ::testing::Values(CenterCase{"100", "201", "150", "301"},
                                           CenterCase{"101", "202", "152", "303"},
                                           CenterCase{"100", "200", "150", "300"},
                                           CenterCase{"0", "1", "0", "1"}));

// A slot with only a start channel is not in use, so its centre text is left as it was.
TEST_F(RoiEdits, CentersSkipSlotsNotInUse) {
    set.slot(2).startChannel = "10";
    set.slot(2).centerChannel = "old";
    recomputeCenters(set, conversion);
    EXPECT_EQ(set.slot(2).centerChannel, "old");
}

// Each edge with an energy gets its channel from that energy. An edge without one keeps its
// channel.
TEST_F(RoiEdits, UpdateChannelsFollowsTheEnergiesUnderTheCurrentCalibration) {
    set.slot(1) = {"1", "Cs", "436", "521", "661.7", "700", "", "", ""};
    set.slot(2) = {"", "half", "5", "9", "", "41", "", "", ""};
    updateChannels(set, conversion);
    EXPECT_EQ(set.slot(1).startChannel, "331");   // 330.85
    EXPECT_EQ(set.slot(1).endChannel, "350");
    EXPECT_EQ(set.slot(1).startEnergy, "661.7");  // energies stay
    EXPECT_EQ(set.slot(2).startChannel, "5");     // no energy: channel kept
    EXPECT_EQ(set.slot(2).endChannel, "20");      // 20.5 rounds to even
}

// Slot 1 is converted (100 / 2 = 50) before slot 2 throws, and slot 3 is never reached. A failure
// therefore leaves the earlier edits in place.
TEST_F(RoiEdits, AnEnergyThatIsNoNumberStopsTheUpdateWhereItIs) {
    set.slot(1).startEnergy = "100";
    set.slot(2).startEnergy = "abc";
    set.slot(3).startEnergy = "300";
    EXPECT_THROW(
        {
            try {
                updateChannels(set, conversion);
            } catch (const RoiNumberError& e) {
                // The message quotes the offending text.
                EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
                throw;
            }
        },
        RoiNumberError);
    EXPECT_EQ(set.slot(1).startChannel, "50");
    EXPECT_EQ(set.slot(3).startChannel, "");
}

// A recognisable ROI for slot n: channels n×100 to n×100+10, with number, name, energies and
// centres all built from n, so a moved ROI can be identified.
Roi named(int n) {
    const std::string s = std::to_string(n);
    return {s, "R" + s, std::to_string(n * 100), std::to_string(n * 100 + 10), s + "00", s + "20", "", s + "10", s};
}

// Killing slot 3 shifts slots 4 and 5 down by one, blanks the last slot and marks the set
// modified.
TEST_F(RoiEdits, KillRoi3Of5MovesTheLaterRoisDown) {
    for (int n = 1; n <= 5; ++n) set.slot(n) = named(n);
    ASSERT_TRUE(killRoi(set, 3));
    EXPECT_EQ(set.slot(2), named(2));
    Roi third = named(4);
    third.number = "3";   // the slot keeps its own number
    EXPECT_EQ(set.slot(3), third);
    EXPECT_EQ(set.slot(4).name, "R5");
    EXPECT_TRUE(set.slot(5).blank());
    EXPECT_FALSE(set.slot(5).inUse());
    EXPECT_TRUE(set.modified);
}

// Nothing after the last slot can move down, so killing it just resets it to a default Roi.
TEST_F(RoiEdits, KillOfTheLastSlotEmptiesIt) {
    set.slot(kRoiCount) = named(50);
    ASSERT_TRUE(killRoi(set, kRoiCount));
    EXPECT_EQ(set.slot(kRoiCount), Roi{});
}

// A slot holding only a name is not treated as an ROI. killRoi returns false, and the set,
// modified flag included, is unchanged.
TEST_F(RoiEdits, KillOfABlankSlotChangesNothing) {
    set.slot(1) = named(1);
    set.slot(2).name = "only a name";
    const RoiSet before = set;
    EXPECT_FALSE(killRoi(set, 2));
    EXPECT_EQ(set.rois, before.rois);
    EXPECT_FALSE(set.modified);
}

// Only the first fifty peaks fit, and the old detector label and ROIs are replaced. Peak 1 spans
// 100..110.5 keV, giving channels 50 and 55 (55.25 rounded), centre channel 52 (52.5 to even) and
// centre energy 105. Peak 50 starts at 100 + 20 × 49 = 1080 keV.
TEST_F(RoiEdits, MakeRoiFromSixtyPeaksTakesTheFirstFifty) {
    std::vector<FoundPeak> peaks(60);
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        peaks[i].regionStartKeV = 100.0 + 20.0 * static_cast<double>(i);
        peaks[i].regionEndKeV = peaks[i].regionStartKeV + 10.5;
    }
    set.detectorLabel = "old detector";
    set.slot(1).name = "old";
    makeRoisFromPeaks(set, peaks, conversion);
    EXPECT_EQ(set.detectorLabel, "");
    EXPECT_EQ(set.slot(1), (Roi{"1", "Peak #1", "50", "55", "100", "110.5", "", "105", "52"}));
    EXPECT_EQ(set.slot(50).name, "Peak #50");
    EXPECT_EQ(set.slot(50).number, "50");
    EXPECT_EQ(set.slot(50).startEnergy, "1080");
}

// Setting an edge writes both the channel and its energy at 2 keV per channel: 331 gives 662 and
// 1001 gives 2002.
TEST_F(RoiEdits, EdgeEditsWriteTheEnergyToFourDigits) {
    setRoiEdge(set, 4, RoiEdge::Start, 331, conversion);
    setRoiEdge(set, 4, RoiEdge::End, 1001, conversion);
    EXPECT_EQ(set.slot(4).startChannel, "331");
    EXPECT_EQ(set.slot(4).startEnergy, "662");
    EXPECT_EQ(set.slot(4).endEnergy, "2002");
    EXPECT_TRUE(set.modified);
}

// With no calibration there is no energy to write, so a typed energy survives.
TEST_F(RoiEdits, WithoutACalibrationOnlyTheChannelIsWritten) {
    const EnergyCalibration none;
    set.slot(1).startEnergy = "typed";
    setRoiEdge(set, 1, RoiEdge::Start, 12, RoiConversion{none, 4096});
    EXPECT_EQ(set.slot(1).startChannel, "12");
    EXPECT_EQ(set.slot(1).startEnergy, "typed");
}

struct NudgeCase {
    std::string from;
    int delta;
    std::string to;
};

class RoiNudge : public RoiEdits, public ::testing::WithParamInterface<NudgeCase> {};

// Nudges are clamped to the spectrum's channels 0..4095: 5 − 10 gives 0, and 4090 + 10 gives 4095.
TEST_P(RoiNudge, MovesWithinTheSpectrum) {
    set.slot(1).endChannel = GetParam().from;
    nudgeRoiEdge(set, 1, RoiEdge::End, GetParam().delta, conversion);
    EXPECT_EQ(set.slot(1).endChannel, GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(Buttons, RoiNudge,
                         ::testing::Values(NudgeCase{"100", -10, "90"}, NudgeCase{"100", -1, "99"},
                                           NudgeCase{"100", 1, "101"}, NudgeCase{"100", 10, "110"},
                                           NudgeCase{"5", -10, "0"}, NudgeCase{"4090", 10, "4095"}));

// An empty edge has no number to move, so the nudge throws before anything is marked modified.
TEST_F(RoiEdits, NudgingAnEmptyEdgeIsAConversionError) {
    EXPECT_THROW(nudgeRoiEdge(set, 1, RoiEdge::Start, 1, conversion), RoiNumberError);
    EXPECT_FALSE(set.modified);
}

struct SwapCase {
    Roi before;
    bool swapped;
};

class RoiDragSwap : public ::testing::TestWithParam<SwapCase> {};

// Edges swap only when channels and energies are both reversed. Reversing one without the other,
// or leaving the energies empty, leaves the ROI as it was. A swap exchanges channels and energies
// but leaves the centres.
TEST_P(RoiDragSwap, SwapsOnlyWhenBothEnergyAndChannelAreReversed) {
    Roi roi = GetParam().before;
    swapReversedEdges(roi);
    const Roi& b = GetParam().before;
    const Roi expected = GetParam().swapped ? Roi{b.number, b.name, b.endChannel, b.startChannel, b.endEnergy,
                                                  b.startEnergy, b.detectorColumn, b.centerEnergy, b.centerChannel}
                                            : b;
    EXPECT_EQ(roi, expected);
}

INSTANTIATE_TEST_SUITE_P(Drag, RoiDragSwap,
                         ::testing::Values(SwapCase{{"", "", "200", "100", "400", "200", "", "", ""}, true},
                                           SwapCase{{"", "", "100", "200", "200", "400", "", "", ""}, false},
                                           SwapCase{{"", "", "200", "100", "200", "400", "", "", ""}, false},
                                           SwapCase{{"", "", "200", "100", "", "", "", "", ""}, false}));

// Typed energies are stored verbatim, trailing zero included. Names are cut to 24 characters, and
// the slot gets its number.
TEST_F(RoiEdits, TypedEnergiesAndNamesAreKeptAsText) {
    setRoiEnergy(set, 2, RoiEdge::Start, "661.70");
    nameRoi(set, 2, "A name much longer than twenty-four characters");
    EXPECT_EQ(set.slot(2).startEnergy, "661.70");
    EXPECT_EQ(set.slot(2).name, "A name much longer than ");
    EXPECT_EQ(set.slot(2).number, "2");
    EXPECT_TRUE(set.modified);
}

}  // namespace
}  // namespace mca
