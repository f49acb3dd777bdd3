// The Select/Change command.
#include "calibration/detector_change.h"

#include "core/workstation.h"

namespace mca {

DetectorSelectDialog beginDetectorChange(Workstation& w, DetectorDatabases& databases, DetectorUseHooks& hooks) {
    const int n = addressedInstrument(w.state, w.sessions);
    // Acquisition, the housekeeping timer and the high voltage are stopped, in this order, before
    // the screen is cleared and the operator is told the detector can be changed.
    if (w.state.acquiring) hooks.stopAcquisition(w);
    hooks.stopHousekeepingTimer(w);
    hooks.switchHighVoltageOff(w, n);
    hooks.rampHighVoltageDown(w, n);
    w.screen.hvStatus = "Off";
    w.screen.hvText = "0 V";
    w.screen.detectorSerial.clear();
    w.screen.detectorDescription.clear();
    w.op().message(std::string(kSafeToChangeDetectorsMessage), std::string(w.state.edition.windowCaption),
                   MessageKind::Information);
    hooks.clearSpectrum(w, n);
    w.screen.xAxisInEnergy = false;
    // afterSelectChange makes useSelectedDetector skip sending the high voltage, so the voltage
    // stays off after the change.
    return DetectorSelectDialog(w, databases, hooks, n, DetectorUseOptions{.afterSelectChange = true});
}

}  // namespace mca
