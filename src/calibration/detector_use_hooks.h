// What choosing and changing a detector asks of the subsystems around it: the hardware panel and
// the instrument commands, the acquisition and the energy calibration. What the screen shows of
// the detector goes into the workstation's ScreenState, which the window mirrors. Every method
// must be answered: the application does, tests record the calls.
#pragma once

#include "core/hardware_settings.h"

#include <string>

namespace mca {

class Workstation;
struct DetectorRecord;

class DetectorUseHooks {
public:
    virtual ~DetectorUseHooks() = default;

    // "Use this detector": the hardware panel shows instrument n's settings, which the record
    // has just given the session. Nothing is sent yet.
    virtual void showInstrumentDisplay(Workstation&, int n) = 0;
    // Through the same commands as the channel-mode buttons.
    virtual void applyChannelCount(Workstation&, int n, ResolutionMode mode) = 0;
    // Input, coarse gain, fine gain, shaping time and threshold, in that order.
    virtual void sendSettings(Workstation&, int n) = 0;
    virtual void sendHighVoltage(Workstation&, int n) = 0;

    // MCA 1 only
    virtual void loadEnergyCalibration(Workstation&, const DetectorRecord& record) = 0;

    // Select/Change
    virtual void stopAcquisition(Workstation&) = 0;
    // The idle battery poll stops while the detector is changed.
    virtual void stopHousekeepingTimer(Workstation&) = 0;
    // Sets instrument n's HV entry to 0 and sends the high-voltage-off sequence.
    virtual void switchHighVoltageOff(Workstation&, int n) = 0;
    // The "High Voltage Ramp" window down to 0 V; it records 0 as the previous HV.
    virtual void rampHighVoltageDown(Workstation&, int n) = 0;
    virtual void clearSpectrum(Workstation&, int n) = 0;
};

}  // namespace mca
