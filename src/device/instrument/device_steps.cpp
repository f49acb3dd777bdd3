// The device layer's start and close steps.
#include "device/instrument/device_steps.h"

#include "device/instrument/discovery_first.h"

namespace mca {

// The lambdas keep references, so `w`, `engine` and `control` must outlive `steps`. Identity and
// hardware steps are registered as "instruments", and the engine's steps as "acquisition".
void registerDeviceSteps(StartCloseSteps& steps, Workstation& w, AcquisitionEngine& engine, HardwareControl& control) {
    const std::string me = "instruments";
    steps.findInstrument.answer(me, [&w] { return openFirstInstrument(w); });
    // The step succeeds only on Read; every other identity outcome gives false.
    steps.readIdentity.answer(me, [&w] { return readFirstInstrumentIdentity(w) == IdentityOutcome::Read; });
    // Settings and the working-HV write-back always go to MCA 1, while setHighVoltage passes its
    // instrument number through.
    steps.applySetting.answer(me, [&control](SettingStep step) { control.applySetting(1, step); });
    steps.setHighVoltage.answer(me, [&control](int n, double volts) { control.setInstrumentHighVoltage(n, volts); });
    steps.writeBackWorkingHighVoltage.subscribe(me, [&control] { control.writeBackWorkingHighVoltage(1); });
    steps.startBatteryPoll.subscribe("acquisition", [&engine] { engine.startIdlePoll(); });
    steps.clearSpectrum.answer("acquisition", [&engine] { engine.clearSpectrum(); });
    steps.startAcquisition.answer("acquisition", [&engine] { engine.startAcquisition(); });
    steps.stopAcquisition.answer("acquisition", [&engine] { engine.stopAcquisition(); });
}

}  // namespace mca
