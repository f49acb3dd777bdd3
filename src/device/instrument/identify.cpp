// Identifying an instrument on a port.
#include "device/instrument/identify.h"

#include "device/wire/protocol.h"

namespace mca {

// The port is opened and reset with "R", then waited on for 350 ms on a network link or 150 ms
// otherwise. Each attempt purges, sends "U", waits both pauses and reads everything. A forced port
// discards its first reply and also accepts a doubled "VORA2". Any port error, or no match in
// kIdentifyTries attempts, returns nullptr, and the opened port is released with its unique_ptr.
std::unique_ptr<SerialPort> identifyWithTries(SerialPortProvider& ports, int comNumber, Waiter& waiter,
                                              bool networkMode, const IdentifyTiming& tries) {
    try {
        auto port = ports.open(comNumber, kInstrumentBaud);
        port->write("R");
        waiter.pause(networkMode ? 350 : 150);
        for (int attempt = 0; attempt < kIdentifyTries; ++attempt) {
            port->purge();
            port->write("U");
            waiter.pause(tries.firstPauseMs);
            waiter.pause(tries.secondPauseMs);
            const std::string reply = port->readAll();
            if (tries.forcedPort && attempt == 0) continue;
            if (reply == "VORA2" || (tries.forcedPort && reply == "VORA2VORA2")) return port;
        }
    } catch (const SerialPortError&) {
    }
    return nullptr;
}

std::unique_ptr<SerialPort> identifyOnPort(SerialPortProvider& ports, int comNumber, Waiter& waiter, bool networkMode,
                                           bool forcedPort) {
    // The timing passed is 1, then 400 on a network link or 150 otherwise, with the forced-port
    // flag.
    return identifyWithTries(ports, comNumber, waiter, networkMode, {1, networkMode ? 400 : 150, forcedPort});
}

}  // namespace mca
