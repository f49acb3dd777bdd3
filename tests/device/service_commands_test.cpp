// The service controls: when they are offered, their refusals with the exact words, and their
// commands against the simulated instrument in virtual time.
#include "device/instrument/service_commands.h"

#include "core/atomic_file.h"
#include "sim/simulated_port.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace mca {
namespace {

// MCA 1 is the simulated instrument on COM2, with the marker file in place.
class ServiceCommandsTest : public ::testing::Test {
protected:
    // Each test starts with MCA 1 open on COM2 at the instrument baud, firmware 1.08, its database
    // loaded and shown, and the marker file that offers the service controls.
    explicit ServiceCommandsTest(const std::string& title = "TREL MCA") : w(platform(), title, t.app()) {
        w.state.edition = *editionFromTitle(title);
        t.writeAppFile(std::string(kServiceMarkerFile), "");
        sim::InstrumentConfig config;
        config.identity.serialNumber = "213579";
        config.identity.hvUnitVolts = 1500;
        config.identity.negativePolarity = true;
        // The instrument pointer reads the simulated state to prove what a command did or did not
        // change.
        instrument = &ports.place(2, config);
        InstrumentSession& s = w.session(1);
        s.port = ports.open(2, kInstrumentBaud);
        s.open = true;
        // Revision 1.08 is new enough to be asked for polarity and HV unit; a test below lowers it
        // to 1.07 to show the opposite.
        s.firmwareRevision = 1.08;
        databases.markLoaded(1);
        control.showInstrument(1);
    }

    Platform platform() { return Platform{t.clock, t.clock, t.clock, t.op, t.desktop, ports}; }
    const sim::InstrumentState& state() const { return instrument->state(); }

    testing::TestWorkstation t;
    sim::SimulatedPortProvider ports{t.clock};
    sim::Instrument* instrument = nullptr;
    // w is built in the initializer list from platform(), which needs t and ports, so those are
    // declared before it.
    Workstation w;
    AcquisitionEngine engine{w};
    DetectorDatabases databases;
    HvRamp ramp{t.clock, t.clock};
    HardwareControl control{w, engine, databases, ramp};
    ServiceCommands service{w, engine, control};
};

// The controls need both the marker file and an online workstation; refusals in either state leave
// the instrument's serial, HV code and mode untouched.
TEST_F(ServiceCommandsTest, AreOfferedOnlyWithTheMarkerFileWhileOnline) {
    EXPECT_TRUE(serviceControlsShown(w));
    w.state.offline = true;
    EXPECT_FALSE(serviceControlsShown(w));
    EXPECT_FALSE(service.setPdaMode());
    w.state.offline = false;
    std::filesystem::remove(t.app() / kServiceMarkerFile);
    EXPECT_FALSE(serviceControlsShown(w));
    EXPECT_FALSE(service.writeSerialNumber("299999"));
    EXPECT_FALSE(service.applyHvPreset(kHvPresets[2]));
    EXPECT_EQ(state().identity.serialNumber, "213579");
    EXPECT_EQ(state().hvCode, 0);
    EXPECT_FALSE(state().modeK);
}

// While acquiring, each command must refuse and add exactly one message with its own wording, and
// the acquisition keeps running.
TEST_F(ServiceCommandsTest, RefusesWhatAnAcquisitionWouldSpoil) {
    struct Case {
        const char* name;
        std::function<bool(ServiceCommands&)> command;
        std::string_view message;
    };
    const Case cases[] = {
        {"read S/N", [](ServiceCommands& s) { return s.readSerialNumber().has_value(); },
         kNoReadSerialWhileAcquiring},
        {"write S/N", [](ServiceCommands& s) { return s.writeSerialNumber("299999"); }, kNoWriteSerialWhileAcquiring},
        {"firmware", [](ServiceCommands& s) { return s.readFirmware().has_value(); }, kNoFirmwareWhileAcquiring},
        {"set PDA", [](ServiceCommands& s) { return s.setPdaMode(); }, kNoSetPdaWhileAcquiring},
        {"end PDA", [](ServiceCommands& s) { return s.endPdaMode(); }, kNoEndPdaWhileAcquiring},
        {"polarity", [](ServiceCommands& s) { return s.readPolarity().has_value(); }, kNoPolarityWhileAcquiring},
        {"HV unit", [](ServiceCommands& s) { return s.readHvUnit().has_value(); }, kNoHvUnitWhileAcquiring},
    };
    ASSERT_TRUE(engine.startAcquisition());
    for (const Case& c : cases) {
        // Counting messages before each command checks that exactly one was added.
        const std::size_t shown = t.op.messages().size();
        EXPECT_FALSE(c.command(service)) << c.name;
        ASSERT_EQ(t.op.messages().size(), shown + 1) << c.name;
        EXPECT_EQ(t.op.messages().back(), c.message) << c.name;
    }
    EXPECT_EQ(state().identity.serialNumber, "213579");
    EXPECT_FALSE(state().modeK);
    EXPECT_TRUE(state().acquiring);
}

TEST_F(ServiceCommandsTest, SerialNumbersAreSixDigitsBeginningWith2) {
    struct Case {
        const char* serial;
        std::string_view refusal;   // empty: written
    };
    // A non-digit inside a six-character serial gets the begins-with-2 refusal, and only a wrong
    // length gets the six-digits one.
    const Case cases[] = {
        {"312345", kSerialMustBeginWith2}, {"2123a5", kSerialMustBeginWith2}, {"21234", kSerialMustBeSixDigits},
        {"2123456", kSerialMustBeSixDigits}, {"", kSerialMustBeSixDigits}, {"246810", ""},
    };
    for (const Case& c : cases) {
        const std::size_t shown = t.op.messages().size();
        EXPECT_EQ(service.writeSerialNumber(c.serial), c.refusal.empty()) << c.serial;
        if (c.refusal.empty()) {
            EXPECT_EQ(t.op.messages().size(), shown) << c.serial;
        } else {
            ASSERT_EQ(t.op.messages().size(), shown + 1) << c.serial;
            EXPECT_EQ(t.op.messages().back(), c.refusal) << c.serial;
        }
    }
    // Only the last valid serial reached the instrument, and it reads back through both the
    // command and the service fields.
    EXPECT_EQ(state().identity.serialNumber, "246810");
    EXPECT_EQ(service.readSerialNumber(), "246810");
    EXPECT_EQ(service.fields().serialNumber, "246810");
}

struct FirmwareCase {
    const char* title;
    const char* text;
};

class ServiceFirmwareTest : public ServiceCommandsTest, public ::testing::WithParamInterface<FirmwareCase> {
protected:
    // gtest makes GetParam usable in the constructor, so each edition builds its own workstation
    // title.
    ServiceFirmwareTest() : ServiceCommandsTest(GetParam().title) {}
};

TEST_P(ServiceFirmwareTest, IsShownWithTheEditionsInstrumentName) {
    EXPECT_EQ(service.readFirmware(), "1.08");
    EXPECT_EQ(t.op.messages(), std::vector<std::string>{GetParam().text});
}

// The firmware text begins with the edition's instrument name, so TREL shows "Model 415".
INSTANTIATE_TEST_SUITE_P(Editions, ServiceFirmwareTest,
                         ::testing::Values(FirmwareCase{"VORA-II MCA", "VORA-II Firmware version 1.08"},
                                           FirmwareCase{"TREL MCA", "Model 415 Firmware version 1.08"},
                                           FirmwareCase{"OSKA MCA", "OSKA Firmware version 1.08"}));

TEST_F(ServiceCommandsTest, PolarityIsReadAndWritten) {
    // The configured negative supply reads as true and fills the polarity field with the negative
    // text.
    EXPECT_EQ(service.readPolarity(), true);
    EXPECT_EQ(service.fields().polarity, kNegativeSupplyText);

    // Writing with no polarity chosen is refused with a message and sends nothing.
    EXPECT_FALSE(service.writePolarity(std::nullopt));
    EXPECT_EQ(t.op.messages().back(), kNoPolaritySelected);
    EXPECT_TRUE(service.writePolarity(false));
    EXPECT_FALSE(state().identity.negativePolarity);
    // A successful write updates the session's flag as well as the instrument.
    EXPECT_FALSE(w.session(1).hvNegative);
    EXPECT_EQ(service.readPolarity(), false);
    EXPECT_EQ(service.fields().polarity, kPositiveSupplyText);
}

TEST_F(ServiceCommandsTest, HvUnitIsReadAndWrittenAndBoundsTheHighVoltage) {
    // Reading the HV unit also sets the session's full scale and the panel's HV limit.
    EXPECT_EQ(service.readHvUnit(), 1500);
    EXPECT_EQ(w.session(1).hvFullScale, 1500);
    EXPECT_EQ(service.fields().hvUnit, "1500");
    EXPECT_EQ(control.panel().hvLimit(), 1500.0);

    // Empty, non-numeric and zero entries all give the same refusal.
    for (const char* field : {"", "abc", "0"}) {
        EXPECT_FALSE(service.writeHvUnit(field)) << field;
        EXPECT_EQ(t.op.messages().back(), kNoHvUnitEntered) << field;
    }
    EXPECT_TRUE(service.writeHvUnit("1000"));
    EXPECT_EQ(state().identity.hvUnitVolts, 1000);
    EXPECT_EQ(w.session(1).hvFullScale, 1000);
    EXPECT_EQ(control.panel().hvLimit(), 1000.0);
}

TEST_F(ServiceCommandsTest, OlderFirmwareIsNotAskedForPolarityOrHvUnit) {
    // Below 1.08 both reads return nothing, show nothing and leave the full scale at its default.
    w.session(1).firmwareRevision = 1.07;
    EXPECT_EQ(service.readPolarity(), std::nullopt);
    EXPECT_EQ(service.readHvUnit(), std::nullopt);
    EXPECT_EQ(w.session(1).hvFullScale, kDefaultHvFullScale);
    EXPECT_TRUE(t.op.messages().empty());
}

TEST_F(ServiceCommandsTest, PdaModeShowsTheInstrumentsReply) {
    EXPECT_TRUE(service.setPdaMode());
    EXPECT_TRUE(state().modeK);
    EXPECT_TRUE(service.endPdaMode());
    EXPECT_FALSE(state().modeK);
    // Each PDA command shows the instrument's reply as one message, in order.
    EXPECT_EQ(t.op.messages(), (std::vector<std::string>{"K mode on", "K mode off"}));
}

TEST_F(ServiceCommandsTest, PresetButtonsSendGainsAndVoltages) {
    w.session(1).hvFullScale = 1500;   // as read when the instrument was opened
    // Preset 2 sets coarse index 1 with fine gain 63, and preset 3 sets coarse index 0 with fine
    // gain 127.
    ASSERT_TRUE(service.applyGainPreset(kGainPresets[2]));   // "Gain x4-1.0"
    EXPECT_EQ(state().coarseIndex, 1);
    EXPECT_EQ(state().fineGain, 63);
    ASSERT_TRUE(service.applyGainPreset(kGainPresets[3]));   // "Gain x2-1.0"
    EXPECT_EQ(state().coarseIndex, 0);
    EXPECT_EQ(state().fineGain, 127);
    ASSERT_TRUE(service.applyHvPreset(kHvPresets[2]));       // "1 KV"
    // The 0.1 V tolerance allows for the voltage passing through a 14-bit code; the ramp also
    // remembers 1000 as the last voltage for MCA 1.
    EXPECT_NEAR(state().hvVolts(), 1000.0, 0.1);
    EXPECT_EQ(ramp.previousVoltage(1), 1000.0);
}

TEST_F(ServiceCommandsTest, BaudRateAndTwoByteStreamSwitch) {
    EXPECT_TRUE(service.switchToFastBaud());
    EXPECT_EQ(state().baud, kFastBaud);
    EXPECT_TRUE(service.switchToNormalBaud());
    EXPECT_EQ(state().baud, kInstrumentBaud);
    // Two-byte mode is switched on the instrument and in the session's decoding together.
    EXPECT_TRUE(service.setTwoByteStream(true));
    EXPECT_TRUE(state().twoByte);
    EXPECT_TRUE(w.session(1).twoByteDecoding);
    EXPECT_TRUE(service.setTwoByteStream(false));
    EXPECT_FALSE(state().twoByte);
}

// A port that cannot run at 256000 baud.
class SlowOnlyPort : public testing::RecordingPort {
public:
    using RecordingPort::RecordingPort;
    // Refuses only the fast rate, so the normal rate still works.
    void setBaudRate(int baud) override {
        if (baud == kFastBaud) throw SerialPortError("256000 baud refused");
        RecordingPort::setBaudRate(baud);
    }
};

TEST_F(ServiceCommandsTest, AComputerWithout256000BaudIsTold) {
    auto record = std::make_shared<testing::PortRecord>();
    w.session(1).port = std::make_unique<SlowOnlyPort>(2, record);
    // Nothing reaches the port and the baud stays at the instrument rate, so the instrument is
    // never told to switch.
    EXPECT_FALSE(service.switchToFastBaud());
    EXPECT_EQ(t.op.messages().back(), kFastBaudUnsupported);
    EXPECT_EQ(record->written, "");
    EXPECT_EQ(record->baud, kInstrumentBaud);
}

TEST_F(ServiceCommandsTest, OverrideOffsetKeepsTheThreshold) {
    ASSERT_TRUE(control.setThreshold(30));
    // Overriding the offset keeps the threshold the instrument already holds, and records the
    // offset in the session settings.
    ASSERT_TRUE(service.setOffsetOverride(75));
    EXPECT_EQ(state().threshold(), 30);
    EXPECT_EQ(state().offset(), 75);
    EXPECT_EQ(w.session(1).settings.offset, 75);
}

TEST_F(ServiceCommandsTest, BatteryTrackingIsSavedAndCleared) {
    service.trackBattery(true);
    w.state.presetRealTime = 250;
    w.state.presetRealTimeOn = true;
    ASSERT_TRUE(engine.startAcquisition());
    // 252 s run past the 250 s preset, so the acquisition has ended and taken its readings at 123
    // s and 246 s.
    t.clock.advance(252000);
    ASSERT_FALSE(w.state.acquiring);
    ASSERT_EQ(service.batteryRows().size(), 2u);   // a reading every 123 s

    const auto file = t.folder.path() / "battery.csv";
    // The queued file choice answers the save dialog; the header line, two rows and CRLF endings
    // give three newlines.
    t.op.fileChoices.push_back(file.string());
    ASSERT_TRUE(service.saveBatteryTable());
    const std::string text = readFileBytes(file);
    EXPECT_EQ(text.rfind("Date Time,Battery Volts,Rate\r\n", 0), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    // Battery volts are written with two decimals.
    EXPECT_NE(text.find(",9.00,"), std::string::npos);

    service.clearBatteryTable();
    EXPECT_TRUE(service.batteryRows().empty());
    t.op.fileChoices.push_back(file.string());
    ASSERT_TRUE(service.saveBatteryTable());
    EXPECT_EQ(readFileBytes(file), "Date Time,Battery Volts,Rate\r\n");
    // No file choice is queued any more, so the dialog is cancelled and nothing is saved.
    EXPECT_FALSE(service.saveBatteryTable());   // cancelled
}

}  // namespace
}  // namespace mca
