// The device layer's start and close steps.
#include "device/instrument/device_steps.h"

#include "device/instrument/discovery_first.h"

namespace mca {

bool DeviceSteps::findInstrument(Workstation& w) { return openFirstInstrument(w); }

bool DeviceSteps::readIdentity(Workstation& w) {
    return readFirstInstrumentIdentity(w, m_discovery) == IdentityOutcome::Read;
}

}  // namespace mca
