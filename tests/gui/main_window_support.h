// What the main-window tests share: the simulated application shown in a main window of the
// smallest screen's size, its children and menu items by name, and the energy calibration of the
// simulated detector through the Energy Cal window.
#pragma once

#include "window/main_window.h"
#include "window/view_front_end.h"

#include "chart/chart_area.h"
#include "dialogs/energy_cal_window.h"
#include "qtsupport/menu_item.h"
#include "qtsupport/qt_test_application.h"
#include "support/simulated_application.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSize>

#include <string>
#include <string_view>
#include <vector>

namespace mca::gui_test {

using mca::menuItem;

// The barium X-ray and the caesium line of the simulated detector, one channel per keV,
// double-clicked on chart 1 in the Energy Cal window.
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

// Qt and the window's front end, made before the application that reports to them.
struct WindowFrontEnds {
    QApplication& qt = qtTestApplication();
    HeadlessFrontEnd dialogs;
    ViewFrontEnd front{dialogs};
};

class MainWindowApplication : protected WindowFrontEnds, public testing::SimulatedApplication {
protected:
    explicit MainWindowApplication(std::string_view library = testing::kEmptyLibrary, QSize size = {1366, 768})
        : SimulatedApplication(library, &front) {
        front.setWindow(&window);
        window.resize(size);
    }
    ~MainWindowApplication() { front.setWindow(nullptr); }

    // The start sequence, then the window shown as the program shows it after start-up.
    bool startOnline(const std::vector<std::string>& arguments = {}) {
        const bool running = SimulatedApplication::startOnline(arguments);
        window.setStarted();
        window.refreshView();
        window.show();
        return running;
    }

    template <typename T>
    T* child(const char* name) {
        T* widget = window.findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(const char* name) { child<QPushButton>(name)->click(); }
    QAction* item(const QStringList& path) {
        QAction* a = menuItem(window, path);
        EXPECT_NE(a, nullptr) << path.join(QStringLiteral(" > ")).toStdString();
        return a;
    }
    void trigger(const QStringList& path) {
        QAction* a = item(path);
        ASSERT_NE(a, nullptr);
        a->trigger();
    }
    void calibrateOnTheCaesiumLines() { gui_test::calibrateOnTheCaesiumLines(window); }
    // Started online, `milliseconds` of the simulated source, stopped.
    void acquireFor(int milliseconds) {
        ASSERT_TRUE(startOnline());
        click("btnStart");
        t.clock.advance(milliseconds);
        click("btnStop");
    }
    void acquireTwentySeconds() { acquireFor(20000); }
    // The window with the menu titled `title` open below its title, saved as `file`.
    void saveMenuPicture(const QString& title, const QString& file) {
        QAction* menuTitle = item({title});
        const QPoint at = window.menuBar()->actionGeometry(menuTitle).bottomLeft();
        menuTitle->menu()->popup(window.menuBar()->mapToGlobal(at));
        QApplication::processEvents();
        QImage picture = window.grab().toImage();
        QPainter painter(&picture);
        painter.drawPixmap(window.menuBar()->mapTo(&window, at), menuTitle->menu()->grab());
        painter.end();
        picture.save(file);
        menuTitle->menu()->hide();
    }
    // ... then the two-line caesium calibration (one channel per keV).
    void acquireAndCalibrate() {
        acquireTwentySeconds();
        calibrateOnTheCaesiumLines();
    }

    MainWindow window{app};
};

}  // namespace mca::gui_test
