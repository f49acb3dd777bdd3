// Select Detector: title and list, the first-detector request, "Use this detector" with what it
// applies and sends, cancel and close, the network mode, and the Select/Change sequence before it.
#include "calibration/detector_select_dialog.h"

#include "calibration/detector_add_dialog.h"
#include "calibration/detector_change.h"
#include "core/atomic_file.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mca {
namespace {

using testing::TestWorkstation;
using Strings = std::vector<std::string>;

// Records each hook as a string in the order the dialog calls it. The tests then compare the whole
// sequence, or search it, instead of checking each hook separately.
class RecordingHooks : public DetectorUseHooks {
public:
    Strings calls;

    void showInstrumentDisplay(Workstation&, int n) override { add("show", n); }
    // Records the channel count of the mode, so Channels1024 appears as "channels 1 1024".
    void applyChannelCount(Workstation&, int n, ResolutionMode m) override { add("channels", n, channelsOf(m)); }
    void sendSettings(Workstation&, int n) override { add("sendSettings", n); }
    void sendHighVoltage(Workstation&, int n) override { add("sendHighVoltage", n); }
    void loadEnergyCalibration(Workstation&, const DetectorRecord& r) override {
        calls.push_back("loadEnergyCalibration " + r[field::kName]);
    }
    void stopAcquisition(Workstation&) override { calls.push_back("stopAcquisition"); }
    void stopHousekeepingTimer(Workstation&) override { calls.push_back("stopHousekeepingTimer"); }
    void switchHighVoltageOff(Workstation&, int n) override { add("switchHighVoltageOff", n); }
    void rampHighVoltageDown(Workstation&, int n) override { add("rampHighVoltageDown", n); }
    void clearSpectrum(Workstation&, int n) override { add("clearSpectrum", n); }

private:
    void add(const std::string& what, int n) { calls.push_back(what + " " + std::to_string(n)); }
    void add(const std::string& what, int n, double value) {
        calls.push_back(what + " " + std::to_string(n) + " " + formatValue(value));
    }
    // std::to_string gives six decimals. Trimming trailing zeros and then a bare dot turns
    // "1024.000000" into "1024" and "750.500000" into "750.5". For 0.0 the trim stops at the dot,
    // which is then dropped, leaving "0".
    static std::string formatValue(double v) {
        std::string text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }
};

// A generic record with these fields replaced. Field kSqrtToFwhm is cleared so the use test can
// see it filled with "1", while kFwhmToPeak stays at "3.1". channelsCode 2 shows as 1024 channels
// in the list and in the settings.
DetectorRecord detector(const std::string& name, const std::string& serial) {
    DetectorEntries e = genericDetectorEntries();
    e.name = name;
    e.serial = serial;
    e.description = "3x3 NaI";
    e.cableLength = "6";
    e.units = "ft.";
    e.inputCode = 1;
    e.highVoltage = "750.5";
    e.notToExceed = "1100";
    e.coarseGainCode = 2;
    e.fineGainPosition = 140;
    e.shapingTimeCode = 4;
    e.threshold = "30";
    e.channelsCode = 2;
    e.zeroHighVoltage = true;
    DetectorRecord r = detectorRecordFrom(e);
    r[field::kSqrtToFwhm].clear();
    r[field::kFwhmToPeak] = "3.1";
    return r;
}

class DetectorSelectDialogTest : public ::testing::Test {
protected:
    DetectorSelectDialogTest() {
        // Instruments 1 to 4 get the serials 200121 to 200124, which the titles and file names
        // then show.
        for (int n = 1; n <= kInstrumentCount; ++n) w.session(n).serialNumber = "20012" + std::to_string(n);
        std::filesystem::create_directories(w.folders.calFiles);
    }

    // The moment the ROI set listens to is noted among the hooks' calls, in its place.
    void SetUp() override {
        w.moments.firstDetectorChosen.subscribe("test", [this] { hooks.calls.push_back("firstDetectorChosen"); });
    }

    void fillDatabase(int n) {
        // Birch is added before Alder, yet the list shows Alder first. Index 1 is therefore Birch,
        // whose energy calibration the use test sees loaded.
        dbs.database(n).add(detector("Birch", "B1"));
        dbs.database(n).add(detector("Alder", "A1"));
    }

    // Each call builds a new dialog over the same workstation, databases and hooks, so state left
    // by one dialog is seen by the next.
    DetectorSelectDialog dialog(int n, DetectorUseOptions options = {}) {
        return DetectorSelectDialog(w, dbs, hooks, n, options);
    }

    std::filesystem::path file(int n) const { return w.folders.calFiles / (w.session(n).serialNumber + "Dets.dat"); }

    TestWorkstation t;
    Workstation& w = *t;
    DetectorDatabases dbs;
    RecordingHooks hooks;
};

TEST_F(DetectorSelectDialogTest, TitleNamesEditionInstrumentAndAlias) {
    struct Case {
        const char* edition;
        int n;
        const char* alias;
        const char* title;
    };
    // Instrument 1 gets no ordinal; 2 to 4 get "2nd", "3rd", "4th". The TREL edition shows "Model
    // 415". An alias is added as " (alias) " with a trailing space.
    const Case cases[] = {
        {"VORA-II MCA", 1, "", "Select Detector for VORA-II #200121"},
        {"TREL MCA", 1, "Lab", "Select Detector for Model 415 #200121 (Lab) "},
        {"OSKA MCA", 2, "", "Select Detector for 2nd OSKA #200122"},
        {"OSKA TALVO", 3, "", "Select Detector for 3rd OSKA #200123"},
        {"TREL MCA", 4, "Roof", "Select Detector for 4th Model 415 #200124 (Roof) "},
    };
    for (const Case& c : cases) {
        w.state.edition = *editionFromTitle(c.edition);
        w.session(c.n).alias = c.alias;
        EXPECT_EQ(dialog(c.n).title(), c.title);
    }
}

TEST_F(DetectorSelectDialogTest, ListShowsTheDetectorsWithTheSelectedPreselected) {
    fillDatabase(1);
    selectDetectorRecord(w, dbs, 1, 1);
    DetectorSelectDialog d = dialog(1);
    EXPECT_EQ(d.list(), (Strings{"Alder #A1, 3x3 NaI, 6 ft. cable, 1024 channel",
                                 "Birch #B1, 3x3 NaI, 6 ft. cable, 1024 channel"}));
    EXPECT_EQ(d.listIndex(), 1);
    EXPECT_TRUE(d.useEnabled());
    EXPECT_TRUE(d.addEnabled());
    EXPECT_EQ(d.open(), SelectDialogStart::Shown);
    EXPECT_TRUE(t.op.messages().empty());

    // Choosing Alder selects it at once and sets the session row to 0. The other record also
    // carries the new index "0", as every file line carries the selected-index field.
    d.chooseListItem(0);
    EXPECT_EQ(SelectedRecord(dbs, 1)[field::kName], "Alder");
    EXPECT_EQ(dbs.database(1).record(1)[field::kSelectedIndex], "0");
    EXPECT_EQ(w.session(1).detectorRow, 0);
    // An item past the end of the two-item list leaves the index at 0.
    d.chooseListItem(2);
    EXPECT_EQ(d.listIndex(), 0);
}

TEST_F(DetectorSelectDialogTest, EmptyDatabaseAsksForADetectorNamingTheInstrument) {
    const char* expected[] = {"A detector must be entered before MCA can be opened.",
                              "A detector must be entered before second MCA can be opened.",
                              "A detector must be entered before third MCA can be opened.",
                              "A detector must be entered before fourth MCA can be opened."};
    // Each instrument gets its own message, naming it "MCA", "second MCA", "third MCA" or "fourth
    // MCA". The Use button stays disabled because there is nothing to use.
    for (int n = 1; n <= kInstrumentCount; ++n) {
        DetectorSelectDialog d = dialog(n);
        EXPECT_EQ(d.open(), SelectDialogStart::NeedsDetector);
        EXPECT_EQ(t.op.messages().back(), expected[n - 1]);
        EXPECT_FALSE(d.useEnabled());
    }
}

TEST_F(DetectorSelectDialogTest, FileOfOneEmptyLineLeadsToAddWithGenericDefaults) {
    std::string line = "\"\"";
    for (int f = 1; f < kDetectorFieldCount; ++f) line += ",\"\"";
    writeFileAtomically(file(1), line + "\r\n");
    LoadDetectorDatabase(w, dbs, 1);

    // The single record holds no detector, so the list is empty. The Add dialog offers only the
    // "Generic" base with the generic entries. Once the detector is added, this dialog's list
    // shows it at index 0, because both dialogs share dbs.
    DetectorSelectDialog d = dialog(1, {.startupInProgress = true});
    EXPECT_TRUE(d.list().empty());
    EXPECT_EQ(d.open(), SelectDialogStart::NeedsDetector);
    DetectorAddDialog add(w, dbs, 1);
    EXPECT_EQ(add.baseList(), Strings{"Generic"});
    EXPECT_EQ(add.entries(), genericDetectorEntries());
    ASSERT_EQ(add.add(), AddDetectorOutcome::Added);
    EXPECT_EQ(d.list(), Strings{"Generic #xxxx, Generic, 36 in. cable, 4096 channel"});
    EXPECT_EQ(d.listIndex(), 0);
}

TEST_F(DetectorSelectDialogTest, UseAppliesTheRecordAndSendsAfterStartUp) {
    fillDatabase(1);
    selectDetectorRecord(w, dbs, 1, 1);
    w.state.energyCalibration = EnergyCalibrationKind::Linear;
    w.session(1).settings.offset = 77;
    // Default options, neither start-up nor after Select/Change, so both the settings and the high
    // voltage are sent.
    dialog(1).useThisDetector();
    // Expected order: show, channel count, settings, high voltage, the first-detector event, then
    // the energy calibration.
    EXPECT_EQ(hooks.calls,
              (Strings{"show 1", "channels 1 1024", "sendSettings 1", "sendHighVoltage 1", "firstDetectorChosen",
                       "loadEnergyCalibration Birch"}));
    EXPECT_EQ(w.screen.detectorSerial, "B1");
    EXPECT_EQ(w.screen.detectorDescription, "3x3 NaI");
    // Each hardware setting comes from the record. The offset is not in the record, so it keeps
    // 77. The energy calibration is reset to None, and the one for Birch is loaded after that.
    const HardwareSettings& s = w.session(1).settings;
    EXPECT_EQ(s.inputIndex, 1);
    EXPECT_EQ(s.highVoltage, 750.5);
    EXPECT_EQ(s.notToExceedVoltage, 1100.0);
    EXPECT_EQ(s.coarseGainIndex, 2);
    EXPECT_EQ(s.fineGain, 140);
    EXPECT_EQ(s.shapingIndex, 4);
    EXPECT_EQ(s.threshold, 30);
    EXPECT_EQ(s.mode, ResolutionMode::Channels1024);
    EXPECT_EQ(s.offset, 77);
    EXPECT_EQ(w.state.energyCalibration, EnergyCalibrationKind::None);
    EXPECT_EQ(SelectedRecord(dbs, 1)[field::kSqrtToFwhm], "1");
    EXPECT_EQ(SelectedRecord(dbs, 1)[field::kFwhmToPeak], "3.1");
}

TEST_F(DetectorSelectDialogTest, WhatUseSendsDependsOnStartUpAndSelectChange) {
    struct Case {
        const char* name;
        DetectorUseOptions options;
        int instrument;
        Strings sent;
    };
    const Case cases[] = {
        {"start-up", {.startupInProgress = true}, 1, {}},
        {"after Select/Change", {.afterSelectChange = true}, 1, {"sendSettings 1"}},
        {"second instrument", {}, 2, {"sendSettings 2", "sendHighVoltage 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillDatabase(c.instrument);
        hooks.calls.clear();
        dialog(c.instrument, c.options).useThisDetector();
        Strings sent;
        bool firstInstrumentSteps = false;
        for (const std::string& call : hooks.calls) {
            // Only the send hooks are gathered. The first-detector event must appear for
            // instrument 1 alone.
            if (call.starts_with("send")) sent.push_back(call);
            if (call == "firstDetectorChosen") firstInstrumentSteps = true;
        }
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(firstInstrumentSteps, c.instrument == 1);
    }
}

TEST_F(DetectorSelectDialogTest, UnreadableFieldsDoNotCarryTheLastDetectorsSettingsOver) {
    dbs.database(1).add(detector("Birch", "B1"));
    // A reference into the stored record, so these edits are what the dialog applies.
    DetectorRecord& r = SelectedRecord(dbs, 1);
    r[field::kHighVoltage] = "lots";
    r[field::kCoarseGain] = "9";
    r[field::kChannelsCode] = "";
    w.session(1).settings.highVoltage = 1200;
    w.session(1).settings.coarseGainIndex = 5;
    dialog(1).useThisDetector();
    // "lots" gives 0 V, the coarse gain code 9 gives index 0, and an empty channels code gives
    // 4096 channels. Nothing from the earlier 1200 V or index 5 carries over.
    EXPECT_EQ(w.session(1).settings.highVoltage, 0.0);
    EXPECT_EQ(w.session(1).settings.coarseGainIndex, 0);
    EXPECT_EQ(w.session(1).settings.mode, ResolutionMode::Channels4096);
}

TEST_F(DetectorSelectDialogTest, CancelEndsTheProgramOnlyDuringStartUp) {
    fillDatabase(1);
    // Cancelling during start-up asks to end the program and writes no file. Cancelling later
    // closes and saves. Neither way calls any hook.
    EXPECT_EQ(dialog(1, {.startupInProgress = true}).cancel(), SelectDialogEnd::EndProgram);
    EXPECT_FALSE(std::filesystem::exists(file(1)));
    EXPECT_EQ(dialog(1).cancel(), SelectDialogEnd::Closed);
    EXPECT_TRUE(std::filesystem::exists(file(1)));
    EXPECT_TRUE(hooks.calls.empty());
}

TEST_F(DetectorSelectDialogTest, ClosingSavesExceptDuringStartUpAndOffline) {
    struct Case {
        const char* name;
        bool startup;
        bool offline;
        bool saved;
    };
    // Only the case after start-up and online writes the file; start-up and offline close without
    // saving.
    for (const Case& c : {Case{"after start-up", false, false, true}, Case{"start-up", true, false, false},
                          Case{"offline", false, true, false}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file(1));
        fillDatabase(1);
        w.state.offline = c.offline;
        dialog(1, {.startupInProgress = c.startup}).close();
        EXPECT_EQ(std::filesystem::exists(file(1)), c.saved);
    }
}

TEST_F(DetectorSelectDialogTest, ClosingWithAnEmptyListSelectsTheFirstRecord) {
    // Neither record has a name, so the list is empty and the list index is -1. Closing sets the
    // selected index to 0 and saves. The file then starts with the empty name field followed by
    // the serial.
    Grid grid;   // damaged: records without a name, the second one selected
    for (const char* serial : {"no name", "other"}) {
        DetectorRecord r;
        r[field::kSerial] = serial;
        r[field::kSelectedIndex] = "1";
        grid.appendRow({r.fields.begin(), r.fields.end()});
    }
    dbs.database(1) = DetectorDatabase::fromGrid(grid);
    DetectorSelectDialog d = dialog(1);
    EXPECT_EQ(d.listIndex(), -1);
    d.close();
    EXPECT_EQ(dbs.database(1).selectedIndex(), 0);
    EXPECT_EQ(readFileBytes(file(1)).substr(0, 9), "\"\",no nam");
}

TEST_F(DetectorSelectDialogTest, FailedSaveIsShownToTheOperator) {
    fillDatabase(1);
    // With CalFiles gone the save fails. The close still returns Closed and shows exactly one
    // message.
    std::filesystem::remove_all(w.folders.calFiles);
    EXPECT_EQ(dialog(1).close(), SelectDialogEnd::Closed);
    ASSERT_EQ(t.op.messages().size(), 1u);
}

TEST_F(DetectorSelectDialogTest, NetworkModeUsesThePreselectedDetectorByItself) {
    fillDatabase(1);
    w.state.networkMode = true;
    DetectorSelectDialog d = dialog(1);
    // In network mode the dialog reports that it selects by itself. useAndClose uses the
    // preselected detector, sends the high voltage and saves the file.
    EXPECT_EQ(d.open(), SelectDialogStart::SelectsItself);
    EXPECT_EQ(d.useAndClose(), SelectDialogEnd::Closed);
    EXPECT_TRUE(std::find(hooks.calls.begin(), hooks.calls.end(), "sendHighVoltage 1") != hooks.calls.end());
    EXPECT_TRUE(std::filesystem::exists(file(1)));
}

TEST_F(DetectorSelectDialogTest, SelectChangeMakesTheHighVoltageSafeFirst) {
    fillDatabase(2);
    w.state.edition = *editionFromTitle("TREL MCA");
    w.session(2).open = true;
    w.state.view.chooser = InstrumentChooser::Mca2;
    w.state.hardwareTarget = kScreenDecides;
    w.state.acquiring = true;
    w.screen.xAxisInEnergy = true;
    w.screen.detectorSerial = "B1";
    // With instrument 2 open, MCA 2 chosen on screen and the screen deciding the target, the
    // change works on instrument 2. Before the dialog is returned, the change stops acquisition
    // and the housekeeping timer, switches the voltage off, ramps it down and clears the spectrum.
    // It then shows the safe message, sets the screen to Off and 0 V, and leaves the energy x
    // axis. Add is disabled and the title is given without an alias.
    DetectorSelectDialog d = beginDetectorChange(w, dbs, hooks);
    EXPECT_TRUE(w.screen.detectorSerial.empty());   // the status bar's detector fields are cleared
    EXPECT_EQ(hooks.calls, (Strings{"stopAcquisition", "stopHousekeepingTimer", "switchHighVoltageOff 2",
                                    "rampHighVoltageDown 2", "clearSpectrum 2"}));
    EXPECT_EQ(t.op.messages(), Strings{"High voltage disabled.  Safe to change detectors..."});
    EXPECT_EQ(w.screen.hvStatus, "Off");
    EXPECT_EQ(w.screen.hvText, "0 V");
    EXPECT_FALSE(w.screen.xAxisInEnergy);
    EXPECT_FALSE(d.addEnabled());
    EXPECT_EQ(d.title(), "Select Detector for 2nd Model 415 #200122");

    hooks.calls.clear();
    // A use after Select/Change sends the settings but not the high voltage.
    d.useThisDetector();
    EXPECT_TRUE(std::find(hooks.calls.begin(), hooks.calls.end(), "sendSettings 2") != hooks.calls.end());
    EXPECT_TRUE(std::find(hooks.calls.begin(), hooks.calls.end(), "sendHighVoltage 2") == hooks.calls.end());
}

}  // namespace
}  // namespace mca
