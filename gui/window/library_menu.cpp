// The main window's Library menu, the nuclide panel in the side column and the "Nuclide Data"
// window. Each item runs one library command; the check mark of "Show Isotope &Lines" follows the
// library session, whichever control changed it.
#include "main_window.h"

#include "library/nuclide_data_window.h"
#include "library/nuclide_panel.h"

#include "app/application.h"

#include <QAction>
#include <QMenuBar>
#include <QScrollArea>
#include <QVBoxLayout>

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

    // The nuclide panel goes below the other side panels, above the column's closing stretch.
    auto* scroll = qobject_cast<QScrollArea*>(m_sidePanel);
    QWidget* side = scroll ? scroll->widget() : nullptr;
    auto* column = side ? qobject_cast<QVBoxLayout*>(side->layout()) : nullptr;
    if (column) column->insertWidget(column->count() - 1, new gui::NuclidePanel(m_app, side));
}

void MainWindow::showNuclideData() {
    auto* window = findChild<gui::NuclideDataWindow*>();
    if (!window) window = new gui::NuclideDataWindow(m_app.librarySession(), this);
    window->refresh();
    window->show();
    window->raise();
}

}  // namespace mca
