// Opening an instrument of the four-chart layout.
#include "device/instrument/discovery_four_chart.h"

#include "device/instrument/alias_chart_title.h"
#include "device/instrument/discovery_bring_up.h"
#include "device/instrument/discovery_identity.h"
#include "device/instrument/discovery_search.h"
#include "device/instrument/discovery_second.h"
#include "device/instrument/discovery_target_scope.h"
#include "device/instrument/instrument_identity.h"

namespace mca {

namespace {

constexpr int kAfterFoundMs = 150;
// Pause handed to readOpeningBattery for its battery reads.
constexpr int kBatteryPauseMs = 50;
// Wait after "N" before the serial number is read.
constexpr int kAfterBatteryMs = 100;

std::string name(const Workstation& w) { return std::string(w.state.edition.instrumentName); }

// Beep, splash and the offline question; true when the operator chose to go on.
bool goOnWithoutIt(Workstation& w, int n) {
    w.op().beep();
    w.screen.showSplash(name(w) + " #" + std::to_string(n) + " not found");
    const std::string text = name(w) + " #" + std::to_string(n) + " Not Found.  Open in Offline Mode?";
    return w.op().question(text, "No Communication", kYesNo) == Answer::Yes;
}

OpenOutcome notFound(Workstation& w, int n) {
    const bool goOn = goOnWithoutIt(w, n);
    // Yes to offline mode gives NotFound, so the caller goes on without the instrument; No gives
    // EndRequested.
    return goOn ? OpenOutcome::NotFound : OpenOutcome::EndRequested;
}

std::optional<FoundInstrument> findInstrumentN(Workstation& w, int n) {
    PortSearch search;
    // Tries up to COM199, but an instrument counts only on COM1 to COM197.
    search.ports = portRange(1, kFourChartSearchLastPort);
    search.highestUsable = kFourChartUsableLastPort;
    const std::string prefix = "Looking for " + name(w) + " #" + std::to_string(n) + " on COM";
    search.splashText = [prefix](int port) { return prefix + std::to_string(port); };
    return searchForInstrument(w, search);
}

// The battery (skipped in monitoring-network mode) and "N"; false when the program is to end.
bool readBatteryOrAsk(Workstation& w, int n) {
    InstrumentSession& s = w.session(n);
    const Link link{*s.port, w.platform.waiter, w.state.networkMode};
    std::optional<int> reading;
    if (!w.state.networkMode) {
        // A failed reading asks the offline question: No ends, and Yes goes on with the stored
        // battery left unchanged.
        reading = readOpeningBattery(link, kBatteryPauseMs);
        if (!reading && !goOnWithoutIt(w, n)) return false;
    }
    // Volts are derived from the raw reading, and both are stored together.
    if (reading) s.battery = BatteryReading{batteryVolts(*reading), *reading};
    // "N" is sent in network mode too, and after a Yes without a battery reading.
    s.port->write("N");
    w.platform.waiter.pause(kAfterBatteryMs);
    return true;
}

// Serial number to the HV question; NotInUse and NotFound close the port.
OpenOutcome identifyAndBringUp(Workstation& w, int n, DiscoveryHooks& hooks) {
    IdentityReading how;
    how.serialSplash = "Reading " + name(w) + " #" + std::to_string(n) + " Serial Number";
    // Silent leads to the offline question; an unreadable firmware revision gives NotInUse, and
    // openFound then releases the port.
    switch (readInstrumentIdentity(w, n, how)) {
    case IdentityOutcome::Read: break;
    case IdentityOutcome::Silent: return notFound(w, n);
    case IdentityOutcome::UnreadableFirmware: return OpenOutcome::NotInUse;
    }
    const InstrumentSession& s = w.session(n);
    // The splash caption shows the serial number and alias before the detector is chosen.
    w.screen.splashCaption = instrumentCaption(w.state.edition, s.serialNumber, s.aliasText());
    showAliasChartTitle(w, n);
    if (!chooseDetector(w, n, hooks)) return OpenOutcome::NotInUse;
    // Both alarm outputs are switched off before the settings, as at start.
    applyDetectorSettings(w, n, hooks, true);
    // Shows the alias in the question and allows the unattended Yes.
    const HighVoltageQuestion question{true, true};
    if (askForHighVoltage(w, n, hooks, question) == HighVoltageChoice::Abort) return OpenOutcome::NotInUse;
    return OpenOutcome::Opened;
}

// What follows an open instrument: its last files, the field-station and network extras.
void finishOpen(Workstation& w, int n, DiscoveryHooks& hooks) {
    w.screen.showSplash("Loading Files");
    hooks.loadLastFiles(w, n);
    const bool online = !w.state.offline;
    if (w.state.fieldStation) {
        // On a field station the preset real time is taken straight from the acqTime setting.
        w.state.presetRealTime = w.settings.acqTime;
        // The second instrument and the restart happen only when not offline.
        if (online && w.settings.autoConnectMca2) openSecondInstrument(w, hooks);
        if (online) hooks.clearAndRestart(w);
    }
    // Without an energy calibration the x axis is shown in channels.
    if (w.state.energyCalibration == EnergyCalibrationKind::None) {
        w.screen.xAxisInEnergy = false;   // the window disables the energy-axis items itself
    }
    if (w.state.networkMode && w.state.networkAcquisition != NetworkAcquisition::None) hooks.clearAndRestart(w);
}

OpenOutcome openFound(Workstation& w, int n, DiscoveryHooks& hooks) {
    w.platform.waiter.pause(kAfterFoundMs);
    w.screen.showSplash("Reading Battery Voltage");
    OpenOutcome outcome = OpenOutcome::NotFound;
    try {
        // The operator chose to end, so the port is released first.
        if (!readBatteryOrAsk(w, n)) {
            releaseInstrument(w, n);
            return OpenOutcome::EndRequested;
        }
        outcome = identifyAndBringUp(w, n, hooks);
    } catch (const SerialPortError& e) {
        w.op().message(e.what(), {}, MessageKind::Error);
        outcome = OpenOutcome::NotInUse;
    }
    // Anything but Opened releases instrument n, so only a fully opened instrument keeps its port.
    if (outcome != OpenOutcome::Opened) {
        releaseInstrument(w, n);
        return outcome;
    }
    finishOpen(w, n, hooks);
    return outcome;
}

}  // namespace

OpenOutcome openInstrument(Workstation& w, int n, DiscoveryHooks& hooks) {
    // Called only to check n, throwing before anything is changed.
    w.session(n);   // throws for a number that is no instrument
    // Held for the whole opening, so hardware commands made meanwhile go to instrument n.
    const DiscoveryTargetScope target(w.state, n);
    // The spectrum is cleared before the search, so it is empty even when no instrument is found.
    hooks.clearSpectrum(w, n);
    auto found = findInstrumentN(w, n);
    if (!found) return notFound(w, n);
    InstrumentSession& s = w.session(n);
    // The port moves into session n before the battery is read; openFound releases it on every
    // outcome but Opened.
    s.port = std::move(found->port);
    s.comNumber = found->comNumber;
    return openFound(w, n, hooks);
}

}  // namespace mca
