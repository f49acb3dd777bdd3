// The exports, the N42 import and export, and the file-type association in the main window: the
// File menu's import item and the Misc menu. Every item runs one command of the command layer.
#include "main_window.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace mca {

void MainWindow::addExchangeFileItems(QMenu* menu) {
    addCommand(menu, QStringLiteral("Import N42 File..."), "ImportN42")->setObjectName(QStringLiteral("mnuImportN42"));
}

void MainWindow::buildMiscMenu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("M&isc"));
    addCommand(menu, QStringLiteral("View Spectrum as Spreadsheet..."), "ExportSpreadsheet", {"plain"});
    addCommand(menu, QStringLiteral("View Spectrum as Spreadsheet (keV)..."), "ExportSpreadsheet", {"kev"});
    addCommand(menu, QStringLiteral("Save as 512 chn XLS..."), "ExportBinnedWorkbook");
    addCommand(menu, QStringLiteral("Copy Spectrum Column to Clipboard"), "CopySpectrumColumn")
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    addCommand(menu, QStringLiteral("Export Spectrum as N42..."), "ExportN42");
    menu->addSeparator();
    addCommand(menu, QStringLiteral("Associate usf files..."), "AssociateUsfFiles");
    addCommand(menu, QStringLiteral("Unassociate file types..."), "UnassociateFileTypes");
}

}  // namespace mca
