// The application's answers to what choosing a detector and opening an instrument ask of the
// other subsystems. Internal to the application's own files.
#pragma once

#include "app/application.h"
#include "calibration/detector_use_hooks.h"
#include "core/errors.h"

namespace mca {

// What "Use this detector" asks of the instruments and the energy calibration.
class Application::DetectorHooks : public DetectorUseHooks {
public:
    explicit DetectorHooks(Application& app) : m_app(app) {}
    void loadEnergyCalibration(Workstation&, const DetectorRecord& record) override {
        m_app.m_energy = EnergyCalibration{};
        RecomputeEnergyCalibration(m_app.m_energy, record);
        m_app.m_workstation.state.energyCalibration = energyCalibrationKind(m_app.m_energy);
    }
    void stopAcquisition(Workstation&) override { m_app.m_engine->stopAcquisition(); }
    void stopHousekeepingTimer(Workstation&) override { m_app.m_engine->stopIdlePoll(); }
    void clearSpectrum(Workstation&, int) override { m_app.m_engine->clearSpectrum(); }
    void showInstrumentDisplay(Workstation&, int n) override { m_app.m_hardware->showInstrument(n); }
    void applyChannelCount(Workstation&, int n, ResolutionMode mode) override { m_app.m_hardware->setModeOf(n, mode); }
    void sendSettings(Workstation&, int n) override { m_app.m_hardware->sendDetectorSettings(n); }
    void sendHighVoltage(Workstation&, int n) override { m_app.m_hardware->sendDetectorHighVoltage(n); }
    void switchHighVoltageOff(Workstation&, int n) override { m_app.m_hardware->switchHighVoltageOff(n); }
    void rampHighVoltageDown(Workstation&, int n) override { m_app.m_hardware->rampHighVoltageDown(n); }

private:
    Application& m_app;
};

// What opening an instrument asks of the spectrum, the detectors and the hardware settings.
class Application::OpenHooks : public DiscoveryHooks {
public:
    explicit OpenHooks(Application& app) : m_app(app) {}
    void clearSpectrum(Workstation&, int) override { m_app.m_engine->clearSpectrum(); }
    void loadDetectorTable(Workstation& w, int n) override {
        try {
            LoadDetectorDatabase(w, m_app.m_detectors, n);
        } catch (const FileError& e) {
            w.op().message(e.what(), {}, MessageKind::Error);
        }
    }
    bool selectDetector(Workstation&, int n) override { return m_app.selectDetector(n, true); }
    void applySetting(Workstation&, int n, SettingStep step) override { m_app.m_hardware->applySetting(n, step); }
    void setHighVoltage(Workstation&, int n, double volts) override {
        m_app.m_hardware->setInstrumentHighVoltage(n, volts);
    }
    void clearAndRestart(Workstation&) override { m_app.m_engine->clearAndRestart(); }
    // No subsystem keeps files per instrument yet (ROI sets and calibrations come with their own).
    void loadLastFiles(Workstation&, int) override {}

private:
    Application& m_app;
};

}  // namespace mca
