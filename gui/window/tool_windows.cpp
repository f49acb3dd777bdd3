// The main window's tool windows that stay open beside it: fine tuning and the gain
// stabilization setup.
#include "main_window.h"
#include "main_window_fine_tune_hooks.h"

#include "chart/chart_area.h"
#include "panels/fine_tune_window.h"
#include "panels/gain_stabilization_window.h"

#include "app/application.h"
#include "device/instrument/fine_tune.h"
#include "device/instrument/fine_tune_hooks.h"

#include <QMenuBar>

namespace mca {

// Defined here, where FineTuneHooksForWindow and FineTune are complete types, so the unique_ptr
// members can destroy them.
MainWindow::~MainWindow() = default;

void MainWindow::showFineTune() {
    if (!m_fineTune) {
        // The hooks are made first because FineTune keeps a reference to them; both live until the
        // window goes.
        m_fineTuneHooks = std::make_unique<FineTuneHooksForWindow>(*this);
        m_fineTune = std::make_unique<FineTune>(m_app.workstation(), m_app.engine(), m_app.fineGainControl(),
                                                *m_fineTuneHooks, m_app.energyCalibration());
        // Made only once, as a child of the main window; closing the tool brings the view up to
        // date.
        m_fineTuneWindow = new gui::FineTuneWindow(*m_fineTune, m_app.library(), this);
        connect(m_fineTuneWindow, &gui::FineTuneWindow::toolClosed, this, &MainWindow::refreshView);
    }
    // When the tool will not open, its window stays as it was.
    if (!m_fineTune->open()) return;
    m_fineTuneWindow->refresh();
    m_fineTuneWindow->show();
    m_fineTuneWindow->raise();
}

void MainWindow::showGainStabilization() {
    if (!m_stabilization) {
        m_stabilization = new gui::GainStabilizationWindow(m_app.workstation(), m_app.stabilization(), this);
        // The chosen channel reaches the command layer as text, for example 512 becomes "512".
        connect(m_stabilization, &gui::GainStabilizationWindow::showTargetChannel, this,
                [this](int channel) { runCommand("ShowStabilizationTarget", {std::to_string(channel)}); });
    }
    // Each showing reloads the settings before the refresh, so the window reflects the core's
    // current state.
    m_stabilization->load();
    m_stabilization->refresh();
    m_stabilization->show();
    m_stabilization->raise();
}

}  // namespace mca
