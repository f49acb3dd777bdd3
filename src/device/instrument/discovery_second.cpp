// Opening the second instrument.
#include "device/instrument/discovery_second.h"

#include "core/number_text.h"
#include "device/instrument/discovery_bring_up.h"
#include "device/instrument/discovery_identity.h"
#include "device/instrument/discovery_search.h"
#include "device/instrument/discovery_target_scope.h"
#include "device/instrument/instrument_identity.h"
#include "device/instrument/port_choice.h"

namespace mca {

namespace {

// Session number of the second instrument throughout this file.
constexpr int kSecond = 2;
constexpr int kAfterFoundMs = 150;
constexpr int kBatteryPauseMs = 50;
// Readings at or below this are not stored or shown, though they still count as an answer.
constexpr int kMinShownBattery = 426;
constexpr int kAfterBatteryMs = 100;

std::optional<FoundInstrument> findSecond(Workstation& w) {
    PortSearch search;
    // The search runs to COM99 but stops at usable COM97, so a find on COM98 or COM99 ends the
    // search with none.
    search.highestUsable = kSecondUsableLastPort;
    search.tries = IdentifyTries::SecondInstrument;
    if (w.settings.specifyComPort2) {
        // Cancel in the port dialog gives nullopt, which the caller reports as not found.
        const auto chosen = choosePort(w, PortPurpose::Instrument);
        if (!chosen) return std::nullopt;
        search.ports = {*chosen};
    } else {
        search.ports = portRange(1, kSecondSearchLastPort);
    }
    return searchForInstrument(w, search);
}

OpenOutcome notFound(Workstation& w) {
    w.op().beep();
    w.op().message(std::string(w.state.edition.instrumentName) + " Not Found.");
    return OpenOutcome::NotFound;
}

// The battery after the find, then "N"; false when every reading was zero.
bool readBattery(Workstation& w) {
    InstrumentSession& s = w.session(kSecond);
    const Link link{*s.port, w.platform.waiter, w.state.networkMode};
    // Waits 150 ms after the find before the battery is read.
    w.platform.waiter.pause(kAfterFoundMs);
    const auto reading = readOpeningBattery(link, kBatteryPauseMs);
    if (!reading) return false;
    // E.g. 426 leaves s.battery and the status text as they were, while 427 is stored and shown.
    if (*reading > kMinShownBattery) {
        s.battery = BatteryReading{batteryVolts(*reading), *reading};
        // Status slot 1 belongs to MCA 2.
        w.screen.instrumentStatus[1].battery = formatFixed(s.battery.volts, 2);
    }
    // "N" is sent only after a battery reading that was not all zero.
    s.port->write("N");
    w.platform.waiter.pause(kAfterBatteryMs);
    return true;
}

// Detector, settings and HV of the identified instrument.
OpenOutcome bringUp(Workstation& w, DiscoveryHooks& hooks) {
    // A port error in any of the three steps releases MCA 2 and reports the error; this ends as
    // NotInUse, not NotFound.
    try {
        if (!chooseDetector(w, kSecond, hooks)) {
            releaseInstrument(w, kSecond);
            return OpenOutcome::NotInUse;
        }
        applyDetectorSettings(w, kSecond, hooks, false);
        if (askForHighVoltage(w, kSecond, hooks, HighVoltageQuestion{}) == HighVoltageChoice::Abort) {
            releaseInstrument(w, kSecond);
            return OpenOutcome::NotInUse;
        }
    } catch (const SerialPortError& e) {
        releaseInstrument(w, kSecond);
        w.op().message(e.what(), {}, MessageKind::Error);
        return OpenOutcome::NotInUse;
    }
    return OpenOutcome::Opened;
}

OpenOutcome openFound(Workstation& w, DiscoveryHooks& hooks) {
    bool answered = false;
    try {
        // A port error while reading the battery is treated like a silent instrument.
        answered = readBattery(w);
    } catch (const SerialPortError&) {
    }
    if (!answered) {
        releaseInstrument(w, kSecond);
        return notFound(w);
    }
    IdentityReading how;
    // The second instrument always asks its serial number, skips the 250 ms settle and pauses once
    // per round.
    how.radNetInNetworkMode = false;
    how.settleBeforeSerial = false;
    how.serialRoundPauses = 1;
    switch (readInstrumentIdentity(w, kSecond, how)) {
    case IdentityOutcome::Read: break;
    // readInstrumentIdentity has already released the port; only the beep and message remain.
    case IdentityOutcome::Silent: return notFound(w);
    // The operator has already been told, so there is no beep or "Not Found".
    case IdentityOutcome::UnreadableFirmware: return OpenOutcome::NotInUse;
    }
    const OpenOutcome outcome = bringUp(w, hooks);
    if (outcome != OpenOutcome::Opened) return outcome;
    // The window shows the second status bar and the view choice for an open MCA 2.
    w.state.view.twoInstrumentView = TwoInstrumentView::Combined;
    return OpenOutcome::Opened;
}

}  // namespace

OpenOutcome openSecondInstrument(Workstation& w, DiscoveryHooks& hooks) {
    // Offline is checked first, so offline while acquiring gives the offline message.
    if (w.state.offline) {
        w.op().message(kSecondWhileOffline);
        return OpenOutcome::Refused;
    }
    if (w.state.acquiring) {
        w.op().message(kSecondWhileAcquiring);
        return OpenOutcome::Refused;
    }
    // MCA 2's spectrum is cleared before the search, even if nothing is then found.
    hooks.clearSpectrum(w, kSecond);
    // Its destructor puts the target back on every return below, exceptions included.
    const DiscoveryTargetScope target(w.state, kSecond);
    auto found = findSecond(w);
    if (!found) return notFound(w);
    InstrumentSession& s = w.session(kSecond);
    // The port moves into the session before openFound, so releaseInstrument can close it on every
    // failure path.
    s.port = std::move(found->port);
    s.comNumber = found->comNumber;
    return openFound(w, hooks);
}

}  // namespace mca
