// The ROI set in the main window, against the simulated instrument in virtual time: the Analyze
// menu's ROI items and their calibration refusals, the panel in the side column at the smallest
// screen, chart 1's double-click and the selected ROI's shading following the panel, "Make ROI"
// on the peak panel, and the Simple ROI Report in the report viewer.
#include "window/main_window.h"

#include "caesium_roi_set.h"
#include "gui/main_window_support.h"

#include "chart/chart_area.h"
#include "chart/spectrum_chart.h"
#include "peaks/peak_panel.h"
#include "report/report_viewer.h"
#include "roi/roi_efficiency_panel.h"
#include "roi/roi_panel.h"

#include "roi/roi_file.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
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
    // Two named ROIs around the caesium line and the barium X-ray, loaded through the menu.
    void loadCaesiumSet() {
        const std::filesystem::path file = testing::writeCaesiumRoiSet(t.app());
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

// "ROI Efficiency" (Ctrl+F4, or the ROI panel's button) refuses without a calibration and a set,
// then opens the panel on ROI 1; once calibrated, "Re&port..." shows the stored report in the
// viewer with its caption.
TEST_F(RoiWindowTest, TheEfficiencyPanelOpensOnASetAndShowsTheStoredReport) {
    startOnline();
    QAction* item = menuItem(window, {QStringLiteral("Analyze"), QStringLiteral("ROI Efficiency")});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+F4")));
    auto* efficiencyPanel = child<gui::RoiEfficiencyPanel>("pnlRoiEfficiency");
    item->trigger();
    EXPECT_TRUE(efficiencyPanel->isHidden());
    EXPECT_EQ(t.op.messages().back(),
              "Energy Calibration must be completed and and ROI set loaded before performing Efficiency Calibration.");

    acquireAndCalibrate();
    loadCaesiumSet();
    trigger({QStringLiteral("Analyze"), QStringLiteral("ROI Panel")});
    app.commands().run("SelectRoi", {"2"});
    click("btnRoiEfficiency");
    EXPECT_FALSE(efficiencyPanel->isHidden());
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(app.rois().selected(), 1);

    // The calibration counts the displayed spectrum: a flat 10 counts a channel for a minute.
    auto& counts = app.workstation().session(1).spectrum.counts;
    std::fill(counts.begin(), counts.end(), 10.0);
    app.workstation().state.realTime = 60;
    commands.run("RoiEffAllowEdit", {"on"});
    for (const std::string slot : {"1", "2"}) {
        commands.run("RoiEffNuclide", {slot, "Cs-137"});
        commands.run("RoiEffLine", {slot, "661.7 keV @ 84.99%"});
        commands.run("RoiEffActivity", {slot, "50000"});
    }
    ASSERT_EQ(commands.run("CalibrateRoiEfficiency"), CommandOutcome::Done);
    ASSERT_TRUE(app.rois().set().efficiencyAvailable) << t.op.messages().back();
    efficiencyPanel->refresh();
    QString caption;
    QString shown;
    QTimer::singleShot(0, &window, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* viewer = qobject_cast<gui::ReportViewer*>(top);
            if (!viewer || !viewer->isVisible()) continue;
            caption = QString::fromStdString(viewer->report().caption());
            shown = viewer->document().toPlainText();
            viewer->reject();
        }
    });
    click("btnEffReport");
    EXPECT_EQ(caption, QStringLiteral("TREL MCA: Efficiency Report"));
    EXPECT_TRUE(shown.contains(QStringLiteral("TREL MCA:  Efficiency Calibration Report"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Associated Nuclide: Cs-137"))) << shown.toStdString();

    item->trigger();
    EXPECT_TRUE(efficiencyPanel->isHidden());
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
