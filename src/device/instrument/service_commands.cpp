// The service commands that ask the instrument something or change its identity.
#include "device/instrument/service_commands.h"

#include "core/busy_scope.h"

#include "core/number_text.h"
#include "device/instrument/instrument_identity.h"
#include "device/instrument/service_commands_reply.h"

#include <algorithm>
#include <filesystem>

namespace mca {

namespace {

constexpr std::size_t kSerialLength = 6;
// The fields are {pausesPerRound, pauseMs, maxRounds}: 2 x 100 ms for 25 rounds bounds the wait at
// 5 s.
constexpr ReplyRounds kSerialRounds{2, 100, 25};
constexpr ReplyRounds kFirmwareRounds{2, 100, 25};
// 15 rounds of 100 ms bound the polarity wait at 1.5 s.
constexpr ReplyRounds kPolarityRounds{1, 100, 15};
// 15 rounds of 50 ms bound the HV-unit wait at 750 ms.
constexpr ReplyRounds kHvUnitRounds{1, 50, 15};
// 20 rounds of 100 ms bound the PDA reply wait at 2 s.
constexpr ReplyRounds kPdaRounds{1, 100, 20};
constexpr int kBeforeQueryMs = 100;
constexpr int kAfterFirmwareQueryMs = 1;
// The largest value a two-byte word carries. writeHvUnit refuses larger entries before narrowing
// to int.
constexpr long long kMaxHvUnit = 0xFFFF;

bool isSerialNumber(const std::string& text) { return text.size() >= kSerialLength && text.front() == '2'; }

// Empty text counts as all digits. writeSerialNumber has already required six characters by the
// time it calls this.
bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Strips blanks and line ends, so a reply ending in "\r\n" is shown without them. All-blank text
// becomes empty and is treated as no reply.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Needs at least two bytes; the nonZero check in readHvUnit tests the size first. Example: 0x07
// 0xD0 gives 7 * 256 + 208 = 2000.
int twoByteValue(const std::string& bytes) {
    return static_cast<unsigned char>(bytes[0]) * 256 + static_cast<unsigned char>(bytes[1]);
}

}  // namespace

bool serviceControlsShown(const Workstation& w) {
    // The error_code overload makes an unreadable folder count as having no marker instead of
    // throwing.
    std::error_code ec;
    return !w.state.offline && std::filesystem::exists(w.folders.application / kServiceMarkerFile, ec);
}

ServiceCommands::ServiceCommands(Workstation& workstation, AcquisitionEngine& engine, HardwareControl& control)
    : m_w(workstation), m_engine(engine), m_control(control) {}

bool ServiceCommands::ready() const {
    const InstrumentSession& s = m_w.session(kServiceInstrument);
    // m_busy refuses a second service command while one is in flight, and m_control.busy() refuses
    // while a hardware-panel command runs. s.port is tested because link() dereferences it.
    return !m_busy && !m_control.busy() && s.open && s.port && serviceControlsShown(m_w);
}

Link ServiceCommands::link() {
    // The link is built fresh for each command from the session's current port and the current
    // network-mode flag.
    return Link{*m_w.session(kServiceInstrument).port, m_w.platform.waiter, m_w.state.networkMode};
}

void ServiceCommands::show(std::string_view text, MessageKind kind) {
    m_w.op().message(std::string(text), std::string(m_w.state.edition.windowCaption), kind);
}

bool ServiceCommands::refusedWhileAcquiring(std::string_view message) {
    if (!m_w.state.acquiring) return false;
    show(message, MessageKind::Warning);
    return true;
}

bool ServiceCommands::firmwareAnswersQueries() const {
    return m_w.session(kServiceInstrument).firmwareRevision >= kFirstQueriedRevision;
}

bool ServiceCommands::applyGainPreset(const GainPreset& preset) {
    if (!ready()) return false;
    HardwarePanel& panel = m_control.panel();
    // The preset is written into the panel's controls, then setCoarseGain is called and its result
    // returned.
    panel.chooseCoarseGain(preset.coarseGainIndex);
    panel.editFineGain(preset.fineGainPosition);
    return m_control.setCoarseGain();
}

bool ServiceCommands::applyHvPreset(const HvPreset& preset) {
    if (!ready()) return false;
    return m_control.setHighVoltage(preset.volts);
}

std::optional<std::string> ServiceCommands::readSerialNumber() {
    if (!ready() || refusedWhileAcquiring(kNoReadSerialWhileAcquiring)) return std::nullopt;
    // The scope lasts to the end of the call, so ready() sees this command as running while the
    // reply is read.
    BusyScope busy(m_busy);
    const Link l = link();
    l.port.purge();
    l.port.write("@");
    // The read stops early once isSerialNumber holds. Otherwise, after 25 rounds, the gathered
    // text is checked again below.
    const std::string reply = gatherReply(l, kSerialRounds, isSerialNumber);
    if (!isSerialNumber(reply)) return std::nullopt;
    // Only a valid reply updates the read-out field; a failed read leaves the previous value
    // shown.
    m_fields.serialNumber = reply;
    return reply;
}

bool ServiceCommands::writeSerialNumber(const std::string& serial) {
    if (!ready() || refusedWhileAcquiring(kNoWriteSerialWhileAcquiring)) return false;
    // Length is checked before content, so each rule gets its own message. Example: "21234" fails
    // the length check, and "312345" fails the second check.
    if (serial.size() != kSerialLength) {
        show(kSerialMustBeSixDigits, MessageKind::Error);
        return false;
    }
    if (serial.front() != '2' || !allDigits(serial)) {
        show(kSerialMustBeginWith2, MessageKind::Error);
        return false;
    }
    BusyScope busy(m_busy);
    sendSerialNumber(link(), serial);
    return true;
}

std::optional<std::string> ServiceCommands::readFirmware() {
    if (!ready() || refusedWhileAcquiring(kNoFirmwareWhileAcquiring)) return std::nullopt;
    BusyScope busy(m_busy);
    const Link l = link();
    l.port.readAll();
    l.port.write("f");
    l.waiter.pause(kAfterFirmwareQueryMs);
    // Any non-empty text completes the read, so the version shown is what the first non-empty
    // round brought, trimmed.
    const std::string reply = trimmed(gatherReply(l, kFirmwareRounds, [](const std::string& t) { return !t.empty(); }));
    if (reply.empty()) return std::nullopt;
    show(std::string(m_w.state.edition.instrumentName) + " Firmware version " + reply);
    return reply;
}

std::optional<bool> ServiceCommands::readPolarity() {
    // Firmware below 1.08 is refused without a message, before the acquiring check.
    if (!ready() || !firmwareAnswersQueries() || refusedWhileAcquiring(kNoPolarityWhileAcquiring)) {
        return std::nullopt;
    }
    BusyScope busy(m_busy);
    const Link l = link();
    l.port.purge();
    l.waiter.pause(kBeforeQueryMs);
    l.port.write("%");
    const auto hasSign = [](const std::string& t) { return t.find_first_of("+-") != std::string::npos; };
    const std::string reply = gatherReply(l, kPolarityRounds, hasSign);
    if (!hasSign(reply)) return std::nullopt;
    // The first '+' or '-' decides. Example: "\r+1" is read as positive.
    const bool negative = reply[reply.find_first_of("+-")] == '-';
    m_fields.polarity = negative ? kNegativeSupplyText : kPositiveSupplyText;
    return negative;
}

bool ServiceCommands::writePolarity(std::optional<bool> negative) {
    if (!ready()) return false;
    if (!negative) {
        show(kNoPolaritySelected, MessageKind::Warning);
        return false;
    }
    sendHvPolarity(link(), *negative);
    // The session's hvNegative follows the choice as soon as the command is sent.
    m_w.session(kServiceInstrument).hvNegative = *negative;
    return true;
}

std::optional<int> ServiceCommands::readHvUnit() {
    if (!ready() || !firmwareAnswersQueries() || refusedWhileAcquiring(kNoHvUnitWhileAcquiring)) {
        return std::nullopt;
    }
    BusyScope busy(m_busy);
    const Link l = link();
    l.port.purge();
    l.waiter.pause(kBeforeQueryMs);
    l.port.write("2");
    // Two zero bytes do not complete the reply, so reading goes on until the word is non-zero or
    // the rounds run out. Bytes after the first two are ignored.
    const auto nonZero = [](const std::string& t) { return t.size() >= 2 && twoByteValue(t) != 0; };
    const std::string reply = gatherReply(l, kHvUnitRounds, nonZero);
    if (!nonZero(reply)) return std::nullopt;
    const int volts = twoByteValue(reply);
    useHvUnit(volts);
    m_fields.hvUnit = std::to_string(volts);
    return volts;
}

bool ServiceCommands::writeHvUnit(const std::string& field) {
    if (!ready()) return false;
    const auto volts = parseInteger(field);
    // Checking the range 1..kMaxHvUnit before the casts keeps the value within int. Example:
    // "70000" is refused and "2000" passes.
    if (!volts || *volts < 1 || *volts > kMaxHvUnit) {
        show(kNoHvUnitEntered, MessageKind::Warning);
        return false;
    }
    BusyScope busy(m_busy);
    sendHvUnit(link(), static_cast<int>(*volts));
    useHvUnit(static_cast<int>(*volts));
    return true;
}

void ServiceCommands::useHvUnit(int volts) {
    InstrumentSession& s = m_w.session(kServiceInstrument);
    // The session's full scale changes even while the panel shows the other instrument. The
    // panel's limit follows only when the panel shows MCA 1.
    s.hvFullScale = volts;
    // The HV unit bounds the HV field as well as the code the HV is sent in.
    if (m_control.panel().instrument() == kServiceInstrument) m_control.panel().setHvLimit(highVoltageLimit(s));
}

bool ServiceCommands::sendPdaCommand(const char* command, std::string_view refusal) {
    if (!ready() || refusedWhileAcquiring(refusal)) return false;
    BusyScope busy(m_busy);
    const Link l = link();
    l.port.write(command);
    // The reply is complete at its line feed. After 20 rounds whatever arrived is shown, and
    // nothing is shown for silence, but true is returned either way.
    const auto lineEnded = [](const std::string& t) { return !t.empty() && t.back() == '\n'; };
    const std::string reply = trimmed(gatherReply(l, kPdaRounds, lineEnded));
    if (!reply.empty()) show(reply);
    return true;
}

bool ServiceCommands::setPdaMode() { return sendPdaCommand("K", kNoSetPdaWhileAcquiring); }

bool ServiceCommands::endPdaMode() { return sendPdaCommand("k", kNoEndPdaWhileAcquiring); }

}  // namespace mca
