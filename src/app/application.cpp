// The application's subsystems and the operations its commands share.
#include "app/application.h"
#include "app/application_hooks.h"

#include "calibration/detector_add_dialog.h"
#include "calibration/detector_change.h"
#include "calibration/detector_select_dialog.h"
#include "calibration/detector_use_hooks.h"
#include "core/errors.h"
#include "core/hardware_codes.h"
#include "core/shutdown.h"
#include "core/startup.h"
#include "device/instrument/alias_command.h"
#include "device/instrument/discovery_four_chart.h"
#include "device/instrument/discovery_second.h"
#include "spectrumio/spectrum_file_loader.h"
#include "spectrumio/spectrum_save_command.h"

namespace mca {

namespace {

// The hardware panel's entries as the operator sees them, for a live load's setting warnings.
PanelTexts shownEntries(const HardwarePanel& panel) {
    // A negative coarse-gain index turns into a very large value in this cast, so the bounds check
    // below yields an empty text for it instead of reading past kCoarseGainTexts.
    const auto coarse = static_cast<std::size_t>(panel.values().coarseGainIndex);
    return {panel.highVoltageText(),
            coarse < kCoarseGainTexts.size() ? std::string(kCoarseGainTexts[coarse]) : std::string{},
            panel.thresholdText()};
}

}  // namespace

// Members are built in their declaration order in the header, not the order written here. Each
// session initialised in the header therefore receives references to members declared above it.
// The subsystems held by pointer are built in the body because each one takes the one made before
// it.
Application::Application(Platform platform, std::string title, std::filesystem::path folder, FrontEnd& frontEnd)
    : m_frontEnd(frontEnd),
      m_workstation(platform, std::move(title), std::move(folder)),
      m_peaks(m_workstation, m_detectors, m_energy, m_library),
      m_ramp(platform.scheduler, platform.waiter) {
    // Order matters here: hardware control takes the engine, fine gain takes hardware control, and
    // stabilisation takes fine gain. The two hook objects take the whole Application.
    m_engine = std::make_unique<AcquisitionEngine>(m_workstation);
    m_hardware = std::make_unique<HardwareControl>(m_workstation, *m_engine, m_detectors, m_ramp);
    m_fineGain = std::make_unique<PanelFineGainControl>(*m_hardware);
    m_stabilization = std::make_unique<GainStabilization>(*m_fineGain);
    m_detectorHooks = std::make_unique<DetectorHooks>(*this);
    m_openHooks = std::make_unique<OpenHooks>(*this);

    // Registration starts only after every subsystem exists. registerCommands comes last and
    // registers each command group in turn.
    registerLibrary();
    registerInstruments();
    registerDetectors();
    registerSpectrumFiles();
    registerPeakSearch();
    registerRois();
    registerRoiEfficiency();
    registerRoiBased();
    registerBackgrounds();
    registerLibraryAnalysis();
    registerShape();
    registerDisplay();
    registerFrontEnd();
    registerCommands();
}

// The destructor is defined here rather than in the header because DetectorHooks and OpenHooks are
// only forward-declared there. The unique_ptrs that own them can be destroyed only where
// application_hooks.h makes the types complete.
Application::~Application() = default;

PanelTexts Application::shownPanelTexts() const { return shownEntries(m_hardware->panel()); }

bool Application::start(const std::vector<std::string>& arguments) {
    // Only StartOutcome::Running counts as success; every other outcome tells the caller to end
    // the process.
    return startWorkstation(m_workstation, arguments, m_steps) == StartOutcome::Running;
}

bool Application::close() { return closeWorkstation(m_workstation, m_steps); }

SpectrumFileSources Application::sourcesFor(int n) {
    // The second instrument's detector, selected record 2, is added only in the two-instrument
    // layout and is null otherwise. The trailing empty braces leave the remaining sources default.
    const DetectorRecord* second = usesTwoInstrumentLayout(m_workstation, n) ? &SelectedRecord(m_detectors, 2) : nullptr;
    return SpectrumFileSources{m_workstation, n,  SelectedRecord(m_detectors, n), second, m_energy, {}, {}, {}, {}};
}

void Application::saveSpectrum(int n, const std::filesystem::path& path) {
    // The sources are rebuilt on each save, so they follow the detector selection and calibration
    // as they stand at that moment.
    SpectrumFileSources sources = sourcesFor(n);
    SaveSpectrumFile(sources, path);
}

bool Application::loadSpectrum(int n, const std::filesystem::path& path) {
    DetectorDatabase& database = m_detectors.database(n);
    // The target holds the detector database's selected index and a callback that clears all of
    // its fields. The callback captures the database by reference, so it must not outlive
    // m_detectors. The shown panel texts are what the file's settings are compared with.
    SpectrumLoadTarget target{m_workstation,
                              n,
                              SelectedRecord(m_detectors, n),
                              database.selectedIndex(),
                              [&database] { database.clearAllFields(); },
                              m_energy,
                              shownPanelTexts()};
    return LoadSpectrumFile(target, path);
}

void Application::saveSpectrumAs() {
    SaveAsActions actions;
    // The save-as flow gets the engine's stop and start as actions, so it decides itself when
    // acquisition is paused and resumed around the save.
    actions.save = [this](int n, const std::filesystem::path& p) { saveSpectrum(n, p); };
    actions.stopAcquisition = [this] { m_engine->stopAcquisition(); };
    actions.startAcquisition = [this] { m_engine->startAcquisition(); };
    saveSpectrumAsFile(m_workstation, actions);
}

OpenOutcome Application::openSecondInstrument() {
    const OpenOutcome outcome = mca::openSecondInstrument(m_workstation, *m_openHooks);
    // Only EndRequested sets the flag the window polls. The view is refreshed whatever the
    // outcome.
    if (outcome == OpenOutcome::EndRequested) m_endRequested = true;
    m_workstation.moments.viewChanged();
    return outcome;
}

OpenOutcome Application::openInstrument(int n) {
    const OpenOutcome outcome = mca::openInstrument(m_workstation, n, *m_openHooks);
    m_workstation.moments.viewChanged();
    return outcome;
}

bool Application::setAlias(int n) { return mca::setAlias(m_workstation, n); }

bool Application::loadSpectrumFromMenu(int n) {
    // The acquisition is stopped before the dialog and is not restarted, even when the operator
    // cancels.
    if (m_workstation.state.acquiring) m_engine->stopAcquisition();
    FileChoice choice{loadDialogTitle(n), m_workstation.folders.spectra.string(), {}, kSpectrumOpenFilter, "usf"};
    const auto path = m_workstation.op().chooseOpenFile(choice);
    // On cancel no view-changed moment is raised.
    if (!path) return false;
    const bool loaded = loadSpectrum(n, *path);
    m_workstation.moments.viewChanged();
    return loaded;
}

void Application::changeDetector() {
    // beginDetectorChange prepares the dialog, which the front end then runs.
    DetectorSelectDialog dialog = beginDetectorChange(m_workstation, m_detectors, *m_detectorHooks);
    m_frontEnd.runDetectorSelect(dialog);
    m_workstation.moments.viewChanged();
}

bool Application::selectDetector(int n, bool startingUp) {
    // The dialog's open decides whether it needs a detector first, selects one itself, or is shown
    // to the operator.
    DetectorSelectDialog dialog(m_workstation, m_detectors, *m_detectorHooks, n, DetectorUseOptions{startingUp, false});
    switch (dialog.open()) {
        case SelectDialogStart::NeedsDetector: {
            DetectorAddDialog add(m_workstation, m_detectors, n);
            m_frontEnd.runDetectorAdd(add);
            // If the add dialog left the database still without a detector, the select dialog is
            // cancelled. The cancel's result decides whether the program ends.
            if (!m_detectors.database(n).hasDetector()) return dialog.cancel() != SelectDialogEnd::EndProgram;
            // Otherwise the first list entry is preselected before the dialog is shown.
            dialog.chooseListItem(0);
            return m_frontEnd.runDetectorSelect(dialog) != SelectDialogEnd::EndProgram;
        }
        case SelectDialogStart::SelectsItself:
            // The dialog uses its own choice and closes without being shown.
            return dialog.useAndClose() != SelectDialogEnd::EndProgram;
        case SelectDialogStart::Shown:
            break;
    }
    return m_frontEnd.runDetectorSelect(dialog) != SelectDialogEnd::EndProgram;
}

}  // namespace mca
