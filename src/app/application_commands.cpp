// The application's commands by name: what the menus, the tool bar, the terminal front and (later)
// scripts and external commands run. Each says when it is enabled and what refuses it; commands
// that open a window ask the front end for it once the core agrees.
#include "app/application.h"

#include "analysis/peak_session_inputs.h"
#include "core/help_commands.h"
#include "device/engine/acquisition_presets.h"
#include "display/display_commands.h"
#include "device/instrument/port_choice_info.h"

namespace mca {

namespace {

bool onOffArgument(const CommandArgs& args) {
    if (args.empty() || (args[0] != "on" && args[0] != "off")) throw CommandArgumentError("The command needs on or off.");
    return args[0] == "on";
}

}  // namespace

void Application::registerCommands() {
    registerAcquisitionCommands();
    registerFileCommands();
    registerInstrumentCommands();
    registerCalibrationCommands();
    registerViewCommands();
    registerDisplayCommands();
    registerHelpCommands();
}

void Application::registerAcquisitionCommands() {
    const auto online = [this] { return !m_workstation.state.offline; };
    m_workstation.commands.add("Start", [this] { m_engine->startAcquisition(); }, online);
    m_workstation.commands.add("Stop", [this] { m_engine->stopAcquisition(); }, online);
    m_workstation.commands.add("Clear", [this] { m_engine->clearSpectrum(); }, online);
    m_workstation.commands.add("ClearAndRestart", [this] { m_engine->clearAndRestart(); }, online);
    m_workstation.commands.add("ToggleHighVoltage", [this] {
        const int n = addressedInstrument(m_workstation.state, m_workstation.sessions);
        m_hardware->highVoltageOn(n) ? m_hardware->disableHighVoltage() : m_hardware->enableHighVoltage();
    }, online);
    m_workstation.commands.add({"SaveOnEnd", online, {}, [this](const CommandArgs& a) { m_engine->saveOnEnd = onOffArgument(a); }});
    registerPresetCommands(m_workstation.commands, m_workstation.state);
    m_workstation.commands.add({"SetHighVoltage", online, {}, [this](const CommandArgs& a) {
                        const int volts = integerArgument(a, 0, 0, static_cast<int>(m_workstation.session(1).hvFullScale));
                        m_workstation.session(1).settings.highVoltage = volts;
                        m_steps.setHighVoltage(1, volts);
                    }});
}

void Application::registerFileCommands() {
    m_workstation.commands.add({"LoadSpectrum", {}, {}, [this](const CommandArgs& a) {
                        loadSpectrumFromMenu(a.empty() ? 1 : integerArgument(a, 0, 1, kInstrumentCount));
                    }});
    m_workstation.commands.add("SaveSpectrumAs", [this] { saveSpectrumAs(); });
}

void Application::registerInstrumentCommands() {
    m_workstation.commands.add("ComPortInfo", [this] { showPortInfo(m_workstation, PortInfoSubject::First); });
    m_workstation.commands.add("SecondComPortInfo", [this] { showPortInfo(m_workstation, PortInfoSubject::Second); });
    m_workstation.commands.add("OpenSecondMca", [this] { openSecondInstrument(); });
    m_workstation.commands.add({"OpenMca", {}, {}, [this](const CommandArgs& a) { openInstrument(integerArgument(a, 0, 1, 4)); }});
    m_workstation.commands.add({"SetAlias", {}, {}, [this](const CommandArgs& a) { setAlias(integerArgument(a, 0, 1, 4)); }});
    const auto online = [this] { return !m_workstation.state.offline; };
    m_workstation.commands.add("FineTune", [this] { m_frontEnd.showWindow("FineTune"); }, online);
    m_workstation.commands.add("GainStabilization", [this] { m_frontEnd.showWindow("GainStabilization"); });
}

void Application::registerCalibrationCommands() {
    for (const char* window : {"EnergyCal", "ECalFit", "AddDetector", "RemoveDetector", "DetectorStatus"}) {
        m_workstation.commands.add(window, [this, window] { m_frontEnd.showWindow(window); });
    }
    m_workstation.commands.add("SelectDetector", [this] { changeDetector(); });
    m_workstation.commands.add(
        "PeakPanel", [this] { m_frontEnd.showWindow("PeakPanel"); },
        [this] { return energyCalibrationDone(m_energy); }, [] { return std::string(kPeakSearchNeedsCalibration); });
}

// The layout choices of the tool bar: which instrument the two-instrument chart shows, and which
// instrument the four-chart layout's commands address.
void Application::registerViewCommands() {
    m_workstation.commands.add({"TwoInstrumentView", {}, {}, [this](const CommandArgs& a) {
                        m_workstation.state.view.twoInstrumentView = static_cast<TwoInstrumentView>(integerArgument(a, 0, 0, 3));
                        m_workstation.moments.viewChanged();
                    }});
    m_workstation.commands.add({"InstrumentChooser", {}, {}, [this](const CommandArgs& a) {
                        m_workstation.state.view.chooser = static_cast<InstrumentChooser>(integerArgument(a, 0, 0, 4));
                    }});
}

void Application::registerDisplayCommands() { mca::registerDisplayCommands(m_workstation.commands, m_workstation, m_energy); }

void Application::registerHelpCommands() {
    m_workstation.commands.add("Help", [this] { openHelp(m_workstation); });
    m_workstation.commands.add("About", [this] {
        showAbout(m_workstation, m_steps, [this](const AboutTexts&) { m_frontEnd.showWindow("About"); });
    });
    m_workstation.commands.add("VersionInformation", [this] { showVersionInformation(m_workstation); });
}

}  // namespace mca
