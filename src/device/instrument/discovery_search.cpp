// The port search of the opening sequences.
#include "device/instrument/discovery_search.h"

#include "device/instrument/discovery_identify.h"
#include "device/instrument/identify.h"

namespace mca {

namespace {

std::unique_ptr<SerialPort> identify(Workstation& w, const PortSearch& search, int comNumber) {
    SerialPortProvider& ports = w.platform.ports;
    Waiter& waiter = w.platform.waiter;
    // The second instrument's tries take no forced-port flag, so search.forcedPort is ignored
    // here.
    if (search.tries == IdentifyTries::SecondInstrument) {
        return identifySecondOnPort(ports, comNumber, waiter, w.state.networkMode);
    }
    return identifyOnPort(ports, comNumber, waiter, w.state.networkMode, search.forcedPort);
}

}  // namespace

std::vector<int> portRange(int first, int last) {
    std::vector<int> numbers;
    // first > last gives an empty list, and the search then finds nothing.
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
}

std::optional<FoundInstrument> searchForInstrument(Workstation& w, const PortSearch& search) {
    for (const int n : search.ports) {
        // The feedback line is shown before each port is tried, only when splashText is set.
        if (search.splashText) w.screen.showSplash(search.splashText(n));
        auto port = identify(w, search, n);
        if (!port) continue;
        // A find outside 1..highestUsable ends the whole search with none; later ports are not
        // tried, and the found port object is destroyed on return.
        if (n < 1 || n > search.highestUsable) return std::nullopt;
        return FoundInstrument{std::move(port), n};
    }
    return std::nullopt;
}

}  // namespace mca
