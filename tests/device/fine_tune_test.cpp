// The fine-tune tool: the peak search and end rule on their own, then whole runs against the
// simulated instrument in virtual time: three steps up, the refusals at 0 and 255, cancel, and
// what is refused before anything is cleared.
#include "device/instrument/fine_tune.h"

#include "calibration/detector_databases.h"
#include "device/engine/acquisition_engine.h"
#include "device/wire/protocol.h"
#include "sim/simulated_port.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

namespace mca {
namespace {

using testing::TestWorkstation;
using Strings = std::vector<std::string>;

// ---- peak search and end rule

struct PeakCase {
    const char* name;
    int channels;
    int expected;
    // Each listed channel is set to its count before the search, and every other channel stays 0.
    std::vector<std::pair<int, double>> counts;   // channel, counts; the rest are 0
    int peak;
    double smoothed;
};

class FineTunePeakTable : public ::testing::TestWithParam<PeakCase> {};

// The search is expected to return the channel of the largest nine-channel mean and that mean
// itself.
TEST_P(FineTunePeakTable, FindsTheSmoothedMaximum) {
    const PeakCase& c = GetParam();
    std::array<double, kMaxChannels> counts{};
    for (const auto& [channel, n] : c.counts) counts[static_cast<std::size_t>(channel)] = n;
    const FineTunePeak p = findFineTunePeak(counts, c.channels, c.expected);
    EXPECT_EQ(p.channel, c.peak);
    EXPECT_DOUBLE_EQ(p.smoothed, c.smoothed);
}

// Worked rows: 900 at 700 gives 100 on 696..704 and the lowest, 696, wins the tie; 9000 at 1184
// lies beyond 662 + 4096/8 = 1174 and is ignored, leaving 90 at 700 as 10 from 696; the window is
// clipped so the centre stays four channels inside 0 and channels - 1 (4 and 251 for 256
// channels); an empty spectrum gives the window start, 500 - 1024/8 = 372.
INSTANTIATE_TEST_SUITE_P(
    FineTune, FineTunePeakTable,
    ::testing::Values(
        // s[j] is the mean of nine channels: 600 alone gives 100 over 596..604, 601 adds 9 more on 597..605.
        PeakCase{"SmoothedOverNineChannels", 4096, 662, {{600, 900}, {601, 81}}, 597, 109},
        PeakCase{"EqualMaximaGiveTheLowestChannel", 4096, 662, {{700, 900}}, 696, 100},
        PeakCase{"OnlyWithinAnEighthOfTheChannels", 4096, 662, {{662 + 512 + 10, 9000}, {700, 90}}, 696, 10},
        PeakCase{"WindowStopsFourChannelsAboveZero", 4096, 10, {{0, 900}}, 4, 100},
        PeakCase{"WindowStopsFourChannelsBelowTheTop", 256, 250, {{255, 900}}, 251, 100},
        PeakCase{"NothingCountedGivesTheWindowStart", 1024, 500, {}, 500 - 128, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// The first step passes the same value as previous and current, so it ends only on an offset of
// exactly zero; later steps end on reaching zero or on a change of sign.
TEST(FineTuneRule, TheOffsetReachesOrCrossesZero) {
    struct Case {
        const char* name;
        double previous;
        double current;
        bool ends;
    };
    for (const Case& c : {Case{"FirstStepExactlyZero", 0, 0, true}, Case{"FirstStepLow", -3.3, -3.3, false},
                          Case{"FirstStepHigh", 2.7, 2.7, false}, Case{"CrossedUpwards", -4.2, 1.8, true},
                          Case{"CrossedDownwards", 3.2, -0.8, true}, Case{"ReachedFromBelow", -4, 0, true},
                          Case{"ReachedFromAbove", 4, 0, true}, Case{"StillLow", -9.1, -3.9, false},
                          Case{"StillHigh", 8.5, 2.5, false}}) {
        EXPECT_EQ(fineTuneOffsetReachedZero(c.previous, c.current), c.ends) << c.name;
    }
}

TEST(FineTuneRule, LinesAreListedWithFourSignificantDigits) {
    EXPECT_EQ(fineTuneLineText(661.657), "661.7");
    EXPECT_EQ(fineTuneLineText(1460.82), "1461");
    EXPECT_EQ(fineTuneLineText(59.5409), "59.54");
}

// ---- whole runs against the simulated instrument

struct RecordingControl : FineGainControl {
    // Wraps the real control: every position the tool sends is logged in sent and the last pending
    // one in pending, then the call is passed on unchanged.
    explicit RecordingControl(FineGainControl& direct) : m_direct(direct) {}
    bool setFineGain(Workstation& w, int n, int position) override {
        sent.push_back(position);
        return m_direct.setFineGain(w, n, position);
    }
    void showPendingFineGain(Workstation& w, int n, int position) override {
        pending = position;
        m_direct.showPendingFineGain(w, n, position);
    }
    std::vector<int> sent;
    std::optional<int> pending;

private:
    FineGainControl& m_direct;
};

// Logs each hook the tool calls as a fixed string, so the three-step test can check their exact
// order.
struct RecordingToolHooks : FineTuneHooks {
    void showHardwarePanel(Workstation&) override { calls.push_back("hardware panel"); }
    void setMainWindowEnabled(Workstation&, bool enabled) override {
        calls.push_back(enabled ? "main window on" : "main window off");
    }
    void saveSpectrumAs(Workstation&) override { calls.push_back("save as"); }
    void showFullSpectrum(Workstation&) override { calls.push_back("full spectrum"); }
    void closeWindow(Workstation&) override { calls.push_back("closed"); }
    Strings calls;
};

// Notes, on every tick, whether the tool was marked active.
struct WatchingHooks {
    // Counts only ticks that arrive while fineTuneActive is false; the three-step run expects
    // none, so every engine tick of the run came while the tool was marked active.
    explicit WatchingHooks(Workstation& w) {
        w.moments.tickCounted.subscribe("test", [this, &w] { ticksOutsideTool += w.state.fineTuneActive ? 0 : 1; });
    }
    int ticksOutsideTool = 0;
};

struct Placement {
    std::uint64_t seed = 10;
    double hvVolts = 800;
    int fineGain = 124;
};

class FineTuneSimulated : public ::testing::Test {
protected:
    // The presets are set to known values so that expectPresetsRestored can check that each way
    // out of the tool leaves them as the operator had them.
    FineTuneSimulated() {
        // keV = ch + 2.7: Cs-137's 661.7 keV line belongs at channel 659.0. At 800 V, coarse x15 the
        // instrument puts 661.66 keV at E x (fine + 1) / 128 channels: 646 at fine 124, about 5.2
        // channels lower per step, so positions 125, 126 and 127 bring the peak to 651, 656.5 and
        // 661.7, the last one past 659.
        calibration.pointCount = 2;
        calibration.k = 1.0;
        calibration.d = 2.7;
        calibration.linearValid = true;
        calibration.linearQuality = 1.0;
        w.state.hardwareTarget = kScreenDecides;
        w.state.presetRealTime = 300;
        w.state.presetRealTimeOn = false;
        w.state.presetCounts = 5000;
        w.state.presetCountsOn = true;
    }

    // Places a simulated instrument at 3000 counts per second with the given seed on port 3, opens
    // it as session 1 and sends the high voltage before the fine gain.
    void place(const Placement& p) {
        sim::InstrumentConfig config;
        config.ratePerSecond = 3000;
        config.seed = p.seed;
        ports.place(3, config);
        w.session(1).port = ports.open(3, 115200);
        w.session(1).open = true;
        w.session(1).comNumber = 3;
        sendHighVoltage(Link{*w.session(1).port, t.clock, false}, p.hvVolts, w.session(1).hvFullScale);
        // Goes through the direct control, not the recording one, so control.sent starts empty and
        // lists only what the tool sends.
        direct.setFineGain(w, 1, p.fineGain);
    }

    // Reads the position the simulated instrument holds, which is independent of the session
    // settings.
    int instrumentFineGain() { return ports.instrument(3)->state().fineGain; }

    void expectPresetsRestored() const {
        EXPECT_EQ(w.state.presetRealTime, 300);
        EXPECT_FALSE(w.state.presetRealTimeOn);
        EXPECT_EQ(w.state.presetCounts, 5000);
        EXPECT_TRUE(w.state.presetCountsOn);
    }

    TestWorkstation t;
    sim::SimulatedPortProvider ports{t.clock};
    Workstation w{Platform{t.clock, t.clock, t.clock, t.op, t.desktop, ports}, "TREL MCA", t.app()};
    WatchingHooks engineHooks{w};
    AcquisitionEngine engine{w};
    DetectorDatabases databases;
    DirectFineGainControl direct{engine, databases};
    RecordingControl control{direct};
    RecordingToolHooks toolHooks;
    EnergyCalibration calibration;
    // The tool gets the recording control, so its sends and pending edits are logged before
    // reaching the direct control.
    FineTune tool{w, engine, control, toolHooks, calibration};
};

struct ThreeStepCase {
    const char* name;
    std::uint64_t seed;
    std::optional<int> pending;   // the position offered back when the last step overshot most
};

class FineTuneThreeSteps : public FineTuneSimulated, public ::testing::WithParamInterface<ThreeStepCase> {};

TEST_P(FineTuneThreeSteps, RaisesTheFineGainUntilThePeakCrossesItsChannel) {
    const ThreeStepCase& c = GetParam();
    // Both seeds start at 800 V and fine 124; the existing arithmetic puts the peak past channel
    // 659 only at 127, so exactly three positions are sent.
    place({c.seed, 800, 124});
    ASSERT_TRUE(tool.open());
    EXPECT_TRUE(w.state.fineTuneActive);
    EXPECT_EQ(tool.fineTune(), FineTuneOutcome::Completed);

    EXPECT_EQ(control.sent, (std::vector<int>{125, 126, 127}));
    EXPECT_EQ(instrumentFineGain(), 127);
    EXPECT_EQ(SelectedRecord(databases, 1)[field::kFineGain], "127");
    // With seed 10 nothing is left pending; with seed 5 the position before the last, 126, is
    // offered as a pending edit while 127 stays on the instrument.
    EXPECT_EQ(control.pending, c.pending);
    EXPECT_EQ(direct.pendingFineGain(1), c.pending);
    EXPECT_EQ(tool.progress().step, 3);
    // The run ended on a sign change: step 3's offset is positive and step 2's negative.
    EXPECT_GT(*tool.progress().offset, 0.0);
    EXPECT_LT(*tool.progress().previousOffset, 0.0);

    EXPECT_EQ(t.op.messages(), (Strings{"Make sure the Cs-137 source is on the detector.", kFineTuneCompleted}));
    // The acquisitions ended by their preset without a ring; only the completion beeps.
    EXPECT_EQ(t.op.beeps(), 1);
    EXPECT_EQ(engineHooks.ticksOutsideTool, 0);
    EXPECT_FALSE(tool.isOpen());
    EXPECT_FALSE(w.state.fineTuneActive);
    EXPECT_FALSE(w.state.acquiring);
    EXPECT_EQ(tool.label(), kFineTuneExiting);
    expectPresetsRestored();
    // Expected order: the hardware panel shows, the main window is disabled for the run, the full
    // spectrum shows, then the main window is enabled again before the tool closes.
    EXPECT_EQ(toolHooks.calls,
              (Strings{"hardware panel", "main window off", "full spectrum", "main window on", "closed"}));
}

INSTANTIATE_TEST_SUITE_P(FineTune, FineTuneThreeSteps,
                         ::testing::Values(ThreeStepCase{"LastStepCloserThanTheOneBefore", 10, std::nullopt},
                                           ThreeStepCase{"LastStepOvershootsMore", 5, 126}),
                         [](const auto& row) { return std::string(row.param.name); });

struct RefusalCase {
    const char* name;
    double hvVolts;
    int fineGain;
    const char* message;
};

class FineTuneRefusal : public FineTuneSimulated, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FineTuneRefusal, AtTheEndOfTheRangeNothingMoreIsSent) {
    // 700 V at fine 255 puts the line near channel 594, below 659; 1900 V at fine 0 near 927, above.
    const RefusalCase& c = GetParam();
    // Each placement starts the peak already past the end the gain could move it from, so the tool
    // refuses without sending any position and the instrument keeps its starting gain.
    place({10, c.hvVolts, c.fineGain});
    ASSERT_TRUE(tool.open());
    EXPECT_EQ(tool.fineTune(), FineTuneOutcome::Refused);
    EXPECT_TRUE(control.sent.empty());
    EXPECT_EQ(instrumentFineGain(), c.fineGain);
    EXPECT_EQ(t.op.messages().back(), c.message);
    // The tool stays for the operator to change the gain by hand, or to leave.
    EXPECT_TRUE(tool.isOpen());
    EXPECT_TRUE(w.state.fineTuneActive);
    EXPECT_TRUE(tool.fineTuneButtonEnabled());
    EXPECT_TRUE(tool.label().empty());

    // Cancelling after a refusal closes the tool, still sends nothing to the instrument, and
    // restores the presets.
    tool.cancel();
    EXPECT_FALSE(tool.isOpen());
    EXPECT_FALSE(w.state.fineTuneActive);
    EXPECT_EQ(instrumentFineGain(), c.fineGain);
    expectPresetsRestored();
}

INSTANTIATE_TEST_SUITE_P(FineTune, FineTuneRefusal,
                         ::testing::Values(RefusalCase{"PeakLowAtHighest", 700, 255, kFineGainAtHighest},
                                           RefusalCase{"PeakHighAtLowest", 1900, 0, kFineGainAtLowest}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(FineTuneSimulated, CancelEndsTheRunAndPutsTheOpeningPositionBack) {
    place({10, 800, 124});
    ASSERT_TRUE(tool.open());
    // During the second step's acquisition, once position 125 has been sent.
    TimerId press = 0;
    // The timer stops itself first so the cancel runs once; at 15000 ms the run is in its second
    // acquisition.
    press = t.clock.startTimer(15000, [&] {
        t.clock.stopTimer(press);
        tool.cancel();
    });
    EXPECT_EQ(tool.fineTune(), FineTuneOutcome::Cancelled);
    // Two sends: 125 for the second step, then the opening 124 put back on cancel.
    EXPECT_EQ(control.sent, (std::vector<int>{125, 124}));
    EXPECT_EQ(instrumentFineGain(), 124);
    EXPECT_FALSE(w.state.acquiring);
    EXPECT_FALSE(ports.instrument(3)->state().acquiring);
    EXPECT_FALSE(tool.isOpen());
    EXPECT_FALSE(w.state.fineTuneActive);
    EXPECT_EQ(tool.label(), kFineTuneExiting);
    EXPECT_EQ(t.op.messages(), Strings{"Make sure the Cs-137 source is on the detector."});
    expectPresetsRestored();
    // Nothing runs on after the tool has gone.
    const auto sentBefore = control.sent.size();
    // A further 60 s of virtual time sends nothing, so the cancelled run leaves no timer that
    // still acts.
    t.clock.advance(60000);
    EXPECT_EQ(control.sent.size(), sentBefore);
}

TEST_F(FineTuneSimulated, ClosingDuringARunCancels) {
    place({10, 800, 124});
    ASSERT_TRUE(tool.open());
    TimerId press = 0;
    // At 3000 ms the run is still in its first acquisition, before any step was sent.
    press = t.clock.startTimer(3000, [&] {
        t.clock.stopTimer(press);
        tool.close();
    });
    EXPECT_EQ(tool.fineTune(), FineTuneOutcome::Cancelled);
    // The only send is 124, the opening position put back by the close.
    EXPECT_EQ(control.sent, std::vector<int>{124});
    EXPECT_FALSE(w.state.fineTuneActive);
}

TEST_F(FineTuneSimulated, AnInstrumentThatGoesAwayStopsTheRunWithoutWalkingTheGain) {
    place({10, 800, 124});
    ASSERT_TRUE(tool.open());
    TimerId unplug = 0;
    // Removing the port at 5000 ms, during the first acquisition, interrupts the run.
    unplug = t.clock.startTimer(5000, [&] {
        t.clock.stopTimer(unplug);
        ports.vanish(3);
    });
    EXPECT_EQ(tool.fineTune(), FineTuneOutcome::Interrupted);
    // Nothing is sent, not even the opening position, and the tool stays open with its button
    // enabled for another try.
    EXPECT_TRUE(control.sent.empty());
    EXPECT_TRUE(tool.isOpen());
    EXPECT_TRUE(tool.fineTuneButtonEnabled());
    tool.close();
    expectPresetsRestored();
}

TEST_F(FineTuneSimulated, WithoutALineNothingIsCleared) {
    place({10, 800, 124});
    ASSERT_TRUE(tool.open());
    w.session(1).spectrum.counts[100] = 5;
    // An empty nuclide, an empty line and a line that is not a number each end the run before it
    // starts.
    for (const auto& [nuclide, line] : {std::pair{"", "661.7"}, {"Cs-137", ""}, {"Cs-137", "keV"}}) {
        tool.nuclide = nuclide;
        tool.lineEnergy = line;
        EXPECT_EQ(tool.fineTune(), FineTuneOutcome::NotStarted) << nuclide << "/" << line;
    }
    EXPECT_EQ(t.op.messages(), (Strings(3, kFineTuneNeedsLine)));
    // Channel 100 keeps its 5 counts and the count preset keeps 5000, so nothing is cleared or
    // changed before the line is checked.
    EXPECT_EQ(w.session(1).spectrum.counts[100], 5);
    EXPECT_EQ(w.state.presetCounts, 5000);
    EXPECT_TRUE(tool.isOpen());
}

TEST_F(FineTuneSimulated, AnUnsavedSpectrumIsOfferedForSavingFirst) {
    // At 700 V and fine 255 every run ends in a refusal, so each pass stays short and the tool
    // stays open until the cancel.
    place({10, 700, 255});
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        toolHooks.calls.clear();
        w.state.spectrumUnsaved = true;
        // The single queued answer replies to the unsaved-spectrum question; save as must be
        // called only for Yes.
        t.op.answers = {answer};
        ASSERT_TRUE(tool.open());
        tool.fineTune();
        EXPECT_EQ(t.op.questions().back(), kFineTuneUnsavedQuestion);
        const bool saved = std::count(toolHooks.calls.begin(), toolHooks.calls.end(), "save as") == 1;
        EXPECT_EQ(saved, answer == Answer::Yes);
        tool.cancel();
    }
}

// Two refusals in one opening, then a close, must still leave the fixture's presets in place.
TEST_F(FineTuneSimulated, ASecondRunAfterARefusalKeepsTheOperatorsPresets) {
    place({10, 700, 255});
    ASSERT_TRUE(tool.open());
    EXPECT_EQ(tool.fineTune(), FineTuneOutcome::Refused);
    EXPECT_EQ(tool.fineTune(), FineTuneOutcome::Refused);
    tool.close();
    expectPresetsRestored();
}

TEST_F(FineTuneSimulated, OpensOnlyOnlineWithAnEnergyCalibration) {
    place({10, 800, 124});
    // An offline workstation refuses to open the tool even with a port open.
    w.state.offline = true;
    EXPECT_FALSE(tool.open());
    w.state.offline = false;
    // With no valid linear calibration the tool also refuses, stays inactive, and a run asked for
    // anyway never starts.
    calibration.linearValid = false;
    calibration.linearQuality = 0.0;
    EXPECT_FALSE(tool.open());
    EXPECT_FALSE(w.state.fineTuneActive);
    EXPECT_EQ(tool.fineTune(), FineTuneOutcome::NotStarted);
}

}  // namespace
}  // namespace mca
