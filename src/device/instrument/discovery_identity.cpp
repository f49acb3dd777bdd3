// Reading an instrument's identity while it is opened.
#include "device/instrument/discovery_identity.h"

#include "core/errors.h"
#include "device/instrument/alias_file.h"
#include "device/instrument/instrument_identity.h"

namespace mca {

namespace {

// Pause applied only when how.settleBeforeSerial is set, just before the serial-number question.
constexpr int kSettleBeforeSerialMs = 250;
// Taken as the serial number without asking when monitoring-network mode and
// how.radNetInNetworkMode are both set.
constexpr const char* kRadNetSerial = "RadNet";

// Strips leading and trailing spaces, tabs, CR and LF; empty or all-blank text gives an empty
// string, e.g. "  1.08\r\n" gives "1.08".
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string unreadableFirmwareMessage(const Workstation& w, const InstrumentSession& s, const std::string& text) {
    return std::string(w.state.edition.instrumentName) + " #" + s.serialNumber + " reported the firmware revision \"" +
           trimmed(text) + "\", which is not a number. The instrument cannot be used.";
}

// Serial number into the session; false when none came.
bool readSerial(Workstation& w, InstrumentSession& s, const Link& link, const IdentityReading& how) {
    // This path sends nothing on the port, so it cannot fail or be silent.
    if (w.state.networkMode && how.radNetInNetworkMode) {
        s.serialNumber = kRadNetSerial;
        return true;
    }
    if (how.settleBeforeSerial) w.platform.waiter.pause(kSettleBeforeSerialMs);
    if (!how.serialSplash.empty()) w.screen.showSplash(how.serialSplash);
    // how.serialRoundPauses sets the 100 ms pauses per round; no serial number here makes the
    // caller return Silent.
    const auto serial = readSerialNumber(link, how.serialRoundPauses);
    if (!serial) return false;
    s.serialNumber = *serial;
    return true;
}

// Firmware, polarity and HV unit into the session.
IdentityOutcome readFirmware(Workstation& w, InstrumentSession& s, const Link& link) {
    w.screen.showSplash("Reading " + std::string(w.state.edition.instrumentName) + " #" + s.serialNumber +
                        " Firmware Revision");
    const auto text = readFirmwareText(link);
    if (!text) return IdentityOutcome::Silent;
    const auto revision = firmwareRevisionOf(*text);
    // A revision that is not a number is reported here; the session's earlier firmware fields are
    // left untouched.
    if (!revision) {
        w.op().message(unreadableFirmwareMessage(w, s, *text), {}, MessageKind::Error);
        return IdentityOutcome::UnreadableFirmware;
    }
    // The stored text is trimmed, but the revision is parsed from the untrimmed reply.
    s.firmwareText = trimmed(*text);
    s.firmwareRevision = *revision;
    // Reset on every reading, so a revision that is not asked cannot keep a polarity or HV unit
    // from an earlier session.
    s.hvNegative = false;
    s.hvFullScale = kDefaultHvFullScale;
    if (asksPolarityAndHvUnit(*revision, link.networkMode)) {
        s.hvNegative = readNegativePolarity(link);
        s.hvFullScale = readHvUnit(link);
    }
    return IdentityOutcome::Read;
}

IdentityOutcome readOnLink(Workstation& w, int n, const IdentityReading& how) {
    InstrumentSession& s = w.session(n);
    // With no port nothing is asked, and readInstrumentIdentity then releases the session.
    if (!s.port) return IdentityOutcome::Silent;
    const Link link{*s.port, w.platform.waiter, w.state.networkMode};
    try {
        if (!readSerial(w, s, link, how)) return IdentityOutcome::Silent;
        // The alias is looked up after the serial number and before the firmware; aliasOf handles
        // file errors itself, so only port errors reach the catch below.
        s.alias = aliasOf(w, s.serialNumber);
        return readFirmware(w, s, link);
    } catch (const SerialPortError&) {
        // A port that fails half-way through the questions is an instrument that stopped answering.
        return IdentityOutcome::Silent;
    }
}

}  // namespace

IdentityOutcome readInstrumentIdentity(Workstation& w, int n, const IdentityReading& how) {
    const IdentityOutcome outcome = readOnLink(w, n, how);
    // Silent and UnreadableFirmware both close the port and leave the session not open.
    if (outcome != IdentityOutcome::Read) {
        releaseInstrument(w, n);
        return outcome;
    }
    InstrumentSession& s = w.session(n);
    // Status slots are zero-based: instrument 1 uses slot 0, instrument 2 uses slot 1.
    w.screen.instrumentStatus[static_cast<std::size_t>(n - 1)].serial = serialStatusText(s);
    s.open = true;
    return outcome;
}

std::string aliasOf(Workstation& w, const std::string& serial) {
    try {
        return readAliasFile(w.folders, serial);
    } catch (const FileError& e) {
        w.op().message(e.what(), {}, MessageKind::Warning);
        return {};
    }
}

void releaseInstrument(Workstation& w, int n) {
    InstrumentSession& s = w.session(n);
    // Cleared before the port is dropped, so nothing that serves open instruments sees an open
    // session without a port.
    s.open = false;
    s.port.reset();
}

}  // namespace mca
