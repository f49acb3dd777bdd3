// What the main-window tests share: the menu item lookup, and the energy
// calibration of the simulated detector through the Energy Cal window.
#pragma once

#include "window/main_window.h"

#include "chart/chart_area.h"
#include "dialogs/energy_cal_window.h"
#include "qtsupport/menu_item.h"

#include <gtest/gtest.h>

#include <QAction>

namespace mca::gui_test {

using mca::menuItem;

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
