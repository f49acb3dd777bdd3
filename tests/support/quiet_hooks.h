// Hooks for tests that do not look at them: every request is answered by doing nothing, said
// here once rather than left to defaults in the interfaces. The detector dialog is taken as
// chosen.
#pragma once

#include "calibration/detector_use_hooks.h"
#include "device/instrument/discovery_hooks.h"
#include "device/instrument/fine_tune_hooks.h"

namespace mca::testing {

struct QuietDiscoveryHooks : DiscoveryHooks {
    void clearSpectrum(Workstation&, int) override {}
    void loadDetectorTable(Workstation&, int) override {}
    bool selectDetector(Workstation&, int) override { return true; }
    void applySetting(Workstation&, int, SettingStep) override {}
    void setHighVoltage(Workstation&, int, double) override {}
    void loadLastFiles(Workstation&, int) override {}
    void clearAndRestart(Workstation&) override {}
};

struct QuietDetectorUseHooks : DetectorUseHooks {
    void showInstrumentDisplay(Workstation&, int) override {}
    void applyChannelCount(Workstation&, int, ResolutionMode) override {}
    void sendSettings(Workstation&, int) override {}
    void sendHighVoltage(Workstation&, int) override {}
    void loadEnergyCalibration(Workstation&, const DetectorRecord&) override {}
    void stopAcquisition(Workstation&) override {}
    void stopHousekeepingTimer(Workstation&) override {}
    void switchHighVoltageOff(Workstation&, int) override {}
    void rampHighVoltageDown(Workstation&, int) override {}
    void clearSpectrum(Workstation&, int) override {}
};

struct QuietFineTuneHooks : FineTuneHooks {
    void showHardwarePanel(Workstation&) override {}
    void setMainWindowEnabled(Workstation&, bool) override {}
    void saveSpectrumAs(Workstation&) override {}
    void showFullSpectrum(Workstation&) override {}
    void closeWindow(Workstation&) override {}
};

}  // namespace mca::testing
