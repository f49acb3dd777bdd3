// The control commands with no window: the sound and refresh choices reach the settings file at
// close, the COM-port toggles reach it at once, the event log writes its file, "Allow Edit" and
// the fine-tune tool lock what they lock, and the stabilization target reaches the charts' layers.
#include "app/application.h"
#include "app/control_commands.h"

#include "core/date_time.h"
#include "core/ini_file.h"
#include "core/settings_store.h"
#include "device/instrument/fine_tune.h"
#include "support/simulated_application.h"
#include "support/quiet_hooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mca {
namespace {

using Strings = std::vector<std::string>;

// Fixture with no members of its own; stored() reads back a key from the settings file written by
// the application.
class ControlCommandsTest : public ::testing::Test, public testing::SimulatedApplication {};

// The radio groups keep exactly one choice, and the file written at close holds it.
TEST_F(ControlCommandsTest, TheSoundAndRefreshChoicesAreSavedAtClose) {
    ASSERT_TRUE(startOnline());
    EXPECT_EQ(commands.run("AcquisitionEndSound", {"until"}), CommandOutcome::Done);
    // The 0.25-second choice is stored under the 600MHzandUp key, with the other refresh keys
    // written as 0.
    EXPECT_EQ(commands.run("SystemUpdates", {"0.25"}), CommandOutcome::Done);
    // The values reach the file only at this close; stored() then reads that file.
    ASSERT_TRUE(closeWithoutSaving());
    const struct {
        const char* key;
        const char* value;
    } expected[] = {{"RingOnce", "0"},    {"RingUntil", "1"},   {"NoSound", "0"},     {"50to100MHz", "0"},
                    {"100to250MHz", "0"}, {"250to400MHz", "0"}, {"400to600MHz", "0"}, {"600MHzandUp", "1"}};
    for (const auto& e : expected) EXPECT_EQ(stored(e.key), e.value) << e.key;
}

TEST_F(ControlCommandsTest, NoSoundEndsAPresetAcquisitionInSilence) {
    ASSERT_TRUE(startOnline());
    int doneWindows = 0;
    app.workstation().moments.doneWindowWanted.subscribe("test", [&] { ++doneWindows; });
    const struct {
        const char* choice;
        int beeps;
        int doneWindows;
    } cases[] = {{"once", 1, 0}, {"until", 0, 1}, {"none", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        // The window count is reset and the spectrum cleared for each case, so every case runs the
        // same fresh preset acquisition.
        doneWindows = 0;
        ASSERT_EQ(commands.run("AcquisitionEndSound", {c.choice}), CommandOutcome::Done);
        ASSERT_EQ(commands.run("Clear"), CommandOutcome::Done);
        ASSERT_EQ(commands.run("PresetRealTime", {"2"}), CommandOutcome::Done);
        ASSERT_EQ(commands.run("PresetRealTime", {"on"}), CommandOutcome::Done);
        const int beepsBefore = t.op.beeps();
        ASSERT_EQ(commands.run("Start"), CommandOutcome::Done);
        // Four simulated seconds against a preset of 2, so the acquisition has ended by the check
        // below.
        t.clock.advance(4000);
        ASSERT_FALSE(app.workstation().state.acquiring);
        EXPECT_EQ(t.op.beeps() - beepsBefore, c.beeps);
        EXPECT_EQ(doneWindows, c.doneWindows);
    }
}

// The refresh choice is kept and saved only; the tick stays at one second.
TEST_F(ControlCommandsTest, TheRefreshChoiceLeavesTheTickAtOneSecond) {
    ASSERT_TRUE(startOnline());
    ASSERT_EQ(commands.run("SystemUpdates", {"3"}), CommandOutcome::Done);
    int ticks = 0;
    app.workstation().moments.tickEnded.subscribe("test", [&] { ++ticks; });
    ASSERT_EQ(commands.run("Start"), CommandOutcome::Done);
    t.clock.advance(3000);
    // Three ticks in 3000 ms, although the refresh choice is three seconds: the choice is only
    // stored.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(app.workstation().settings.refresh, RefreshChoice::ThreeSeconds);
}

TEST_F(ControlCommandsTest, BadChoicesAreShownAndChangeNothing) {
    ASSERT_TRUE(startOnline());
    const Settings before = app.workstation().settings;
    const struct {
        const char* name;
        Strings args;
        const char* message;
    } cases[] = {
        {"AcquisitionEndSound", {"twice"}, "The command needs \"once\", \"until\" or \"none\"."},
        {"SystemUpdates", {"5"}, "The command needs 3, 2, 1, 0.5 or 0.25 (seconds)."},
        {"DigitalThreshold", {"2049"}, "The command needs a whole number from 0 to 2048."},
        {"SpecifyComPort", {"yes"}, nullptr},
        {"ResolutionMode", {"6"}, "The command needs a whole number from 1 to 5."},
        {"AdcSmoothing", {"5"}, "The command needs a whole number from 0 to 4."},
        {"ShowStabilizationTarget", {"4096"}, "The command needs a whole number from 0 to 4095."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(commands.run(c.name, c.args), CommandOutcome::Failed);
        if (c.message) {
            EXPECT_EQ(t.op.messages().back(), c.message);
        }
    }
    // Comparing against the snapshot shows that no field touched by these commands moved.
    const Settings& after = app.workstation().settings;
    EXPECT_EQ(after.ringOnce, before.ringOnce);
    EXPECT_EQ(after.refresh, before.refresh);
    EXPECT_EQ(after.digitalThresh, before.digitalThresh);
    EXPECT_EQ(after.specifyComPort, before.specifyComPort);
    EXPECT_FALSE(app.workstation().screen.stabilizationTargetShown);
    // The key still reads "?", rather than the "1" or "0" that an accepted toggle writes.
    EXPECT_EQ(stored("SpecifyCOMPort"), "?");
}

// The port toggles are in the file before any close, and the next start asks for the port.
TEST_F(ControlCommandsTest, ThePortTogglesAreWrittenAtOnceAndReadAtTheNextStart) {
    t.op.answers = {Answer::Yes};
    ASSERT_TRUE(app.start({"-Offline"}));
    EXPECT_EQ(commands.run("SpecifyComPort", {"on"}), CommandOutcome::Done);
    EXPECT_EQ(commands.run("SpecifySecondComPort", {"on"}), CommandOutcome::Done);
    // Both toggles are in the file right after running, with no close in between.
    EXPECT_EQ(stored("SpecifyCOMPort"), "1");
    EXPECT_EQ(stored("SpecifyCOMPort2"), "1");
    EXPECT_EQ(commands.run("SpecifySecondComPort", {"off"}), CommandOutcome::Done);
    EXPECT_EQ(stored("SpecifyCOMPort2"), "0");
    EXPECT_TRUE(app.workstation().settings.specifyComPort);
    EXPECT_FALSE(app.workstation().settings.specifyComPort2);

    // A close with other values in memory does not undo them: they are written when toggled only.
    app.workstation().settings.specifyComPort = false;
    ASSERT_TRUE(closeWithoutSaving());
    // The file keeps the toggled "1" although memory now holds false, because close does not write
    // this key.
    EXPECT_EQ(stored("SpecifyCOMPort"), "1");
}

TEST_F(ControlCommandsTest, TheEventLogWritesTheChannelsItSawWhenSwitchedOff) {
    ASSERT_TRUE(startOnline());
    Workstation& w = app.workstation();
    ASSERT_EQ(commands.run("EventLog", {"on"}), CommandOutcome::Done);
    ASSERT_EQ(commands.run("Start"), CommandOutcome::Done);
    t.clock.advance(3000);
    ASSERT_EQ(commands.run("Stop"), CommandOutcome::Done);
    // Taken at the same simulated instant as the switch-off, with no clock advance in between, so
    // it matches the log's file name.
    const std::string stamp = formatStamp(t.clock.now(), kStampSpaced);
    ASSERT_EQ(commands.run("EventLog", {"off"}), CommandOutcome::Done);
    EXPECT_FALSE(app.engine().eventLogOn());

    // The log is written to the spectra folder, named by that stamp plus ".txt".
    const std::filesystem::path file = w.folders.spectra / (stamp + ".txt");
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    std::ifstream in(file);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        // A trailing carriage return is dropped so that CRLF line endings still parse with stoi.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Each line must be a channel number in the range 0 to kMaxChannels − 1.
        const int channel = std::stoi(line);
        EXPECT_GE(channel, 0);
        EXPECT_LT(channel, kMaxChannels);
        ++lines;
    }
    EXPECT_GT(lines, 0);
    // There is at most one line per decoded event.
    EXPECT_LE(lines, static_cast<int>(w.session(1).spectrum.eventsDecoded));
}

TEST_F(ControlCommandsTest, OfflineTheInstrumentControlsAreRefusedQuietly) {
    t.op.answers = {Answer::Yes};
    ASSERT_TRUE(app.start({"-Offline"}));
    const struct {
        const char* name;
        Strings args;
    } cases[] = {{"EventLog", {"on"}},       {"AllowEdit", {"off"}},    {"AdcCorrections", {"off"}},
                 {"ResolutionMode", {"2"}}, {"AdcSmoothing", {"0"}}, {"FineTune", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(commands.run(c.name, c.args), CommandOutcome::Refused);
    }
    EXPECT_TRUE(t.op.messages().empty());
    // The refused commands left the hardware at its start state, with corrections on and editing
    // allowed.
    EXPECT_TRUE(app.hardware().adcCorrectionsOn());
    EXPECT_TRUE(app.hardware().panelAccess().editAllowed);
    // The display's own settings work offline too.
    EXPECT_EQ(commands.run("DigitalThreshold", {"20"}), CommandOutcome::Done);
    EXPECT_EQ(app.workstation().settings.digitalThresh, 20.0);
}

TEST_F(ControlCommandsTest, AllowEditLocksEveryHardwareControlTogether) {
    ASSERT_TRUE(startOnline());
    const Workstation& w = app.workstation();
    // hardwarePanelEditable combines the workstation, the hardware and the panel access;
    // "AllowEdit" alone flips its result both ways.
    ASSERT_TRUE(hardwarePanelEditable(w, app.hardware(), app.hardware().panelAccess()));
    ASSERT_EQ(commands.run("AllowEdit", {"off"}), CommandOutcome::Done);
    EXPECT_FALSE(hardwarePanelEditable(w, app.hardware(), app.hardware().panelAccess()));
    ASSERT_EQ(commands.run("AllowEdit", {"on"}), CommandOutcome::Done);
    EXPECT_TRUE(hardwarePanelEditable(w, app.hardware(), app.hardware().panelAccess()));
}

// "Disable ADC Corrections" sends smoothing 0; on again, the smoothing of the channel count.
TEST_F(ControlCommandsTest, TheAdcCorrectionsAndModeCommandsSendTheirBytes) {
    ASSERT_TRUE(startOnline());
    // Returns the port 3 bytes written since the given offset; the offset is re-read before each
    // command so each check sees only that command's bytes.
    const auto sent = [&](std::size_t from) { return std::string(ports.written(3).begin() + static_cast<long>(from),
                                                                 ports.written(3).end()); };
    std::size_t from = ports.written(3).size();
    ASSERT_EQ(commands.run("AdcCorrections", {"off"}), CommandOutcome::Done);
    EXPECT_EQ(sent(from), "X0");
    EXPECT_FALSE(app.hardware().adcCorrectionsOn());
    from = ports.written(3).size();
    ASSERT_EQ(commands.run("AdcCorrections", {"on"}), CommandOutcome::Done);
    EXPECT_EQ(sent(from), "X4");
    from = ports.written(3).size();
    ASSERT_EQ(commands.run("AdcSmoothing", {"2"}), CommandOutcome::Done);
    EXPECT_EQ(sent(from), "X2");
    from = ports.written(3).size();
    ASSERT_EQ(commands.run("ResolutionMode", {"5"}), CommandOutcome::Done);
    EXPECT_EQ(sent(from), "M5X1");
    // The mode command also moves the bold mode button to 5.
    EXPECT_EQ(app.hardware().boldModeButton(), 5);
}

// While the tool is open the engine is its own: Start, Stop and Clear are refused.
TEST_F(ControlCommandsTest, FineTuningLocksTheAcquisitionCommands) {
    ASSERT_TRUE(startOnline());
    EXPECT_TRUE(commands.explainsRefusal("FineTune"));
    EXPECT_EQ(commands.run("FineTune"), CommandOutcome::Refused);   // no energy calibration yet
    EXPECT_EQ(t.op.messages().back(), "Energy Calibration must be performed before using Fine Tuning.");
    EXPECT_TRUE(frontEnd.windowsShown.empty());
    // Only after a calibration does the FineTune command open its window.
    calibrateOneKeVPerChannel();
    EXPECT_EQ(commands.run("FineTune"), CommandOutcome::Done);
    EXPECT_EQ(frontEnd.windowsShown, Strings{"FineTune"});

    // The tool is built directly with quiet hooks; it is this open tool, not the window request,
    // that locks the commands.
    testing::QuietFineTuneHooks hooks;
    FineTune tool{app.workstation(), app.engine(), app.fineGainControl(), hooks, app.energyCalibration()};
    ASSERT_TRUE(tool.open());
    const double realTime = app.workstation().state.realTime;
    for (const char* name : {"Start", "Stop", "Clear", "ClearAndRestart"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(commands.enabled(name));
        EXPECT_EQ(commands.run(name), CommandOutcome::Refused);
    }
    EXPECT_FALSE(app.workstation().state.acquiring);
    EXPECT_EQ(app.workstation().state.realTime, realTime);
    // Closing the tool releases the lock, so Start works again.
    tool.close();
    EXPECT_EQ(commands.run("Start"), CommandOutcome::Done);
    EXPECT_TRUE(app.workstation().state.acquiring);
}

TEST_F(ControlCommandsTest, TheStabilizationTargetAndTheDigitalThresholdRedrawTheCharts) {
    ASSERT_TRUE(startOnline());
    int redraws = 0;
    app.workstation().moments.viewChanged.subscribe("test", [&] { ++redraws; });
    // No target is shown until the command sets one.
    EXPECT_FALSE(app.chartLayers().stabilizationTarget());
    ASSERT_EQ(commands.run("ShowStabilizationTarget", {"2554"}), CommandOutcome::Done);
    EXPECT_EQ(app.chartLayers().stabilizationTarget(), 2554);
    ASSERT_EQ(commands.run("DigitalThreshold", {"2048"}), CommandOutcome::Done);
    EXPECT_EQ(app.workstation().settings.digitalThresh, 2048.0);
    // Two redraws, one from each command.
    EXPECT_EQ(redraws, 2);
}

TEST_F(ControlCommandsTest, TheSampleDataPanelIsAskedOfTheFrontEnd) {
    t.op.answers = {Answer::Yes};
    // The panel opens offline as well: the command only asks the front end for its window.
    ASSERT_TRUE(app.start({"-Offline"}));
    EXPECT_EQ(commands.run("SampleDataPanel"), CommandOutcome::Done);
    EXPECT_EQ(frontEnd.windowsShown, Strings{"SampleDataPanel"});
}

}  // namespace
}  // namespace mca
