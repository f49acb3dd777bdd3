// The ROI set's commands run by name with no window, the set remembered across a close and a
// start, and the charts' ROI layer following the set.
#include "app/application.h"

#include "core/atomic_file.h"
#include "core/commands.h"
#include "roi/roi_file.h"
#include "support/simulated_application.h"

#include <gtest/gtest.h>

namespace mca {
namespace {

using Strings = std::vector<std::string>;

// Sets written with this label match the simulated instrument's detector, so a start restores
// them; the test with another label gets an empty set.
const std::string kSimulatedLabel = "NaI 2x2 #D-7, Shelf, 10 ft. cable";

class RoiCommandsTest : public ::testing::Test, public testing::SimulatedApplication {
protected:
    // Five ROIs, where slot s runs from 100s to 100s + 20 and is named R followed by s (slot 3 is
    // 300 to 320). Only the channel fields are filled.
    void writeSet(const std::string& name, const std::string& label) {
        RoiSet set;
        set.detectorLabel = label;
        for (int s = 1; s <= 5; ++s) {
            const int start = 100 * s;
            set.slot(s) = {std::to_string(s), "R" + std::to_string(s), std::to_string(start), std::to_string(start + 20),
                           "", "", "", "", ""};
        }
        saveRoiSetFile(t.app() / "CalFiles" / name, set);
    }
    void remember(const std::string& name) {
        // Replaces the whole settings file with one LastROISet entry.
        writeFileAtomically(app.workstation().folders.settingsFile, "[Values]\r\nLastROISet=" + name + "\r\n");
    }
    std::string settingsText() { return readFileBytes(app.workstation().folders.settingsFile); }


    // Bound once when the fixture is built, so the tests read whatever set app.rois() holds after
    // each start or load.
    RoiSession& rois = app.rois();
};

TEST_F(RoiCommandsTest, AnInstrumentBringsTheRememberedSetOfItsDetector) {
    writeSet("Lab.roi", kSimulatedLabel);
    remember("Lab.roi");
    ASSERT_TRUE(startOnline());
    EXPECT_EQ(rois.set().name, "Lab.roi");
    EXPECT_EQ(rois.set().slot(3).startChannel, "300");
}

TEST_F(RoiCommandsTest, AnInstrumentWithAnotherDetectorStartsWithAnEmptyUnnamedSet) {
    writeSet("Lab.roi", "HPGe #9, Lab, 2 m cable");
    remember("Lab.roi");
    ASSERT_TRUE(startOnline());
    EXPECT_EQ(rois.set().name, "");
    // An unmatched detector leaves every slot as a default RoiSet has it.
    EXPECT_EQ(rois.set().rois, RoiSet{}.rois);
}

TEST_F(RoiCommandsTest, TheCloseRemembersTheSetForTheNextStart) {
    writeSet("Other.roi", kSimulatedLabel);
    ASSERT_TRUE(startOnline());
    const std::string path = (t.app() / "CalFiles" / "Other.roi").string();
    EXPECT_EQ(commands.run("LoadRoiFile", {path}), CommandOutcome::Done);
    t.op.answers = {Answer::Yes};   // "Are you sure you want to close TREL?"
    ASSERT_TRUE(app.close());
    EXPECT_NE(settingsText().find("LastROISet=Other.roi"), std::string::npos);
}

TEST_F(RoiCommandsTest, TheAnalysisChoicesAreKeptInTheSettingsFile) {
    ASSERT_TRUE(startOnline());
    // No answers are queued, so nothing the analysis or close asks is answered from an earlier
    // test step.
    t.op.answers.clear();
    commands.run("AnalyseRois", {"strip=on", "negzero=on"});
    ASSERT_TRUE(closeWithoutSaving());
    EXPECT_EQ(stored("StripComptonChecked"), "1");
    EXPECT_EQ(stored("ReportNegAsZeroChecked"), "1");
}

TEST_F(RoiCommandsTest, AModifiedSetIsOfferedForSavingAtClose) {
    ASSERT_TRUE(startOnline());
    EXPECT_EQ(commands.run("NameRoi", {"Cs", "peak"}), CommandOutcome::Done);
    // Two answers are queued for close's questions; the check only asks that the save offer is
    // among the questions, not where it falls.
    t.op.answers = {Answer::No, Answer::Yes};
    ASSERT_TRUE(app.close());
    const Strings questions = t.op.questions();
    EXPECT_NE(std::find(questions.begin(), questions.end(), "ROI set has not been saved.  Save now?"), questions.end());
}

TEST_F(RoiCommandsTest, CommandsThatNeedACalibrationSaySo) {
    ASSERT_TRUE(startOnline());
    t.op.answers.clear();
    EXPECT_EQ(commands.run("RoiPanel"), CommandOutcome::Refused);
    EXPECT_EQ(commands.run("LoadRoiSet"), CommandOutcome::Refused);
    const Strings messages = t.op.messages();
    ASSERT_GE(messages.size(), 2u);
    // Each refusal leaves its own message, in call order, so the panel's message is the second to
    // last.
    EXPECT_EQ(messages[messages.size() - 2], "Energy Calibration must be performed before setting Regions of Interest.");
    EXPECT_EQ(messages.back(), "Energy Calibration must be performed before using Regions of Interest.");
    EXPECT_FALSE(commands.enabled("CancelRoiSet"));
    EXPECT_FALSE(commands.enabled("MakeRoiSet"));
}

TEST_F(RoiCommandsTest, KillAndTheEditsWorkOnTheSelectedRoiAndTheChartsFollow) {
    writeSet("Lab.roi", kSimulatedLabel);
    ASSERT_TRUE(startOnline());
    commands.run("LoadRoiFile", {(t.app() / "CalFiles" / "Lab.roi").string()});
    // Killing slot 3 moves the later ROIs up, so slot 3 now holds R4 and the set counts as
    // modified.
    EXPECT_EQ(commands.run("KillRoi", {"3"}), CommandOutcome::Done);
    EXPECT_EQ(rois.set().slot(3).name, "R4");
    EXPECT_TRUE(commands.enabled("CancelRoiSet"));
    commands.run("SelectRoi", {"5"});
    // Only four ROIs remain, so the selected slot 5 is empty and the kill gives a message instead.
    commands.run("KillRoi");
    EXPECT_EQ(t.op.messages().back(), "No ROI to delete!");
    // The argument is the channel count to move the end by; it fails here because slot 5 is empty.
    EXPECT_EQ(commands.run("NudgeRoiEnd", {"5"}), CommandOutcome::Failed);
    commands.run("SelectRoi", {"1"});
    commands.run("NudgeRoiEnd", {"10"});
    // Slot 1 ended at 120, so a nudge of 10 gives 130.
    EXPECT_EQ(rois.selectedRoi().endChannel, "130");

    const auto shown = app.chartLayers().roiSlots();
    ASSERT_EQ(shown.size(), 50u);
    // Shading runs from one above each start channel to its end: R1 gives 101 to 130, and the
    // killed 300s are absent.
    EXPECT_EQ(roiShading(shown, true), (std::vector<ChannelSpan>{{101, 130}, {201, 220}, {401, 420}, {501, 520}}));
}

}  // namespace
}  // namespace mca
