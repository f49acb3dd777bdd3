// The ROI set in the main window, against the simulated instrument in virtual time: the Analyze
// menu's ROI items and their calibration refusals, the panel in the side column at the smallest
// screen, chart 1's double-click and the selected ROI's shading following the panel, "Make ROI"
// on the peak panel, and the Simple ROI Report in the report viewer.
#include "window/main_window.h"

#include "gui/main_window_support.h"

#include "chart/chart_area.h"
#include "chart/spectrum_chart.h"
#include "peaks/peak_panel.h"
#include "report/report_viewer.h"
#include "roi/roi_panel.h"

#include "roi/roi_file.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QTimer>

#include <filesystem>

namespace mca {
namespace {

class RoiWindowTest : public ::testing::Test, public gui_test::MainWindowApplication {
protected:
    void startOnline() { ASSERT_TRUE(MainWindowApplication::startOnline()); }
    // Twenty seconds of the caesium source, then the two-line calibration (one channel per keV).
    void acquireAndCalibrate() {
        startOnline();
        click("btnStart");
        t.clock.advance(20000);
        click("btnStop");
        gui_test::calibrateOnTheCaesiumLines(window);
    }
    // Two named ROIs around the caesium line and the barium X-ray, loaded through the menu.
    void loadCaesiumSet() {
        RoiSet set;
        set.slot(1) = {"1", "Cs-137", "", "", "630", "695", "", "", ""};
        set.slot(2) = {"2", "Ba X-ray", "", "", "25", "40", "", "", ""};
        const std::filesystem::path file = t.app() / "CalFiles" / "Caesium.roi";
        saveRoiSetFile(file, set);
        t.op.fileChoices = {file.string()};
        trigger({QStringLiteral("Analyze"), QStringLiteral("Load ROI Set...")});
        ASSERT_EQ(app.rois().set().name, "Caesium.roi");
    }

    gui::RoiPanel& panel() { return *child<gui::RoiPanel>("pnlRoi"); }
    QVector<QPointF> selectedShading() { return window.charts().chart(1)->layerPoints(ChartLayer::SelectedRoi); }
};

TEST_F(RoiWindowTest, ThePanelAndTheLoadItemNeedAnEnergyCalibration) {
    startOnline();
    trigger({QStringLiteral("Analyze"), QStringLiteral("ROI Panel")});
    EXPECT_TRUE(panel().isHidden());
    EXPECT_EQ(t.op.messages().back(), "Energy Calibration must be performed before setting Regions of Interest.");
    trigger({QStringLiteral("Analyze"), QStringLiteral("Load ROI Set...")});
    EXPECT_EQ(t.op.messages().back(), "Energy Calibration must be performed before using Regions of Interest.");
    EXPECT_EQ(app.rois().set().name, "");

    gui_test::calibrateOnTheCaesiumLines(window);
    trigger({QStringLiteral("Analyze"), QStringLiteral("ROI Panel")});
    EXPECT_FALSE(panel().isHidden());
    EXPECT_TRUE(menuItem(window, {QStringLiteral("Analyze"), QStringLiteral("ROI Panel")})->isChecked());
    trigger({QStringLiteral("Analyze"), QStringLiteral("ROI Panel")});
    EXPECT_TRUE(panel().isHidden());
}

// The set loaded through the menu shows in the panel at once; the selected ROI is shaded while the
// panel is shown, and chart 1's double-click moves its start edge there.
TEST_F(RoiWindowTest, TheDoubleClickAndTheSelectedShadingFollowThePanel) {
    acquireAndCalibrate();
    loadCaesiumSet();
    trigger({QStringLiteral("Analyze"), QStringLiteral("ROI Panel")});
    EXPECT_EQ(child<QLineEdit>("edtRoiSetName")->text(), QStringLiteral("Caesium.roi"));
    EXPECT_EQ(child<QLineEdit>("edtRoiName")->text(), QStringLiteral("Cs-137"));
    const QVector<QPointF> shaded = selectedShading();
    ASSERT_FALSE(shaded.isEmpty());

    emit window.charts().chartDoubleClicked(1, 600.0);
    EXPECT_EQ(app.rois().selectedRoi().startChannel, "600");
    EXPECT_FALSE(child<QLabel>("lblRoiNotSaved")->isHidden());
    EXPECT_NE(selectedShading(), shaded);

    trigger({QStringLiteral("Analyze"), QStringLiteral("ROI Panel")});
    EXPECT_TRUE(selectedShading().isEmpty());
    emit window.charts().chartDoubleClicked(1, 610.0);
    EXPECT_EQ(app.rois().selectedRoi().startChannel, "600");
}

TEST_F(RoiWindowTest, MakeRoiFollowsTheFoundPeaksAndOpensTheRoiPanel) {
    acquireAndCalibrate();
    trigger({QStringLiteral("Analyze"), QStringLiteral("Peak-based Analysis Panel")});
    auto* make = child<QPushButton>("btnMakeRoi");
    EXPECT_FALSE(make->isEnabled());
    click("btnFindPeaks");
    ASSERT_FALSE(app.peaks().analysis().peaks.empty());
    EXPECT_TRUE(make->isEnabled());

    t.op.fileChoices = {(t.app() / "CalFiles" / "Peaks.roi").string()};
    make->click();
    EXPECT_EQ(t.op.messages().back(), "You should now name the new ROI set.");
    EXPECT_FALSE(panel().isHidden());
    EXPECT_EQ(child<QLineEdit>("edtRoiSetName")->text(), QStringLiteral("Peaks.roi"));
    EXPECT_EQ(child<QLineEdit>("edtRoiName")->text(), QStringLiteral("Peak #1"));

    click("btnClearPeaks");
    EXPECT_FALSE(make->isEnabled());
}

TEST_F(RoiWindowTest, TheSimpleRoiReportOpensTheViewerWithItsTitle) {
    acquireAndCalibrate();
    loadCaesiumSet();
    QString caption;
    QString shown;
    // The viewer is modal: it is read and closed from inside its own event loop.
    QTimer::singleShot(0, &window, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* viewer = qobject_cast<gui::ReportViewer*>(top);
            if (!viewer || !viewer->isVisible()) continue;
            caption = QString::fromStdString(viewer->report().caption());
            shown = viewer->document().toPlainText();
            viewer->reject();
        }
    });
    trigger({QStringLiteral("Analyze"), QStringLiteral("Simple ROI Report")});
    EXPECT_EQ(caption, QStringLiteral("TREL Simple ROI Count Report"));
    EXPECT_TRUE(shown.contains(QStringLiteral("TREL MCA:  Simple ROI Count Report"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("ROI #1 Cs-137"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("ROI #2 Ba X-ray")));
    EXPECT_TRUE(app.roiAnalysis().activityReportEnabled());
}

// At the smallest screen every control of the ROI panel, shown with the peak panel, lies inside
// the side column's visible width.
TEST_F(RoiWindowTest, TheRoiPanelFitsTheSmallestScreen) {
    startOnline();
    gui_test::calibrateOnTheCaesiumLines(window);
    trigger({QStringLiteral("Analyze"), QStringLiteral("ROI Panel")});
    child<gui::PeakPanel>("pnlPeaks")->show();
    QApplication::processEvents();
    EXPECT_LE(window.width(), 1366);
    auto* scroll = qobject_cast<QScrollArea*>(panel().parentWidget()->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    const QWidget* viewport = scroll->viewport();
    EXPECT_LE(scroll->mapTo(&window, QPoint(scroll->width(), 0)).x(), window.width());
    int checked = 0;
    for (QWidget* control : panel().findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&panel()) || control->width() == 0) continue;
        const QPoint left = control->mapTo(viewport, QPoint(0, 0));
        EXPECT_GE(left.x(), 0) << control->objectName().toStdString();
        EXPECT_LE(left.x() + control->width(), viewport->width()) << control->objectName().toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 30);   // the walk reached the panel's controls
}

}  // namespace
}  // namespace mca
