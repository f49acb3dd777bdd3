// What the main-window tests share: a menu item reached by its captions, and the energy
// calibration of the simulated detector through the Energy Cal window.
#pragma once

#include "window/main_window.h"

#include "chart/chart_area.h"
#include "dialogs/energy_cal_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace mca::gui_test {

// The menu item reached by its captions, ampersands ignored.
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

// The simulated detector puts one channel on each keV: the barium X-ray and the caesium line
// double-clicked on chart 1 in the Energy Cal window calibrate it.
inline void calibrateOnTheCaesiumLines(MainWindow& window) {
    QAction* item = menuItem(window, {QStringLiteral("Calibrate"), QStringLiteral("Energy Calibrate...")});
    ASSERT_NE(item, nullptr);
    item->trigger();
    auto* cal = window.findChild<gui::EnergyCalWindow*>();
    ASSERT_NE(cal, nullptr);
    emit window.charts().chartDoubleClicked(1, 32.89);
    QMetaObject::invokeMethod(window.findChild<QObject*>(QStringLiteral("pointSelector2")), "click");
    emit window.charts().chartDoubleClicked(1, 661.7);
    cal->calibrate();
    cal->cancel();
}

}  // namespace mca::gui_test
