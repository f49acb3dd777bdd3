// The device layer against the simulated instrument in the same process, in virtual time:
// identification, finding MCA 1 at start, a whole acquisition, the idle battery poll, and an
// instrument that goes away.
#include "device/engine/acquisition_engine.h"
#include "device/instrument/device_steps.h"
#include "device/instrument/identify.h"
#include "device/wire/protocol.h"
#include "calibration/detector_databases.h"

#include "core/startup.h"
#include "sim/gain.h"
#include "sim/simulated_port.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mca {
namespace {

// Each test gets a fresh workstation whose platform and simulated ports all share t.clock, so
// advancing that clock drives both the instrument's counting and the engine's timers.
class InstrumentLinkTest : public ::testing::Test {
protected:
    InstrumentLinkTest() {
        t.writeAppFile("Library/TREL.lib", "lib");
        sim::InstrumentConfig config;
        config.sources = {"cs137"};
        config.ratePerSecond = 3000;
        // A fixed seed gives the same simulated events on every run, so the peak position and
        // count checks below do not flicker.
        config.seed = 11;
        config.identity.serialNumber = "212345";
        // The fixture's instrument sits on COM3, and the tests below rely on that when they look
        // for it, vanish it or place others beside it.
        ports.place(3, config);
    }

    // Members are built in declaration order: ports needs t.clock, w needs ports, engine needs w,
    // and control needs all of them, so reordering these lines would hand out references to
    // unbuilt objects.
    testing::TestWorkstation t;
    sim::SimulatedPortProvider ports{t.clock};
    Workstation w{Platform{t.clock, t.clock, t.clock, t.op, t.desktop, ports}, "TREL MCA", t.app()};
    AcquisitionEngine engine{w};
    DetectorDatabases databases;
    HvRamp ramp{t.clock, t.clock};
    HardwareControl control{w, engine, databases, ramp};
    // The device layer's steps, with the detector chosen at once and no files.
    StartCloseSteps steps = [this] {
        StartCloseSteps s;
        registerDeviceSteps(s, w, engine, control);
        // The answer accepts whatever detector index it is offered, so start never stops to ask.
        s.selectDetector.answer("test", [](int) { return true; });
        s.loadSpectrumFile.answer("test", [](const std::filesystem::path&) {});
        s.saveSpectrumAs.answer("test", [] {});
        return s;
    }();
};

TEST_F(InstrumentLinkTest, IdentifiesAnInstrumentAndNothingElse) {
    // The last argument is the forced mode, which the final check of this test turns on.
    auto port = identifyOnPort(ports, 3, t.clock, false, false);
    ASSERT_TRUE(port);
    EXPECT_EQ(port->comNumber(), 3);
    // Releases COM3 before the same port is identified again below.
    port.reset();
    // No instrument was placed on COM4, so identification there finds nothing.
    EXPECT_FALSE(identifyOnPort(ports, 4, t.clock, false, false));
    // A forced port throws its first answer away and still finds the instrument.
    EXPECT_TRUE(identifyOnPort(ports, 3, t.clock, false, true));
}

TEST_F(InstrumentLinkTest, StartFindsTheInstrumentAndAcquiresItsSpectrum) {
    t.op.answers = {Answer::No};   // leave the HV question; the HV is set below
    ASSERT_EQ(startWorkstation(w, {}, steps), StartOutcome::Running);
    ASSERT_TRUE(w.session(1).open);
    EXPECT_EQ(w.session(1).comNumber, 3);
    // Exactly one splash line names COM3, so start looked there once and stopped.
    EXPECT_EQ(std::count(w.screen.splashHistory.begin(), w.screen.splashHistory.end(), "Looking for Model 415 on COM3"),
              1);

    sendHighVoltage(Link{*w.session(1).port, t.clock, false}, 800, w.session(1).hvFullScale);
    EXPECT_EQ(ports.instrument(3)->state().hvCode, 6553);   // 800 / 2000 x 16383
    w.state.presetRealTime = 10;
    w.state.presetRealTimeOn = true;
    ASSERT_TRUE(engine.startAcquisition());
    // Twelve seconds of virtual time run past the 10 s real-time preset, so the engine must have
    // stopped by itself, and the real time reads the preset exactly.
    t.clock.advance(12000);
    EXPECT_FALSE(w.state.acquiring);
    EXPECT_DOUBLE_EQ(w.state.realTime, 10.0);

    // The start sent the session's settings (no detector here), so the gain is the instrument's now.
    const Spectrum& s = w.session(1).spectrum;
    // The channel where the 661.657 keV line should fall, given the gain the instrument now holds.
    const double predicted = sim::predictChannel(661.657, ports.instrument(3)->state().gain());
    // The peak is searched from 80 % to 120 % of the predicted channel; for a prediction of 500
    // that is channels 400 up to, but not including, 600.
    const auto from = s.counts.begin() + static_cast<long>(predicted * 0.8);
    const auto peak = std::max_element(from, s.counts.begin() + static_cast<long>(predicted * 1.2)) - s.counts.begin();
    // The tolerance grows with the channel: a prediction of 500 allows 3 + 5 = 8 channels.
    EXPECT_NEAR(static_cast<double>(peak), predicted, 3.0 + predicted * 0.01);
    // A loose floor, well under what 3000 events per second over 10 s could give.
    EXPECT_GT(s.totalCounts, 10000);
    EXPECT_EQ(w.session(1).errorCount, 0);
}

TEST_F(InstrumentLinkTest, AnInstrumentAboveCom197DoesNotCount) {
    // Removing the fixture's COM3 instrument leaves only the one on COM198, which start does not
    // search.
    ports.vanish(3);
    ports.place(198);
    t.op.answers = {Answer::Yes};   // offline
    ASSERT_EQ(startWorkstation(w, {}, steps), StartOutcome::Running);
    EXPECT_TRUE(w.state.offline);
    EXPECT_FALSE(w.session(1).open);
}

TEST_F(InstrumentLinkTest, ComSwitchTriesOnlyThatPort) {
    // The fixture's COM3 instrument is still present, so a session on COM5 and a single search
    // line show that only the named port was tried.
    ports.place(5);
    t.op.answers = {Answer::No};
    ASSERT_EQ(startWorkstation(w, {"-COM", "5"}, steps), StartOutcome::Running);
    EXPECT_EQ(w.session(1).comNumber, 5);
    EXPECT_EQ(std::count_if(w.screen.splashHistory.begin(), w.screen.splashHistory.end(),
                            [](const std::string& s) { return s.rfind("Looking for", 0) == 0; }),
              1);
}

TEST_F(InstrumentLinkTest, IdlePollReadsTheBatteryEveryThirtySeconds) {
    // The port is opened directly, without start, so nothing but the idle poll talks to the
    // instrument.
    w.session(1).port = ports.open(3, 115200);
    w.session(1).open = true;
    engine.startIdlePoll();
    // At 29 s no reading has been taken; the single second more below reaches the 30 s poll.
    t.clock.advance(29000);
    EXPECT_TRUE(w.screen.instrumentStatus[0].battery.empty());
    t.clock.advance(1000);
    EXPECT_GT(w.session(1).battery.raw, 200);
    EXPECT_EQ(w.screen.instrumentStatus[0].battery.size(), 4u);   // "8.95" and the like
}

TEST_F(InstrumentLinkTest, AVanishedInstrumentLeavesItsSpectrum) {
    w.session(1).port = ports.open(3, 115200);
    w.session(1).open = true;
    w.session(1).comNumber = 3;
    sendHighVoltage(Link{*w.session(1).port, t.clock, false}, 800, w.session(1).hvFullScale);
    engine.startAcquisition();
    // Three seconds of counting give a spectrum to keep before the instrument goes.
    t.clock.advance(3000);
    const double before = w.session(1).spectrum.sum();
    ASSERT_GT(before, 0.0);
    ports.vanish(3);
    // Two more seconds let the engine notice the silent port and end the acquisition.
    t.clock.advance(2000);
    EXPECT_FALSE(w.state.acquiring);
    EXPECT_FALSE(w.session(1).open);
    // The counts gathered before the loss stay in the spectrum rather than being cleared.
    EXPECT_GE(w.session(1).spectrum.sum(), before);
    ASSERT_EQ(t.op.messages().size(), 1u);
    EXPECT_NE(t.op.messages()[0].find("stopped answering"), std::string::npos);
}

}  // namespace
}  // namespace mca
