// Where each subsystem takes part: the start and close steps it answers or subscribes to, and
// the workstation's moments it listens to. A new subsystem adds one registration here.
#include "app/application.h"
#include "app/application_hooks.h"
#include "app/roi_based_commands.h"
#include "app/roi_efficiency_commands.h"

#include "core/errors.h"
#include "device/instrument/device_steps.h"
#include "display/display_commands.h"
#include "display/isotope_lines_layer.h"
#include "display/peak_layer.h"
#include "roi/roi_layer.h"

namespace mca {

void Application::registerLibrary() {
    m_steps.loadLibrary.subscribe("library", [this](const std::filesystem::path& file) {
        m_librarySession.loadAtStart(m_workstation, file);
    });
    // The charts draw the selected nuclide's lines; every change of the session redraws them.
    m_chartLayers.add(isotopeLinesChartLayer(m_librarySession));
    m_librarySession.changed.subscribe("library", [this] { m_workstation.moments.viewChanged(); });
    // "Eff x" reads the shape calibration's efficiency (registerShape).
}

void Application::registerInstruments() {
    registerDeviceSteps(m_steps, m_workstation, *m_engine, *m_hardware);
    Moments& moments = m_workstation.moments;
    const std::string stabilization = "gain stabilization";
    m_steps.spectraEmptied.subscribe(stabilization, [this] { m_stabilization->spectrumCleared(m_workstation); });
    moments.spectrumCleared.subscribe(stabilization, [this] { m_stabilization->spectrumCleared(m_workstation); });
    moments.stabilizationTick.subscribe(stabilization,
                                        [this](int tick) { m_stabilization->evaluateStabilization(m_workstation, tick); });
}

void Application::registerDetectors() {
    m_steps.loadDetectorTable.subscribe("detectors", [this](int n) { m_openHooks->loadDetectorTable(m_workstation, n); });
    m_steps.selectDetector.answer("detectors", [this](int n) { return selectDetector(n, true); });
    m_steps.saveDetectorTable.subscribe("detectors", [this](int n) {
        saveDetectorDatabaseAtClose(m_workstation, m_detectors, n);
    });
}

void Application::registerSpectrumFiles() {
    m_steps.loadSpectrumFile.answer("spectrum files", [this](const std::filesystem::path& file) { loadSpectrum(1, file); });
    m_steps.saveSpectrumAs.answer("spectrum files", [this] { saveSpectrumAs(); });
    m_workstation.moments.saveSpectrum.answer(
        "spectrum files", [this](int n, const std::filesystem::path& file) { saveSpectrum(n, file); });
    m_workstation.moments.acquisitionStarted.subscribe("spectrum files",
                                                       [this] { m_workstation.state.spectrumFromFile = false; });
}

void Application::registerPeakSearch() {
    Moments& moments = m_workstation.moments;
    moments.spectrumCleared.subscribe("peak search", [this] { m_peaks.spectrumChanged(); });
    moments.spectrumLoaded.subscribe("peak search", [this](int) { m_peaks.spectrumChanged(); });
    // The stored search settings are read with the rest of the settings file.
    m_steps.settingsLoaded.subscribe("peak search", [this] { m_peaks.readSettings(); });
    m_chartLayers.add(peakChartLayer(m_peaks));
    // The search refuses by itself without an energy calibration, saying so.
    m_workstation.commands.add("FindPeaks", [this] { m_peaks.findPeaks(); });
    m_workstation.commands.add("ClearPeaks", [this] { m_peaks.clearPeaks(); });
    m_workstation.commands.add("KillPeak", [this] { m_peaks.killPeak(); });
    // The panel's "Method": classic (the default) or snr, the noise-aware search.
    m_workstation.commands.addWithArgs("PeakSearchMethod", [this](const CommandArgs& a) {
        const std::optional<PeakSearchMethod> method = peakSearchMethodNamed(a.empty() ? std::string() : a[0]);
        if (!method) throw CommandArgumentError("The command needs classic or snr.");
        m_peaks.setMethod(*method);
    });
}

void Application::registerRois() {
    Moments& moments = m_workstation.moments;
    const std::string rois = "ROI set";
    moments.firstDetectorChosen.subscribe(rois, [this] { m_rois.detectorChosen(); });
    moments.spectrumLoaded.subscribe(rois, [this](int n) { m_rois.spectrumLoaded(n); });
    // The remembered set comes with the first instrument; offline no instrument opens.
    m_steps.loadLastFiles.subscribe(rois, [this] {
        if (!m_workstation.state.offline) m_rois.loadRemembered();
    });
    m_steps.offerToSaveWork.subscribe(rois, [this] { m_rois.offerToSaveAtClose(); });
    m_chartLayers.add(roiChartLayer(m_rois));
    m_rois.tablesEmptied.subscribe("ROI analysis", [this] { m_roiAnalysis.emptyResults(); });
    // The efficiency table follows the set (registerRoiEfficiency).
}

void Application::registerRoiEfficiency() {
    const std::string efficiency = "ROI efficiency";
    m_rois.roiKilled.subscribe(efficiency, [this](int n) { m_roiEfficiency.roiKilled(n); });
    m_rois.tablesEmptied.subscribe(efficiency, [this] { m_roiEfficiency.emptyTable(); });
    m_rois.setLoaded.subscribe(efficiency, [this] { m_roiEfficiency.loadStored(); });
    m_roiAnalysis.setEfficiencySource([this] { return m_roiEfficiency.analysisEfficiencies(); });
    m_roiEfficiency.calibrated.subscribe("ROI analysis", [this] { m_roiAnalysis.emptyResults(); });
    registerRoiEfficiencyCommands(m_workstation.commands, m_roiEfficiency, m_frontEnd);
}

void Application::registerRoiBased() {
    registerRoiBasedCommands(m_workstation.commands, m_roiBased, m_roiAnalysis, m_frontEnd);
}

void Application::registerBackgrounds() {
    m_chartLayers.add(backgroundChartLayer(m_backgrounds));
    // A loaded spectrum may come with another channel count: MCA 1's rate follows it.
    m_workstation.moments.spectrumLoaded.subscribe("backgrounds", [this](int n) {
        m_backgrounds.rederive();
        m_backgrounds.spectrumLoaded(n);
    });
    m_backgrounds.changed.subscribe("backgrounds", [this] { m_workstation.moments.viewChanged(); });
    // The peak search and the re-analysis take MCA 1's background off whether or not it is shown;
    // the report's header names its file.
    m_peaks.setBackground({[this] { return m_backgrounds.analysisRate(); }, [this] { return m_backgrounds.path(); }});
}

void Application::registerLibraryAnalysis() {
    // Like the peak search, the analysis takes MCA 1's background off and reads the peak panel's
    // smoothing width; the report's header names the background file.
    m_libraryAnalysis.setBackground({[this] { return m_backgrounds.analysisRate(); }, [this] { return m_backgrounds.path(); }});
    m_libraryAnalysis.setSmoothingField([this] { return m_peaks.searchSettings().smoothWidth; });
    // The width and the efficiency come from the shape calibration (registerShape).
    m_workstation.moments.automaticAnalyses.subscribe("library analysis", [this](bool& found) {
        if (m_workstation.settings.libId1 && m_libraryAnalysis.analyseUnattended()) found = true;
    });
}

void Application::registerDisplay() {
    // The calibration is the loaded file's by now: the commit recomputes it before the moment.
    m_workstation.moments.spectrumLoaded.subscribe("display", [this](int) {
        restoreXAxisMode(m_workstation, m_energy);
    });
}

void Application::registerFrontEnd() {
    m_workstation.moments.doneWindowWanted.subscribe("front end", [this] { m_frontEnd.showDoneWindow(); });
}

}  // namespace mca
