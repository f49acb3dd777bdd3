// The acquisition engine in virtual time: Start and its refusal, the tick, presets, late ticks,
// Clear in the four-chart layout, the end-of-acquisition sound and a link that dies.
#include "device/engine/acquisition_engine.h"

#include "core/atomic_file.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

namespace mca {
namespace {

using testing::TestWorkstation;
using Strings = std::vector<std::string>;

// Notes the engine's moments by name, in order.
struct RecordingHooks {
    // Each moment is subscribed under the key "test", and every lambda captures this, so the hooks
    // object must outlive the workstation's subscriptions, which holds here because the fixture
    // declares it after the workstation it listens to.
    explicit RecordingHooks(Workstation& w) {
        Moments& m = w.moments;
        m.tickCounted.subscribe("test", [this] {
            calls.push_back("redraw");
            if (onRedraw) onRedraw();
        });
        m.spectrumCleared.subscribe("test", [this] { calls.push_back("cleared"); });
        m.saveSpectrum.answer("test", [this](int, const std::filesystem::path& file) {
            calls.push_back("save " + file.filename().string());
        });
        m.doneWindowWanted.subscribe("test", [this] { calls.push_back("done"); });
        m.stabilizationTick.subscribe("test", [this](int tick) { calls.push_back("stabilize " + std::to_string(tick)); });
    }
    Strings calls;
    // Runs inside each redraw moment, after "redraw" is recorded, so a test can act in the middle
    // of a tick, as the late-tick test does by moving the clock forward.
    std::function<void()> onRedraw;
    int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

// Three-byte records: count n at channel c, repeated.
std::string records(int n, int channel, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) {
        s += '\xFF';
        s += static_cast<char>((n << 4) | (channel >> 8));
        s += static_cast<char>(channel & 0xFF);
    }
    return s;
}

class EngineTest : public ::testing::Test {
protected:
    // Every test starts with MCA 1 open under the "TREL MCA" edition; tests that need more
    // instruments open them themselves.
    EngineTest() {
        w.state.edition = *editionFromTitle("TREL MCA");
        w.state.hardwareTarget = kScreenDecides;
        open(1);
    }

    // The port record is registered before it is opened, and is kept in port[n] so a test can feed
    // it incoming bytes, read what was written or make it fail.
    std::shared_ptr<testing::PortRecord> open(int n) {
        auto record = t.ports.add(n);
        w.session(n).port = t.ports.open(n, 115200);
        w.session(n).open = true;
        w.session(n).comNumber = n;
        port[n] = record;
        return record;
    }

    // Advancing the virtual clock fires each tick that falls due on the way, so runSeconds(3) runs
    // three one-second ticks.
    void runSeconds(int seconds) { t.clock.advance(seconds * 1000LL); }

    // Declaration order matters: w refers into t, hooks subscribe on w, and the engine is built on
    // w, so each must be constructed after the one before it.
    TestWorkstation t;
    Workstation& w = *t;
    RecordingHooks hooks{w};
    AcquisitionEngine engine{w};
    std::map<int, std::shared_ptr<testing::PortRecord>> port;
};

TEST_F(EngineTest, StartSendsGoToEveryOpenInstrumentAndArmsTheTick) {
    open(3);
    w.state.quadLayout = true;
    w.state.view.chooser = InstrumentChooser::Mca3;
    ASSERT_TRUE(engine.startAcquisition());
    EXPECT_EQ(port[1]->written, "G");
    EXPECT_EQ(port[3]->written, "G");
    // The exact pause sequence of a Start is pinned here; the clear-and-restart test checks that
    // the same two pauses close a restart.
    EXPECT_EQ(t.clock.pauses(), (std::vector<int>{150, 15}));
    EXPECT_TRUE(w.state.acquiring);
    EXPECT_EQ(w.screen.indicator, "Acquiring");
    EXPECT_EQ(w.state.startDateText, "2026-12-11 09:30:00");
    EXPECT_TRUE(w.state.spectrumUnsaved);
    EXPECT_FALSE(w.screen.deadTimeMenuEnabled);
    EXPECT_FALSE(engine.startAcquisition());   // already running: nothing more
    EXPECT_EQ(port[1]->written, "G");
}

TEST_F(EngineTest, TickAccumulatesCountsRatesAndDeadTime) {
    engine.startAcquisition();
    port[1]->incoming = records(2, 100, 30) + records(1, 200, 30);
    runSeconds(1);
    const Spectrum& s = w.session(1).spectrum;
    // 30 records of count 2 at channel 100 give 60, and 30 of count 1 at channel 200 give 30, for
    // 90 in all.
    EXPECT_DOUBLE_EQ(s.counts[100], 60.0);
    EXPECT_DOUBLE_EQ(s.counts[200], 30.0);
    // The tick moves its tick counts into the running spectrum and empties them, keeping a copy in
    // lastTickCounts.
    EXPECT_EQ(s.tickCounts[100], 0);
    EXPECT_DOUBLE_EQ(s.lastTickCounts[100], 60.0);
    EXPECT_EQ(s.totalCounts, 90);
    EXPECT_DOUBLE_EQ(w.state.realTime, 1.0);
    EXPECT_EQ(w.screen.elapsedTime, "1");
    // 90 counts in one second of real time give 90 × 60 = 5400 counts per minute in the newest
    // rate slot.
    EXPECT_DOUBLE_EQ(w.session(1).rate.slot(0).countsPerMinute, 90 * 60.0);
    EXPECT_EQ(w.screen.instrumentStatus[0].counts, "90 cnts");
    EXPECT_EQ(w.screen.instrumentStatus[0].rate, "270 cpm");   // 5400 / 20
    EXPECT_EQ(w.screen.instrumentStatus[0].deadTime, "Correcting for 33.33% dead time");
    EXPECT_DOUBLE_EQ(w.session(1).serialFactor, 1.5);
    EXPECT_EQ(hooks.count("redraw"), 1);
}

TEST_F(EngineTest, RealTimePresetStopsInTheTickThatReachesIt) {
    w.state.presetRealTime = 10;
    w.state.presetRealTimeOn = true;
    engine.startAcquisition();
    // Thirty seconds pass, but the tick that reaches ten seconds stops the run, so neither real
    // time nor the stop time goes past ten seconds.
    runSeconds(30);
    EXPECT_FALSE(w.state.acquiring);
    EXPECT_DOUBLE_EQ(w.state.realTime, 10.0);
    // G is written by Start and R by the stop.
    EXPECT_EQ(port[1]->written, "GR");
    EXPECT_EQ(w.screen.indicator, "Acquisition Stopped");
    EXPECT_EQ(w.state.stopDateText, "2026-12-11 09:30:10");
    EXPECT_EQ(t.op.beeps(), 1);
}

TEST_F(EngineTest, StartIsRefusedWhenEveryArmedPresetIsMet) {
    w.state.presetCounts = 1000;
    w.state.presetCountsOn = true;
    w.session(1).spectrum.totalCounts = 1000;
    // Refusal writes nothing to the port; it only shows the preset message and beeps.
    EXPECT_FALSE(engine.startAcquisition());
    EXPECT_EQ(t.op.messages(), Strings{kPresetMetMessage});
    EXPECT_EQ(t.op.beeps(), 1);
    EXPECT_EQ(port[1]->written, "");
    EXPECT_FALSE(w.state.acquiring);

    // With the real-time preset armed and unmet, Start goes ahead and the first tick ends it.
    w.state.presetRealTime = 60;
    w.state.presetRealTimeOn = true;
    EXPECT_TRUE(engine.startAcquisition());
    runSeconds(1);
    EXPECT_FALSE(w.state.acquiring);
    EXPECT_DOUBLE_EQ(w.state.realTime, 1.0);
}

TEST_F(EngineTest, StartContinuesTheClockAndClearsOnlyTheRateHistory) {
    // Three seconds, a stop, five idle seconds and two more give 5 s of real time, because idle
    // time is not counted and the second Start keeps the first start time.
    engine.startAcquisition();
    runSeconds(3);
    engine.stopAcquisition();
    const std::string firstStart = w.state.startDateText;
    runSeconds(5);
    engine.startAcquisition();
    runSeconds(2);
    EXPECT_DOUBLE_EQ(w.state.realTime, 5.0);
    EXPECT_EQ(w.state.startDateText, firstStart);
}

TEST_F(EngineTest, ALateTickAddsAllTheTimeAndItsRateSpansIt) {
    engine.startAcquisition();
    bool delayed = false;
    hooks.onRedraw = [&] {
        if (!delayed) {
            delayed = true;
            t.clock.advance(4000);   // a long analysis inside the first tick
        }
    };
    // The first tick's redraw moves the clock 4 s ahead, so the next processed tick comes 5 s
    // after it and adds all 5 s: real time becomes 1 + 5 = 6, and 300 counts over 5 s make 3600
    // cpm.
    runSeconds(1);
    port[1]->incoming = records(1, 50, 300);
    runSeconds(1);   // the tick 5 s after the last processed one
    EXPECT_DOUBLE_EQ(w.state.realTime, 6.0);
    EXPECT_DOUBLE_EQ(w.session(1).rate.slot(0).countsPerMinute, 300 / 5.0 * 60.0);
}

TEST_F(EngineTest, AnEarlyTickOnlyDecodes) {
    engine.startAcquisition();
    runSeconds(1);
    port[1]->incoming = records(1, 7, 5);
    // A tick that comes too soon after the last one decodes the port into tick counts but neither
    // accumulates them nor adds time; the next regular tick adds the 5 counts.
    engine.tick();   // 0 s after the last tick
    EXPECT_EQ(w.session(1).spectrum.tickCounts[7], 5);
    EXPECT_DOUBLE_EQ(w.session(1).spectrum.counts[7], 0.0);
    EXPECT_DOUBLE_EQ(w.state.realTime, 1.0);
    runSeconds(1);
    EXPECT_DOUBLE_EQ(w.session(1).spectrum.counts[7], 5.0);
}

TEST_F(EngineTest, BatteryIsRequestedEvery123Seconds) {
    engine.startAcquisition();
    // Only the Start command is written through 122 seconds; the battery request B follows at the
    // 123rd.
    runSeconds(122);
    EXPECT_EQ(port[1]->written, "G");
    runSeconds(1);
    EXPECT_EQ(port[1]->written, "GB");
}

TEST_F(EngineTest, ClearInFourChartsErasesOnlyTheChosenInstrument) {
    open(2);
    w.state.quadLayout = true;
    // With four charts shown, the chooser decides which instrument Clear erases: here MCA 2, while
    // MCA 1 keeps its 4 counts.
    w.state.view.chooser = InstrumentChooser::Mca2;
    engine.startAcquisition();
    port[1]->incoming = records(1, 10, 4);
    port[2]->incoming = records(1, 10, 6);
    runSeconds(1);
    engine.clearSpectrum();
    EXPECT_FALSE(w.state.acquiring);
    EXPECT_DOUBLE_EQ(w.session(1).spectrum.counts[10], 4.0);
    EXPECT_DOUBLE_EQ(w.session(2).spectrum.counts[10], 0.0);
    EXPECT_DOUBLE_EQ(w.state.realTime, 0.0);
    EXPECT_EQ(w.screen.indicator, "Spectrum Clear");
    EXPECT_TRUE(w.state.startDateText.empty());
    EXPECT_FALSE(w.state.spectrumUnsaved);
    EXPECT_TRUE(w.screen.deadTimeMenuEnabled);
    EXPECT_EQ(hooks.count("cleared"), 1);
    engine.startAcquisition();
    // Clear stopped the run, so MCA 2 has seen G, then R from the stop, then G again.
    EXPECT_EQ(port[2]->written, "GRG");
}

TEST_F(EngineTest, ClearAndRestartStartsAgainAfter300Ms) {
    engine.startAcquisition();
    runSeconds(2);
    engine.clearAndRestart();
    EXPECT_TRUE(w.state.acquiring);
    EXPECT_EQ(port[1]->written, "GRG");
    const auto& p = t.clock.pauses();
    // The last two pauses match a plain Start, so the restart is a Start that follows a 300 ms
    // pause.
    EXPECT_EQ(std::vector<int>(p.end() - 5, p.end()), (std::vector<int>{100, 100, 300, 150, 15}));
}

TEST_F(EngineTest, SoundChoices) {
    struct Case {
        bool noSound, ringOnce, ringUntil;
        int beeps;
        int doneWindows;
    };
    // Each case gets its own workstation with a one-second real-time preset, so the first tick
    // ends the run: noSound outweighs ringOnce and gives no beep, while ringUntil asks for the
    // done window in place of a beep.
    for (const Case& c : {Case{true, true, false, 0, 0}, Case{false, true, false, 1, 0}, Case{false, false, true, 0, 1}}) {
        TestWorkstation other;
        RecordingHooks h{*other};
        AcquisitionEngine e{*other};
        other->session(1).port = other.ports.open(other.ports.add(1) ? 1 : 1, 115200);
        other->session(1).open = true;
        other->settings.noSound = c.noSound;
        other->settings.ringOnce = c.ringOnce;
        other->settings.ringUntil = c.ringUntil;
        other->state.presetRealTime = 1;
        other->state.presetRealTimeOn = true;
        e.startAcquisition();
        other.clock.advance(1000);
        EXPECT_EQ(other.op.beeps(), c.beeps);
        EXPECT_EQ(h.count("done"), c.doneWindows);
    }
}

TEST_F(EngineTest, AVanishedInstrumentIsReportedAndItsSpectrumKept) {
    open(2);
    engine.startAcquisition();
    port[2]->incoming = records(1, 300, 8);
    // MCA 2 gets 8 counts at channel 300 from this tick; the early tick below decodes 2 more
    // before its port fails.
    runSeconds(1);
    port[2]->incoming = records(1, 300, 2);
    engine.tick();   // decoded into the tick counts, not yet accumulated
    port[2]->failing = true;
    // The tick that finds the dead link reports it and closes that session, yet the 2 counts
    // already decoded still reach the spectrum, giving 10.
    runSeconds(1);
    ASSERT_EQ(t.op.messages().size(), 1u);
    EXPECT_NE(t.op.messages()[0].find("MCA 2 on COM2 stopped answering"), std::string::npos);
    EXPECT_FALSE(w.session(2).open);
    EXPECT_DOUBLE_EQ(w.session(2).spectrum.counts[300], 10.0);
    EXPECT_TRUE(w.state.acquiring);   // MCA 1 goes on
    port[1]->failing = true;
    // Once the last open instrument fails, nothing is left to acquire from and the run stops.
    runSeconds(1);
    EXPECT_FALSE(w.state.acquiring);
    EXPECT_EQ(w.screen.indicator, "Acquisition Stopped");
}

TEST_F(EngineTest, NetworkModeLeavesTheHistogramToTheInstrument) {
    w.state.networkMode = true;
    w.state.presetRealTime = 12;
    w.state.presetRealTimeOn = true;
    engine.startAcquisition();
    port[1]->incoming = records(1, 10, 5);
    // In network mode the engine puts no incoming records into the spectrum, but the twelve-second
    // preset still ends the run within twenty seconds.
    runSeconds(20);
    EXPECT_DOUBLE_EQ(w.session(1).spectrum.counts[10], 0.0);
    EXPECT_FALSE(w.state.acquiring);
}

TEST_F(EngineTest, SaveOnEndNamesTheFileByTheStopTime) {
    engine.saveOnEnd = true;
    engine.startAcquisition();
    runSeconds(2);
    engine.stopByOperator();
    // The file name comes from the stop time, two seconds after the start, and the .usf name goes
    // to whichever handler answers saveSpectrum.
    EXPECT_EQ(hooks.count("save 2026 12 11 09-30-02.usf"), 1);
}

TEST_F(EngineTest, GainStabilizationRunsEveryTickWhenApplied) {
    w.settings.autoStab = true;
    engine.startAcquisition();
    runSeconds(2);
    // The stabilization moment carries a tick number that rises by one each tick.
    EXPECT_EQ(hooks.count("stabilize 1"), 1);
    EXPECT_EQ(hooks.count("stabilize 2"), 1);
    engine.clearSpectrum();
    // Clear sets the stabilization counter back to 1.
    EXPECT_EQ(engine.stabilizationTick(), 1);
}

TEST_F(EngineTest, EventLogIsWrittenWhenSwitchedOff) {
    // The application folders are created first so that the log file can be written.
    createApplicationFolders(w.folders);
    // Switching the log on gives no file; only switching it off yields the written file's path.
    EXPECT_FALSE(engine.setEventLog(true));
    engine.startAcquisition();
    port[1]->incoming = records(1, 1447, 2) + records(1, 564, 1);
    runSeconds(1);
    const auto file = engine.setEventLog(false);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->filename(), "2026 12 11 09-30-01.txt");
    // Each counted event becomes its own CRLF line, so a record of count 2 at channel 1447 writes
    // 1447 twice.
    EXPECT_EQ(readFileBytes(*file), "1447\r\n1447\r\n564\r\n");
    // A second switch-off, with the log already off, writes and returns nothing.
    EXPECT_FALSE(engine.setEventLog(false));
}

}  // namespace
}  // namespace mca
