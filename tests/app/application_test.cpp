// The whole application against the simulated instrument in virtual time: the bytes the
// instrument receives at start-up and at close, in their order, and an acquisition saved to a
// spectrum file on its end.
#include "app/application.h"

#include "calibration/detector_record.h"
#include "core/atomic_file.h"
#include "core/settings_store.h"
#include "report/report_header.h"
#include "support/simulated_application.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

namespace mca {
namespace {

// The fixture takes app, t, ports and simPorts from SimulatedApplication and the assertion macros
// from the test base.
class ApplicationTest : public ::testing::Test, public testing::SimulatedApplication {
protected:
    // The position of `bytes` at or after `from`; fails the test when it is not there.
    std::size_t expectAfter(const std::string& bytes, std::size_t from) {
        // Port 3 is the one the instrument answers on (COM 3 in the start-up question). The search
        // starts at from, so chained calls check the order of the commands.
        const std::size_t at = ports.written(3).find(bytes, from);
        EXPECT_NE(at, std::string::npos) << "no " << ::testing::PrintToString(bytes) << " after " << from;
        // Returning the position past the match makes the next search begin after it. On a miss,
        // from is returned, so the later checks still run.
        return at == std::string::npos ? from : at + bytes.size();
    }

    // The spectrum files in Spectra/: what the automatic save has written.
    std::size_t savedSpectra() {
        // Every entry in the folder is counted, files or not.
        const auto files = std::filesystem::directory_iterator(app.workstation().folders.spectra);
        return static_cast<std::size_t>(std::distance(begin(files), end(files)));
    }
};

TEST_F(ApplicationTest, StartUpSendsIdentityAlarmsSettingsAndHighVoltageInOrder) {
    t.op.answers = {Answer::Yes};
    ASSERT_TRUE(app.start({}));
    Workstation& w = app.workstation();
    ASSERT_TRUE(w.session(1).open);
    EXPECT_EQ(w.session(1).serialNumber, "212345");
    // The first question asked is the high-voltage prompt, built from the model, serial number and
    // port.
    EXPECT_EQ(t.op.questions().at(0), "Model 415 # 212345 Found on COM 3.\rEnable High Voltage to 800 volts?");

    std::size_t at = expectAfter("U", 0);
    at = expectAfter("@", at);
    at = expectAfter("f", at);
    at = expectAfter("%2", at);
    at = expectAfter("2", at);
    at = expectAfter("zw", at);
    at = expectAfter("I1", at);
    at = expectAfter("S3", at);
    at = expectAfter("C2", at);
    // The length is given explicitly because the second byte is not printable text.
    at = expectAfter(std::string("F\x7F", 2), at);
    at = expectAfter("T", at);
    expectAfter("V", at);

    const auto& state = simPorts.instrument(3)->state();
    // After start-up, the simulated instrument holds 800 V within 0.2 V and both alarms off.
    EXPECT_NEAR(state.hvVolts(), 800.0, 0.2);
    EXPECT_EQ(state.coarseIndex, 2);
    EXPECT_EQ(state.shapingIndex, 3);
    EXPECT_EQ(state.input, 1);
    EXPECT_FALSE(state.alarm0);
    EXPECT_FALSE(state.alarm1);
}

TEST_F(ApplicationTest, CloseStopsResetsSwitchesOffAndLeavesTheAlarmsOff) {
    t.op.answers = {Answer::Yes};
    ASSERT_TRUE(app.start({}));
    ASSERT_TRUE(app.engine().startAcquisition());
    t.clock.advance(3000);
    const std::size_t before = ports.written(3).size();
    // Answers are taken in order: No to saving the spectrum, then Yes to closing.
    t.op.answers = {Answer::No, Answer::Yes};   // do not save the spectrum; yes, close
    ASSERT_TRUE(app.close());
    std::size_t at = expectAfter("R", before);
    at = expectAfter("d", at);
    // The explicit length of 3 keeps the two zero bytes; a plain C string would end at the first
    // one.
    at = expectAfter(std::string("V\x00\x00", 3), at);
    at = expectAfter("v", at);
    expectAfter("zw", at);
    EXPECT_NEAR(simPorts.instrument(3)->state().hvVolts(), 0.0, 0.01);
    // Closing writes the settings file and this serial number's detector file.
    EXPECT_TRUE(std::filesystem::exists(t.app() / "mca.ini"));
    EXPECT_TRUE(std::filesystem::exists(t.app() / "CalFiles/212345Dets.dat"));
}

TEST_F(ApplicationTest, AnAcquisitionIsSavedAtItsEndWhenAsked) {
    t.op.answers = {Answer::Yes};
    ASSERT_TRUE(app.start({}));
    Workstation& w = app.workstation();
    w.state.presetRealTime = 5;
    w.state.presetRealTimeOn = true;
    app.engine().saveOnEnd = true;
    ASSERT_TRUE(app.engine().startAcquisition());
    // 8000 of virtual time passes the 5-second preset, so the acquisition ends by itself and
    // saveOnEnd writes exactly one file.
    t.clock.advance(8000);
    ASSERT_FALSE(w.state.acquiring);
    const auto files = std::filesystem::directory_iterator(w.folders.spectra);
    std::vector<std::filesystem::path> saved(begin(files), end(files));
    ASSERT_EQ(saved.size(), 1u);
    const std::string text = readFileBytes(saved[0]);
    EXPECT_NE(text.find("Detector:,NaI 2x2"), std::string::npos);
    EXPECT_NE(text.find("Model 415 Serial Number:,212345"), std::string::npos);
    EXPECT_NE(text.find("Counting Time (sec):,5"), std::string::npos);
}

TEST_F(ApplicationTest, EnableAfterNoAtStartUpSendsTheDetectorsWorkingVoltage) {
    // Refusing at start-up leaves the voltage at 0 and the menu offering to enable it.
    t.op.answers = {Answer::No};
    ASSERT_TRUE(app.start({}));
    Workstation& w = app.workstation();
    const auto& instrument = simPorts.instrument(3)->state();
    ASSERT_NEAR(instrument.hvVolts(), 0.0, 0.01);
    ASSERT_EQ(w.screen.hvMenuCaption, "Enable High &Voltage");

    // The menu item and the hardware panel's button both run this command.
    EXPECT_EQ(w.commands.run("ToggleHighVoltage"), CommandOutcome::Done);
    EXPECT_NEAR(instrument.hvVolts(), 800.0, 0.2);
    EXPECT_EQ(w.screen.hvStatus, "On");
    EXPECT_EQ(w.screen.hvText, "800 V");
    EXPECT_EQ(w.screen.hvMenuCaption, "Disable High &Voltage");

    // Each toggle flips the state; three toggles from off end with the voltage on.
    EXPECT_EQ(w.commands.run("ToggleHighVoltage"), CommandOutcome::Done);
    EXPECT_NEAR(instrument.hvVolts(), 0.0, 0.01);
    EXPECT_EQ(w.commands.run("ToggleHighVoltage"), CommandOutcome::Done);
    EXPECT_NEAR(instrument.hvVolts(), 800.0, 0.2);
}

TEST_F(ApplicationTest, OnlyAPresetEndOrStopSavesTheSpectrumOnEnd) {
    t.op.answers = {Answer::Yes};
    ASSERT_TRUE(app.start({}));
    Workstation& w = app.workstation();
    ASSERT_EQ(w.commands.run("SaveOnEnd", {"on"}), CommandOutcome::Done);

    // Stops the workstation makes for its own work: each stops the acquisition for a moment.
    const std::vector<std::pair<std::string, std::function<void()>>> internalStops = {
        {"Set Thsh", [&] { EXPECT_TRUE(app.hardware().setThreshold(30)); }},
        {"fine-tune or stabilization step", [&] { EXPECT_TRUE(app.fineGainControl().setFineGain(w, 1, 120)); }},
        {"Clear", [&] { EXPECT_EQ(w.commands.run("Clear"), CommandOutcome::Done); }},
        {"Save Spectrum as, cancelled", [&] { EXPECT_EQ(w.commands.run("SaveSpectrumAs"), CommandOutcome::Done); }},
    };
    // An internal stop may leave the acquisition stopped, so each case restarts it when needed.
    // None of them may produce a saved file.
    for (const auto& [name, stop] : internalStops) {
        SCOPED_TRACE(name);
        if (!w.state.acquiring) {
            ASSERT_TRUE(app.engine().startAcquisition());
        }
        t.clock.advance(3000);
        stop();
        EXPECT_EQ(savedSpectra(), 0u);
    }

    if (!w.state.acquiring) {
        ASSERT_TRUE(app.engine().startAcquisition());
    }
    t.clock.advance(3000);
    // An operator's Stop with SaveOnEnd on writes the first file.
    EXPECT_EQ(w.commands.run("Stop"), CommandOutcome::Done);
    EXPECT_EQ(savedSpectra(), 1u);

    w.state.presetRealTime = 5;
    w.state.presetRealTimeOn = true;
    // Clear resets the spectrum before the preset-ended run, whose end writes the second file.
    EXPECT_EQ(w.commands.run("Clear"), CommandOutcome::Done);
    ASSERT_TRUE(app.engine().startAcquisition());
    t.clock.advance(8000);
    ASSERT_FALSE(w.state.acquiring);
    EXPECT_EQ(savedSpectra(), 2u);
}

TEST_F(ApplicationTest, ReportsStopNamingTheSpectrumFileOnceAnAcquisitionStarts) {
    t.op.answers = {Answer::Yes};
    ASSERT_TRUE(app.start({}));
    Workstation& w = app.workstation();
    ASSERT_TRUE(app.engine().startAcquisition());
    t.clock.advance(3000);
    ASSERT_EQ(w.commands.run("Stop"), CommandOutcome::Done);
    const auto measured = w.folders.spectra / "measured.usf";
    app.saveSpectrum(1, measured);
    const auto headerFileLine = [&] {
        // Only the first common header line, which names the spectrum file, is compared.
        return commonHeaderLines(gatherReportHeaderInputs(w, SelectedRecord(app.detectors(), 1), {})).at(0);
    };

    const std::vector<std::pair<std::string, std::function<void()>>> ways = {
        {"loaded", [&] { ASSERT_TRUE(app.loadSpectrum(1, measured)); }},
        {"saved", [&] {
             // The file chooser's answer is the same path, so Save As writes over measured.usf.
             t.op.fileChoices = {measured.string()};
             ASSERT_EQ(w.commands.run("SaveSpectrumAs"), CommandOutcome::Done);
         }},
    };
    for (const auto& [name, takeFile] : ways) {
        SCOPED_TRACE(name);
        takeFile();
        EXPECT_EQ(headerFileLine(), "Spectrum File: " + measured.string());
        ASSERT_EQ(w.commands.run("Start"), CommandOutcome::Done);
        // Starting an acquisition drops the file name. The name stays dropped after Stop, because
        // SaveOnEnd is off here.
        EXPECT_EQ(headerFileLine(), "Spectrum File: (spectrum not saved)");
        t.clock.advance(2000);
        ASSERT_EQ(w.commands.run("Stop"), CommandOutcome::Done);
        EXPECT_EQ(headerFileLine(), "Spectrum File: (spectrum not saved)");
    }
}

TEST_F(ApplicationTest, ALiveLoadComparesTheFileWithTheEntriesAsShown) {
    // The detector record keeps its working voltage as "800.0"; the HV entry shows that text.
    std::string detectors = testing::simulatedDetectorsFile();
    // Five characters, ",800,", become ",800.0,", so the record holds the voltage as "800.0".
    detectors.replace(detectors.find(",800,"), 5, ",800.0,");
    t.writeAppFile("CalFiles/212345Dets.dat", detectors);
    t.op.answers = {Answer::Yes};
    ASSERT_TRUE(app.start({}));
    Workstation& w = app.workstation();
    ASSERT_EQ(app.hardware().panel().highVoltageText(), "800.0");
    ASSERT_TRUE(app.engine().startAcquisition());
    t.clock.advance(3000);
    ASSERT_EQ(w.commands.run("Stop"), CommandOutcome::Done);
    const auto same = w.folders.spectra / "same.usf";
    app.saveSpectrum(1, same);
    const std::string text = readFileBytes(same);
    // The saved file keeps the voltage as the text the entry showed.
    ASSERT_NE(text.find(",High Voltage:,800.0\r\n"), std::string::npos);

    struct Case {
        const char* name;
        std::string highVoltage;
        std::string threshold;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"rows as the entries show them", "800.0", "20", {}},
        {"another high voltage", "800", "20", {"Warning:  Spectrum taken using different high voltage."}},
        {"another threshold", "800.0", "25", {"Warning:  Spectrum taken using different threshold."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = text;
        // The lengths 22 and 21 are those of the searched rows, so each row is replaced whole.
        bytes.replace(bytes.find(",High Voltage:,800.0\r\n"), 22, ",High Voltage:," + c.highVoltage + "\r\n");
        bytes.replace(bytes.find(",Threshold (mV):,20\r\n"), 21, ",Threshold (mV):," + c.threshold + "\r\n");
        const auto file = w.folders.spectra / "edited.usf";
        writeFileAtomically(file, bytes);
        // Messages from earlier loads are skipped, so only this load's warnings are compared.
        const std::size_t seen = t.op.messages().size();
        ASSERT_TRUE(app.loadSpectrum(1, file));
        const std::vector<std::string> all = t.op.messages();
        // Comparison is by text as shown: "800" differs from "800.0" and draws a warning, even
        // though the number is the same.
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end()), c.warnings);
    }

    // Sending the same voltage again keeps the text the record and the entry hold.
    ASSERT_TRUE(app.hardware().setHighVoltage(800));
    EXPECT_EQ(app.hardware().panel().highVoltageText(), "800.0");
    EXPECT_EQ(SelectedRecord(app.detectors(), 1)[field::kHighVoltage], "800.0");
}

TEST_F(ApplicationTest, ALoadRestoresTheAxisModeFromTheSettings) {
    // A spectrum file with a linear energy calibration, written by another workstation.
    testing::TestWorkstation source;
    DetectorRecord detector;
    detector[field::kName] = "NaI 2x2";
    detector[field::kFirstEnergy] = "661.7";
    detector[field::kFirstEnergy + 1] = "1460.8";
    detector[field::kFirstChannel] = "1000";
    detector[field::kFirstChannel + 1] = "2200";
    EnergyCalibration calibration;
    // Two points, 661.7 keV at channel 1000 and 1460.8 keV at channel 2200, give a linear
    // calibration.
    RecomputeEnergyCalibration(calibration, detector);
    ASSERT_TRUE(calibration.linearValid);
    source->session(1).spectrum.counts[100] = 50;
    const auto file = t.app() / "calibrated.usf";
    SpectrumFileSources sources{*source, 1, detector, nullptr, calibration, {}, {}, {}, {}};
    SaveSpectrumFile(sources, file);

    // With the instrument gone, the Yes answer opens the workstation offline, so the load meets no
    // live instrument.
    simPorts.vanish(3);
    t.op.answers = {Answer::Yes};
    ASSERT_TRUE(app.start({}));
    Workstation& w = app.workstation();
    ASSERT_TRUE(w.state.offline);
    ASSERT_TRUE(app.loadSpectrum(1, file));

    struct Case {
        const char* name;
        const char* before;   // the mode shown before the load
        const char* asEnergy;
        const char* useKeV;
        const char* asMeV;
        bool inEnergy;
        bool inKeV;
    };
    // Each case gives the settings XAxisAsEnergy, UsekeV and XAxisAsEnergyMeV, then the expected
    // energy axis and keV flag.
    const Case cases[] = {
        {"MeV", "keV", "1", "0", "1", true, false},
        {"keV", "MeV", "1", "1", "0", true, true},
        {"channels", "keV", "0", "1", "0", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The axis is first set to another mode, so each expected mode must come from the load
        // reading the settings.
        ASSERT_EQ(w.commands.run("XAxis", {c.before}), CommandOutcome::Done);
        writeSetting(w, "XAxisAsEnergy", c.asEnergy);
        writeSetting(w, "UsekeV", c.useKeV);
        writeSetting(w, "XAxisAsEnergyMeV", c.asMeV);
        ASSERT_TRUE(app.loadSpectrum(1, file));
        EXPECT_EQ(w.screen.xAxisInEnergy, c.inEnergy);
        EXPECT_EQ(w.settings.useKeV, c.inKeV);
    }
}

TEST_F(ApplicationTest, ASilentInstrumentLeadsToTheOfflineQuestion) {
    simPorts.vanish(3);
    t.op.answers = {Answer::Yes};
    ASSERT_TRUE(app.start({}));
    EXPECT_TRUE(app.workstation().state.offline);
    // A silent instrument leads to this question, and the Yes answer leaves the workstation
    // offline.
    EXPECT_EQ(t.op.questions().at(0), "Model 415 Not Found.  Open in Offline Mode?");
}

}  // namespace
}  // namespace mca
