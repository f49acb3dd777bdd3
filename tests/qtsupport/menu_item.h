// A main window's menu item reached by its captions, as the operator reads them (ampersands
// ignored): {"File", "Save Spectrum as File..."}. Null when any caption on the way is missing.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

namespace mca {

inline QAction* menuItem(QMainWindow& window, const QStringList& path) {
    auto plain = [](QString s) { return s.remove(QLatin1Char('&')); };
    QList<QAction*> actions = window.menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& caption : path) {
        found = nullptr;
        for (QAction* a : actions) {
            if (plain(a->text()) == plain(caption)) found = a;
        }
        if (!found) return nullptr;
        if (found->menu()) actions = found->menu()->actions();
    }
    return found;
}

}  // namespace mca
