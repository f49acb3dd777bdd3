// The ROI-based analysis panel's commands with no window: the panel refused until the set has an
// efficiency calibration, the report refused until an analysis has run, then shown or written, and
// the display unit by name.
#include "app/application.h"

#include "core/atomic_file.h"
#include "core/commands.h"
#include "roi/roi_based_session.h"
#include "roi/roi_efficiency_file.h"
#include "roi/roi_file.h"
#include "support/simulated_application.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mca {
namespace {

namespace col = efficiency_column;

// Each test gets gtest's fixture and the simulated application's t, app, commands and frontEnd
// together; the helpers below stage files and counts through them.
class RoiBasedCommandsTest : public ::testing::Test, public testing::SimulatedApplication {
protected:
    // One ROI of 100 counts per channel over a minute, and its efficiency file for MCA 1's detector.
    void loadCalibratedSet(bool withEfficiency) {
        RoiSet set;
        // The only ROI spans channels 600 to 610, which is 11 channels, and it has no other fields
        // filled.
        set.slot(1) = {"1", "Cs", "600", "610", "600", "610", "", "", ""};
        const auto file = t.app() / "CalFiles" / "Lab.roi";
        saveRoiSetFile(file, set);
        if (withEfficiency) {
            RoiEfficiencyTable table;
            // Both efficiencies are 0.5, so the report test's activity is the counted rate divided
            // by one half.
            table[0][col::kRoiEfficiency] = "0.5";
            table[0][col::kRoiNcEfficiency] = "0.5";
            // The .EfR path comes from the workstation folders, the set's file name and the
            // detector selected for MCA 1, so it is the file the set finds when it is loaded.
            const auto efr = roiEfficiencyPath(app.workstation().folders, "Lab.roi", SelectedRecord(app.detectors(), 1));
            ASSERT_TRUE(efr.has_value());
            saveRoiEfficiencyFile(*efr, table);
        }
        // The set is loaded only after the efficiency file is written, so a call with true
        // replaces a set that had none with one the panel accepts.
        ASSERT_EQ(commands.run("LoadRoiFile", {file.string()}), CommandOutcome::Done);
        auto& counts = app.workstation().session(1).spectrum.counts;
        // Every other channel is zeroed, so the ROI's 11 channels of 100 are the only counts: 1100
        // in all.
        std::fill(counts.begin(), counts.end(), 0.0);
        for (std::size_t ch = 600; ch <= 610; ++ch) counts[ch] = 100.0;
        // Sixty seconds of real time makes the 1100 counts a per-minute figure.
        app.workstation().state.realTime = 60;
    }

    // Records whether the simulated front end was asked at any point to show this window, not
    // whether it is still open.
    bool shown(const char* window) const {
        return std::find(frontEnd.windowsShown.begin(), frontEnd.windowsShown.end(), window) !=
               frontEnd.windowsShown.end();
    }
};

TEST_F(RoiBasedCommandsTest, ThePanelCommandIsRefusedWithTheReason) {
    ASSERT_TRUE(startOnline());
    EXPECT_EQ(commands.run("RoiBasedPanel"), CommandOutcome::Refused);
    EXPECT_EQ(t.op.messages().back(), kQuantitativeNeedsCalibrations);
    // The energy calibration is checked before the efficiency, so the second refusal can only give
    // the efficiency message once it is present.
    calibrateOneKeVPerChannel();
    loadCalibratedSet(false);
    EXPECT_EQ(commands.run("RoiBasedPanel"), CommandOutcome::Refused);
    EXPECT_EQ(t.op.messages().back(), kQuantitativeNeedsEfficiency);
    EXPECT_FALSE(shown("RoiBasedPanel"));
    loadCalibratedSet(true);
    EXPECT_EQ(commands.run("RoiBasedPanel"), CommandOutcome::Done);
    EXPECT_TRUE(shown("RoiBasedPanel"));
}

TEST_F(RoiBasedCommandsTest, TheReportFollowsAnAnalysisAndIsShownOrWritten) {
    ASSERT_TRUE(startOnline());
    calibrateOneKeVPerChannel();
    loadCalibratedSet(true);
    // The report is refused while no analysis has stored one.
    EXPECT_EQ(commands.run("RoiActivityReport"), CommandOutcome::Refused);
    commands.run("AnalyseRois", {"continue=yes", "stop=yes", "compensated=off"});
    EXPECT_EQ(commands.run("RoiActivityReport", {"strip=off"}), CommandOutcome::Done);
    EXPECT_TRUE(shown("RoiActivityReport"));
    ASSERT_TRUE(app.roiBased().report().has_value());

    const auto path = t.app() / "Reports" / "activity.txt";
    std::filesystem::create_directories(path.parent_path());
    EXPECT_EQ(commands.run("WriteRoiActivityReport", {path.string(), "continue=yes"}), CommandOutcome::Done);
    const auto written = readFileIfExists(path);
    ASSERT_TRUE(written.has_value());
    // 1100 counts in a minute at 50 %: 2200 dpm, +-sqrt(1100) counts.
    EXPECT_NE(written->find("Calculated Activity = 2200 dpm \xB1" "33.1662\r\n"), std::string::npos) << *written;
    // With no path argument, the write fails.
    EXPECT_EQ(commands.run("WriteRoiActivityReport"), CommandOutcome::Failed);
}

TEST_F(RoiBasedCommandsTest, TheDisplayUnitAndTheDisplayedRoiByName) {
    ASSERT_TRUE(startOnline());
    EXPECT_EQ(commands.run("RoiBasedUnits", {"µCi"}), CommandOutcome::Done);
    EXPECT_EQ(app.roiBased().displayUnits(), 2);
    // An unknown unit name fails and keeps the earlier unit.
    EXPECT_EQ(commands.run("RoiBasedUnits", {"Ci"}), CommandOutcome::Failed);
    EXPECT_EQ(app.roiBased().displayUnits(), 2);
    EXPECT_EQ(commands.run("RoiBasedSelect", {"7"}), CommandOutcome::Done);
    EXPECT_EQ(commands.run("RoiBasedNext"), CommandOutcome::Done);
    EXPECT_EQ(app.roiBased().selected(), 8);
    EXPECT_EQ(commands.run("RoiBasedPrevious"), CommandOutcome::Done);
    EXPECT_EQ(app.roiBased().selected(), 7);
    // 51 fails; the chart layer in the ROI command tests lists 50 slots.
    EXPECT_EQ(commands.run("RoiBasedSelect", {"51"}), CommandOutcome::Failed);
}

}  // namespace
}  // namespace mca
