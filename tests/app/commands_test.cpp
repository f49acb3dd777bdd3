// The application's commands run by name with no window at all: every command the menus, the
// tool bar and the terminal call is there, runs against a started workstation, and refuses or
// fails the way the operator is told.
#include "app/application.h"

#include "core/commands.h"
#include "support/simulated_application.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mca {
namespace {

using Strings = std::vector<std::string>;

// Fixture with no members of its own; everything comes from testing::SimulatedApplication.
class CommandsTest : public ::testing::Test, public testing::SimulatedApplication {};

// The names other tools rely on: menus, tool bar, terminal and, later, scripts and external commands.
TEST_F(CommandsTest, EveryNamedCommandIsRegistered) {
    // Only inclusion is checked: extra registered names pass, and each missing name fails on its
    // own line through the streamed name.
    const Strings expected = {"About", "AddDetector", "Clear", "ClearAndRestart", "ComPortInfo", "DetectorStatus",
                              "ECalFit", "EnergyCal", "FindPeaks", "ClearPeaks", "KillPeak", "ChooseColour", "ResetColours", "FineTune", "GainStabilization", "Help", "InstrumentChooser",
                              "LoadSpectrum", "OpenMca", "OpenSecondMca", "PeakPanel", "PresetCounts",
                              "PresetRealTime", "RemoveDetector", "SaveOnEnd", "SaveSpectrumAs", "SecondComPortInfo",
                              "SelectDetector", "SetAlias", "SetHighVoltage", "Start", "Stop", "ToggleHighVoltage",
                              "TwoInstrumentView", "VersionInformation", "LoadBackground", "SaveAndLoadBackground",
                              "ClearBackground", "ShowBackgroundSubtracted", "SmoothBackground", "CopyToStatic",
                              "SaveAndCopyToStatic", "LoadStatic", "ShowStatic"};
    const Strings names = commands.names();
    for (const std::string& name : expected) {
        EXPECT_TRUE(std::find(names.begin(), names.end(), name) != names.end()) << name;
    }
}

TEST_F(CommandsTest, AnAcquisitionRunsThroughTheCommands) {
    ASSERT_TRUE(startOnline());
    Workstation& w = app.workstation();
    // The preset value is set first and then switched on, both as separate commands.
    EXPECT_EQ(commands.run("PresetRealTime", {"4"}), CommandOutcome::Done);
    EXPECT_EQ(commands.run("PresetRealTime", {"on"}), CommandOutcome::Done);
    EXPECT_EQ(commands.run("Start"), CommandOutcome::Done);
    EXPECT_TRUE(w.state.acquiring);
    // The clock runs in milliseconds (the one-second tick test in control_commands_test counts 3
    // ticks in 3000), so this is six simulated seconds, past the preset of 4.
    t.clock.advance(6000);
    EXPECT_FALSE(w.state.acquiring);   // the preset ended it
    EXPECT_GT(w.session(1).spectrum.sum(), 0.0);
    // Clear empties MCA 1's spectrum and sets the status indicator text.
    EXPECT_EQ(commands.run("Clear"), CommandOutcome::Done);
    EXPECT_EQ(w.session(1).spectrum.sum(), 0.0);
    EXPECT_EQ(w.screen.indicator, "Spectrum Clear");
}

TEST_F(CommandsTest, OfflineTheAcquisitionCommandsAreRefusedQuietly) {
    // The queued Yes answers the question the offline start asks; without it the start would not
    // succeed.
    t.op.answers = {Answer::Yes};
    ASSERT_TRUE(app.start({"-Offline"}));
    for (const char* name : {"Start", "Stop", "Clear", "ClearAndRestart", "ToggleHighVoltage", "FineTune"}) {
        EXPECT_FALSE(commands.enabled(name)) << name;
        EXPECT_EQ(commands.run(name), CommandOutcome::Refused) << name;
    }
    EXPECT_TRUE(t.op.messages().empty());
    EXPECT_FALSE(app.workstation().state.acquiring);
}

TEST_F(CommandsTest, ThePeakPanelExplainsItsRefusalAndOpensOverACalibration) {
    t.op.answers = {Answer::Yes};
    ASSERT_TRUE(app.start({"-Offline"}));
    // Unlike the quiet refusals above, PeakPanel reports why it refuses, so exactly this message
    // is shown and no window opens.
    EXPECT_TRUE(commands.explainsRefusal("PeakPanel"));
    EXPECT_EQ(commands.run("PeakPanel"), CommandOutcome::Refused);
    EXPECT_EQ(t.op.messages().back(), "Energy Calibration must be performed before using Peak Search and Identify.");
    EXPECT_TRUE(frontEnd.windowsShown.empty());

    // A valid linear calibration is put in place directly, with no calibration command run, and
    // that is enough for the panel to open.
    app.energyCalibration().linearValid = true;
    app.energyCalibration().k = 1.0;
    EXPECT_EQ(commands.run("PeakPanel"), CommandOutcome::Done);
    EXPECT_EQ(frontEnd.windowsShown, Strings{"PeakPanel"});
}

TEST_F(CommandsTest, WindowCommandsAskTheFrontEndForTheirWindow) {
    ASSERT_TRUE(startOnline());
    app.energyCalibration().linearValid = true;   // fine tuning needs one
    app.energyCalibration().useLinear = true;
    app.energyCalibration().k = 1.0;
    // Every window command must return Done once the calibration above lets FineTune through.
    for (const char* name : {"EnergyCal", "ECalFit", "AddDetector", "RemoveDetector", "DetectorStatus", "FineTune",
                             "GainStabilization", "About"}) {
        EXPECT_EQ(commands.run(name), CommandOutcome::Done) << name;
    }
    // The front end records each window request once, in the order the commands ran.
    EXPECT_EQ(frontEnd.windowsShown, (Strings{"EnergyCal", "ECalFit", "AddDetector", "RemoveDetector", "DetectorStatus",
                                              "FineTune", "GainStabilization", "About"}));
}

TEST_F(CommandsTest, BadArgumentsAndUnknownNamesAreShownAndChangeNothing) {
    ASSERT_TRUE(startOnline());
    // Each case pairs arguments with the expected outcome; every one, including the unknown name,
    // must add exactly one operator message.
    const struct {
        const char* name;
        Strings args;
        CommandOutcome outcome;
    } cases[] = {
        {"PresetRealTime", {"0"}, CommandOutcome::Failed},
        {"PresetRealTime", {"ten"}, CommandOutcome::Failed},
        {"LoadSpectrum", {"5"}, CommandOutcome::Failed},
        {"TwoInstrumentView", {}, CommandOutcome::Failed},
        {"SaveOnEnd", {"maybe"}, CommandOutcome::Failed},
        {"Launch", {}, CommandOutcome::Unknown},
    };
    const AppState before = app.workstation().state;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t shown = t.op.messages().size();
        EXPECT_EQ(commands.run(c.name, c.args), c.outcome);
        EXPECT_EQ(t.op.messages().size(), shown + 1);
    }
    EXPECT_EQ(app.workstation().state.presetRealTime, before.presetRealTime);
    EXPECT_EQ(app.workstation().state.view.twoInstrumentView, before.view.twoInstrumentView);
    // "maybe" is rejected, so save-on-end stays off.
    EXPECT_FALSE(app.engine().saveOnEnd);
}

TEST_F(CommandsTest, PeakSearchMethodChoosesTheSearchAndRefusesOtherWords) {
    ASSERT_TRUE(startOnline());
    // "snr" selects the SNR search, which the settings store as 1; "classic" stores 0.
    EXPECT_EQ(commands.run("PeakSearchMethod", {"snr"}), CommandOutcome::Done);
    EXPECT_EQ(app.peaks().method(), PeakSearchMethod::Snr);
    EXPECT_EQ(app.workstation().settings.peakSearchMethod, 1);
    // A missing word and an unknown word each fail with one message and keep the method chosen
    // before.
    for (const Strings& args : {Strings{}, Strings{"fancy"}}) {
        const std::size_t shown = t.op.messages().size();
        EXPECT_EQ(commands.run("PeakSearchMethod", args), CommandOutcome::Failed);
        EXPECT_EQ(t.op.messages().size(), shown + 1);
        EXPECT_EQ(app.peaks().method(), PeakSearchMethod::Snr);
    }
    EXPECT_EQ(commands.run("PeakSearchMethod", {"classic"}), CommandOutcome::Done);
    EXPECT_EQ(app.workstation().settings.peakSearchMethod, 0);
}

// Select/Change stops the idle battery poll while the detector is changed; it used to run on.
TEST_F(CommandsTest, SelectChangeStopsTheIdleBatteryPoll) {
    ASSERT_TRUE(startOnline());
    // 31 idle seconds; the assert below shows the poll has run in that time, so a missing count
    // after the change means something.
    t.clock.advance(31000);
    // Counts the 'B' bytes in port 3's output, which this test treats as the poll.
    const auto polls = [&] { return std::count(ports.written(3).begin(), ports.written(3).end(), 'B'); };
    const auto before = polls();
    ASSERT_GT(before, 0);   // the poll runs while idle
    // The Yes answers the question SelectDetector asks before changing the detector.
    t.op.answers = {Answer::Yes};
    EXPECT_EQ(commands.run("SelectDetector"), CommandOutcome::Done);
    const auto afterChange = polls();
    // 95 more seconds with no new 'B' shows the poll does not resume after the change.
    t.clock.advance(95000);
    EXPECT_EQ(polls(), afterChange);
    EXPECT_EQ(app.workstation().screen.detectorSerial, "D-7");   // the chosen detector, back in the status bar
}

TEST_F(CommandsTest, TheLayoutChoicesAreCommandsToo) {
    ASSERT_TRUE(startOnline());
    int redraws = 0;
    // Counts redraw notifications, so a layout command must fire exactly one.
    app.workstation().moments.viewChanged.subscribe("test", [&] { ++redraws; });
    // "2" selects the combined two-instrument view, and "3" selects MCA 3 in the chooser.
    EXPECT_EQ(commands.run("TwoInstrumentView", {"2"}), CommandOutcome::Done);
    EXPECT_EQ(app.workstation().state.view.twoInstrumentView, TwoInstrumentView::Combined);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(commands.run("InstrumentChooser", {"3"}), CommandOutcome::Done);
    EXPECT_EQ(app.workstation().state.view.chooser, InstrumentChooser::Mca3);
}

// The Display menu's and the service panel's settings change through their commands only.
TEST_F(CommandsTest, DisplayCommandsChangeTheSettingsByTheDisplaysRules) {
    t.op.answers = {Answer::Yes};
    ASSERT_TRUE(app.start({"-Offline"}));
    Workstation& w = app.workstation();
    const Settings& s = w.settings;
    // Each case runs a command and then checks the resulting settings with a predicate, because
    // several of these rules change the requested value.
    const struct {
        const char* name;
        Strings args;
        std::function<bool()> holds;
    } cases[] = {
        {"YAxis", {"log"}, [&] { return s.yAxis == YAxisScale::Logarithmic; }},
        {"Smoothing", {"16"}, [&] { return s.smoothFactor == 16; }},
        {"Smoothing", {"7"}, [&] { return s.smoothFactor == 1; }},   // not offered: unsmoothed
        {"Grid", {"labels"}, [&] { return !s.showGridChecked && s.showAxisLabels; }},
        {"Axes", {"off"}, [&] { return !s.displayChecked; }},
        {"Persist", {"on"}, [&] { return s.persist; }},
        {"MainTraceStyle", {"bars"}, [&] { return s.mainTraceStyle == TraceStyle::Bars; }},
        {"DisplayOffset", {"500"}, [&] { return w.screen.displayOffsetChannels == 100; }},
        // No energy calibration: the energy axis is not taken.
        {"XAxis", {"keV"}, [&] { return !w.screen.xAxisInEnergy; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(commands.run(c.name, c.args), CommandOutcome::Done);
        EXPECT_TRUE(c.holds());
    }
    // An unknown trace style fails and leaves the previous choice, Bars, in place.
    EXPECT_EQ(commands.run("MainTraceStyle", {"dots"}), CommandOutcome::Failed);
    EXPECT_EQ(s.mainTraceStyle, TraceStyle::Bars);

    // Colours: the operator's choice is taken, a cancelled choice changes nothing, and reset
    // brings the defaults back.
    t.op.colours = {ColourRef{0x0000FF}, std::nullopt};
    EXPECT_EQ(commands.run("ChooseColour", {"grid"}), CommandOutcome::Done);
    EXPECT_EQ(s.gridColor, ColourRef{0x0000FF});
    EXPECT_EQ(commands.run("ChooseColour", {"grid"}), CommandOutcome::Done);
    EXPECT_EQ(s.gridColor, ColourRef{0x0000FF});
    EXPECT_EQ(commands.run("ResetColours"), CommandOutcome::Done);
    // Reset is checked against a default-constructed Settings.
    EXPECT_EQ(s.gridColor, Settings{}.gridColor);
}

// A question nobody answers would throw in the middle of a start or a close: each has its answerer.
TEST_F(CommandsTest, EveryQuestionTheSequencesAskIsAnswered) {
    // Collects each start or close question's name and answered() flag, so a failure names the
    // question left without an answerer.
    const StartCloseSteps& s = app.steps();
    const std::pair<std::string, bool> questions[] = {
        {s.findInstrument.name(), s.findInstrument.answered()},
        {s.readIdentity.name(), s.readIdentity.answered()},
        {s.selectDetector.name(), s.selectDetector.answered()},
        {s.applySetting.name(), s.applySetting.answered()},
        {s.setHighVoltage.name(), s.setHighVoltage.answered()},
        {s.loadSpectrumFile.name(), s.loadSpectrumFile.answered()},
        {s.clearSpectrum.name(), s.clearSpectrum.answered()},
        {s.startAcquisition.name(), s.startAcquisition.answered()},
        {s.stopAcquisition.name(), s.stopAcquisition.answered()},
        {s.saveSpectrumAs.name(), s.saveSpectrumAs.answered()},
        {"save spectrum", app.workstation().moments.saveSpectrum.answered()},
    };
    for (const auto& [name, answered] : questions) EXPECT_TRUE(answered) << name;
    // These two are checked with empty() instead of answered().
    EXPECT_FALSE(s.loadLibrary.empty());
    EXPECT_FALSE(s.saveDetectorTable.empty());
}

// A plain test, not the fixture: a bare Commands built on a fresh TestWorkstation's operator shows
// the wiring rules in isolation.
TEST(CommandLayer, ADuplicateNameOrAnUnansweredQuestionIsAWiringFault) {
    testing::TestWorkstation t;
    Commands commands(t.op);
    commands.add("Start", [] {});
    // A name may be registered only once; the second add throws.
    EXPECT_THROW(commands.add("Start", [] {}), WiringError);
    Question<bool()> question{"find MCA 1"};
    // Asking a question that has no answerer throws; a second answerer throws too, and the first
    // one stays, so the call returns true.
    EXPECT_THROW(question(), WiringError);
    question.answer("instruments", [] { return true; });
    EXPECT_THROW(question.answer("someone else", [] { return false; }), WiringError);
    EXPECT_TRUE(question());
}

}  // namespace
}  // namespace mca
