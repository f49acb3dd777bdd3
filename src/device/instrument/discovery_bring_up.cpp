// Detector, settings and high voltage of an instrument being opened.
#include "device/instrument/discovery_bring_up.h"

#include "core/setting_sequence.h"

#include "core/number_text.h"
#include "device/wire/protocol.h"

#include <utility>

namespace mca {

namespace {


// The main HV fields and the menu caption are set only for instrument 1; the per-instrument texts
// are set for every n. Off always shows "0 V", whatever `volts` is.
void showHighVoltage(Workstation& w, int n, bool on, double volts) {
    const std::string status = on ? "On" : "Off";
    const std::string text = on ? formatFull(volts) + " V" : "0 V";
    if (n == 1) {
        w.screen.hvStatus = status;
        w.screen.hvText = text;
        w.screen.hvMenuCaption = on ? "Disable High &Voltage" : "Enable High &Voltage";
    }
    InstrumentStatusTexts& texts = w.screen.instrumentStatus[static_cast<std::size_t>(n - 1)];
    texts.hvStatus = status;
    texts.hvText = text;
}

bool unattendedYes(const Workstation& w, const HighVoltageQuestion& how) {
    // Answers Yes without asking only when the caller allows it, the edition is VORA and a network
    // acquisition is set.
    return how.yesWhenUnattended && w.state.edition.kind == EditionKind::Vora &&
           w.state.networkAcquisition != NetworkAcquisition::None;
}

}  // namespace

bool chooseDetector(Workstation& w, int n, DiscoveryHooks& hooks) {
    w.screen.showSplash("Obtaining Detector Information");
    // The table is loaded before the dialog, so the dialog chooses from instrument n's detectors.
    hooks.loadDetectorTable(w, n);
    return hooks.selectDetector(w, n);
}

void applyDetectorSettings(Workstation& w, int n, DiscoveryHooks& hooks, bool alarmsOffFirst) {
    InstrumentSession& s = w.session(n);
    // Both alarm outputs, 0 and 1, are switched off only when the session has a port.
    if (alarmsOffFirst && s.port) {
        const Link link{*s.port, w.platform.waiter, w.state.networkMode};
        sendAlarmOutput(link, 0, false);
        sendAlarmOutput(link, 1, false);
    }
    // sendSettingsInOrder fixes the order and the pauses; each step is handed to the hooks for
    // instrument n.
    sendSettingsInOrder(w, [&](SettingStep step) { hooks.applySetting(w, n, step); });
}

std::string highVoltageQuestionText(const Workstation& w, int n, bool withAlias) {
    const InstrumentSession& s = w.session(n);
    // The "\r" splits the question into two lines; the alias text appears only with withAlias.
    return instrumentCaption(w.state.edition, " " + s.serialNumber, withAlias ? s.aliasText() : std::string{}) +
           " Found on COM " + std::to_string(s.comNumber) + ".\rEnable High Voltage to " +
           formatFull(s.settings.highVoltage) + " volts?";
}

HighVoltageChoice askForHighVoltage(Workstation& w, int n, DiscoveryHooks& hooks, const HighVoltageQuestion& how) {
    w.screen.showSplash("Setting High Voltage");
    // The alias is shown only in the VORA edition, even when the caller asks for it.
    const bool withAlias = how.withAlias && w.state.edition.kind == EditionKind::Vora;
    const Answer a = unattendedYes(w, how)
                         ? Answer::Yes
                         : w.op().question(highVoltageQuestionText(w, n, withAlias),
                                           std::string(w.state.edition.windowCaption), kYesNoAbort);
    // Abort returns before any high voltage is set or shown.
    if (a == Answer::Abort) return HighVoltageChoice::Abort;
    // The voltage is instrument n's detector setting.
    const double volts = w.session(n).settings.highVoltage;
    if (a == Answer::Yes) hooks.setHighVoltage(w, n, volts);
    showHighVoltage(w, n, a == Answer::Yes, volts);
    return a == Answer::Yes ? HighVoltageChoice::On : HighVoltageChoice::Off;
}

}  // namespace mca
