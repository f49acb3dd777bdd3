// Host side of the instrument's serial protocol.
#include "device/wire/protocol.h"

#include "core/number_text.h"

#include <algorithm>

namespace mca {

namespace {

// Every helper here writes through a temporary std::string, so a byte with value zero is sent as
// one character like any other.
void put(const Link& link, std::string_view bytes) { link.port.write(std::string(bytes)); }

void putByte(const Link& link, std::uint8_t byte) { link.port.write(std::string(1, static_cast<char>(byte))); }

// Sends the decimal text of the number, so index 3 goes out as the character '3', not the byte 3.
void putDigit(const Link& link, int digit) { link.port.write(std::to_string(digit)); }

// Each pause is taken separately through the Waiter, so tests see, for example, eight pauses of 70
// ms (560 ms in all) rather than one wait.
void repeatPause(const Link& link, int times, int milliseconds) {
    for (int i = 0; i < times; ++i) link.waiter.pause(milliseconds);
}

// The pause after a command letter that is longer in monitoring-network mode.
int commandPause(const Link& link) { return link.networkMode ? 250 : 100; }

}  // namespace

// A zero or negative full scale gives code 0 before any division. Example: 500 V of a 1000 V full
// scale is 0.5 x 16383 = 8191.5, which rounds half to even to 8192.
int highVoltageCode(double volts, int hvFullScaleVolts) {
    if (hvFullScaleVolts <= 0) return 0;
    const long long code = roundHalfEven(volts / hvFullScaleVolts * kMaxHvCode);
    if (code > kMaxHvCode - 1) return kMaxHvCode;
    return static_cast<int>(std::max(code, 0LL));
}

// The first byte holds the code's top eight bits and the second holds its low six bits shifted up
// by two. Example: 8192 (0x2000) gives {0x80, 0x00}, and 16383 gives {0xFF, 0xFC}.
std::array<std::uint8_t, 2> highVoltageBytes(int code) {
    return {static_cast<std::uint8_t>((code >> 6) & 0xFF), static_cast<std::uint8_t>((code << 2) & 0xFF)};
}

// Doubling then masking to 12 bits means inputs above 2047 wrap. Example: threshold 100 and offset
// 300 give Tv = 0x0C8 and Ov = 0x258, which are sent as 0x0C, 0x82, 0x58.
std::array<std::uint8_t, 3> thresholdOffsetBytes(int threshold, int offset) {
    const int tv = (threshold * 2) & 0x0FFF;
    const int ov = (offset * 2) & 0x0FFF;
    return {static_cast<std::uint8_t>(tv >> 4), static_cast<std::uint8_t>(((tv & 0x0F) << 4) | (ov >> 8)),
            static_cast<std::uint8_t>(ov & 0xFF)};
}

// Adds the enumerator's underlying value to '1', so the digit depends on the order of
// ResolutionMode: value 0 sends '1' and value 4 sends '5'.
char resolutionModeDigit(ResolutionMode mode) { return static_cast<char>('1' + static_cast<int>(mode)); }

void sendHighVoltage(const Link& link, double volts, int hvFullScaleVolts) {
    put(link, "V");
    // After "V" the host waits 8 x 70 ms plus 500 ms, 1060 ms in all, before the first byte; each
    // byte is then followed by 100 ms.
    repeatPause(link, 8, 70);
    link.waiter.pause(500);
    for (std::uint8_t b : highVoltageBytes(highVoltageCode(volts, hvFullScaleVolts))) {
        putByte(link, b);
        link.waiter.pause(100);
    }
}

void sendPrepareHighVoltageOff(const Link& link) { put(link, "p"); }

void sendThresholdOffset(const Link& link, int threshold, int offset) {
    put(link, "T");
    link.waiter.pause(commandPause(link));
    for (std::uint8_t b : thresholdOffsetBytes(threshold, offset)) {
        putByte(link, b);
        link.waiter.pause(100);
    }
}

void sendCoarseGain(const Link& link, int index) {
    // The port is purged before "C"; besides this command, only the battery read purges.
    link.port.purge();
    put(link, "C");
    link.waiter.pause(commandPause(link));
    putDigit(link, index);
    repeatPause(link, 6, 50);
}

void sendFineGain(const Link& link, int position) {
    put(link, "F");
    link.waiter.pause(commandPause(link));
    // An out-of-range position is clamped before the cast to a single raw byte, so -5 is sent as
    // 0.
    putByte(link, static_cast<std::uint8_t>(std::clamp(position, 0, kMaxFineGain)));
    link.waiter.pause(100);
}

void sendInput(const Link& link, int index) {
    put(link, "I");
    // A fixed 100 ms here, not commandPause, so network mode does not lengthen the pause after
    // "I".
    link.waiter.pause(100);
    putDigit(link, index);
    repeatPause(link, 6, 50);
}

void sendShapingTime(const Link& link, int index) {
    put(link, "S");
    link.waiter.pause(commandPause(link));
    putDigit(link, index);
    link.waiter.pause(200);
}

void sendResolutionMode(const Link& link, ResolutionMode mode) {
    put(link, "M");
    link.waiter.pause(500);
    put(link, std::string(1, resolutionModeDigit(mode)));
}

void sendAdcSmoothing(const Link& link, int digit) {
    put(link, "X");
    // The pause after "X" is 205 ms in network mode and 5 ms otherwise; the digit is followed by 1
    // ms.
    link.waiter.pause(link.networkMode ? 205 : 5);
    putDigit(link, digit);
    link.waiter.pause(1);
}

void sendAlarmOutput(const Link& link, int output, bool on) {
    // Rows are chosen by output (0, or any other value treated as 1) and columns by state (off is
    // lower case, on is upper case). Example: output 1 switched on sends "W".
    static constexpr const char* kCommands[2][2] = {{"z", "Z"}, {"w", "W"}};
    put(link, kCommands[output == 0 ? 0 : 1][on ? 1 : 0]);
    // Outside network mode this command takes no pause at all.
    if (link.networkMode) link.waiter.pause(250);
}

void sendTwoByteStream(const Link& link, bool on) { put(link, on ? "(" : ")"); }

void setTwoByteStream(InstrumentSession& session, Waiter& waiter, bool on) {
    // The command is sent only when the session has a port, and the Link uses the default
    // networkMode of false. The decoding flag and the carried bytes below change whether or not
    // anything was sent.
    if (session.port) sendTwoByteStream(Link{*session.port, waiter}, on);
    session.twoByteDecoding = on;
    session.rxCarry.clear();
}

void sendSerialNumber(const Link& link, const std::string& serial) {
    put(link, "#");
    link.waiter.pause(500);
    // Only the first six characters are sent, one write each with no pauses between them; a
    // shorter serial sends fewer.
    for (char c : serial.substr(0, 6)) put(link, std::string(1, c));
}

// The volts go out as two bytes, high byte first. Example: 1500 (0x05DC) sends 0x05 and then 0xDC.
void sendHvUnit(const Link& link, int volts) {
    put(link, "1");
    link.waiter.pause(50);
    putByte(link, static_cast<std::uint8_t>((volts >> 8) & 0xFF));
    link.waiter.pause(100);
    putByte(link, static_cast<std::uint8_t>(volts & 0xFF));
    link.waiter.pause(100);
}

void sendHvPolarity(const Link& link, bool negative) { put(link, negative ? "-" : "+"); }

void sendNetworkClear(const Link& link) {
    put(link, "Y");
    link.waiter.pause(500);
}

void sendNetworkQuery(const Link& link) { put(link, "Q"); }

void sendStart(const Link& link) { put(link, "G"); }

void sendStop(const Link& link) { put(link, "R"); }

bool switchToFastBaud(const Link& link) {
    try {
        // This first rate change only tests whether the port accepts 256000; if it throws, the
        // port is put back at 115200 and nothing is sent.
        link.port.setBaudRate(kFastBaud);
    } catch (const SerialPortError&) {
        link.port.setBaudRate(kInstrumentBaud);
        return false;
    }
    // The port drops back to 115200 so that the instrument, still at its normal rate, receives
    // "H"; only then does the host follow it to the fast rate.
    link.port.setBaudRate(kInstrumentBaud);
    put(link, "H");
    link.port.setBaudRate(kFastBaud);
    return true;
}

void switchToNormalBaud(const Link& link) {
    // "L" is written at the current fast rate before the host returns to 115200, then 250 ms let
    // the instrument switch.
    put(link, "L");
    link.port.setBaudRate(kInstrumentBaud);
    link.waiter.pause(250);
}

std::optional<int> readIdleBattery(const Link& link) {
    // Purging first keeps stale stream bytes from being read as the reply. The reply counts only
    // when at least two bytes are queued, and only the first two read are used: 0x03, 0x20 gives
    // 800.
    link.port.purge();
    put(link, "B");
    link.waiter.pause(100);
    if (link.port.queuedCount() < 2) return std::nullopt;
    const std::string bytes = link.port.readAll();
    if (bytes.size() < 2) return std::nullopt;
    return static_cast<std::uint8_t>(bytes[0]) * 256 + static_cast<std::uint8_t>(bytes[1]);
}

// Example: a reading of 800 is 800 / 1024 x 12 = 9.375 V.
double batteryVolts(int reading) { return reading / 1024.0 * 12.0; }

}  // namespace mca
