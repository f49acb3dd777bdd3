// The application's commands by name: what the menus, the tool bar, the terminal front and (later)
// scripts and external commands run. Each says when it is enabled and what refuses it; commands
// that open a window ask the front end for it once the core agrees.
#include "app/application.h"

#include "analysis/peak_session_inputs.h"
#include "app/background_commands.h"
#include "app/control_commands.h"
#include "app/exchange_commands.h"
#include "app/library_analysis_commands.h"
#include "app/library_commands.h"
#include "app/roi_commands.h"
#include "app/shape_commands.h"
#include "core/help_commands.h"
#include "device/engine/acquisition_presets.h"
#include "device/instrument/fine_tune.h"
#include "device/instrument/port_choice_info.h"
#include "display/display_commands.h"

namespace mca {

void Application::registerCommands() {
    // The groups defined in this file come first. The following calls add commands whose bodies
    // live with their subsystems' command files.
    registerAcquisitionCommands();
    registerFileCommands();
    registerInstrumentCommands();
    registerCalibrationCommands();
    registerViewCommands();
    registerDisplayCommands();
    registerHelpCommands();
    registerLibraryCommands(m_workstation.commands, m_workstation, m_librarySession, m_steps, m_frontEnd);
    registerControlCommands(*this, m_frontEnd);
    registerRoiCommands(m_workstation.commands, m_rois, m_peaks, m_frontEnd);
    registerRoiAnalysisCommands(m_workstation.commands, m_roiAnalysis);
    registerBackgroundCommands(*this);
    registerLibraryAnalysisCommands(m_workstation.commands, m_libraryAnalysis, m_frontEnd);
    registerShapeCommands(*this, m_frontEnd);
    registerExchangeCommands(*this);
}

void Application::registerAcquisitionCommands() {
    Commands& commands = m_workstation.commands;
    // Commands that need the instrument are enabled only while the workstation is not offline.
    const auto online = [this] { return !m_workstation.state.offline; };
    // The fine-tune tool drives the engine itself while it is open; nobody else may.
    const auto engineFree = [this] { return !m_workstation.state.offline && !m_workstation.state.fineTuneActive; };
    // Start, Stop, Clear and ClearAndRestart all share the same enable test, so an open fine-tune
    // tool disables all four together.
    commands.add("Start", [this] { m_engine->startAcquisition(); }, engineFree);
    commands.add("Stop", [this] { m_engine->stopByOperator(); }, engineFree);
    commands.add("Clear", [this] { m_engine->clearSpectrum(); }, engineFree);
    commands.add("ClearAndRestart", [this] { m_engine->clearAndRestart(); }, engineFree);
    commands.add(
        "ToggleHighVoltage",
        [this] {
            // The addressed instrument only decides which branch runs. The enable and disable
            // calls themselves are given no instrument.
            const int n = addressedInstrument(m_workstation.state, m_workstation.sessions);
            m_hardware->highVoltageOn(n) ? m_hardware->disableHighVoltage() : m_hardware->enableHighVoltage();
        },
        online);
    // The on/off argument sets the engine's saveOnEnd flag directly; nothing else runs.
    commands.addWithArgs("SaveOnEnd", [this](const CommandArgs& a) { m_engine->saveOnEnd = onOffArgument(a); }, online);
    registerPresetCommands(commands, m_workstation.state);
    // MCA 1's high voltage in whole volts, with its wait.
    commands.addWithArgs(
        "SetHighVoltage",
        [this](const CommandArgs& a) {
            // The first argument is read within the bounds 0 and session 1's hvFullScale, as
            // passed to integerArgument.
            const int volts = integerArgument(a, 0, 0, m_workstation.session(1).hvFullScale);
            // The setting is stored before the start/close steps apply the voltage and its wait,
            // so the panel's value and the applied one agree.
            m_workstation.session(1).settings.highVoltage = volts;
            m_steps.setHighVoltage(1, volts);
        },
        online);
}

void Application::registerFileCommands() {
    Commands& commands = m_workstation.commands;
    commands.addWithArgs("LoadSpectrum", [this](const CommandArgs& a) {
        // Without an argument MCA 1 is loaded; otherwise the first argument picks an instrument
        // from 1 to kInstrumentCount. No enable test is given, so the command is offered offline
        // too.
        loadSpectrumFromMenu(a.empty() ? 1 : integerArgument(a, 0, 1, kInstrumentCount));
    });
    commands.add("SaveSpectrumAs", [this] { saveSpectrumAs(); });
}

void Application::registerInstrumentCommands() {
    Commands& commands = m_workstation.commands;
    commands.add("ComPortInfo", [this] { showPortInfo(m_workstation, PortInfoSubject::First); });
    commands.add("SecondComPortInfo", [this] { showPortInfo(m_workstation, PortInfoSubject::Second); });
    commands.add("OpenSecondMca", [this] { openSecondInstrument(); });
    // OpenMca and SetAlias take instruments 1 to 4, the four-chart layout's range.
    commands.addWithArgs("OpenMca", [this](const CommandArgs& a) { openInstrument(integerArgument(a, 0, 1, 4)); });
    commands.addWithArgs("SetAlias", [this](const CommandArgs& a) { setAlias(integerArgument(a, 0, 1, 4)); });
    // Offline the tool is simply not offered; online it says what it is missing.
    const auto calibrated = [this] { return energyCalibrationKind(m_energy) != EnergyCalibrationKind::None; };
    // FineTune is enabled only online with an energy calibration of any kind. Its refusal text is
    // empty offline and when calibrated, so the missing-calibration message appears only online.
    commands.add(
        "FineTune", [this] { m_frontEnd.showWindow("FineTune"); },
        [this, calibrated] { return !m_workstation.state.offline && calibrated(); },
        [this, calibrated] {
            return m_workstation.state.offline || calibrated() ? std::string() : std::string(kFineTuneNeedsCalibration);
        });
    commands.add("GainStabilization", [this] { m_frontEnd.showWindow("GainStabilization"); });
}

void Application::registerCalibrationCommands() {
    Commands& commands = m_workstation.commands;
    // Each lambda captures the window name by value. The names are string literals, so the
    // pointers stay valid for the program's lifetime.
    for (const char* window : {"EnergyCal", "ECalFit", "AddDetector", "RemoveDetector", "DetectorStatus"}) {
        commands.add(window, [this, window] { m_frontEnd.showWindow(window); });
    }
    commands.add("SelectDetector", [this] { changeDetector(); });
    // The peak panel requires energyCalibrationDone, a separate test from FineTune's check that
    // the calibration kind is not None.
    commands.add(
        "PeakPanel", [this] { m_frontEnd.showWindow("PeakPanel"); }, [this] { return energyCalibrationDone(m_energy); },
        [] { return std::string(kPeakSearchNeedsCalibration); });
}

// The layout choices of the tool bar: which instrument the two-instrument chart shows, and which
// instrument the four-chart layout's commands address.
void Application::registerViewCommands() {
    Commands& commands = m_workstation.commands;
    commands.addWithArgs("TwoInstrumentView", [this](const CommandArgs& a) {
        // The argument, 0 to 3, is cast straight to the enum, and the charts are told the view
        // changed.
        m_workstation.state.view.twoInstrumentView = static_cast<TwoInstrumentView>(integerArgument(a, 0, 0, 3));
        m_workstation.moments.viewChanged();
    });
    commands.addWithArgs("InstrumentChooser", [this](const CommandArgs& a) {
        // The chooser takes 0 to 4. Unlike TwoInstrumentView, it raises no view-changed moment.
        m_workstation.state.view.chooser = static_cast<InstrumentChooser>(integerArgument(a, 0, 0, 4));
    });
}

void Application::registerDisplayCommands() {
    mca::registerDisplayCommands(m_workstation.commands, m_workstation, m_energy);
}

void Application::registerHelpCommands() {
    Commands& commands = m_workstation.commands;
    commands.add("Help", [this] { openHelp(m_workstation); });
    commands.add("About", [this] {
        // The About texts passed to the callback are ignored here; the front end only shows the
        // About window.
        showAbout(m_workstation, m_steps, [this](const AboutTexts&) { m_frontEnd.showWindow("About"); });
    });
    commands.add("VersionInformation", [this] { showVersionInformation(m_workstation); });
}

}  // namespace mca
