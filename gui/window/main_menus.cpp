// The main window's menus. Captions are the workstation's own; each item runs one command of the
// command layer by name, or one view action (pictures, printing, zoom).
#include "main_window.h"

#include "chart/chart_area.h"
#include "chart/energy_fit_window.h"
#include "panels/hardware_panel.h"
#include "peaks/peak_panel.h"
#include "shape/resolution_window.h"
#include "shape/shape_window.h"
#include "report/report_viewer.h"
#include "dialogs/detector_add_window.h"
#include "dialogs/detector_remove_window.h"
#include "dialogs/detector_status_window.h"
#include "dialogs/energy_cal_window.h"

#include "app/application.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenuBar>

namespace mca {

namespace {

// The explicit length is passed because a string_view need not end in a null character.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

}  // namespace

// Menu bar order is call order. This runs after buildCentral, because the display and peak items
// use m_charts and buildLibraryMenu inserts panels into the side column.
void MainWindow::buildMenus() {
    buildFileMenu();
    buildAcquireMenu();
    buildDisplayMenu();
    buildColourMenu();
    buildCalibrateMenu();
    buildAnalyzeMenu();
    buildLibraryMenu();
    buildInstrumentMenu();
    buildMiscMenu();
    buildHelpMenu();
}

void MainWindow::buildFileMenu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&File"));
    addCommand(menu, QStringLiteral("Load Spectrum to &Live..."), "LoadSpectrum", {"1"});
    const char* others[] = {"Load Spectrum 2..", "Load Spectrum 3...", "Load Spectrum to 4..."};
    // For n from 2 to 4 the caption is others[n - 2] and the argument is n as text; for example, n
    // = 3 gives "Load Spectrum 3..." with argument "3". These items are in m_quadOnly, so they
    // show only with quad controls and without hidden network items.
    for (int n = 2; n <= 4; ++n) {
        m_quadOnly.push_back(addCommand(menu, QString::fromUtf8(others[n - 2]), "LoadSpectrum", {std::to_string(n)}));
    }
    addCommand(menu, QStringLiteral("Save Spectrum as &File..."), "SaveSpectrumAs");
    addExchangeFileItems(menu);
    addBackgroundFileItems(menu);
    menu->addSeparator();
    ChartArea* charts = m_charts;
    // View actions run through runViewAction, which shows a thrown std::exception as an error
    // message. They are not in m_commandActions, so command states never grey them out.
    m_advanced.push_back(addViewAction(menu, QStringLiteral("Capture Spectrum to &Clipboard"),
                                    [charts] { charts->captureSpectrumToClipboard(); }));
    m_advanced.push_back(addViewAction(menu, QStringLiteral("Save Spectrum as &Graphic..."),
                                    [charts] { charts->saveSpectrumAsGraphic(); }));
    m_advanced.push_back(addViewAction(menu, QStringLiteral("Capture Screen to Clipboard"),
                                    [this, charts] { charts->captureScreenToClipboard(this); }));
    m_advanced.push_back(addViewAction(menu, QStringLiteral("Save Screen as Graphic"),
                                    [this, charts] { charts->saveScreenAsGraphic(this); }));
    menu->addSeparator();
    m_advanced.push_back(addViewAction(menu, QStringLiteral("&Print Spectrum Preview (color)..."),
                                    [charts] { charts->printPreviewColour(); }));
    m_advanced.push_back(addViewAction(menu, QStringLiteral("P&int Spectrum Preview (B+W)..."),
                                    [charts] { charts->printPreviewBlackAndWhite(); }));
    m_advanced.push_back(addViewAction(menu, QStringLiteral("Prin&ter Setup..."), [charts] { charts->printerSetup(); }));
    menu->addSeparator();
    QAction* exit = menu->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    // close() leads to closeEvent, which runs the application's close sequence.
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::buildAcquireMenu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Acquire"));
    addCommand(menu, QStringLiteral("&Start"), "Start");
    addCommand(menu, QStringLiteral("S&top"), "Stop");
    addCommand(menu, QStringLiteral("&Clear"), "Clear");
    addCommand(menu, QStringLiteral("Clear and &Restart"), "ClearAndRestart");
    menu->addSeparator();
    // applyScreenState replaces this caption with the screen state's hvMenuCaption. The caption
    // falls back to this text when that string is empty.
    m_hvAction = addCommand(menu, QStringLiteral("Disable High &Voltage"), "ToggleHighVoltage");
    m_advanced.push_back(m_hvAction);
    QAction* saveOnEnd = menu->addAction(QStringLiteral("Save Complete Spectrum on End of Acquisition"));
    saveOnEnd->setCheckable(true);
    // toggled fires on any setChecked as well as on clicks, so a programmatic check change also
    // runs SaveOnEnd with "on" or "off". Registering it in m_commandActions lets
    // applyCommandStates grey it out like the other commands.
    connect(saveOnEnd, &QAction::toggled, this, [this](bool on) { runCommand("SaveOnEnd", {on ? "on" : "off"}); });
    m_commandActions.emplace_back(saveOnEnd, "SaveOnEnd");
    addAcquireControls(menu);
}

void MainWindow::buildInstrumentMenu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&MCA"));
    Workstation& w = m_app.workstation();
    const Edition& edition = w.state.edition;
    // The first captions come from the edition in the workstation state.
    m_advanced.push_back(addCommand(menu, text(edition.comPortMenuCaption), "ComPortInfo"));
    QAction* second = addCommand(menu, text(edition.secondComPortMenuCaption), "SecondComPortInfo");
    m_advanced.push_back(second);
    // Being in both lists, this item shows only when advanced commands are visible, yet
    // applyVisibility sets its visibility from each list in turn.
    m_networkHidden.push_back(second);
    QAction* open2 = addCommand(menu, QStringLiteral("Open Second MCA..."), "OpenSecondMca");
    m_advanced.push_back(open2);
    m_networkHidden.push_back(open2);
    addInstrumentControls(menu);
    menu->addSeparator();
    // All four "Open MCA" items are quad-only, each passing its number as the argument.
    for (int n = 1; n <= 4; ++n) {
        m_quadOnly.push_back(addCommand(menu, QStringLiteral("Open MCA #%1...").arg(n), "OpenMca", {std::to_string(n)}));
    }
    for (int n = 1; n <= 4; ++n) {
        QAction* alias = addCommand(menu, QStringLiteral("Set Alias for MCA #%1...").arg(n), "SetAlias", {std::to_string(n)});
        // The alias item for MCA #1 stays visible in every mode; only #2 to #4 follow the quad
        // controls.
        if (n > 1) m_quadOnly.push_back(alias);
    }
    menu->addSeparator();
    addCommand(menu, QStringLiteral("Fine Tune..."), "FineTune");
    m_advanced.push_back(addCommand(menu, QStringLiteral("Gain Stabilization..."), "GainStabilization"));
}

void MainWindow::buildCalibrateMenu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Calibrate"));
    addCommand(menu, QStringLiteral("E&nergy Calibrate..."), "EnergyCal");
    addCommand(menu, QStringLiteral("ECal Fit..."), "ECalFit");
    addCommand(menu, QStringLiteral("Shape Calibrate..."), "ShapeCalibrate")->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+H")));
    addCommand(menu, QStringLiteral("Advanced Shape and Eff Calibrate..."), "AdvancedShapeCalibrate");
    // The submenu as a whole is disabled while offline and hidden unless advanced commands are
    // visible; its items run their commands as usual.
    QMenu* detector = menu->addMenu(QStringLiteral("&Detector..."));
    m_onlineOnly.push_back(detector->menuAction());
    m_advanced.push_back(detector->menuAction());
    addCommand(detector, QStringLiteral("&Add..."), "AddDetector");
    addCommand(detector, QStringLiteral("&Remove Detector..."), "RemoveDetector");
    addCommand(detector, QStringLiteral("&Select/Change..."), "SelectDetector");
    addCommand(detector, QStringLiteral("Detector S&tatus..."), "DetectorStatus");
}

void MainWindow::buildAnalyzeMenu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("A&nalyze"));
    m_peakPanelAction = menu->addAction(QStringLiteral("Peak-&based Analysis Panel"));
    m_peakPanelAction->setCheckable(true);
    // Opening goes through the command, which refuses without an energy calibration; closing is
    // only the view's.
    connect(m_peakPanelAction, &QAction::triggered, this, [this](bool on) {
        // The mark is cleared at once and returns only through showPeakPanel(true), which
        // showCommandWindow calls for "PeakPanel". A refused command therefore leaves the item
        // unchecked.
        m_peakPanelAction->setChecked(false);
        if (on) runCommand("PeakPanel");
        else showPeakPanel(false);
    });
    addRoiItems(menu);
    addLibraryAnalysisItem(menu);
}

// Opening the panel redraws the peak shading and markers.
void MainWindow::showPeakPanel(bool on) {
    // Opening also shows the side column; closing leaves the column as it is. The shading and
    // markers are redrawn in both cases.
    m_peakPanelAction->setChecked(on);
    m_peakPanel->setVisible(on);
    if (on) m_sidePanel->setVisible(true);
    m_charts->refreshPeakShading();
    m_charts->refreshPeakMarkers();
}

void MainWindow::buildHelpMenu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Help"));
    addCommand(menu, QStringLiteral("Help..."), "Help");
    addCommand(menu, QStringLiteral("&About..."), "About");
    addCommand(menu, QStringLiteral("&Version Information..."), "VersionInformation");
}

// The window and its connections are made once, on first use, so later calls do not connect the
// signals twice. The resolution and shape services receive a function rather than a flag, so they
// can ask whether the window is open at any time.
void MainWindow::showEnergyCalWindow() {
    if (!m_energyCal) {
        m_energyCal = new gui::EnergyCalWindow(m_app, this);
        m_app.resolution().setEnergyCalWindowOpen([this] { return m_energyCal->isOpen(); });
        m_app.shape().setEnergyCalWindowOpen([this] { return m_energyCal->isOpen(); });
        connect(m_energyCal, &gui::EnergyCalWindow::calibrationChanged, this, [this] {
            if (m_energyFit) m_energyFit->refresh();
            refreshView();
        });
        // An accepted calibration moves every ROI to the channels of its energies.
        connect(m_energyCal, &gui::EnergyCalWindow::calibrationApplied, this, [this] {
            // This goes through commands().run rather than runCommand, so no end request is
            // checked here; refreshView then redraws with the moved ROIs.
            m_app.commands().run("UpdateRoiChannels");
            refreshView();
        });
        connect(m_charts, &ChartArea::xAxisModeChanged, m_energyCal,
                [this] { m_energyCal->setAxisShowsEnergy(m_charts->xAxisMode() != XAxisMode::Channels); });
    }
    // The axis mode is set again on each opening, besides the xAxisModeChanged connection above.
    // The window is raised only when openWindow returns true.
    m_energyCal->setAxisShowsEnergy(m_charts->xAxisMode() != XAxisMode::Channels);
    if (m_energyCal->openWindow({.resolutionWindowOpen = m_app.resolution().shown()})) m_energyCal->raise();
}

void MainWindow::showEnergyFitWindow() {
    // Made once and kept; each opening refreshes it. calibrationChanged in showEnergyCalWindow
    // also refreshes it while it exists.
    if (!m_energyFit) m_energyFit = new EnergyFitWindow(m_app, this);
    m_energyFit->refresh();
    m_energyFit->show();
    m_energyFit->raise();
}

void MainWindow::showResolutionWindow() {
    if (!m_resolution) {
        // Made once. Its viewChanged signal refreshes the whole main window view; showShapeWindow
        // follows the same pattern.
        m_resolution = new gui::ResolutionWindow(m_app, *m_charts, this);
        connect(m_resolution, &gui::ResolutionWindow::viewChanged, this, &MainWindow::refreshView);
    }
    m_resolution->showWindow();
}

void MainWindow::showShapeWindow() {
    if (!m_shapeWindow) {
        m_shapeWindow = new gui::ShapeWindow(m_app, *m_charts, this);
        connect(m_shapeWindow, &gui::ShapeWindow::viewChanged, this, &MainWindow::refreshView);
    }
    m_shapeWindow->showWindow();
}

// The command found the stored report; it is read again for the viewer.
void MainWindow::showShapeReport() {
    // An empty optional shows nothing.
    if (const std::optional<ReportBuilder> report = m_app.shape().storedReport()) {
        gui::showReport(*report, m_app.workstation().op(), m_app.workstation().folders, this);
    }
}

void MainWindow::showDetectorStatus() {
    if (!m_detectorStatus) {
        // The window receives a function instead of a fixed input, so each use can read the
        // application's status again.
        m_detectorStatus = new gui::DetectorStatusWindow([this] { return gui::applicationStatusInput(m_app); }, this);
    }
    m_detectorStatus->refresh();
    m_detectorStatus->show();
    m_detectorStatus->raise();
}

void MainWindow::addDetector() {
    Workstation& w = m_app.workstation();
    // Dialog logic and window live on the stack for one modal exec and are destroyed when it
    // returns. removeDetector follows the same pattern.
    DetectorAddDialog dialog(w, m_app.detectors(), addressedInstrument(w.state, w.sessions));
    gui::DetectorAddWindow window(dialog, this);
    window.exec();
}

void MainWindow::removeDetector() {
    Workstation& w = m_app.workstation();
    DetectorRemoveDialog dialog(w, m_app.detectors(), addressedInstrument(w.state, w.sessions));
    gui::DetectorRemoveWindow window(dialog, this);
    window.exec();
}

}  // namespace mca
