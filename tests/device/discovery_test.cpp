// Finding and opening instruments against the simulated instrument in virtual time: MCA 1 at
// start, the second instrument and the instruments of the four-chart layout, with the port
// limits, the firmware-dependent questions and instruments that stop answering.
#include "device/instrument/discovery_first.h"
#include "device/instrument/discovery_four_chart.h"
#include "device/instrument/discovery_second.h"
#include "device/instrument/instrument_identity.h"

#include "core/settings_store.h"
#include "core/startup.h"
#include "sim/simulated_port.h"
#include "support/recording_steps.h"
#include "support/listening_ports.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mca {
namespace {

using testing::ListeningPorts;

// Records each hook call as one string, "name n" plus an optional detail, so a test can compare
// the exact order of calls, as in "applySetting 2 3" or "setHighVoltage 2 850".
struct RecordingHooks : DiscoveryHooks {
    std::vector<std::string> calls;
    // Returned by selectDetector; false makes the detector dialog count as cancelled, which the
    // second-instrument give-up cases use to end with NotInUse.
    bool detectorChosen = true;
    // Written into the session's settings by selectDetector; the tests expect this 850 in the HV
    // question and in the "setHighVoltage n 850" entry.
    double detectorVolts = 850;

    void clearSpectrum(Workstation&, int n) override { note("clearSpectrum", n); }
    void loadDetectorTable(Workstation&, int n) override { note("loadDetectorTable", n); }
    bool selectDetector(Workstation& w, int n) override {
        note("selectDetector", n);
        w.session(n).settings.highVoltage = detectorVolts;
        return detectorChosen;
    }
    void applySetting(Workstation&, int n, SettingStep step) override {
        // The step is recorded as its integer value, so the five steps the second instrument
        // applies appear as "applySetting 2 0" to "applySetting 2 4".
        note("applySetting", n, std::to_string(static_cast<int>(step)));
    }
    void setHighVoltage(Workstation&, int n, double volts) override {
        note("setHighVoltage", n, std::to_string(static_cast<int>(volts)));
    }
    void loadLastFiles(Workstation&, int n) override { note("loadLastFiles", n); }
    void clearAndRestart(Workstation&) override { calls.push_back("clearAndRestart"); }

    // Needs an exact match of the whole recorded string, including the instrument number and any
    // detail.
    bool called(const std::string& call) const { return std::count(calls.begin(), calls.end(), call) > 0; }
    // Counts entries that begin with the prefix (rfind at position 0), so "applySetting 2" would
    // count all five steps applied to instrument 2.
    int count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }

private:
    void note(const std::string& what, int n, const std::string& detail = {}) {
        calls.push_back(what + " " + std::to_string(n) + (detail.empty() ? "" : " " + detail));
    }
};

// The start sequence with MCA 1 found and identified by this subsystem.
class DiscoveryStartSteps : public testing::RecordingSteps {
public:
    // Plugs the real finding and identifying functions into the recording start sequence, so
    // startWorkstation drives this subsystem; w is held by reference and must outlive these
    // lambdas.
    explicit DiscoveryStartSteps(Workstation& w) {
        findAnswer = [&w] { return openFirstInstrument(w); };
        identityAnswer = [this, &w] {
            // Keeps the exact outcome, because the step itself only reports true for Read and the
            // tests need to tell Read from the other outcomes.
            identity = readFirstInstrumentIdentity(w);
            return identity == IdentityOutcome::Read;
        };
    }
    // Empty until the start sequence reaches the identity step.
    std::optional<IdentityOutcome> identity;
};

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    // Uses each case's name field as the gtest parameter name, so every row must have a unique
    // name made only of letters, digits and underscores.
    return info.param.name;
}

// Defaults describe an instrument with firmware 1.08, positive polarity and a 2000 V HV unit.
sim::InstrumentConfig instrumentWith(const std::string& serial, const std::string& firmware = "1.08",
                                     bool negative = false, int hvUnit = 2000) {
    sim::InstrumentConfig config;
    config.identity.serialNumber = serial;
    config.identity.firmware = firmware;
    config.identity.negativePolarity = negative;
    config.identity.hvUnitVolts = hvUnit;
    return config;
}

class DiscoveryTest : public ::testing::Test {
protected:
    DiscoveryTest() { t.writeAppFile("Library/VORALib.lib", "lib"); }

    // Searches the whole splash history rather than the current text, so a message that was later
    // replaced still counts.
    bool splashShown(const std::string& text) const {
        const auto& h = w.screen.splashHistory;
        return std::find(h.begin(), h.end(), text) != h.end();
    }
    // Runs the full start sequence with the recording steps; the operator's answers must be queued
    // in t.op beforehand.
    StartOutcome start(const std::vector<std::string>& arguments = {}) {
        return startWorkstation(w, arguments, steps);
    }

    // Member order matters: members are built in declaration order, so the clock in t exists
    // before simPorts, ports wraps simPorts, and w takes ports and t's parts before steps captures
    // w.
    testing::TestWorkstation t;
    sim::SimulatedPortProvider simPorts{t.clock};
    // Wraps the simulated ports so tests can read what was written to a port and make a port drop
    // a chosen command.
    ListeningPorts ports{simPorts};
    Workstation w{Platform{t.clock, t.clock, t.clock, t.op, t.desktop, ports}, "VORA-II MCA", t.app()};
    RecordingHooks hooks;
    DiscoveryStartSteps steps{w};
};

// --- MCA 1 at start -------------------------------------------------------------------------

struct FirmwareCase {
    const char* name;
    const char* firmware;
    bool negative;
    int hvUnit;
    // Whether the polarity and HV unit queries are sent, which in these rows happens only for
    // firmware 1.08 and later.
    bool asked;             // polarity and HV unit queried
    // Revision107 expects the 2000 V default although its instrument reports 1500; HvUnitReadsZero
    // expects 2000 because a reported 0 is not used.
    int expectedHvUnit;
    // Gets an N suffix only for a negative instrument that was asked, so the negative 1.07
    // instrument still shows the bare serial.
    const char* statusText;
};

class DiscoveryFirmware : public DiscoveryTest, public ::testing::WithParamInterface<FirmwareCase> {};

TEST_P(DiscoveryFirmware, AsksPolarityAndHvUnitOnlyFromRevision108) {
    const FirmwareCase& c = GetParam();
    simPorts.place(3, instrumentWith("212345", c.firmware, c.negative, c.hvUnit));
    // The only question expected during this start is the HV question, answered No.
    t.op.answers = {Answer::No};   // the HV question
    ASSERT_EQ(start(), StartOutcome::Running);
    ASSERT_EQ(steps.identity, IdentityOutcome::Read);

    const InstrumentSession& s = w.session(1);
    EXPECT_TRUE(s.open);
    EXPECT_EQ(s.comNumber, 3);
    EXPECT_EQ(s.serialNumber, "212345");
    EXPECT_EQ(s.firmwareText, c.firmware);
    EXPECT_EQ(s.hvFullScale, c.expectedHvUnit);
    // A negative instrument counts as negative only when its polarity was asked.
    EXPECT_EQ(s.hvNegative, c.asked && c.negative);
    EXPECT_EQ(w.screen.instrumentStatus[0].serial, c.statusText);

    const std::string& written = ports.written(3);
    // Looks only at the bytes written after the first 'f', so earlier traffic on the port cannot
    // match the two query characters checked next.
    const std::string afterFirmware = written.substr(written.find('f'));
    EXPECT_EQ(afterFirmware.find('%') != std::string::npos, c.asked) << written;
    EXPECT_EQ(afterFirmware.find('2') != std::string::npos, c.asked) << written;
    EXPECT_TRUE(splashShown("Reading VORA-II #212345 Firmware Revision"));
    EXPECT_EQ(w.screen.splashCaption, "VORA-II #212345");
}

INSTANTIATE_TEST_SUITE_P(
    Discovery, DiscoveryFirmware,
    ::testing::Values(FirmwareCase{"Revision108Negative", "1.08", true, 1500, true, 1500, "212345N"},
                      FirmwareCase{"Revision110Positive", "1.10", false, 1000, true, 1000, "212345"},
                      FirmwareCase{"Revision107", "1.07", true, 1500, false, 2000, "212345"},
                      FirmwareCase{"HvUnitReadsZero", "1.08", false, 0, true, 2000, "212345"}),
    caseName<FirmwareCase>);

// The search goes up to COM250 but an instrument there is never taken: the port-limit cases show
// MCA 1 is found only up to COM197.
TEST_F(DiscoveryTest, AnInstrumentOnCom250IsNotFoundAlthoughTheSearchReachesIt) {
    simPorts.place(250, instrumentWith("212345"));
    t.op.answers = {Answer::Yes};   // open offline
    ASSERT_EQ(start(), StartOutcome::Running);
    EXPECT_TRUE(w.state.offline);
    EXPECT_FALSE(w.session(1).open);
    EXPECT_FALSE(w.session(1).port);
    EXPECT_TRUE(splashShown("Looking for VORA-II on COM1"));
    EXPECT_TRUE(splashShown("Looking for VORA-II on COM250"));
    EXPECT_FALSE(splashShown("Looking for VORA-II on COM251"));   // the search stopped there
    EXPECT_EQ(t.op.questions(), std::vector<std::string>{"VORA-II Not Found.  Open in Offline Mode?"});
    // Opening COM250 again succeeds only if the search closed it after trying it.
    EXPECT_NO_THROW(simPorts.open(250, 115200));   // its port was closed again
}

// Instruments on COM4 and COM6: the search takes COM4 and never shows COM5.
TEST_F(DiscoveryTest, TheSearchStopsAtTheFirstInstrument) {
    simPorts.place(4, instrumentWith("214444"));
    simPorts.place(6, instrumentWith("216666"));
    ASSERT_TRUE(openFirstInstrument(w));
    EXPECT_EQ(w.session(1).comNumber, 4);
    EXPECT_FALSE(splashShown("Looking for VORA-II on COM5"));
    EXPECT_EQ(w.screen.splashText, "Reading Battery Voltage");
    // openFirstInstrument only finds the port; the session is marked open by
    // readFirstInstrumentIdentity.
    EXPECT_FALSE(w.session(1).open);   // marked open once its identity is read
}

TEST_F(DiscoveryTest, ComSwitchTriesOnlyItsPortAndKeepsTheUsableRange) {
    simPorts.place(3, instrumentWith("212345"));
    simPorts.place(198, instrumentWith("219898"));
    // A forced port beyond COM197 is refused even though an instrument waits there, and no other
    // port, COM3 included, is tried instead.
    w.state.forcedComPort = 198;
    EXPECT_FALSE(openFirstInstrument(w));
    EXPECT_FALSE(splashShown("Looking for VORA-II on COM3"));
    w.state.forcedComPort = 3;
    EXPECT_TRUE(openFirstInstrument(w));
}

TEST_F(DiscoveryTest, SpecifyComPortWithTheDialogCancelledGoesOnToTheOfflineQuestion) {
    simPorts.place(3, instrumentWith("212345"));
    writeSetting(w, "SpecifyCOMPort", "1");
    // A nullopt text input stands for the operator cancelling the port dialog.
    t.op.textInputs = {std::nullopt};
    t.op.answers = {Answer::Yes};
    ASSERT_EQ(start(), StartOutcome::Running);
    EXPECT_TRUE(w.state.offline);
    EXPECT_TRUE(ports.written(3).empty());   // no port was tried
    EXPECT_EQ(t.op.questions(), std::vector<std::string>{"VORA-II Not Found.  Open in Offline Mode?"});
}

TEST_F(DiscoveryTest, SpecifyComPortTriesTheChosenPortOnly) {
    simPorts.place(3, instrumentWith("213333"));
    simPorts.place(7, instrumentWith("217777"));
    writeSetting(w, "SpecifyCOMPort", "1");
    // The operator types COM7, so COM3 is skipped although it also holds an instrument.
    t.op.textInputs = {std::string("COM7")};
    t.op.answers = {Answer::No};
    ASSERT_EQ(start(), StartOutcome::Running);
    EXPECT_EQ(w.session(1).serialNumber, "217777");
    EXPECT_TRUE(ports.written(3).empty());
    // The typed port is stored as text, here "COM7".
    EXPECT_EQ(readSetting(w, "LastExplicitPortNum", ""), "COM7");
}

TEST_F(DiscoveryTest, MonitoringNetworkModeTakesRadNetAndAsksNoSerialPolarityOrHvUnit) {
    simPorts.place(3, instrumentWith("212345", "1.08", true, 1500));
    t.op.answers = {Answer::No};
    // -RNMODE gives the serial number "RadNet" without sending '@', and skips the '%' query,
    // leaving the 2000 V default and positive polarity although the instrument reports 1500 V and
    // negative.
    ASSERT_EQ(start({"-RNMODE"}), StartOutcome::Running);
    ASSERT_EQ(steps.identity, IdentityOutcome::Read);
    const InstrumentSession& s = w.session(1);
    EXPECT_EQ(s.serialNumber, "RadNet");
    EXPECT_EQ(s.hvFullScale, 2000);
    EXPECT_FALSE(s.hvNegative);
    const std::string& written = ports.written(3);
    EXPECT_EQ(written.find('@'), std::string::npos);
    EXPECT_EQ(written.find('%'), std::string::npos);
    EXPECT_NE(written.find('f'), std::string::npos);
}

struct SilenceCase {
    const char* name;
    // Passed to ports.ignore, so the instrument on COM3 never sees this command.
    const char* ignored;       // the command the instrument never receives
    // Dropping "U" loses the instrument during the search; dropping '@' or 'f' still finds it, and
    // only identification goes silent.
    bool foundOnPort;          // it still answered "U"
};

class DiscoverySilence : public DiscoveryTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(DiscoverySilence, ASilentInstrumentEndsInNotFoundWithinTheBound) {
    const SilenceCase& c = GetParam();
    simPorts.place(3, instrumentWith("212345"));
    ports.ignore(3, c.ignored);
    EXPECT_EQ(openFirstInstrument(w), c.foundOnPort);
    if (!c.foundOnPort) return;
    const auto before = t.clock.steadyMilliseconds();
    EXPECT_EQ(readFirstInstrumentIdentity(w), IdentityOutcome::Silent);
    // Measured in virtual time: the silent identification must give up within 250 ms plus two
    // reply patiences plus one second.
    EXPECT_LE(t.clock.steadyMilliseconds() - before, 250 + 2 * kReplyPatienceMs + 1000);
    EXPECT_FALSE(w.session(1).open);
    EXPECT_FALSE(w.session(1).port);
    // Reopening COM3 succeeds only if the failed identification closed the port.
    EXPECT_NO_THROW(simPorts.open(3, 115200));
}

INSTANTIATE_TEST_SUITE_P(Discovery, DiscoverySilence,
                         ::testing::Values(SilenceCase{"AnswersNothing", "U", false},
                                           SilenceCase{"NoSerialNumber", "@", true},
                                           SilenceCase{"NoFirmwareRevision", "f", true}),
                         caseName<SilenceCase>);

// A revision such as "1.0x" is found on its port but refused at identification, with one message
// to the operator.
TEST_F(DiscoveryTest, AFirmwareRevisionThatIsNoNumberIsReportedAndTheOpenFails) {
    simPorts.place(3, instrumentWith("212345", "1.0x"));
    ASSERT_TRUE(openFirstInstrument(w));
    EXPECT_EQ(readFirstInstrumentIdentity(w), IdentityOutcome::UnreadableFirmware);
    EXPECT_FALSE(w.session(1).open);
    EXPECT_EQ(t.op.messages(), std::vector<std::string>{"VORA-II #212345 reported the firmware revision \"1.0x\", "
                                                        "which is not a number. The instrument cannot be used."});
}

// --- Port limits of the three sequences -----------------------------------------------------

enum class Sequence { First, Second, FourChart };

struct LimitCase {
    const char* name;
    Sequence sequence;
    // The first and four-chart searches take instruments up to COM197, the second instrument
    // search only up to COM97.
    int comNumber;
    bool found;
};

class DiscoveryPortLimit : public DiscoveryTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(DiscoveryPortLimit, CountsOnlyInTheUsableRange) {
    const LimitCase& c = GetParam();
    simPorts.place(c.comNumber, instrumentWith("212345"));
    // Both answers are queued because a found instrument asks the HV question, while a missing one
    // can ask the offline question.
    t.op.answers = {Answer::No, Answer::Yes};   // the HV question, or the offline question
    switch (c.sequence) {
    case Sequence::First: EXPECT_EQ(openFirstInstrument(w), c.found); break;
    case Sequence::Second: EXPECT_EQ(openSecondInstrument(w, hooks) == OpenOutcome::Opened, c.found); break;
    case Sequence::FourChart: EXPECT_EQ(openInstrument(w, 3, hooks) == OpenOutcome::Opened, c.found); break;
    }
}

INSTANTIATE_TEST_SUITE_P(Discovery, DiscoveryPortLimit,
                         ::testing::Values(LimitCase{"FirstOnCom197", Sequence::First, 197, true},
                                           LimitCase{"FirstOnCom198", Sequence::First, 198, false},
                                           LimitCase{"FirstOnCom399", Sequence::First, 399, false},
                                           LimitCase{"SecondOnCom97", Sequence::Second, 97, true},
                                           LimitCase{"SecondOnCom98", Sequence::Second, 98, false},
                                           LimitCase{"SecondOnCom100", Sequence::Second, 100, false},
                                           LimitCase{"FourChartOnCom197", Sequence::FourChart, 197, true},
                                           LimitCase{"FourChartOnCom198", Sequence::FourChart, 198, false}),
                         caseName<LimitCase>);

// --- The second instrument ------------------------------------------------------------------

TEST_F(DiscoveryTest, SecondInstrumentIsRefusedOfflineAndWhileAcquiring) {
    // Each refusal shows its own message and returns before any hook runs or the hardware target
    // moves from 1.
    w.state.offline = true;
    EXPECT_EQ(openSecondInstrument(w, hooks), OpenOutcome::Refused);
    w.state.offline = false;
    w.state.acquiring = true;
    EXPECT_EQ(openSecondInstrument(w, hooks), OpenOutcome::Refused);
    EXPECT_EQ(t.op.messages(), (std::vector<std::string>{"Cannot open port to second MCA while offline.",
                                                         "Cannot open port to second MCA while acquiring."}));
    EXPECT_TRUE(hooks.calls.empty());
    EXPECT_EQ(w.state.hardwareTarget, 1);
}

TEST_F(DiscoveryTest, SecondInstrumentOpensBesideTheFirst) {
    simPorts.place(3, instrumentWith("213333"));
    simPorts.place(5, instrumentWith("215555", "1.08", true, 1500));
    // MCA 1 already holds COM3, so the second instrument is taken from COM5.
    w.session(1).port = ports.open(3, 115200);   // MCA 1 holds COM3, so the search passes it by
    w.session(1).open = true;
    t.op.answers = {Answer::Yes};
    ASSERT_EQ(openSecondInstrument(w, hooks), OpenOutcome::Opened);

    const InstrumentSession& s = w.session(2);
    EXPECT_TRUE(s.open);
    EXPECT_EQ(s.comNumber, 5);
    EXPECT_EQ(s.serialNumber, "215555");
    EXPECT_EQ(s.hvFullScale, 1500);
    EXPECT_EQ(w.screen.instrumentStatus[1].battery, "9.00");
    // The exact byte sequence "BN@" must appear in what was sent to COM5.
    EXPECT_NE(ports.written(5).find("BN@"), std::string::npos);
    EXPECT_EQ(t.op.questions(),
              std::vector<std::string>{"VORA-II # 215555 Found on COM 5.\rEnable High Voltage to 850 volts?"});
    // Hook order for the second instrument: clear, load the detector table, select the detector,
    // apply five settings in order, then set the 850 V from selectDetector because the HV question
    // was answered Yes.
    const std::vector<std::string> expected{"clearSpectrum 2",  "loadDetectorTable 2", "selectDetector 2",
                                            "applySetting 2 0", "applySetting 2 1",    "applySetting 2 2",
                                            "applySetting 2 3", "applySetting 2 4",    "setHighVoltage 2 850"};
    EXPECT_EQ(hooks.calls, expected);
    // The second status bar's texts.
    EXPECT_EQ(w.screen.instrumentStatus[1].serial, "215555N");
    EXPECT_EQ(w.screen.instrumentStatus[1].hvStatus, "On");
    EXPECT_EQ(w.screen.instrumentStatus[1].hvText, "850 V");
    EXPECT_EQ(w.state.view.twoInstrumentView, TwoInstrumentView::Combined);
    EXPECT_EQ(w.state.hardwareTarget, kScreenDecides);
}

TEST_F(DiscoveryTest, SecondInstrumentNotFoundBeepsAndSaysSo) {
    // COM98 is one past the second instrument's limit, so this instrument is not found.
    simPorts.place(98, instrumentWith("219898"));
    EXPECT_EQ(openSecondInstrument(w, hooks), OpenOutcome::NotFound);
    EXPECT_EQ(t.op.beeps(), 1);
    EXPECT_EQ(t.op.messages(), std::vector<std::string>{"VORA-II Not Found."});
    EXPECT_FALSE(w.session(2).open);
    EXPECT_EQ(w.state.hardwareTarget, kScreenDecides);
}

struct GiveUpCase {
    const char* name;
    bool detectorChosen;
    std::vector<Answer> answers;
    // An empty string means no command is dropped; otherwise this command never reaches the
    // instrument on COM5.
    const char* ignored;      // a command the instrument never receives, or ""
    OpenOutcome outcome;
};

class DiscoverySecondGivesUp : public DiscoveryTest, public ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(DiscoverySecondGivesUp, ClosesThePortAgain) {
    const GiveUpCase& c = GetParam();
    simPorts.place(5, instrumentWith("215555"));
    // Only a non-empty command is passed to ports.ignore.
    if (*c.ignored) ports.ignore(5, c.ignored);
    hooks.detectorChosen = c.detectorChosen;
    t.op.answers.assign(c.answers.begin(), c.answers.end());
    const auto before = t.clock.steadyMilliseconds();
    EXPECT_EQ(openSecondInstrument(w, hooks), c.outcome);
    // Whatever stops the open, it must give up within two reply patiences plus five seconds of
    // virtual time.
    EXPECT_LE(t.clock.steadyMilliseconds() - before, 2 * kReplyPatienceMs + 5000);
    EXPECT_FALSE(w.session(2).open);
    EXPECT_FALSE(w.session(2).port);
    // Every way of giving up returns the view to MCA 1 alone and closes COM5, which the reopen
    // below checks.
    EXPECT_EQ(w.state.view.twoInstrumentView, TwoInstrumentView::Mca1);
    EXPECT_EQ(w.state.hardwareTarget, kScreenDecides);
    EXPECT_NO_THROW(simPorts.open(5, 115200));
}

INSTANTIATE_TEST_SUITE_P(
    Discovery, DiscoverySecondGivesUp,
    ::testing::Values(GiveUpCase{"DetectorDialogCancelled", false, {}, "", OpenOutcome::NotInUse},
                      GiveUpCase{"AbortAtTheHvQuestion", true, {Answer::Abort}, "", OpenOutcome::NotInUse},
                      GiveUpCase{"BatteryNeverAnswers", true, {}, "B", OpenOutcome::NotFound},
                      GiveUpCase{"SerialNumberNeverComes", true, {}, "@", OpenOutcome::NotFound}),
    caseName<GiveUpCase>);

// --- Instrument n of the four-chart layout --------------------------------------------------

TEST_F(DiscoveryTest, FourChartInstrumentOpensAsAtStart) {
    simPorts.place(7, instrumentWith("217777"));
    // The first line of <serial>_Alias.txt becomes the alias; the CR LF ending is not part of it.
    t.writeAppFile("217777_Alias.txt", "Bench\r\n");
    t.op.answers = {Answer::Yes};
    ASSERT_EQ(openInstrument(w, 3, hooks), OpenOutcome::Opened);

    const InstrumentSession& s = w.session(3);
    EXPECT_TRUE(s.open);
    EXPECT_EQ(s.alias, "Bench");
    // 768 is the raw battery reading of a 9 V instrument.
    EXPECT_EQ(s.battery.raw, 768);   // 9 V
    EXPECT_TRUE(splashShown("Looking for VORA-II #3 on COM7"));
    EXPECT_TRUE(splashShown("Reading VORA-II #3 Serial Number"));
    // The alias appears in brackets after the serial, with a trailing space; the question below
    // keeps that space, giving two spaces before "Found".
    EXPECT_EQ(w.screen.splashCaption, "VORA-II #217777 (Bench) ");
    EXPECT_TRUE(hooks.called("setHighVoltage 3 850"));
    EXPECT_TRUE(hooks.called("loadLastFiles 3"));
    // The two bytes "zw" must appear in what was written to COM7.
    EXPECT_NE(ports.written(7).find("zw"), std::string::npos);   // alarm outputs off before the settings
    EXPECT_EQ(t.op.questions(), std::vector<std::string>{"VORA-II # 217777 (Bench)  Found on COM 7.\r"
                                                         "Enable High Voltage to 850 volts?"});
    EXPECT_EQ(w.state.hardwareTarget, kScreenDecides);
}

TEST_F(DiscoveryTest, AnAliasFileWithAnEmptyFirstLineGivesNoAliasAndNoChartTitle) {
    simPorts.place(7, instrumentWith("217777"));
    // Only the first line counts: it is empty, so "Bench" on the second line is not used.
    t.writeAppFile("217777_Alias.txt", "\r\nBench\r\n");
    t.op.answers = {Answer::No};
    ASSERT_EQ(openInstrument(w, 2, hooks), OpenOutcome::Opened);
    EXPECT_EQ(w.session(2).alias, "");
    EXPECT_TRUE(w.screen.chart1Title.empty());
}

struct FourChartNotFoundCase {
    const char* name;
    // When false, the "B" command is dropped, so an instrument that is present still goes
    // unanswered on its battery.
    bool batteryAnswers;     // the instrument is there but its battery reads zero otherwise
    bool instrumentThere;
    Answer answer;           // to "Open in Offline Mode?"
    OpenOutcome outcome;
};

class DiscoveryFourChartNotFound : public DiscoveryTest,
                                   public ::testing::WithParamInterface<FourChartNotFoundCase> {};

TEST_P(DiscoveryFourChartNotFound, AsksWhetherToGoOn) {
    const FourChartNotFoundCase& c = GetParam();
    if (c.instrumentThere) simPorts.place(7, instrumentWith("217777"));
    if (!c.batteryAnswers) ports.ignore(7, "B");
    // The offline question comes first; the HV question follows only when the open carries on.
    t.op.answers = {c.answer, Answer::No};   // the offline question, then the HV question
    EXPECT_EQ(openInstrument(w, 4, hooks), c.outcome);
    EXPECT_EQ(t.op.beeps(), 1);
    EXPECT_TRUE(splashShown("VORA-II #4 not found"));
    ASSERT_GE(t.op.questions().size(), 1u);
    EXPECT_EQ(t.op.questions()[0], "VORA-II #4 Not Found.  Open in Offline Mode?");
    // The second transcript entry is titled "No Communication".
    EXPECT_EQ(t.op.transcript()[1].title, "No Communication");
    EXPECT_EQ(w.session(4).open, c.outcome == OpenOutcome::Opened);
    EXPECT_EQ(w.state.hardwareTarget, kScreenDecides);
}

// Yes with no instrument gives NotFound and No gives EndRequested; a present instrument whose
// battery is silent goes on with Yes and opens.
INSTANTIATE_TEST_SUITE_P(
    Discovery, DiscoveryFourChartNotFound,
    ::testing::Values(FourChartNotFoundCase{"NoInstrumentYes", true, false, Answer::Yes, OpenOutcome::NotFound},
                      FourChartNotFoundCase{"NoInstrumentNo", true, false, Answer::No, OpenOutcome::EndRequested},
                      FourChartNotFoundCase{"SilentBatteryYesGoesOn", false, true, Answer::Yes, OpenOutcome::Opened},
                      FourChartNotFoundCase{"SilentBatteryNo", false, true, Answer::No, OpenOutcome::EndRequested}),
    caseName<FourChartNotFoundCase>);

TEST_F(DiscoveryTest, FieldStationOpensTheSecondInstrumentAndTheLogsAfterMca1) {
    // An OSKA TALVO field station with automatic connection to the second instrument and the met
    // logs set.
    w.state.edition = *editionFromTitle("OSKA TALVO");
    w.state.fieldStation = true;
    w.settings.autoConnectMca2 = true;
    w.settings.autoConnectMet = true;
    w.settings.acqTime = 600;
    simPorts.place(2, instrumentWith("212222"));
    simPorts.place(4, instrumentWith("214444"));
    // Both HV questions are answered No, so the HV status stays "Off".
    t.op.answers = {Answer::No, Answer::No};   // the HV questions of MCA 1 and the second
    ASSERT_EQ(openInstrument(w, 1, hooks), OpenOutcome::Opened);
    EXPECT_EQ(w.session(1).comNumber, 2);
    EXPECT_EQ(w.session(2).comNumber, 4);
    EXPECT_TRUE(w.session(2).open);
    // The preset real time is taken from the acqTime setting, 600.
    EXPECT_EQ(w.state.presetRealTime, 600);
    EXPECT_TRUE(hooks.called("clearAndRestart"));
    EXPECT_EQ(w.screen.hvStatus, "Off");
    // This edition names the instrument OSKA in the splash text instead of VORA-II.
    EXPECT_TRUE(splashShown("Looking for OSKA #1 on COM2"));
}

}  // namespace
}  // namespace mca
