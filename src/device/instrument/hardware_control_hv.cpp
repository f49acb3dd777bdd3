// High voltage: sending it with its ramp, the enable and disable menu item, the not-to-exceed
// voltage, and the detector change's switch-off.
#include "device/instrument/hardware_control.h"

#include "core/number_text.h"

#include <algorithm>

namespace mca {

namespace {

// Instruments are numbered from 1, so instrument 1 uses index 0 and instrument 4 uses index 3.
std::size_t slot(int n) { return static_cast<std::size_t>(n - 1); }

}  // namespace

// The requested voltage is clamped to 0..highVoltageLimit. For example, 2500 V with an NTE of 1200
// and a 2000 V unit sends 1200. The ramp wait of about six seconds runs before the session records
// the value. The clamped value is returned so callers show what was really sent.
double HardwareControl::transmitHighVoltage(int n, double volts) {
    InstrumentSession& s = m_w.session(n);
    const double v = std::clamp(volts, 0.0, highVoltageLimit(s));
    sendHighVoltage(linkTo(n), v, s.hvFullScale);
    m_ramp.run(n, v);
    s.settings.highVoltage = v;
    // Zero is "off", not a working voltage: what Enable restores stays the last one that was.
    if (v > 0) {
        s.hvApplied = v;
        // The typed field value has now been applied, so restoreVoltage falls back to hvApplied
        // from here on.
        if (m_panel.instrument() == n) m_panel.clearTypedRestoreVoltage();
    }
    return v;
}

// Any positive voltage counts as on. The status, the HV text and the menu caption all go to the
// one shared screen, and the caption flips so the same menu item toggles between Enable and
// Disable.
void HardwareControl::showHighVoltageStatus(int n, double volts) {
    const bool on = volts > 0;
    m_hvOn[slot(n)] = on;
    ScreenState& screen = m_w.screen;
    screen.hvStatus = on ? "On" : "Off";
    screen.hvText = on ? formatFull(volts) + " V" : "0 V";
    screen.hvMenuCaption = on ? "Disable High &Voltage" : "Enable High &Voltage";
}

// The restore voltage is chosen in this order: a typed non-zero field value (only for the
// instrument the panel shows), then the last non-zero applied voltage, then the selected record's
// HV field. An unparsable or non-positive record value gives 0. So does an instrument with no
// database loaded.
double HardwareControl::restoreVoltage(int n) const {
    if (m_panel.instrument() == n && m_panel.typedRestoreVoltage()) return *m_panel.typedRestoreVoltage();
    const double applied = m_w.session(n).hvApplied;
    if (applied > 0 || !m_databases.loaded(n)) return applied;
    // No voltage sent yet (No to the start-up question): Enable must bring the detector to its
    // working voltage, the one that question offered, not send 0 V and report "Off".
    const auto working = parseFloat(SelectedRecord(m_databases, n)[field::kHighVoltage]);
    return working && *working > 0 ? *working : 0.0;
}

// at() throws std::out_of_range for an instrument outside the array.
bool HardwareControl::highVoltageOn(int n) const { return m_hvOn.at(slot(n)); }

// The off-by-menu mark lets writeBackWorkingHighVoltage later put the working voltage back into
// the record.
bool HardwareControl::disableHighVoltage() {
    const int n = addressedInstrument(m_w.state, m_w.sessions);
    // Switching off is never refused for want of a detector record.
    return runFramed(n, Frame{.settle = true, .needsRecord = false}, [&] {
        m_panel.setPending(SetButton::HighVoltage, false);
        transmitHighVoltage(n, 0.0);
        showOnPanel(n, SetButton::HighVoltage);
        showHighVoltageStatus(n, 0.0);
        m_hvOffByMenu[slot(n)] = true;
    });
}

bool HardwareControl::enableHighVoltage() {
    const int n = addressedInstrument(m_w.state, m_w.sessions);
    // This is read before the framed run because transmitHighVoltage clears the typed restore
    // voltage it may come from.
    const double volts = restoreVoltage(n);
    return runFramed(n, Frame{.settle = true, .needsRecord = false}, [&] {
        m_panel.setPending(SetButton::HighVoltage, false);
        const double sent = transmitHighVoltage(n, volts);
        showOnPanel(n, SetButton::HighVoltage);
        // The status shows the clamped voltage actually sent, not the one requested.
        showHighVoltageStatus(n, sent);
        m_hvOffByMenu[slot(n)] = false;
    });
}

bool HardwareControl::setNotToExceed() {
    // Without the "Edit NTE Voltage" tick, nothing is written and false is returned.
    if (!m_panel.notToExceedEditable()) return false;
    return setNotToExceed(m_panel.values().notToExceedVoltage);
}

bool HardwareControl::setNotToExceed(double volts) {
    const int n = addressedInstrument(m_w.state, m_w.sessions);
    // The call is refused while busy or offline, or when the instrument has no database loaded,
    // since the NTE lives in its record.
    if (m_busy || m_w.state.offline || !m_databases.loaded(n)) return false;
    InstrumentSession& s = m_w.session(n);
    // Only the HV unit bounds the NTE. An NTE of 0 leaves the unit itself as the limit in
    // highVoltageLimit, and 2500 with a 2000 V unit stores 2000.
    const double v = std::clamp(volts, 0.0, static_cast<double>(s.hvFullScale));
    SelectedRecord(m_databases, n)[field::kNotToExceed] = formatFull(v);
    s.settings.notToExceedVoltage = v;
    if (m_panel.instrument() == n) {
        m_panel.editNotToExceed(v);
        m_panel.setHvLimit(highVoltageLimit(s));
    }
    return true;
}

void HardwareControl::setInstrumentHighVoltage(int n, double volts) {
    // This path has no frame. An unlinked instrument is skipped silently, and a port error is
    // reported instead of thrown. The screen status and the off-by-menu mark are left as they are.
    if (!linked(n)) return;
    try {
        transmitHighVoltage(n, volts);
        showOnPanel(n, SetButton::HighVoltage);
        m_hvOn[slot(n)] = m_w.session(n).settings.highVoltage > 0;
    } catch (const SerialPortError& e) {
        reportPortFailure(e);
    }
}

bool HardwareControl::sendDetectorHighVoltage(int n) {
    return runFramed(n, Frame{.settle = true, .needsRecord = false}, [&] {
        // The session's stored voltage is sent again and is clamped once more to the current
        // limit.
        const double sent = transmitHighVoltage(n, m_w.session(n).settings.highVoltage);
        showOnPanel(n, SetButton::HighVoltage);
        showHighVoltageStatus(n, sent);
        m_hvOffByMenu[slot(n)] = false;
    });
}

// The panel shows 0 V even when the instrument isn't linked. The prepare command and 0 V are sent
// without the ramp wait. hvApplied is untouched, so Enable later restores the last working
// voltage.
void HardwareControl::switchHighVoltageOff(int n) {
    InstrumentSession& s = m_w.session(n);
    if (m_panel.instrument() == n) {
        HardwareSettings off = m_panel.values();
        off.highVoltage = 0.0;
        m_panel.showSent(SetButton::HighVoltage, off);
    }
    if (!linked(n)) return;
    try {
        const Link link = linkTo(n);
        sendPrepareHighVoltageOff(link);
        sendHighVoltage(link, 0.0, s.hvFullScale);
        s.settings.highVoltage = 0.0;
        m_hvOn[slot(n)] = false;
    } catch (const SerialPortError& e) {
        reportPortFailure(e);
    }
}

// Only the ramp window runs here, going to 0 V; nothing is sent to the instrument.
void HardwareControl::rampHighVoltageDown(int n) { m_ramp.run(n, 0.0); }

void HardwareControl::writeBackWorkingHighVoltage(int n) {
    // This applies only when HV was switched off through the menu and a database is loaded.
    if (!m_hvOffByMenu.at(slot(n)) || !m_databases.loaded(n)) return;
    const double working = restoreVoltage(n);
    // A zero working voltage leaves the record's HV field as it was.
    if (working > 0) SelectedRecord(m_databases, n)[field::kHighVoltage] = formatFull(working);
}

}  // namespace mca
