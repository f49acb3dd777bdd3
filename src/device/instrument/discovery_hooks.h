// What opening an instrument asks of the subsystems around it: the spectrum, the detector
// database and its dialog, the hardware settings and the high voltage, and what follows an open
// instrument. What the screen shows of it (serial number, high-voltage status, chart titles, the
// two-instrument controls) the opening sequence writes into the workstation's ScreenState and
// state, which the window mirrors. Every method must be answered: the application does, tests
// record the calls.
#pragma once

#include "core/app_state.h"
#include "core/start_close_steps.h"

#include <string>

namespace mca {

class Workstation;

class DiscoveryHooks {
public:
    virtual ~DiscoveryHooks() = default;

    // Spectrum and detector
    virtual void clearSpectrum(Workstation&, int n) = 0;
    virtual void loadDetectorTable(Workstation&, int n) = 0;
    // The detector dialog; false when the operator cancelled it.
    virtual bool selectDetector(Workstation&, int n) = 0;

    // Hardware settings. The opening sequence makes the pauses before each setting itself.
    virtual void applySetting(Workstation&, int n, SettingStep step) = 0;
    // Sets instrument n's high voltage, the wait for it included.
    virtual void setHighVoltage(Workstation&, int n, double volts) = 0;

    // After instrument n of the four-chart layout is open: its last files.
    virtual void loadLastFiles(Workstation&, int n) = 0;
    virtual void clearAndRestart(Workstation&) = 0;
};

}  // namespace mca
