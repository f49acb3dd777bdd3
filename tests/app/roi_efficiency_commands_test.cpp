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

}  // namespace
}  // namespace mca
