// The ROI set in the main window: the Analyze menu's ROI items (the ROI panel, "Loa&d ROI Set...",
// "Simple ROI Report", "ROI Efficiency" and the ROI-based analysis panel) and the panels at the
// top of the side column. The items run ROI commands; the reports are the ROI sessions' and the
// efficiency calibration's stored one, shown in the report viewer.
#include "main_window.h"

#include "chart/chart_area.h"
#include "report/report_viewer.h"
#include "roi/roi_based_panel.h"
#include "roi/roi_efficiency_panel.h"
#include "roi/roi_panel.h"

#include "app/application.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <optional>

namespace mca {

void MainWindow::addRoiItems(QMenu* menu) {
    menu->addSeparator();
    m_roiPanelAction = menu->addAction(QStringLiteral("&ROI Panel"));
    m_roiPanelAction->setObjectName(QStringLiteral("mnuRoiPanel"));
    m_roiPanelAction->setCheckable(true);
    // Opening goes through the command, which refuses without an energy calibration; closing is
    // only the view's.
    connect(m_roiPanelAction, &QAction::triggered, this, [this](bool on) {
        m_roiPanelAction->setChecked(false);
        if (on) runCommand("RoiPanel");
        else showRoiPanel(false);
    });
    addCommand(menu, QStringLiteral("Loa&d ROI Set..."), "LoadRoiSet");
    addViewAction(menu, QStringLiteral("Simple ROI Report"), [this] { showSimpleRoiReport(); });
    addRoiEfficiencyItem(menu);

    // The efficiency panel sits below the ROI panel when both are shown.
    m_roiEfficiencyPanel = new gui::RoiEfficiencyPanel(m_app, sideColumn());
    m_roiEfficiencyPanel->hide();   // shown by the RoiEfficiencyPanel command
    addSidePanel(m_roiEfficiencyPanel, true);
    connect(m_roiEfficiencyPanel, &gui::RoiEfficiencyPanel::commandFinished, this, &MainWindow::refreshView);
    m_roiPanel = new gui::RoiPanel(m_app, *m_charts, sideColumn());
    m_roiPanel->hide();   // shown by the RoiPanel command
    addSidePanel(m_roiPanel, true);
    connect(m_roiPanel, &gui::RoiPanel::commandFinished, this, &MainWindow::refreshView);
    addRoiBasedItem(menu);
}

void MainWindow::addRoiBasedItem(QMenu* menu) {
    m_roiBasedAction = menu->addAction(QStringLiteral("R&OI-based Analysis Panel"));
    m_roiBasedAction->setObjectName(QStringLiteral("mnuRoiBased"));
    m_roiBasedAction->setCheckable(true);
    m_roiBasedAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6));
    // Opening goes through the command, which refuses without the calibrations; closing is only
    // the view's.
    connectPanelItem(m_roiBasedAction, "RoiBasedPanel", &MainWindow::showRoiBasedPanel);
    m_roiBasedPanel = new gui::RoiBasedPanel(m_app, sideColumn());
    m_roiBasedPanel->hide();   // shown by the RoiBasedPanel command
    addSidePanel(m_roiBasedPanel, true);
    connect(m_roiBasedPanel, &gui::RoiBasedPanel::commandFinished, this, &MainWindow::refreshView);
}

void MainWindow::showRoiBasedPanel(bool on) {
    m_roiBasedAction->setChecked(on);
    m_roiBasedPanel->setVisible(on);
    if (on) revealSidePanel(m_roiBasedPanel);
}

// "Re&port..." built the report; the view is brought up to date before the viewer covers it.
void MainWindow::showRoiActivityReport() {
    refreshView();
    if (const auto& report = m_app.roiBased().report()) {
        gui::showReport(*report, m_app.workstation().op(), m_app.workstation().folders, this);
    }
}

void MainWindow::addRoiEfficiencyItem(QMenu* menu) {
    m_roiEfficiencyAction = menu->addAction(QStringLiteral("ROI Efficiency"));
    m_roiEfficiencyAction->setObjectName(QStringLiteral("mnuRoiEfficiency"));
    m_roiEfficiencyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    m_roiEfficiencyAction->setCheckable(true);
    // Opening goes through the command, which refuses, saying why, without an energy calibration
    // and a loaded set; closing is only the view's.
    connectPanelItem(m_roiEfficiencyAction, "RoiEfficiencyPanel", &MainWindow::showRoiEfficiencyPanel);
}

void MainWindow::showRoiEfficiencyPanel(bool on) {
    m_roiEfficiencyAction->setChecked(on);
    m_roiEfficiencyPanel->setVisible(on);
    if (!on) return;
    revealSidePanel(m_roiEfficiencyPanel);
    m_roiEfficiencyPanel->refresh();
}

// The command found the stored report; it is read again for the viewer.
void MainWindow::showRoiEfficiencyReport() {
    if (const std::optional<ReportBuilder> report = m_app.roiEfficiency().storedReport()) {
        gui::showReport(*report, m_app.workstation().op(), m_app.workstation().folders, this);
    }
}

// The selected ROI's shading follows the panel.
void MainWindow::showRoiPanel(bool on) {
    m_roiPanelAction->setChecked(on);
    m_roiPanel->setVisible(on);
    if (on) m_sidePanel->setVisible(true);
    m_charts->refreshAll();
}

// The analysis may have stopped the acquisition and filled the results: the view is brought up
// to date before the viewer covers it.
void MainWindow::showSimpleRoiReport() {
    const std::optional<ReportBuilder> report = m_app.roiAnalysis().report();
    refreshView();
    if (report) gui::showReport(*report, m_app.workstation().op(), m_app.workstation().folders, this);
}

}  // namespace mca
