// The workstation's main window: menus, tool bar, the side panels, the spectrum charts and the
// status bar. It mirrors what the core decides (captions, indicator, status texts, which commands
// are offered) and hands every command to the core; it computes nothing itself.
#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QComboBox;
class QCloseEvent;
class QToolBar;

namespace mca {

class Application;
class ChartArea;
class EnergyFitWindow;
class FineTune;

namespace gui {
class DetectorStatusWindow;
class FineTuneWindow;
class GainStabilizationWindow;
class EnergyCalWindow;
class HardwarePanel;
class LibraryAnalysisPanel;
class PeakPanel;
class PresetPanel;
class RoiBasedPanel;
class RoiPanel;
class RoiEfficiencyPanel;
class ResolutionWindow;
class ShapeWindow;
class SamplePanel;
}  // namespace gui

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Application& app, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Every open chart redrawn and the window's texts brought up to date: once per acquisition
    // second and after each command.
    void refreshView();
    // The acquisition tick's redraw: the charts only; the texts follow at the tick's end.
    void redrawCharts();
    // The end of a tick: the short read-out and the window's texts.
    void refreshTickReadout();
    // Captions, indicator, labels, status panels, enabled and visible commands, from the core.
    void applyScreenState();
    // Maximised, or the size and position the command line gave.
    void applyPlacement();
    // The window or panel a command asked for, by the command's name.
    void showCommandWindow(std::string_view command);

    ChartArea& charts() { return *m_charts; }

    // Set when the close sequence ran and agreed, so the window may go.
    bool closed() const { return m_closed; }
    // The start sequence has ended; before that a close request is refused, since the close
    // sequence would run in the middle of it.
    void setStarted() { m_started = true; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A menu item that runs the application's command `name` with `args`; its enabled state
    // follows the command's.
    QAction* addCommand(QMenu* menu, const QString& caption, const char* name, std::vector<std::string> args = {});
    // Runs a command through the command layer (which shows refusals and errors), then brings the
    // view up to date.
    void runCommand(std::string_view name, const std::vector<std::string>& args = {});
    // A view-only action (pictures, printing): an error is shown, the view refreshed.
    QAction* addViewAction(QMenu* menu, const QString& caption, std::function<void()> action);
    void runViewAction(const std::function<void()>& action);
    void subscribeToMoments();
    void applyCommandStates();

    void buildCentral();
    // The side column's widget, parent of its panels; `panel` joins it at the top or at its foot
    // (above the closing stretch).
    QWidget* sideColumn() const;
    void addSidePanel(QWidget* panel, bool atTop);
    // Shows the side column and scrolls `panel` into view once the column has made room for it.
    void revealSidePanel(QWidget* panel);
    // A side panel's checkable menu item: checking runs `command`, which shows the panel or
    // refuses saying why; unchecking only hides it through `showPanel`.
    void connectPanelItem(QAction* item, const char* command, void (MainWindow::*showPanel)(bool));
    void buildToolBar();
    void buildStatusStrip(QToolBar* bar);
    void buildStatusBar();
    void buildMenus();
    void buildFileMenu();
    void buildAcquireMenu();
    void buildDisplayMenu();
    void addScaleAndSmoothingItems(QMenu* menu);
    void addTraceItems(QMenu* menu);
    void addAxesItems(QMenu* menu);
    void buildColourMenu();
    void buildCalibrateMenu();
    void buildInstrumentMenu();
    void buildAnalyzeMenu();
    void buildHelpMenu();
    void buildLibraryMenu();
    void showNuclideData();
    void addLibraryAnalysisItem(QMenu* menu);
    void showLibraryAnalysisPanel(bool on);
    void showLibraryReport();
    void showPeakPanel(bool on);
    // The ROI panel, its Analyze menu items and the Simple ROI Report (roi_menus.cpp).
    void addRoiItems(QMenu* menu);
    void showRoiPanel(bool on);
    void showSimpleRoiReport();
    // The ROI-based analysis panel and its report (roi_menus.cpp).
    void addRoiBasedItem(QMenu* menu);
    void showRoiBasedPanel(bool on);
    void showRoiActivityReport();
    // The ROI efficiency panel and its stored report (roi_menus.cpp).
    void addRoiEfficiencyItem(QMenu* menu);
    void showRoiEfficiencyPanel(bool on);
    void showRoiEfficiencyReport();
    void applyVisibility();
    void applyStatusTexts();
    void chartDoubleClicked(int chart, double axisX);
    void showEnergyCalWindow();
    void showEnergyFitWindow();
    void showResolutionWindow();
    void showShapeWindow();
    void showShapeReport();
    void showDetectorStatus();
    void addDetector();
    void removeDetector();
    void showFineTune();
    void showGainStabilization();
    // The controls beside the acquisition (control_menus.cpp).
    QAction* addCheckedCommand(QMenu* menu, const QString& caption, const char* name,
                               std::function<std::vector<std::string>(bool)> args, std::function<bool()> checked);
    void addAcquireControls(QMenu* menu);
    void addInstrumentControls(QMenu* menu);
    void addSamplePanelItem(QMenu* menu);
    // The background and static spectra's items and status panel (background_menus.cpp).
    void addBackgroundFileItems(QMenu* menu);
    void addBackgroundViewItems(QMenu* menu);
    void addBackgroundStatusPanel();
    // The N42 import and the Misc menu's exports and association (exchange_menus.cpp).
    void addExchangeFileItems(QMenu* menu);
    void buildMiscMenu();
    void applyBackgroundPanel();
    void addControlButtons(QToolBar* bar);
    void toggleSamplePanel(bool on);
    void showSamplePanel(bool on);
    void applyControlChecks();

    Application& m_app;
    ChartArea* m_charts = nullptr;
    gui::HardwarePanel* m_hardwarePanel = nullptr;
    gui::PresetPanel* m_presetPanel = nullptr;
    gui::SamplePanel* m_samplePanel = nullptr;
    gui::PeakPanel* m_peakPanel = nullptr;
    QAction* m_peakPanelAction = nullptr;
    gui::RoiPanel* m_roiPanel = nullptr;
    QAction* m_roiPanelAction = nullptr;
    gui::RoiBasedPanel* m_roiBasedPanel = nullptr;
    QAction* m_roiBasedAction = nullptr;
    gui::RoiEfficiencyPanel* m_roiEfficiencyPanel = nullptr;
    QAction* m_roiEfficiencyAction = nullptr;
    gui::LibraryAnalysisPanel* m_libraryPanel = nullptr;
    QAction* m_libraryPanelAction = nullptr;
    gui::EnergyCalWindow* m_energyCal = nullptr;
    EnergyFitWindow* m_energyFit = nullptr;
    gui::ResolutionWindow* m_resolution = nullptr;
    gui::ShapeWindow* m_shapeWindow = nullptr;
    gui::DetectorStatusWindow* m_detectorStatus = nullptr;
    gui::GainStabilizationWindow* m_stabilization = nullptr;
    // The fine-tune tool lives as long as the window; its window is made when first opened.
    class FineTuneHooksForWindow;
    std::unique_ptr<FineTuneHooksForWindow> m_fineTuneHooks;
    std::unique_ptr<FineTune> m_fineTune;
    gui::FineTuneWindow* m_fineTuneWindow = nullptr;

    QLabel* m_indicator = nullptr;
    QLabel* m_notSaved = nullptr;
    QLabel* m_fileName = nullptr;
    QLabel* m_backgroundPanel = nullptr;   // "Bkgd Subtracted" / "Bkgd Loaded"
    QLineEdit* m_elapsed = nullptr;
    QComboBox* m_chooser = nullptr;
    QComboBox* m_twoView = nullptr;
    QPushButton* m_runLastScript = nullptr;
    std::vector<QLabel*> m_statusPanels;
    QWidget* m_sidePanel = nullptr;
    QActionGroup* m_xAxisGroup = nullptr;
    QAction* m_hvAction = nullptr;
    QAction* m_deadTimeAction = nullptr;

    // Commands grouped by what hides or disables them.
    std::vector<QAction*> m_advanced;        // hidden by -Simplified
    std::vector<QAction*> m_quadOnly;        // shown only with -Quad
    std::vector<QAction*> m_networkHidden;   // hidden by -RNMODE
    std::vector<QAction*> m_onlineOnly;      // disabled offline
    // Actions and buttons that run a command, enabled as the command is.
    std::vector<std::pair<QAction*, std::string>> m_commandActions;
    std::vector<std::pair<QPushButton*, std::string>> m_commandButtons;
    // Check marks that mirror the core's state.
    std::vector<std::pair<QAction*, std::function<bool()>>> m_checkMirrors;
    QAction* m_sampleAction = nullptr;
    QPushButton* m_sampleButton = nullptr;
    // Moments hold their subscribers for the life of the application; the window may go first.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<QAction*> m_energyAxis;      // need an energy calibration

    bool m_closed = false;
    bool m_closing = false;
    bool m_started = false;
};

}  // namespace mca
