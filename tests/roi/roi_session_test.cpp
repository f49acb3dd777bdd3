// The ROI session with the operator scripted: Load, Save, New, Cancel, Make ROI and Kill with
// their exact questions and messages, the two forms of the detector-label check, the detector
// choice, a spectrum file's set, the acquisition paused around file work and LastROISet.
#include "roi/roi_session.h"

#include "core/atomic_file.h"
#include "core/errors.h"
#include "roi/roi_file.h"
#include "roi_test_helpers.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mca {
namespace {

using Strings = std::vector<std::string>;
using Kind = testing::ScriptedOperator::Shown::Kind;

// From the detector fields set in the fixture, the session builds kOurLabel, as the tests below
// expect.
const std::string kOurLabel = "NaI 2x2 #D-7, Shelf, 10 ft. cable";
const std::string kOtherLabel = "HPGe #9, Lab, 2 m cable";

class RoiSessionTest : public ::testing::Test {
protected:
    RoiSessionTest() {
        std::filesystem::create_directories(t->folders.calFiles);
        DetectorRecord& r = SelectedRecord(detectors, 1);
        r[field::kName] = "NaI 2x2";
        r[field::kSerial] = "D-7";
        r[field::kDescription] = "Shelf";
        r[field::kCableLength] = "10";
        r[field::kCableUnits] = "ft.";
        // Stopping and starting record the call and flip acquiring, so tests see both the order
        // and the final state.
        steps.stopAcquisition.answer("test", [this] {
            calls.push_back("stop");
            t->state.acquiring = false;
        });
        steps.startAcquisition.answer("test", [this] {
            calls.push_back("start");
            t->state.acquiring = true;
        });
        // The session's events are recorded in the same list as the acquisition calls, to check
        // their order.
        session.roiKilled.subscribe("test", [this](int n) { calls.push_back("killed " + std::to_string(n)); });
        session.tablesEmptied.subscribe("test", [this] { calls.push_back("tables emptied"); });
        session.setLoaded.subscribe("test", [this] { calls.push_back("set loaded"); });
    }

    std::filesystem::path calFile(const std::string& name) { return t->folders.calFiles / name; }

    // A set of two ROIs saved under a 1 keV-per-channel calibration.
    void writeSet(const std::string& name, const std::string& label) {
        RoiSet set;
        set.detectorLabel = label;
        set.slot(1) = {"1", "Cs", "600", "700", "600", "700", "", "650", "650"};
        set.slot(2) = {"2", "Co", "1100", "1200", "1100", "1200", "", "1150", "1150"};
        saveRoiSetFile(calFile(name), set);
    }

    testing::TestWorkstation t;
    DetectorDatabases detectors;
    // Energy 600 maps to channel 300, two keV per channel, so a loaded set's channels are its
    // energies halved.
    EnergyCalibration calibration = roi_test::linearCalibration(2.0);
    StartCloseSteps steps;
    RoiSession session{*t, detectors, calibration, steps};
    Strings calls;
};

TEST_F(RoiSessionTest, LoadMovesTheRoisToTheCurrentCalibrationAndTakesOurLabel) {
    writeSet("Lab.roi", kOtherLabel);
    t.op.fileChoices = {calFile("Lab.roi").string()};
    session.select(7);
    // Selecting slot 7 first shows that a load resets the selection to 1.
    ASSERT_TRUE(session.load());
    const RoiSet& set = session.set();
    EXPECT_EQ(set.name, "Lab.roi");
    EXPECT_EQ(set.detectorLabel, kOurLabel);
    // Energies 600 to 700 and centre 650 become channels 300 to 350 and 325.
    EXPECT_EQ(set.slot(1), (Roi{"1", "Cs", "300", "350", "600", "700", "", "650", "325"}));
    EXPECT_EQ(set.slot(2).startChannel, "550");
    EXPECT_FALSE(set.modified);
    EXPECT_EQ(session.selected(), 1);
    EXPECT_EQ(SelectedRecord(detectors, 1)[field::kRoiSet], "Lab.roi");
    // Load empties the tables and then announces the new set, in that order.
    EXPECT_EQ(calls, (Strings{"tables emptied", "set loaded"}));
    ASSERT_EQ(t.op.transcript().size(), 1u);
    EXPECT_EQ(t.op.transcript()[0].title, "Load ROI Set");
    // The only entry is the file dialog, whose text is the calibration folder.
    EXPECT_EQ(t.op.transcript()[0].text, t->folders.calFiles.string());
}

TEST_F(RoiSessionTest, WithoutACalibrationALoadedSetKeepsItsChannels) {
    writeSet("Lab.roi", kOurLabel);
    calibration = EnergyCalibration{};
    session.loadFile(calFile("Lab.roi"), RoiLoadOrigin::Script);
    EXPECT_EQ(session.set().slot(1).startChannel, "600");
    EXPECT_EQ(session.set().slot(2).endChannel, "1200");
    // With no calibration, updating channels also leaves the file's channels alone.
    session.updateChannels();
    EXPECT_EQ(session.set().slot(1).endChannel, "700");
}

TEST_F(RoiSessionTest, LoadOverAModifiedSetAsksFirstAndCancellingTheDialogChangesNothing) {
    session.nameSelected("edited");
    t.op.answers = {Answer::No};
    t.op.fileChoices = {std::nullopt};
    // Answering No to saving and then cancelling the file dialog leaves the edited set and its
    // unsaved mark.
    EXPECT_FALSE(session.load());
    EXPECT_EQ(t.op.questions(), (Strings{"Current ROI set has not been saved.  Would you like to save it?"}));
    EXPECT_EQ(session.set().slot(1).name, "edited");
    EXPECT_EQ(session.notSavedText(), "Not Saved!");
}

TEST_F(RoiSessionTest, AScriptLoadNeitherAsksNorShowsADialog) {
    writeSet("Lab.roi", kOurLabel);
    session.nameSelected("edited");
    ASSERT_TRUE(session.loadFile(calFile("Lab.roi"), RoiLoadOrigin::Script));
    EXPECT_TRUE(t.op.transcript().empty());
    EXPECT_EQ(session.set().slot(1).name, "Cs");
}

TEST_F(RoiSessionTest, AnUnreadableFileChangesNothing) {
    session.nameSelected("kept");
    EXPECT_THROW(session.loadFile(calFile("missing.roi"), RoiLoadOrigin::Script), FileError);
    EXPECT_EQ(session.set().slot(1).name, "kept");
    // A failed read keeps both the edited set and its modified flag.
    EXPECT_TRUE(session.set().modified);
}

TEST_F(RoiSessionTest, FileWorkStopsARunningAcquisitionAndStartsItAgain) {
    writeSet("Lab.roi", kOurLabel);
    t->state.acquiring = true;
    session.loadFile(calFile("Lab.roi"), RoiLoadOrigin::Script);
    t.op.fileChoices = {calFile("Copy.roi").string()};
    session.save();
    EXPECT_THROW(session.loadFile(calFile("missing.roi"), RoiLoadOrigin::Script), FileError);
    // Three file operations give two stop/start pairs; this exact sequence is fixed, and
    // acquisition is running at the end even after the FileError.
    EXPECT_EQ(calls, (Strings{"stop", "tables emptied", "set loaded", "start", "stop", "start"}));
    EXPECT_TRUE(t->state.acquiring);
}

struct StartCase {
    std::string name;
    std::string storedLabel;
    bool kept;
};

class RoiRememberedSet : public RoiSessionTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(RoiRememberedSet, IsDiscardedWhenSavedForAnotherDetector) {
    writeSet("Lab.roi", GetParam().storedLabel);
    session.nameSelected("before");
    t->settings.lastRoiSet = "Lab.roi";
    session.loadRemembered();
    const RoiSet& set = session.set();
    EXPECT_FALSE(set.modified);
    if (GetParam().kept) {
        EXPECT_EQ(set.name, "Lab.roi");
        EXPECT_EQ(set.detectorLabel, kOurLabel);
        EXPECT_EQ(set.slot(1).startChannel, "300");
    } else {
        EXPECT_EQ(set.name, "");
        EXPECT_EQ(set.detectorLabel, "");
        // A set saved for another detector is dropped completely, name and label included, rather
        // than kept as it was before.
        EXPECT_EQ(set.rois, RoiSet{}.rois);
    }
    EXPECT_TRUE(t.op.transcript().empty());
}

INSTANTIATE_TEST_SUITE_P(Labels, RoiRememberedSet,
                         ::testing::Values(StartCase{"SameDetector", kOurLabel, true},
                                           StartCase{"NoLabel", "", true},
                                           StartCase{"OtherDetector", kOtherLabel, false},
                                           StartCase{"DiffersOnlyInCase", "nai 2x2 #D-7, Shelf, 10 ft. cable", false}),
                         [](const auto& p) { return p.param.name; });

TEST_F(RoiSessionTest, AMissingRememberedSetIsSkippedSilently) {
    session.nameSelected("before");
    t->settings.lastRoiSet = "Gone.roi";
    session.loadRemembered();
    // A remembered file that is missing leaves the current set alone and shows nothing.
    EXPECT_EQ(session.set().slot(1).name, "before");
    EXPECT_TRUE(t.op.transcript().empty());
}

TEST_F(RoiSessionTest, ChoosingMca1sDetectorEmptiesTheSet) {
    writeSet("Lab.roi", kOurLabel);
    session.loadFile(calFile("Lab.roi"), RoiLoadOrigin::Script);
    // The efficiency flag is set by hand, so the test can check that choosing a detector clears
    // it.
    session.setEfficiencyAvailable(true);
    session.detectorChosen();
    EXPECT_EQ(session.set().name, "");
    EXPECT_EQ(session.set().rois, RoiSet{}.rois);
    EXPECT_FALSE(session.set().efficiencyAvailable);
    EXPECT_FALSE(session.set().modified);
}

TEST_F(RoiSessionTest, SaveWritesOurLabelAndNamesTheSet) {
    session.nameSelected("Cs");
    t.op.fileChoices = {calFile("Mine.roi").string()};
    ASSERT_TRUE(session.save());
    EXPECT_EQ(session.set().name, "Mine.roi");
    // Saving clears the unsaved mark, and the set's name is the chosen file's name.
    EXPECT_EQ(session.notSavedText(), "");
    const RoiSet back = loadRoiSetFile(calFile("Mine.roi"));
    EXPECT_EQ(back.detectorLabel, kOurLabel);
    EXPECT_EQ(back.slot(1).name, "Cs");
    EXPECT_EQ(t.op.transcript().back().title, "Save ROI Set");
}

TEST_F(RoiSessionTest, SavingUnderANewNameDropsTheEfficiencyButTheSameNameKeepsIt) {
    writeSet("Lab.roi", kOurLabel);
    session.loadFile(calFile("Lab.roi"), RoiLoadOrigin::Script);
    session.setEfficiencyAvailable(true);
    t.op.fileChoices = {calFile("Lab.roi").string(), calFile("Other.roi").string()};
    session.save();
    // Saving under its own name keeps the efficiency; saving as Other.roi drops it.
    EXPECT_TRUE(session.set().efficiencyAvailable);
    session.save();
    EXPECT_FALSE(session.set().efficiencyAvailable);
}

TEST_F(RoiSessionTest, ANewSetAsksToBeNamedAndStaysUnsavedWhenTheOperatorDeclines) {
    writeSet("Lab.roi", kOurLabel);
    session.loadFile(calFile("Lab.roi"), RoiLoadOrigin::Script);
    calls.clear();
    t.op.fileChoices = {std::nullopt};
    session.newSet();
    EXPECT_EQ(t.op.messages(), (Strings{"You should now name the new ROI set."}));
    EXPECT_EQ(session.set().rois, RoiSet{}.rois);
    EXPECT_EQ(session.set().detectorLabel, "");
    EXPECT_EQ(session.notSavedText(), "Not Saved!");
    // A new set only empties the tables; with nothing loaded, setLoaded is not raised.
    EXPECT_EQ(calls, (Strings{"tables emptied"}));
}

TEST_F(RoiSessionTest, ANewSetOverAModifiedOneOffersToSaveIt) {
    session.nameSelected("edited");
    t.op.answers = {Answer::Yes};
    t.op.fileChoices = {calFile("Old.roi").string(), calFile("New.roi").string()};
    session.newSet();
    EXPECT_EQ(t.op.questions(), (Strings{"ROI set has not been saved.  Save now?"}));
    // The Yes answer saves the edited set to the first chosen file; then the new set is named with
    // the second.
    EXPECT_EQ(loadRoiSetFile(calFile("Old.roi")).slot(1).name, "edited");
    EXPECT_EQ(session.set().name, "New.roi");
    EXPECT_FALSE(session.set().modified);
}

TEST_F(RoiSessionTest, MakeRoiTakesTheFoundPeaksAndAsksForAName) {
    std::vector<FoundPeak> peaks(2);
    peaks[0].regionStartKeV = 640;
    peaks[0].regionEndKeV = 684;
    peaks[1].regionStartKeV = 1300;
    peaks[1].regionEndKeV = 1360;
    session.nameSelected("edited");
    t.op.answers = {Answer::No};
    t.op.fileChoices = {calFile("Peaks.roi").string()};
    session.makeFromPeaks(peaks);
    EXPECT_EQ(t.op.questions(), (Strings{"ROI set has not been saved.  Save now?"}));
    EXPECT_EQ(t.op.messages(), (Strings{"You should now name the new ROI set."}));
    // The 640 to 684 keV region becomes channels 320 to 342; the centre 662 keV is channel 331.
    EXPECT_EQ(session.set().slot(1), (Roi{"1", "Peak #1", "320", "342", "640", "684", "", "662", "331"}));
    EXPECT_EQ(loadRoiSetFile(calFile("Peaks.roi")).slot(2).name, "Peak #2");
}

TEST_F(RoiSessionTest, KillTellsTheEfficiencyTableWhichSlotWent) {
    writeSet("Lab.roi", kOurLabel);
    session.loadFile(calFile("Lab.roi"), RoiLoadOrigin::Script);
    calls.clear();
    session.select(3);
    session.killSelected();
    // Killing an empty slot shows a message and raises no event.
    EXPECT_EQ(t.op.messages(), (Strings{"No ROI to delete!"}));
    session.select(1);
    session.killSelected();
    // The event carries the killed one-based slot, and the later slots move up.
    EXPECT_EQ(calls, (Strings{"killed 1"}));
    EXPECT_EQ(session.set().slot(1).name, "Co");
    EXPECT_EQ(session.notSavedText(), "Not Saved!");
}

TEST_F(RoiSessionTest, CancelReReadsTheFile) {
    writeSet("Lab.roi", kOurLabel);
    session.loadFile(calFile("Lab.roi"), RoiLoadOrigin::Script);
    session.nameSelected("edited");
    session.select(2);
    session.cancel();
    EXPECT_EQ(session.set().slot(1).name, "Cs");
    // Cancel reads the file again and moves the selection back to slot 1.
    EXPECT_EQ(session.selected(), 1);
    EXPECT_FALSE(session.set().modified);
}

TEST_F(RoiSessionTest, SelectionStopsAtTheEnds) {
    session.selectPrevious();
    EXPECT_EQ(session.selected(), 1);
    session.select(50);
    session.selectNext();
    // The selection stays between 1 and 50.
    EXPECT_EQ(session.selected(), 50);
}

TEST_F(RoiSessionTest, ADragSetsBothEdgesAndPutsReversedOnesRight) {
    session.setDragSelectsRoi(true);
    session.dragPressed(400);
    EXPECT_EQ(session.selectedRoi().endChannel, "");
    session.dragReleased(300);
    EXPECT_EQ(session.selectedRoi().startChannel, "300");
    // Releasing below the pressed channel swaps the two, so start 300 and end 400; start energy is
    // 300 × 2.
    EXPECT_EQ(session.selectedRoi().endChannel, "400");
    EXPECT_EQ(session.selectedRoi().startEnergy, "600");
    // Drag selection turns itself off after one drag.
    EXPECT_FALSE(session.dragSelectsRoi());
    session.setDoubleClickEdge(RoiEdge::End);
    session.doubleClicked(450);
    // With the End edge chosen, a double click at 450 sets the end energy to 900.
    EXPECT_EQ(session.selectedRoi().endEnergy, "900");
}

TEST_F(RoiSessionTest, ChoosingRoiSelectionStopsARunningAcquisition) {
    t->state.acquiring = true;
    session.setDragSelectsRoi(true);
    // Entering selection mode only stops acquisition and does not start it again.
    EXPECT_EQ(calls, (Strings{"stop"}));
}

TEST_F(RoiSessionTest, AnOfflineSpectrumBringsTheSetItNames) {
    writeSet("Lab.roi", kOtherLabel);
    t->state.offline = true;
    SelectedRecord(detectors, 1)[field::kRoiSet] = "Lab.roi";
    // Only MCA 1's spectrum brings a set; MCA 2's leaves it empty.
    session.spectrumLoaded(2);
    EXPECT_EQ(session.set().name, "");
    session.spectrumLoaded(1);
    EXPECT_EQ(session.set().name, "Lab.roi");
    EXPECT_EQ(session.set().detectorLabel, kOurLabel);
}

TEST_F(RoiSessionTest, AnOfflineSpectrumAsksBeforeReplacingEdits) {
    writeSet("Lab.roi", kOurLabel);
    t->state.offline = true;
    SelectedRecord(detectors, 1)[field::kRoiSet] = "Lab.roi";
    session.nameSelected("edited");
    t.op.answers = {Answer::No};
    session.spectrumLoaded(1);
    EXPECT_EQ(t.op.questions(), (Strings{"Current ROI set has not been saved.  Would you like to save it?"}));
    // Even after the operator declines to save, the named set replaces the edits.
    EXPECT_EQ(session.set().slot(1).name, "Cs");
}

TEST_F(RoiSessionTest, CloseOffersToSaveAndRemembersTheSet) {
    session.nameSelected("edited");
    t.op.answers = {Answer::Yes};
    t.op.fileChoices = {calFile("Kept.roi").string()};
    session.offerToSaveAtClose();
    EXPECT_EQ(t.op.questions(), (Strings{"ROI set has not been saved.  Save now?"}));
    // The saved file's name becomes lastRoiSet, which a new session loads.
    EXPECT_EQ(t->settings.lastRoiSet, "Kept.roi");

    RoiSession next{*t, detectors, calibration, steps};
    next.loadRemembered();
    EXPECT_EQ(next.set().slot(1).name, "edited");
}

TEST_F(RoiSessionTest, AnOfflineRunWithoutASetKeepsTheRememberedName) {
    t->state.offline = true;
    t->settings.lastRoiSet = "Lab.roi";
    session.offerToSaveAtClose();
    EXPECT_EQ(t->settings.lastRoiSet, "Lab.roi");
    t->state.offline = false;
    session.offerToSaveAtClose();
    // Offline with no set, the remembered name is kept; online with no set it is cleared.
    EXPECT_EQ(t->settings.lastRoiSet, "");
}

}  // namespace
}  // namespace mca
