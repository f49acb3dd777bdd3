// The main window's frame: central area, tool bar, status bar, the mirror of the core's screen
// state, and the close sequence.
#include "main_window.h"
#include "main_window_fine_tune_hooks.h"
#include "side_scroll_area.h"

#include "chart/chart_area.h"
#include "dialogs/about_window.h"
#include "dialogs/energy_cal_window.h"
#include "dialogs/detector_status_window.h"
#include "panels/fine_tune_window.h"
#include "panels/gain_stabilization_window.h"
#include "shape/resolution_window.h"
#include "shape/shape_window.h"
#include "panels/hardware_panel.h"
#include "panels/hv_ramp_window.h"
#include "panels/preset_panel.h"
#include "panels/sample_panel.h"
#include "peaks/peak_panel.h"
#include "roi/roi_based_panel.h"
#include "roi/roi_efficiency_panel.h"
#include "roi/roi_panel.h"

#include "app/application.h"
#include "core/errors.h"
#include "core/help_commands.h"
#include "device/instrument/fine_tune.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>

namespace mca {

namespace {

// Converts through QString::fromStdString, which reads the std::string as UTF-8.
QString text(const std::string& s) { return QString::fromStdString(s); }

// This width is passed to SideScrollArea for the side column.
constexpr int kSidePanelWidth = 400;

}  // namespace

// Construction order matters. buildCentral makes m_charts and the side panels that the tool bar,
// menus and connections below use. buildStatusBar fills m_statusPanels before any text is applied.
// buildMenus can insert panels into the side column only after it exists. applyScreenState comes
// last, once every widget it touches exists. The HvRampWindow is owned by this window through its
// parent and is not kept in a member.
MainWindow::MainWindow(Application& app, QWidget* parent) : QMainWindow(parent), m_app(app) {
    setObjectName(QStringLiteral("frmMain"));
    buildCentral();
    buildToolBar();
    buildStatusBar();
    addBackgroundStatusPanel();
    buildMenus();
    connect(m_charts, &ChartArea::chartDoubleClicked, this, &MainWindow::chartDoubleClicked);
    connect(m_hardwarePanel, &gui::HardwarePanel::commandFinished, this, &MainWindow::refreshView);
    // A sample edit shows "Spectrum Not Saved!" at once; "Clear Fields" empties the file name.
    connect(m_samplePanel, &gui::SamplePanel::sampleChanged, this, &MainWindow::applyScreenState);
    // The ramp window shows itself while the high voltage moves.
    new gui::HvRampWindow(m_app.ramp(), this);
    subscribeToMoments();
    applyScreenState();
}

// The view follows the workstation: the charts each counted second, the read-out and the texts at
// the tick's end, everything when something changed outside a command.
void MainWindow::subscribeToMoments() {
    // Each callback holds a weak_ptr to m_alive, so a notification after the window is gone does
    // nothing; the subscriptions themselves are never removed here. tickCounted and viewChanged
    // redraw only the charts, while tickEnded also reapplies the whole screen state.
    Moments& moments = m_app.workstation().moments;
    const std::weak_ptr<bool> alive = m_alive;
    moments.tickCounted.subscribe("main window", [this, alive] {
        if (!alive.expired()) redrawCharts();
    });
    moments.tickEnded.subscribe("main window", [this, alive] {
        if (!alive.expired()) refreshTickReadout();
    });
    moments.viewChanged.subscribe("main window", [this, alive] {
        if (!alive.expired()) redrawCharts();
    });
}

void MainWindow::buildCentral() {
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    // The side column sits in a scroll area on the left. The charts take the remaining width
    // because of their stretch factor of 1 at the addWidget call below.
    row->setContentsMargins(2, 2, 2, 2);

    auto* side = new QWidget(central);
    side->setObjectName(QStringLiteral("pnlSide"));
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    m_hardwarePanel = new gui::HardwarePanel(m_app, side);
    m_presetPanel = new gui::PresetPanel(m_app.workstation(), side);
    m_samplePanel = new gui::SamplePanel(m_app, side);
    column->addWidget(m_presetPanel);
    column->addWidget(m_hardwarePanel);
    column->addWidget(m_samplePanel);
    m_samplePanel->hide();   // shown by "Sample Info" and "Sa&mple Data Panel"
    // The trailing stretch keeps the panels packed at the top; addSidePanel inserts below-panels
    // just before this stretch.
    column->addStretch(1);
    auto* scroll = new SideScrollArea(side, kSidePanelWidth, central);
    m_sidePanel = scroll;

    m_charts = new ChartArea(m_app, central);
    // The peak panel is built after the charts because it takes a reference to them. Inserting it
    // at index 0 puts it above the preset panel.
    m_peakPanel = new gui::PeakPanel(m_app, *m_charts, side);
    m_peakPanel->setObjectName(QStringLiteral("pnlPeaks"));
    m_peakPanel->hide();
    column->insertWidget(0, m_peakPanel);
    row->addWidget(scroll);
    row->addWidget(m_charts, 1);
    setCentralWidget(central);
}

// Returns nullptr when m_sidePanel is not a QScrollArea. The column is read back through the
// scroll area's widget().
QWidget* MainWindow::sideColumn() const {
    auto* scroll = qobject_cast<QScrollArea*>(m_sidePanel);
    return scroll ? scroll->widget() : nullptr;
}

void MainWindow::addSidePanel(QWidget* panel, bool atTop) {
    QWidget* side = sideColumn();
    auto* column = side ? qobject_cast<QVBoxLayout*>(side->layout()) : nullptr;
    // For atTop == false the index is count() - 1, just above the stretch. For example, with
    // [peak, preset, hardware, sample, stretch] the count is 5, so a new panel goes in at 4.
    // Without a column or a QVBoxLayout the panel is not inserted.
    if (column) column->insertWidget(atTop ? 0 : column->count() - 1, panel);
}

void MainWindow::revealSidePanel(QWidget* panel) {
    m_sidePanel->setVisible(true);
    // The scroll is deferred to the event loop, so it happens after the newly shown column and
    // panel have been laid out.
    QTimer::singleShot(0, this, [this, panel] {
        if (auto* scroll = qobject_cast<QScrollArea*>(m_sidePanel)) scroll->ensureWidgetVisible(panel);
    });
}

// This is the same open-through-command, close-directly pattern as the peak panel item. command is
// kept as a raw pointer, so it must outlive the connection; string literals do.
void MainWindow::connectPanelItem(QAction* item, const char* command, void (MainWindow::*showPanel)(bool)) {
    connect(item, &QAction::triggered, this, [this, item, command, showPanel](bool on) {
        item->setChecked(false);
        if (on) runCommand(command);
        else (this->*showPanel)(false);
    });
}

void MainWindow::buildToolBar() {
    auto* bar = addToolBar(QStringLiteral("Acquisition"));
    bar->setObjectName(QStringLiteral("tbMain"));
    bar->setMovable(false);
    struct Button {
        const char* caption;
        const char* name;
        const char* command;
    };
    // In "Clear && &Restart", the doubled ampersand shows one literal '&', and the single one
    // marks R as the mnemonic.
    const Button buttons[] = {
        {"&Start", "btnStart", "Start"},
        {"S&top", "btnStop", "Stop"},
        {"&Clear", "btnClear", "Clear"},
        {"Clear && &Restart", "btnClearRestart", "ClearAndRestart"},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), bar);
        button->setObjectName(QString::fromUtf8(b.name));
        // Each button is recorded in m_commandButtons, so applyCommandStates greys it out like the
        // matching menu item.
        connect(button, &QPushButton::clicked, this, [this, command = b.command] { runCommand(command); });
        bar->addWidget(button);
        m_commandButtons.emplace_back(button, b.command);
    }
    addControlButtons(bar);
    bar->addSeparator();
    buildStatusStrip(bar);
}

// The texts and choices sit on one strip, so each shows and hides by itself.
void MainWindow::buildStatusStrip(QToolBar* bar) {
    auto* strip = new QWidget(bar);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(strip);
    m_indicator = new QLabel(strip);
    m_indicator->setObjectName(QStringLiteral("lblIndicator"));
    m_indicator->setMinimumWidth(150);
    m_indicator->setAlignment(Qt::AlignCenter);
    row->addWidget(m_indicator);
    m_notSaved = new QLabel(QStringLiteral("Spectrum Not Saved!"), strip);
    m_notSaved->setObjectName(QStringLiteral("lblSpectrumNotSaved"));
    m_notSaved->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    row->addWidget(m_notSaved);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("Elapsed (s):"), strip));
    m_elapsed = new QLineEdit(strip);
    m_elapsed->setObjectName(QStringLiteral("edtElapsedTime"));
    m_elapsed->setReadOnly(true);
    m_elapsed->setMaximumWidth(90);
    m_elapsed->setAlignment(Qt::AlignRight);
    row->addWidget(m_elapsed);
    row->addSpacing(12);

    // Index 0 to 3 is passed as text. The handler is connected after addItems, so filling the box,
    // which makes index 0 current, runs no command. A later setCurrentIndex from code would run
    // it.
    m_twoView = new QComboBox(strip);
    m_twoView->setObjectName(QStringLiteral("cboView"));
    m_twoView->addItems({QStringLiteral("MCA #1"), QStringLiteral("MCA #2"), QStringLiteral("Combined"),
                         QStringLiteral("Split")});
    connect(m_twoView, &QComboBox::currentIndexChanged, this, [this](int index) {
        // This calls commands().run directly, so no end request is checked here. updateLayout and
        // applyScreenState stand in for refreshView.
        m_app.commands().run("TwoInstrumentView", {std::to_string(index)});
        m_charts->updateLayout();   // redraws the charts
        applyScreenState();
    });
    row->addWidget(m_twoView);

    m_chooser = new QComboBox(strip);
    m_chooser->setObjectName(QStringLiteral("cboInstrument"));
    // Index 0 means all instruments and 1 to 4 the single ones. The empty first caption is filled
    // in by applyVisibility from the edition's instrument name.
    m_chooser->addItems({QString(), QStringLiteral("#1"), QStringLiteral("#2"), QStringLiteral("#3"),
                         QStringLiteral("#4")});
    connect(m_chooser, &QComboBox::currentIndexChanged, this,
            [this](int index) { runCommand("InstrumentChooser", {std::to_string(index)}); });
    row->addWidget(m_chooser);
    m_runLastScript = new QPushButton(QStringLiteral("Run Last Script"), strip);
    m_runLastScript->setObjectName(QStringLiteral("btnRunLastScript"));
    m_runLastScript->setEnabled(false);   // scripts arrive with the automation subsystem
    row->addWidget(m_runLastScript);

    m_fileName = new QLabel(strip);
    m_fileName->setObjectName(QStringLiteral("lblSpectrumFileName"));
    row->addSpacing(12);
    row->addWidget(m_fileName, 1);
}

void MainWindow::buildStatusBar() {
    // Serial number, HV state, HV, connection, the detector, then counts, rate, dead time and
    // battery of MCA 1.
    const char* names[] = {"stSerial", "stHvStatus", "stHv",   "stConnection", "stDetector",
                           "stCounts", "stRate",     "stDeadTime", "stBattery"};
    for (const char* name : names) {
        auto* label = new QLabel(statusBar());
        label->setObjectName(QString::fromUtf8(name));
        label->setMinimumWidth(70);
        statusBar()->addWidget(label);
        m_statusPanels.push_back(label);
    }
}

QAction* MainWindow::addCommand(QMenu* menu, const QString& caption, const char* name, std::vector<std::string> args) {
    QAction* action = menu->addAction(caption);
    // args is moved into the lambda, so each trigger reuses the same arguments. name is kept as a
    // raw pointer and must stay valid, as literals do.
    connect(action, &QAction::triggered, this, [this, name, args = std::move(args)] { runCommand(name, args); });
    m_commandActions.emplace_back(action, name);
    return action;
}

void MainWindow::runCommand(std::string_view name, const std::vector<std::string>& args) {
    m_app.commands().run(name, args);
    // When the command asked the application to end, the window closes instead of refreshing;
    // close() goes through closeEvent.
    if (m_app.endRequested()) {
        close();
        return;
    }
    refreshView();
}

QAction* MainWindow::addViewAction(QMenu* menu, const QString& caption, std::function<void()> action) {
    QAction* a = menu->addAction(caption);
    connect(a, &QAction::triggered, this, [this, action = std::move(action)] { runViewAction(action); });
    return a;
}

void MainWindow::runViewAction(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        // Only std::exception is caught. The view is refreshed even after a failure.
        m_app.workstation().op().message(e.what(), {}, MessageKind::Error);
    }
    refreshView();
}

// A command that explains its refusal stays offered, so the operator can read why; one that
// does not is greyed out while it would be refused.
void MainWindow::applyCommandStates() {
    const Commands& commands = m_app.commands();
    const auto offered = [&commands](const std::string& name) {
        return commands.enabled(name) || commands.explainsRefusal(name);
    };
    // Menu items and tool bar buttons use the same rule, so both stay in step.
    for (const auto& [action, name] : m_commandActions) action->setEnabled(offered(name));
    for (const auto& [button, name] : m_commandButtons) button->setEnabled(offered(name));
}

void MainWindow::showCommandWindow(std::string_view command) {
    // Unknown command names do nothing.
    if (command == "PeakPanel") showPeakPanel(true);
    else if (command == "RoiPanel") showRoiPanel(true);
    else if (command == "RoiBasedPanel") showRoiBasedPanel(true);
    else if (command == "RoiActivityReport") showRoiActivityReport();
    else if (command == "RoiEfficiencyPanel") showRoiEfficiencyPanel(true);
    else if (command == "RoiEfficiencyReport") showRoiEfficiencyReport();
    else if (command == "EnergyCal") showEnergyCalWindow();
    else if (command == "ECalFit") showEnergyFitWindow();
    else if (command == "ShapeCalibrate") showResolutionWindow();
    else if (command == "AdvancedShapeCalibrate") showShapeWindow();
    else if (command == "ShapeReport") showShapeReport();
    else if (command == "AddDetector") addDetector();
    else if (command == "RemoveDetector") removeDetector();
    else if (command == "DetectorStatus") showDetectorStatus();
    else if (command == "FineTune") showFineTune();
    else if (command == "GainStabilization") showGainStabilization();
    else if (command == "NuclideData") showNuclideData();
    else if (command == "LibraryAnalysisPanel") showLibraryAnalysisPanel(true);
    else if (command == "LibraryReport") showLibraryReport();
    else if (command == "SampleDataPanel") showSamplePanel(true);
    else if (command == "About") {
        // The About box is modal and lives on the stack until exec returns.
        gui::AboutWindow about(aboutTexts(m_app.workstation()), this);
        about.exec();
    }
}

void MainWindow::refreshView() {
    m_charts->refreshAll();
    applyScreenState();
}

void MainWindow::redrawCharts() { m_charts->refreshAll(); }

void MainWindow::refreshTickReadout() {
    m_charts->tickReadout();
    // The tick ends here: a preset may have stopped the acquisition and the rates are new.
    applyScreenState();
}

void MainWindow::applyScreenState() {
    const Workstation& w = m_app.workstation();
    const ScreenState& sc = w.screen;
    setWindowTitle(text(sc.caption));
    m_indicator->setText(text(sc.indicator));
    m_notSaved->setVisible(w.state.spectrumUnsaved);
    m_fileName->setText(text(sc.spectrumFileName));
    // An empty elapsed time shows as "0", and an empty HV caption falls back to the default text.
    m_elapsed->setText(text(sc.elapsedTime.empty() ? "0" : sc.elapsedTime));
    if (m_hvAction) m_hvAction->setText(text(sc.hvMenuCaption.empty() ? "Disable High &Voltage" : sc.hvMenuCaption));
    // The dead-time item is enabled only when the screen state allows it and the workstation is
    // online.
    if (m_deadTimeAction) m_deadTimeAction->setEnabled(sc.deadTimeMenuEnabled && !w.state.offline);
    applyStatusTexts();
    applyBackgroundPanel();
    applyVisibility();
    applyControlChecks();
    m_hardwarePanel->refresh();
    m_presetPanel->refresh();
    m_samplePanel->refresh();
    // These three ROI panels are used without a null test, so they must exist before the first
    // call. They are refreshed only while shown, and the fine-tune, stabilisation and status
    // windows only while visible.
    if (!m_roiPanel->isHidden()) m_roiPanel->refresh();
    if (!m_roiBasedPanel->isHidden()) m_roiBasedPanel->refresh();
    if (!m_roiEfficiencyPanel->isHidden()) m_roiEfficiencyPanel->refresh();
    if (m_fineTuneWindow && m_fineTuneWindow->isVisible()) m_fineTuneWindow->refresh();
    if (m_stabilization && m_stabilization->isVisible()) m_stabilization->refresh();
    if (m_detectorStatus && m_detectorStatus->isVisible()) m_detectorStatus->refresh();
}

void MainWindow::applyStatusTexts() {
    const Workstation& w = m_app.workstation();
    const ScreenState& sc = w.screen;
    const InstrumentSession& s = w.session(1);
    // The serial text is the edition's prefix, then the serial number, then "N" for a negative
    // high voltage. For example, a prefix "P" with serial "1234" and negative HV gives "P1234N".
    // Offline, the text is blank.
    std::string serial = std::string(w.state.edition.statusPrefix) + s.serialNumber + (s.hvNegative ? "N" : "");
    if (w.state.offline) serial.clear();
    const InstrumentStatusTexts& t = sc.instrumentStatus[0];
    // The description, when present, follows the detector serial after two spaces.
    const std::string detector = sc.detectorSerial + (sc.detectorDescription.empty() ? "" : "  " + sc.detectorDescription);
    const std::string texts[] = {serial,   sc.hvStatus, sc.hvText,   sc.connectionStatus,
                                 detector, t.counts,    t.rate,      t.deadTime,
                                 t.battery.empty() ? "" : t.battery + " V"};
    // The loop is bounded by the label count; the texts array holds the same nine entries.
    for (std::size_t i = 0; i < m_statusPanels.size(); ++i) m_statusPanels[i]->setText(text(texts[i]));
}

void MainWindow::applyVisibility() {
    const Workstation& w = m_app.workstation();
    const ScreenState& sc = w.screen;
    const bool quad = sc.quadControlsVisible;
    // Quad-only items also hide while network items are hidden.
    for (QAction* a : m_quadOnly) a->setVisible(quad && !sc.networkItemsHidden);
    for (QAction* a : m_advanced) a->setVisible(sc.advancedCommandsVisible);
    for (QAction* a : m_networkHidden) a->setVisible(!sc.networkItemsHidden);
    for (QAction* a : m_onlineOnly) a->setEnabled(!w.state.offline);
    applyCommandStates();
    const bool energy = w.state.energyCalibration != EnergyCalibrationKind::None;
    for (QAction* a : m_energyAxis) a->setEnabled(energy);
    const auto xAxisItems = m_xAxisGroup->actions();
    const auto mode = static_cast<qsizetype>(m_charts->xAxisMode());
    // The chart's XAxisMode, as an integer, is the position of the item to check in m_xAxisGroup.
    // A value beyond the group's size leaves the marks unchanged.
    if (mode < xAxisItems.size()) xAxisItems[mode]->setChecked(true);
    m_chooser->setVisible(quad);
    // The edition is known only once the start sequence has read the title.
    m_chooser->setItemText(0, text("All " + std::string(w.state.edition.instrumentName) + "s"));
    m_runLastScript->setVisible(quad && !sc.networkItemsHidden);
    // The two-instrument view box shows only outside quad mode and only while session 2 is open,
    // so it never shows together with the instrument chooser.
    m_twoView->setVisible(!quad && w.session(2).open);
    m_elapsed->setStyleSheet(sc.elapsedTimeYellow ? QStringLiteral("background: yellow") : QString());
}

void MainWindow::applyPlacement() {
    const ScreenState& sc = m_app.workstation().screen;
    // -SIZE with only a width still gives a normal window of that width.
    if (sc.size.first || sc.size.second) resize(sc.size.first.value_or(width()), sc.size.second.value_or(height()));
    if (sc.position) move(sc.position->first.value_or(x()), sc.position->second.value_or(y()));
    if (sc.maximised) {
        // Without a window manager (a bare X server) maximising does nothing; take the screen.
        if (QScreen* s = screen()) setGeometry(s->availableGeometry());
        showMaximized();
    } else {
        show();
    }
}

void MainWindow::chartDoubleClicked(int chart, double axisX) {
    // Only a double-click on chart 1 is passed on; any other chart index is ignored.
    if (chart != 1) return;
    // Every receiver whose window is shown takes the position, in the order the operator expects
    // them to act: the ROI panel's edge, the Energy Cal window's selected row, the resolution
    // measurement, the shape calibration's capture, then the peak panel's added peak.
    m_roiPanel->chartDoubleClicked(axisX);   // sets the chosen edge when the panel is shown
    if (m_energyCal && m_energyCal->isOpen()) m_energyCal->pickChannel(axisX);
    if (m_resolution && m_app.resolution().shown()) m_resolution->chartDoubleClicked(axisX);
    if (m_shapeWindow && m_app.shape().shown()) m_shapeWindow->chartDoubleClicked(axisX);
    m_peakPanel->chartDoubleClicked(axisX);   // adds a peak when the panel is shown and asks for it
    // During acquisition no refresh is made here.
    if (!m_app.workstation().state.acquiring) refreshView();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // After an agreed close, any further close is accepted at once without asking again.
    if (m_closed) {
        event->accept();
        return;
    }
    // m_closing blocks a nested close while m_app.close() is still running. m_started blocks
    // closing before start-up has finished.
    if (m_closing || !m_started) {   // a second close while the sequence asks, or start-up still running
        event->ignore();
        return;
    }
    m_closing = true;
    bool agreed = false;
    try {
        // A throw from the close sequence is shown to the operator and counts as not agreed, so
        // the window stays open.
        agreed = m_app.close();
    } catch (const std::exception& e) {
        m_app.workstation().op().message(e.what(), {}, MessageKind::Error);
    }
    m_closing = false;
    if (!agreed) {
        event->ignore();
        return;
    }
    m_closed = true;
    event->accept();
}

}  // namespace mca
