// The start and close steps the device layer takes part in: finding and identifying MCA 1, the
// detector settings and the high voltage with its wait, writing back the working high voltage,
// and the engine's Start, Stop, Clear and battery poll.
#pragma once

#include "core/start_close_steps.h"
#include "device/engine/acquisition_engine.h"
#include "device/instrument/hardware_control.h"

namespace mca {

// Every reference must outlive the steps.
void registerDeviceSteps(StartCloseSteps& steps, Workstation& w, AcquisitionEngine& engine, HardwareControl& control);

}  // namespace mca
