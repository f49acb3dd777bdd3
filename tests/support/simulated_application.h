// The application as most application, window and panel tests start it: the workstation's test
// doubles in a temporary application folder, a library, the simulated detector table, and MCA 1 a
// simulated Cs-137 instrument on COM 3 whose received bytes are all kept. Tests derive from it (or
// hold one) and use its members by name. Header-only: its users link the application library.
#pragma once

#include "app/application.h"
#include "app/front_end.h"
#include "core/commands.h"
#include "core/ini_file.h"
#include "core/settings_store.h"
#include "sim/simulated_port.h"
#include "support/listening_ports.h"
#include "support/simulated_setup.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace mca::testing {

inline constexpr int kSimPort = 3;
inline constexpr std::string_view kEmptyLibrary = "Nuclide,Use,Comments,Energy,yield,Primary,Secondary\r\n";
inline constexpr std::string_view kCaesiumLibrary =
    "Nuclide,Use,Comments,Energy,yield,Primary,Secondary\r\n"
    "Cs-137,11,30.090,years,Cesium,0,0\r\n"
    "Cs-137,1,\"\",661.657,84.99,1,1\r\n";

class SimulatedApplication {
public:
    // `front` replaces the headless front end (a window's front end, say); it must outlive this.
    explicit SimulatedApplication(std::string_view library = kEmptyLibrary, FrontEnd* front = nullptr)
        : app(Platform{t.clock, t.clock, t.clock, t.op, t.desktop, ports}, "TREL MCA", t.app(),
              front ? *front : frontEnd) {
        t.writeAppFile("Library/TREL.lib", std::string(library));
        t.writeAppFile("CalFiles/212345Dets.dat", simulatedDetectorsFile());
        simPorts.place(kSimPort, simulatedCs137Instrument());
    }

    // The start sequence in virtual time, answering Yes to switching the high voltage on (or, with
    // the instrument gone or "-Offline" given, to working offline).
    bool startOnline(const std::vector<std::string>& arguments = {}) {
        t.op.answers = {Answer::Yes};
        return app.start(arguments);
    }

    // Started online, then a preset real time of 4 s run to its end: a few seconds of counts in MCA 1.
    void startWithCounts() {
        ASSERT_TRUE(startOnline());
        ASSERT_EQ(commands.run("PresetRealTime", {"4"}), CommandOutcome::Done);
        ASSERT_EQ(commands.run("PresetRealTime", {"on"}), CommandOutcome::Done);
        ASSERT_EQ(commands.run("Start"), CommandOutcome::Done);
        t.clock.advance(6000);
        ASSERT_FALSE(app.workstation().state.acquiring);
    }

    // The close sequence, not saving an unsaved spectrum and answering Yes to closing.
    bool closeWithoutSaving() {
        t.op.answers = app.workstation().state.spectrumUnsaved ? std::deque{Answer::No, Answer::Yes}
                                                                : std::deque{Answer::Yes};
        return app.close();
    }
    // A setting of the `Values` section as the settings file holds it now; "?" when it has none.
    std::string stored(std::string_view key) {
        return IniFile::load(app.workstation().folders.settingsFile).readString(kValuesSection, key, "?");
    }
    // A linear energy calibration of one keV per channel, as if the operator had calibrated.
    void calibrateOneKeVPerChannel() {
        EnergyCalibration& cal = app.energyCalibration();
        cal.linearValid = true;
        cal.useLinear = true;
        cal.k = 1.0;
    }

    Workstation& w() { return app.workstation(); }
    const std::string& written() { return ports.written(kSimPort); }
    const sim::InstrumentState& instrument() { return simPorts.instrument(kSimPort)->state(); }

    TestWorkstation t;
    sim::SimulatedPortProvider simPorts{t.clock};
    ListeningPorts ports{simPorts};
    HeadlessFrontEnd frontEnd;
    Application app;
    Commands& commands = app.commands();
};

}  // namespace mca::testing
