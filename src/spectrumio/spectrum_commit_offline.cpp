// Committing a spectrum record offline: the file brings its own detector, settings and calibration.
#include "spectrumio/spectrum_commit_offline.h"

#include "spectrumio/spectrum_commit_policy.h"

namespace mca {

namespace {

// The hardware panel takes the file's settings (MCA 1 only); they become the settings last
// applied, since no instrument will be sent others.
void takePanelSettings(Workstation& w, const SpectrumRecord& r) {
    InstrumentSession& session = w.session(1);
    session.settings = offlineSettingsOf(r, session.settings);
    session.hvApplied = session.settings.highVoltage;
    session.serialNumber = r.hardware.serialNumber;
    w.screen.elapsedTime = offlineElapsedTime(r);
    w.screen.hardwareControlsEnabled = false;
}

}  // namespace

void commitOffline(SpectrumLoadTarget& t, const SpectrumRecord& r) {
    Workstation& w = t.workstation;
    const bool first = t.instrument == 1;
    if (t.clearDetectorDatabase) t.clearDetectorDatabase();
    if (first) takePanelSettings(w, r);
    t.record = offlineDetectorRecord(r, t.instrument, w.session(1).settings, t.recordRow);
    takeSampleAndTimes(w, r);
    if (first) {
        // A file brings another detector: its calibration starts from nothing, as on a selection.
        t.calibration = EnergyCalibration{};
        RecomputeEnergyCalibration(t.calibration, t.record);
        w.state.energyCalibration = energyCalibrationKind(t.calibration);
    }
    w.state.channelCount = r.channelCount;
    takeCounts(w, t.instrument, r);
    if (first) {
        showLoadedTotals(t, r);
        t.record[field::kRoiSet] = offlineRoiSetName(r);
    }
}

}  // namespace mca
