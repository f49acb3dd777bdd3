// The calibration's arithmetic: ROIs and records compacted and sorted together, the check of the
// named ROIs, the counts of an ROI with background and Compton sides, and the columns of known
// and unknown ROIs.
#include "roi/roi_efficiency_calibration.h"

#include "core/number_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace mca {
namespace {

namespace col = efficiency_column;

// The centre channel text is the integer midpoint of the edges. The number and energies stay
// empty.
Roi roi(const std::string& name, long long start, long long end) {
    return {"", name, std::to_string(start), std::to_string(end), "", "", "", std::to_string((start + end) / 2), ""};
}

// Slot 2 loses its start channel, so it is not in use. Compaction drops it, packs the in-use ROIs
// to the front in order of centre, and moves each efficiency record with its ROI.
TEST(RoiEfficiencyCalibration, RoisEnteredOutOfOrderAreSortedByCentreWithTheirRecords) {
    RoiSet set;
    RoiEfficiencyTable table;
    set.slot(1) = roi("Co", 1100, 1200);
    set.slot(2) = roi("gap", 0, 0);
    set.slot(2).startChannel.clear();   // not in use: it goes
    set.slot(4) = roi("Cs", 600, 700);
    set.slot(5) = roi("Am", 50, 70);
    for (int s : {1, 2, 4, 5}) {
        set.slot(s).centerChannel = set.slot(s).inUse() ? std::to_string((std::stoll(set.slot(s).startChannel) +
                                                                           std::stoll(set.slot(s).endChannel)) / 2)
                                                         : "";
        // Each record is tagged with its slot's name so the test can see where it ended up.
        table[static_cast<std::size_t>(s - 1)][col::kNuclide] = set.slot(s).name + "-nuclide";
    }
    compactAndSortByCentre(set, table);
    const std::vector<std::string> names{set.slot(1).name, set.slot(2).name, set.slot(3).name, set.slot(4).name};
    // Centres 60, 650 and 1150 put the ROIs in the order Am, Cs, Co. The fourth slot is blank,
    // since only three were in use.
    EXPECT_EQ(names, (std::vector<std::string>{"Am", "Cs", "Co", ""}));
    EXPECT_EQ(table[0][col::kNuclide], "Am-nuclide");
    // Compaction also writes each ROI's centre into its record.
    EXPECT_EQ(table[0][col::kCentroid], "60");
    EXPECT_EQ(table[1][col::kNuclide], "Cs-nuclide");
    EXPECT_EQ(table[2][col::kCentroid], "1150");   // numeric order: 1150 after 650
    // The record of the dropped slot 2 leaves the table with it.
    EXPECT_EQ(table[3][col::kNuclide], "");
}

// The checked run is the named ROIs from slot 1 up to the first slot without a name.
TEST(RoiEfficiencyCalibration, EveryNamedRoiOfTheFirstRunMustBeCompleteOrUnknown) {
    RoiSet set;
    RoiEfficiencyTable table;
    const RoiEfficiencyRecord complete{"Cs-137", "661.7 keV @ 85.1%", "1000", "", "", "", "", "", "", "", "", "", "",
                                       "1000", "0"};
    set.slot(1).name = "A";
    set.slot(2).name = "B";
    set.slot(4).name = "after the run";
    table[0] = complete;
    table[1] = complete;
    EXPECT_EQ(firstIncompleteRoi(set, table), std::nullopt);   // slot 4 lies beyond the run

    struct Case {
        const char* what;
        int column;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{"activity 0", col::kDpm, "0"}, {"no activity", col::kDpm, ""},
                                           {"no line", col::kLine, ""}, {"no nuclide", col::kNuclide, ""},
                                           {"no units", col::kUnits, ""}}) {
        RoiEfficiencyTable t = table;
        t[1][static_cast<std::size_t>(c.column)] = c.text;
        // A zero or missing activity, or a missing line, nuclide or units, makes slot 2 the first
        // incomplete ROI. Marking it unknown excuses it.
        EXPECT_EQ(firstIncompleteRoi(set, t), 2) << c.what;
        t[1][col::kUnknown] = "1";
        EXPECT_EQ(firstIncompleteRoi(set, t), std::nullopt) << c.what << " but unknown";
    }
    // ROI 1 is checked even without a name.
    set.slot(1).name.clear();
    table[0] = {};
    // An empty record in slot 1 is reported even though the slot has no name.
    EXPECT_EQ(firstIncompleteRoi(set, table), 1);
}

// Eleven channels, 40..50, hold 12 counts over a floor of 2, with a background of 0.01 per second
// per channel for 100 s.
TEST(RoiEfficiencyCalibration, CountsTakeTheBackgroundAndTheComptonSidesOff) {
    std::vector<double> counts(100, 2.0);
    for (int ch = 40; ch <= 50; ++ch) counts[static_cast<std::size_t>(ch)] = 12.0;
    const std::vector<double> rate(100, 0.01);   // 1 count per channel in 100 s
    RoiAnalysisInput in;
    in.counts = counts;
    in.backgroundRate = rate;
    in.seconds = 100;
    in.channelCount = 100;
    const RoiCalibrationCounts c = calibrationCounts(in, 40, 50);
    // Gross counts are 11 × 12 = 132, and background is 0.01 × 100 × 11 = 11.
    EXPECT_DOUBLE_EQ(c.gross, 132);
    EXPECT_DOUBLE_EQ(c.background, 11);
    // Five side channels on each side (35..39 and 51..55) each hold 2 − 1 = 1 after background,
    // and their sum of 10 is scaled by (50 − 40) / 10. For channels 2..4, only channels 0 and 1
    // exist below, so 2 + 5 side channels are summed and scaled by 2 / 10.
    EXPECT_DOUBLE_EQ(c.compton, 10.0 / 10.0 * 10.0);   // ten side channels of 2 - 1
    // Net is 132 − 11 − 10 = 111. Without stripping it is 132 − 11 = 121.
    EXPECT_DOUBLE_EQ(c.net, 111);
    EXPECT_DOUBLE_EQ(c.unstripped, 121);
    // Side channels before channel 0 count nothing.
    EXPECT_DOUBLE_EQ(calibrationCounts(in, 2, 4).compton, 2.0 / 10.0 * (2 * 1.0 + 5 * 1.0));
}

// The counts are gross 1300, background 100, Compton 200, net 1000 and unstripped 1200, over 120 s
// live time with 600 s of background.
TEST(RoiEfficiencyCalibration, KnownAndUnknownRoisFillTheirColumns) {
    RoiEfficiencyRecord known{};
    known[col::kLine] = "661.7 keV @ 50%";
    known[col::kDpm] = "1000";
    const RoiCalibrationCounts c{1300, 100, 200, 1000, 1200};
    fillCountedColumns(known, c, {120, "120", 600}, 40, 51);
    EXPECT_EQ(known[col::kGrossCounts], "1300");
    EXPECT_EQ(known[col::kLiveTime], "120");
    // 100 background counts over two minutes make 50 cpm, and the net 1000 counts make 500 cpm.
    EXPECT_EQ(known[col::kBackgroundCpm], "50");
    EXPECT_EQ(known[col::kBackgroundTime], "600");
    EXPECT_EQ(known[col::kNetCpm], "500");
    EXPECT_EQ(known[col::kCentroid], "46");   // 45.5 to even
    // 500 cpm / 1000 dpm = 0.5. Dividing by the line's 50 % gives an absolute efficiency of 1.
    EXPECT_EQ(known[col::kRoiEfficiency], "0.5");
    EXPECT_EQ(known[col::kNetCpmPerDpm], "0.5");
    EXPECT_EQ(known[col::kAbsEfficiency], "1");
    // The unstripped 1200 counts over two minutes are 600 cpm. Over 1000 dpm that gives 0.6, and
    // 1.2 absolute.
    EXPECT_EQ(known[col::kRoiNcEfficiency], "0.6");
    EXPECT_EQ(known[col::kRoiNcEfficiencyCopy], "0.6");
    EXPECT_EQ(known[col::kAbsNcEfficiency], "1.2");
    EXPECT_EQ(known[col::kGross + 6], "1000");   // N
    EXPECT_EQ(known[col::kGross + 7], "500");    // N cpm

    // An unknown ROI gets its counts filled in, but no efficiency is derived from them.
    RoiEfficiencyRecord unknown = known;
    unknown[col::kUnknown] = "1";
    unknown[col::kRoiEfficiency].clear();
    fillCountedColumns(unknown, c, {120, "120", 600}, 40, 51);
    EXPECT_EQ(unknown[col::kRoiEfficiency], "");   // comes from the shape calibration
    // Given absolute efficiencies, the ROI efficiencies follow from the line's 50 %: 0.02 × 0.5 =
    // 0.01 and 0.03 × 0.5 = 0.015.
    fillUnknownColumns(unknown, {0.02, 0.03});
    EXPECT_EQ(unknown[col::kAbsEfficiency], "0.02");
    EXPECT_EQ(unknown[col::kAbsNcEfficiency], "0.03");
    EXPECT_EQ(unknown[col::kRoiEfficiency], "0.01");
    EXPECT_EQ(unknown[col::kRoiNcEfficiency], "0.015");

    // Neither unknown nor given an activity: counted, but no efficiency to divide out.
    RoiEfficiencyRecord noActivity{};
    noActivity[col::kLine] = "661.7 keV @ 50%";
    fillCountedColumns(noActivity, c, {120, "120", 600}, 40, 51);
    EXPECT_EQ(noActivity[col::kGrossCounts], "1300");
    EXPECT_EQ(noActivity[col::kRoiEfficiency], "");

    // A line with no @, or with a percentage that is not a number, throws std::invalid_argument.
    for (const char* bad : {"661.7 keV", "661.7 keV @ half%"}) {
        RoiEfficiencyRecord r = known;
        r[col::kLine] = bad;
        EXPECT_THROW(fillCountedColumns(r, c, {120, "120", 600}, 40, 51), std::invalid_argument) << bad;
    }
}

}  // namespace
}  // namespace mca
