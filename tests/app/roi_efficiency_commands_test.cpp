// The ROI efficiency calibration run by its commands with no window: a three-ROI set calibrated
// against a counted source, the .EfR and report written, and the ROI analysis dividing by the
// efficiencies it stored.
#include "app/application.h"

#include "core/commands.h"
#include "core/number_text.h"
#include "roi/roi_file.h"
#include "support/simulated_application.h"

#include <gtest/gtest.h>

namespace mca {
namespace {

namespace col = efficiency_column;

class RoiEfficiencyCommandsTest : public ::testing::Test, public testing::SimulatedApplication {
protected:
    void loadThreeRoisWithCounts() {
        RoiSet set;
        for (int s = 1; s <= 3; ++s) {
            const int start = 400 * s;
            set.slot(s) = {std::to_string(s), "R" + std::to_string(s), std::to_string(start),
                           std::to_string(start + 10), std::to_string(start), std::to_string(start + 10), "", "", ""};
        }
        saveRoiSetFile(t.app() / "CalFiles" / "Lab.roi", set);
        ASSERT_EQ(commands.run("LoadRoiFile", {(t.app() / "CalFiles" / "Lab.roi").string()}), CommandOutcome::Done);
        auto& counts = app.workstation().session(1).spectrum.counts;
        std::fill(counts.begin(), counts.end(), 0.0);
        for (int s = 1; s <= 3; ++s) {
            for (int ch = 400 * s; ch <= 400 * s + 10; ++ch) counts[static_cast<std::size_t>(ch)] = 100.0;
        }
        app.workstation().state.realTime = 60;
    }
};

TEST_F(RoiEfficiencyCommandsTest, ACalibratedSetGivesTheAnalysisItsEfficiencies) {
    ASSERT_TRUE(startOnline());
    calibrateOneKeVPerChannel();
    loadThreeRoisWithCounts();
    EXPECT_EQ(commands.run("RoiEffActivity", {"1", "2"}), CommandOutcome::Refused);   // Allow Edit is off
    commands.run("RoiEffAllowEdit", {"on"});
    EXPECT_EQ(commands.run("RoiEffUnits", {"kBq"}), CommandOutcome::Done);
    for (const std::string slot : {"1", "2", "3"}) {
        commands.run("RoiEffNuclide", {slot, "Cs-137"});
        commands.run("RoiEffLine", {slot, "661.7", "keV", "@", "85.1%"});
        EXPECT_EQ(commands.run("RoiEffActivity", {slot, "2"}), CommandOutcome::Done);
    }
    EXPECT_EQ(commands.run("CalibrateRoiEfficiency"), CommandOutcome::Done);
    RoiEfficiencySession& efficiency = app.roiEfficiency();
    EXPECT_EQ(efficiency.cell(2, col::kDpm), "120000");
    EXPECT_EQ(efficiency.cell(2, col::kLine), "661.7 keV @ 85.1%");
    ASSERT_TRUE(efficiency.filePath());
    EXPECT_TRUE(std::filesystem::exists(*efficiency.filePath()));
    EXPECT_TRUE(app.rois().set().efficiencyAvailable);

    commands.run("AnalyseRois", {"continue=yes", "stop=yes"});
    // Without the calibration's efficiencies every ROI would count at 100 %.
    ASSERT_TRUE(parseFloat(efficiency.cell(1, col::kRoiEfficiency)));
    const std::string shown = app.roiAnalysis().results()[0][roi_column::kEfficiencyPercent];
    EXPECT_FALSE(shown.empty());
    EXPECT_NE(shown, "100");
}

// The panel needs an energy calibration, a named set and an ROI 1 with an end channel, and opens on
// ROI 1; the report goes to the viewer only once a calibration has stored one.
TEST_F(RoiEfficiencyCommandsTest, ThePanelOpensOnRoiOneOfACalibratedSetAndTheReportOnceStored) {
    ASSERT_TRUE(startOnline());
    EXPECT_EQ(commands.run("RoiEfficiencyPanel"), CommandOutcome::Refused);
    EXPECT_EQ(t.op.messages().back(), kRoiEfficiencyPanelRefused);
    calibrateOneKeVPerChannel();
    EXPECT_EQ(commands.run("RoiEfficiencyPanel"), CommandOutcome::Refused);   // no set
    loadThreeRoisWithCounts();
    commands.run("SelectRoi", {"3"});
    frontEnd.windowsShown.clear();
    EXPECT_EQ(commands.run("RoiEfficiencyPanel"), CommandOutcome::Done);
    EXPECT_EQ(app.rois().selected(), 1);
    EXPECT_EQ(frontEnd.windowsShown, std::vector<std::string>{"RoiEfficiencyPanel"});

    EXPECT_FALSE(commands.enabled("RoiEfficiencyReport"));
    commands.run("RoiEffAllowEdit", {"on"});
    for (const std::string slot : {"1", "2", "3"}) {
        commands.run("RoiEffNuclide", {slot, "Cs-137"});
        commands.run("RoiEffLine", {slot, "661.7 keV @ 85.1%"});
        commands.run("RoiEffActivity", {slot, "100"});
    }
    ASSERT_EQ(commands.run("CalibrateRoiEfficiency"), CommandOutcome::Done);
    EXPECT_EQ(commands.run("RoiEfficiencyReport"), CommandOutcome::Done);
    EXPECT_EQ(frontEnd.windowsShown.back(), "RoiEfficiencyReport");
}

}  // namespace
}  // namespace mca
