// The main window's Library menu, the nuclide panel and the library-analysis panel in the side
// column, the "Nuclide Data" window and the library report in the viewer. Each item runs one
// library command; the check mark of "Show Isotope &Lines" follows the library session, whichever
// control changed it.
#include "main_window.h"

#include "library/library_analysis_panel.h"
#include "library/nuclide_data_window.h"
#include "library/nuclide_panel.h"
#include "report/report_viewer.h"

#include "app/application.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace mca {

void MainWindow::buildLibraryMenu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Library"));
    addCommand(menu, QStringLiteral("&Load Library..."), "LoadLibrary");
    addCommand(menu, QStringLiteral("Refresh Library"), "RefreshLibrary");
    addCommand(menu, QStringLiteral("&Open Library Editor..."), "OpenLibraryEditor");
    menu->addSeparator();
    addCommand(menu, QStringLiteral("Nuclide Data"), "NuclideData");
    const LibrarySession& session = m_app.librarySession();
    QAction* lines = addCheckedCommand(
        menu, QStringLiteral("Show Isotope &Lines"), "IsotopeLines",
        [](bool on) { return CommandArgs{on ? "on" : "off"}; }, [&session] { return session.linesShown(); });
    lines->setObjectName(QStringLiteral("mnuShowIsotopeLines"));
    // The nuclide panel's Show/Hide button changes the same switch without a window refresh.
    m_app.librarySession().changed.subscribe("library menu", [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired()) applyControlChecks();
    });

    // The nuclide panel goes below the other side panels; the library-analysis panel opens the
    // column, as the peak panel does, shown by its menu item.
    addSidePanel(new gui::NuclidePanel(m_app, sideColumn()), false);
    m_libraryPanel = new gui::LibraryAnalysisPanel(m_app, sideColumn());
    m_libraryPanel->hide();
    addSidePanel(m_libraryPanel, true);
}

void MainWindow::addLibraryAnalysisItem(QMenu* menu) {
    m_libraryPanelAction = menu->addAction(QStringLiteral("&Library-based Analysis Panel"));
    m_libraryPanelAction->setObjectName(QStringLiteral("mnuLibraryAnalysisPanel"));
    m_libraryPanelAction->setCheckable(true);
    connectPanelItem(m_libraryPanelAction, "LibraryAnalysisPanel", &MainWindow::showLibraryAnalysisPanel);
}

void MainWindow::showLibraryAnalysisPanel(bool on) {
    m_libraryPanelAction->setChecked(on);
    m_libraryPanel->setVisible(on);
    if (!on) return;
    revealSidePanel(m_libraryPanel);
    m_libraryPanel->refresh();
}

// "Library-Based Analysis" made a report to be shown.
void MainWindow::showLibraryReport() {
    if (m_libraryPanel) m_libraryPanel->refresh();
    const auto& report = m_app.libraryAnalysis().report();
    if (report) gui::showReport(*report, m_app.workstation().op(), m_app.workstation().folders, this);
}

void MainWindow::showNuclideData() {
    auto* window = findChild<gui::NuclideDataWindow*>();
    if (!window) window = new gui::NuclideDataWindow(m_app.librarySession(), this);
    window->refresh();
    window->show();
    window->raise();
}

}  // namespace mca
