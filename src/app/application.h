// The application: the workstation's state together with every subsystem built on it. Each
// subsystem is registered once: it answers or subscribes to the start and close steps and the
// workstation's moments, and adds its commands to the command layer. The window program and the
// terminal front each own one Application and add only what is seen.
//
// Three program objects nest: the Workstation is the state and the boundary (no behaviour of the
// subsystems); the Application adds the subsystems, their registration and the commands; the
// window program's Workbench adds the Qt boundary and the main window around one Application.
#pragma once

#include "analysis/library_analysis_session.h"
#include "analysis/peak_session.h"
#include "app/front_end.h"
#include "background/background_session.h"
#include "calibration/detector_databases.h"
#include "calibration/energy_calibration.h"
#include "core/commands.h"
#include "core/start_close_steps.h"
#include "core/workstation.h"
#include "device/engine/acquisition_engine.h"
#include "device/instrument/discovery_hooks.h"
#include "device/instrument/discovery_outcome.h"
#include "device/instrument/gain_stabilization.h"
#include "device/instrument/hardware_control.h"
#include "device/instrument/hardware_control_fine_gain.h"
#include "device/instrument/hv_ramp.h"
#include "display/chart_layers.h"
#include "library/library_session.h"
#include "library/nuclide_library.h"
#include "roi/roi_analysis_session.h"
#include "roi/roi_based_session.h"
#include "roi/roi_efficiency_session.h"
#include "roi/roi_session.h"
#include "shape/resolution_session.h"
#include "shape/shape_session.h"
#include "spectrumio/spectrum_file_writer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mca {

class Application {
public:
    Application(Platform platform, std::string applicationTitle, std::filesystem::path applicationFolder,
                FrontEnd& frontEnd);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The start sequence; false means the process must end now.
    bool start(const std::vector<std::string>& arguments);
    // The close sequence; false when the operator cancelled.
    bool close();

    // Saves instrument n's spectrum file (throws FileError) and loads one into instrument n.
    void saveSpectrum(int instrument, const std::filesystem::path& path);
    bool loadSpectrum(int instrument, const std::filesystem::path& path);
    // "Save Spectrum as File...".
    void saveSpectrumAs();
    // "Load Spectrum to Live..." and its siblings for MCA 2 to 4: stops a running acquisition,
    // asks for a file in Spectra/ and loads it into instrument n; false when cancelled or refused.
    bool loadSpectrumFromMenu(int instrument);

    // "Open Second MCA...", "Open MCA #n..." (four-chart layout) and "Set Alias for MCA #n...".
    OpenOutcome openSecondInstrument();
    OpenOutcome openInstrument(int instrument);
    bool setAlias(int instrument);

    // "&Select/Change...": the high voltage off and down, then the Select Detector dialog.
    void changeDetector();

    // Runs the Select Detector dialog for instrument n; false when cancelled during start-up.
    bool selectDetector(int instrument, bool startingUp);

    Workstation& workstation() { return m_workstation; }
    Commands& commands() { return m_workstation.commands; }
    StartCloseSteps& steps() { return m_steps; }
    AcquisitionEngine& engine() { return *m_engine; }
    DetectorDatabases& detectors() { return m_detectors; }
    EnergyCalibration& energyCalibration() { return m_energy; }
    HardwareControl& hardware() { return *m_hardware; }
    HvRamp& ramp() { return m_ramp; }
    GainStabilization& stabilization() { return *m_stabilization; }
    FineGainControl& fineGainControl() { return *m_fineGain; }
    NuclideLibrary& library() { return m_library; }
    // The current library's selection, overlay switches and data-window texts.
    LibrarySession& librarySession() { return m_librarySession; }

    // An open instrument ends the application on "Open Second MCA..." when the operator chose
    // to end; the window closes itself then.
    bool endRequested() const { return m_endRequested; }
    PeakSession& peaks() { return m_peaks; }
    // The current ROI set and its edits.
    RoiSession& rois() { return m_rois; }
    // ROI analysis, its results table and the Simple ROI Count Report.
    RoiAnalysisSession& roiAnalysis() { return m_roiAnalysis; }
    // The set's efficiency table, its file and the efficiency panel's edits.
    RoiEfficiencySession& roiEfficiency() { return m_roiEfficiency; }
    // The ROI-based analysis panel and the ROI-Based Activity Report.
    RoiBasedSession& roiBased() { return m_roiBased; }
    // Library-based analysis: the library panel's settings, the report and the terse table.
    LibraryAnalysisSession& libraryAnalysis() { return m_libraryAnalysis; }
    // What the charts draw besides the counts: each subsystem adds its provider once.
    ChartLayers& chartLayers() { return m_chartLayers; }
    // The background rates and the static spectrum.
    BackgroundSession& backgrounds() { return m_backgrounds; }
    // The shape and efficiency calibration, and the resolution measurement.
    ShapeSession& shape() { return m_shape; }
    ResolutionSession& resolution() { return m_resolution; }
    // The hardware panel's entries as the operator sees them, which a loaded file's settings are
    // compared with.
    PanelTexts shownPanelTexts() const;
    // What a save of instrument n writes (its detector, the second instrument's in the
    // two-instrument layout, the energy calibration); the exports build their sheets from it.
    SpectrumFileSources sourcesFor(int instrument);

private:
    class DetectorHooks;
    class OpenHooks;
    RoiAnalysisSources roiAnalysisSources();
    RoiEfficiencySources roiEfficiencySources();
    RoiBasedSources roiBasedSources();
    ShapeSessionSources shapeSources();
    ResolutionSources resolutionSources();

    // Registration of each subsystem (application_registry.cpp) and of the commands
    // (application_commands.cpp).
    void registerLibrary();
    void registerInstruments();
    void registerDetectors();
    void registerSpectrumFiles();
    void registerPeakSearch();
    void registerRois();
    void registerRoiEfficiency();
    void registerRoiBased();
    void registerBackgrounds();
    void registerLibraryAnalysis();
    void registerShape();
    void registerDisplay();
    void registerFrontEnd();
    void registerCommands();
    void registerAcquisitionCommands();
    void registerFileCommands();
    void registerInstrumentCommands();
    void registerCalibrationCommands();
    void registerViewCommands();
    void registerDisplayCommands();
    void registerHelpCommands();

    FrontEnd& m_frontEnd;
    Workstation m_workstation;
    StartCloseSteps m_steps;
    DetectorDatabases m_detectors;
    EnergyCalibration m_energy;
    NuclideLibrary m_library;
    LibrarySession m_librarySession{m_library};
    PeakSession m_peaks;
    RoiSession m_rois{m_workstation, m_detectors, m_energy, m_steps};
    RoiEfficiencySession m_roiEfficiency{m_workstation, m_detectors, m_rois, m_steps, roiEfficiencySources()};
    ChartLayers m_chartLayers;
    BackgroundSession m_backgrounds{m_workstation, m_chartLayers};
    RoiAnalysisSession m_roiAnalysis{m_workstation, m_steps, m_rois, roiAnalysisSources()};
    RoiBasedSession m_roiBased{m_rois, m_roiAnalysis, m_roiEfficiency, roiBasedSources()};
    LibraryAnalysisSession m_libraryAnalysis{m_workstation, m_detectors, m_energy, m_library};
    ShapeSession m_shape{m_workstation, m_energy, m_library, shapeSources()};
    ResolutionSession m_resolution{m_workstation, resolutionSources()};
    HvRamp m_ramp;
    std::unique_ptr<AcquisitionEngine> m_engine;
    std::unique_ptr<HardwareControl> m_hardware;
    std::unique_ptr<PanelFineGainControl> m_fineGain;
    std::unique_ptr<GainStabilization> m_stabilization;
    std::unique_ptr<DetectorHooks> m_detectorHooks;
    std::unique_ptr<OpenHooks> m_openHooks;
    bool m_endRequested = false;
};

}  // namespace mca
