// The close sequence of mca.
#include "core/shutdown.h"

#include "core/errors.h"
#include "core/settings_store.h"

namespace mca {

namespace {

// Pause lengths in milliseconds, each passed to waiter.pause after the step it is named for.
constexpr int kAfterStopMs = 150;
constexpr int kAfterResetMs = 250;
constexpr int kAfterCloseCommandMs = 150;
constexpr int kAfterAlarmOffMs = 150;
constexpr int kAfterAlarmsMs = 200;

// Skipped entirely in network mode. The unsaved-spectrum question comes first, and
// steps.offerToSaveWork runs whatever the answer.
void offerToSaveWork(Workstation& w, StartCloseSteps& steps) {
    if (w.state.networkMode) return;
    if (w.state.spectrumUnsaved &&
        w.op().question("Current spectrum has not been saved.  Save now?", std::string(w.state.edition.windowCaption),
                        kYesNo) == Answer::Yes) {
        steps.saveSpectrumAs();
    }
    steps.offerToSaveWork();
}

// Asks nothing offline or in network mode; a No makes closeWorkstation return false before
// anything is stopped or saved.
bool confirmClose(Workstation& w) {
    if (w.state.offline || w.state.networkMode) return true;
    const std::string text = "Are you sure you want to close " + std::string(w.state.edition.shortName) + "?";
    return w.op().question(text, std::string(w.state.edition.windowCaption), kYesNo) == Answer::Yes;
}

void stopRunningAcquisition(Workstation& w, StartCloseSteps& steps) {
    if (!w.state.acquiring) return;
    steps.stopAcquisition();
    w.platform.waiter.pause(kAfterStopMs);
}

// Saving must not stop the close half-way: a failure is shown and the close goes on.
template <typename Action>
void saveShowingErrors(Workstation& w, Action action) {
    try {
        action();
    } catch (const FileError& e) {
        w.op().message(e.what(), {}, MessageKind::Error);
    }
}

// High voltage is written back first and is not guarded. Each detector table and the settings are
// saved under their own guard, so one failing file does not skip the rest.
void saveEverything(Workstation& w, StartCloseSteps& steps) {
    steps.writeBackWorkingHighVoltage();
    for (int n = 1; n <= kInstrumentCount; ++n) saveShowingErrors(w, [&] { steps.saveDetectorTable(n); });
    saveShowingErrors(w, [&] { saveSettings(w); });
}

// A port that fails while closing is past helping: it is skipped so the others still get their
// commands.
void writeIgnoringFailure(InstrumentSession& s, const std::string& bytes) {
    if (!s.open || !s.port) return;
    try {
        s.port->write(bytes);
    } catch (const SerialPortError&) {
    }
}

void sendToOpenInstruments(Workstation& w, const std::string& bytes) {
    for (InstrumentSession& s : w.sessions) writeIgnoringFailure(s, bytes);
}

// Sends R, then d, then sets high voltage to zero on each open session, then sends v; z and w go
// to MCA 1 only outside network mode. Ports are dropped and marked closed before closeDevices, so
// any later write skips them.
void leaveInstrumentsSafe(Workstation& w, StartCloseSteps& steps) {
    Waiter& waiter = w.platform.waiter;
    sendToOpenInstruments(w, "R");
    waiter.pause(kAfterResetMs);
    sendToOpenInstruments(w, "d");
    waiter.pause(kAfterResetMs);
    for (int n = 1; n <= kInstrumentCount; ++n) {
        if (w.session(n).open) steps.setHighVoltage(n, 0.0);
    }
    sendToOpenInstruments(w, "v");
    waiter.pause(kAfterCloseCommandMs);
    if (!w.state.networkMode) {
        for (const char* command : {"z", "w"}) {
            writeIgnoringFailure(w.session(1), command);
            waiter.pause(kAfterAlarmOffMs);
        }
        waiter.pause(kAfterAlarmsMs);
    }
    for (InstrumentSession& s : w.sessions) {
        s.port.reset();
        s.open = false;
    }
    steps.closeDevices();
}

}  // namespace

// Returns false only when the user declines the close; offline, the instrument commands are
// skipped entirely.
bool closeWorkstation(Workstation& w, StartCloseSteps& steps) {
    offerToSaveWork(w, steps);
    if (!confirmClose(w)) return false;
    stopRunningAcquisition(w, steps);
    saveEverything(w, steps);
    if (!w.state.offline) leaveInstrumentsSafe(w, steps);
    return true;
}

}  // namespace mca
