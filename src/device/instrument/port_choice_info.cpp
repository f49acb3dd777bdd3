// The port-information messages.
#include "device/instrument/port_choice_info.h"

namespace mca {

std::string portInfoText(const Workstation& w, PortInfoSubject subject) {
    const bool second = subject == PortInfoSubject::Second;
    // Sessions are looked up by number, 1 or 2.
    const InstrumentSession& s = w.session(second ? 2 : 1);
    // Example: for the second instrument this gives "2nd " followed by the edition's instrument
    // name.
    const std::string name = (second ? "2nd " : "") + std::string(w.state.edition.instrumentName);
    const bool offline = !s.open || (!second && w.state.offline);
    if (offline) return name + " is currently Offline";
    // Example: serial 212345 on port 4 gives "<name> #212345 is currently using COM 4".
    return name + " #" + s.serialNumber + " is currently using COM " + std::to_string(s.comNumber);
}

void showPortInfo(Workstation& w, PortInfoSubject subject) { w.op().message(portInfoText(w, subject)); }

}  // namespace mca
