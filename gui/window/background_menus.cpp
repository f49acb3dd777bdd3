// The background and static spectra in the main window: their File and Display menu items with
// their shortcuts, and the green status panel that says whether the loaded background is
// subtracted. Every item runs a command of the command layer; the check marks and the panel
// mirror the core.
#include "main_window.h"

#include "app/application.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

namespace mca {

namespace {

// Turns a check state into the single argument that the toggle commands take, "on" or "off".
CommandArgs onOff(bool on) { return CommandArgs{on ? "on" : "off"}; }

}  // namespace

// Every item goes through addCommand, so it runs the named command with the given arguments rather
// than acting on the view itself.
void MainWindow::addBackgroundFileItems(QMenu* menu) {
    menu->addSeparator();
    addCommand(menu, QStringLiteral("Save Spectrum and Load as B&ackground..."), "SaveAndLoadBackground")
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    QAction* load = addCommand(menu, QStringLiteral("Load Spectrum as &Background..."), "LoadBackground", {"1"});
    load->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    load->setObjectName(QStringLiteral("mnuLoadBackground"));
    // The items for backgrounds 2 to 4 pass their number as the argument, so LoadBackground is
    // called with "2", "3" or "4". They are collected in m_quadOnly, while the first load item is
    // not.
    for (int n = 2; n <= 4; ++n) {
        m_quadOnly.push_back(addCommand(menu, QStringLiteral("Load Spectrum as Background %1...").arg(n),
                                        "LoadBackground", {std::to_string(n)}));
    }
    addCommand(menu, QStringLiteral("C&lear Background"), "ClearBackground")
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    menu->addSeparator();
    addCommand(menu, QStringLiteral("Save Spectrum and Load to Stati&c Display..."), "SaveAndCopyToStatic")
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));
    addCommand(menu, QStringLiteral("Loa&d Spectrum to Static Display..."), "LoadStatic")
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
}

// The check-mark lambdas keep references to the application's chart layers and settings, not
// copies. They are evaluated later, each time the marks are re-applied, so they always read the
// current state.
void MainWindow::addBackgroundViewItems(QMenu* menu) {
    const ChartLayers& layers = m_app.chartLayers();
    addCommand(menu, QStringLiteral("Sa&ve Current Spectrum to Static Display..."), "CopyToStatic")
        ->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    // The command receives "on" or "off" from the clicked state. The mark itself comes from
    // layers.backgroundSubtracted() when the checks are mirrored.
    QAction* subtracted = addCheckedCommand(menu, QStringLiteral("Show &Background Subtracted"),
                                            "ShowBackgroundSubtracted", onOff,
                                            [&layers] { return layers.backgroundSubtracted(); });
    subtracted->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    subtracted->setObjectName(QStringLiteral("mnuShowBackgroundSubtracted"));
    // The moving average of MCA 1's background rate; a standing choice kept in the settings.
    const Settings& settings = m_app.workstation().settings;
    QAction* smooth = addCheckedCommand(menu, QStringLiteral("Smooth Bkgd"), "SmoothBackground", onOff,
                                        [&settings] { return settings.smoothBkgd; });
    smooth->setObjectName(QStringLiteral("chkSmoothBkgd"));
    QAction* shown = addCheckedCommand(menu, QStringLiteral("Sho&w Static Spectrum"), "ShowStatic", onOff,
                                       [&layers] { return layers.staticShown(); });
    shown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    // All three checked items go into m_advanced. The plain load, save and static items above do
    // not.
    m_advanced.push_back(subtracted);
    m_advanced.push_back(smooth);
    m_advanced.push_back(shown);
}

// The panel starts hidden. As a permanent status-bar widget it sits at the right and is not
// covered by temporary status messages.
void MainWindow::addBackgroundStatusPanel() {
    m_backgroundPanel = new QLabel(statusBar());
    m_backgroundPanel->setObjectName(QStringLiteral("stBackground"));
    m_backgroundPanel->setStyleSheet(QStringLiteral("QLabel { background: #00c000; color: black; padding: 0 6px; }"));
    m_backgroundPanel->setVisible(false);
    statusBar()->addPermanentWidget(m_backgroundPanel);
}

// The text comes from the core's screen state. An empty string hides the panel, and any other text
// is shown as it stands.
void MainWindow::applyBackgroundPanel() {
    const std::string& panel = m_app.workstation().screen.backgroundPanel;
    m_backgroundPanel->setText(QString::fromStdString(panel));
    m_backgroundPanel->setVisible(!panel.empty());
}

}  // namespace mca
