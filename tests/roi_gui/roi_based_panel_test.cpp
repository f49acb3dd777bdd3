// The ROI-based analysis panel in the main window, against the simulated instrument in virtual
// time: the Analyze menu item and its two refusals, the read-outs after "ROI Analysis", stepping
// through the ROIs by key, the display unit, the ROI-Based Activity Report in the report viewer,
// and the panel within the side column at the smallest screen. With MCA_SCREENSHOT_DIR set, a
// picture of the window with the panel is written there.
#include "window/main_window.h"

#include "caesium_roi_set.h"
#include "gui/main_window_support.h"

#include "report/report_viewer.h"
#include "roi/roi_based_panel.h"

#include "roi/roi_based_session.h"
#include "roi/roi_efficiency_file.h"
#include "roi/roi_file.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

namespace mca {
namespace {

namespace col = efficiency_column;

class RoiBasedPanelTest : public ::testing::Test, public gui_test::MainWindowApplication {
protected:
    // The caesium line and the barium X-ray, with an efficiency file for MCA 1's detector that
    // calibrates the caesium ROI at 5 % (8 % not Compton stripped), in kBq; loaded through the menu.
    void loadCalibratedSet() {
        const std::filesystem::path file = testing::writeCaesiumRoiSet(t.app());
        RoiEfficiencyTable table;
        table[0][col::kNuclide] = "Cs-137";
        table[0][col::kLine] = "661.7 keV @ 85.1%";
        table[0][col::kRoiEfficiency] = "0.05";
        table[0][col::kRoiNcEfficiency] = "0.08";
        for (RoiEfficiencyRecord& record : table) record[col::kUnits] = "5";
        const auto efr = roiEfficiencyPath(app.workstation().folders, "Caesium.roi", SelectedRecord(app.detectors(), 1));
        ASSERT_TRUE(efr.has_value());
        saveRoiEfficiencyFile(*efr, table);
        t.op.fileChoices = {file.string()};
        trigger({QStringLiteral("Analyze"), QStringLiteral("Load ROI Set...")});
        ASSERT_TRUE(app.rois().set().efficiencyAvailable);
    }

    void openPanel() { trigger({QStringLiteral("Analyze"), QStringLiteral("ROI-based Analysis Panel")}); }
    gui::RoiBasedPanel& panel() { return *child<gui::RoiBasedPanel>("pnlRoiBased"); }
    QString shown(const char* field) { return child<QLineEdit>(field)->text(); }
};

TEST_F(RoiBasedPanelTest, ThePanelOpensOnlyWithBothCalibrations) {
    ASSERT_TRUE(startOnline());
    QAction* item = menuItem(window, {QStringLiteral("Analyze"), QStringLiteral("ROI-based Analysis Panel")});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F6));
    openPanel();
    EXPECT_TRUE(panel().isHidden());
    EXPECT_EQ(t.op.messages().back(), kQuantitativeNeedsCalibrations);

    gui_test::calibrateOnTheCaesiumLines(window);
    openPanel();
    EXPECT_TRUE(panel().isHidden());
    EXPECT_EQ(t.op.messages().back(), kQuantitativeNeedsEfficiency);

    loadCalibratedSet();
    openPanel();
    EXPECT_FALSE(panel().isHidden());
    EXPECT_TRUE(item->isChecked());
    openPanel();
    EXPECT_TRUE(panel().isHidden());
}

TEST_F(RoiBasedPanelTest, TheReadoutsFollowTheAnalysisTheSelectionAndTheUnit) {
    acquireAndCalibrate();
    loadCalibratedSet();
    openPanel();
    auto* report = child<QPushButton>("btnRoiBasedReport");
    EXPECT_FALSE(report->isEnabled());   // until an analysis has run
    EXPECT_EQ(shown("edtRoiBasedName"), QString());

    click("btnRoiAnalysis");
    EXPECT_TRUE(report->isEnabled());
    const RoiReadout first = app.roiBased().readout();
    ASSERT_EQ(first.name, "Cs-137");
    EXPECT_EQ(shown("edtRoiBasedName"), QStringLiteral("Cs-137"));
    EXPECT_EQ(shown("edtRoiBasedEnergyRange"), QStringLiteral("630 to 695"));
    EXPECT_EQ(shown("edtRoiBasedNuclide"), QStringLiteral("Cs-137, 661.7 keV @ 85.1%"));
    EXPECT_EQ(shown("edtRoiBasedEfficiency"), QStringLiteral("8"));
    EXPECT_EQ(shown("edtRoiBasedNetCpm"), QString::fromStdString(first.netCpm));
    EXPECT_EQ(shown("edtRoiBasedActivityDpm"), QString::fromStdString(first.activityDpm));
    EXPECT_EQ(shown("edtRoiBasedActivity"), QString::fromStdString(first.activityInUnits));
    auto* units = child<QComboBox>("cmbRoiBasedUnits");
    EXPECT_EQ(units->currentText(), QStringLiteral("kBq"));

    units->setCurrentIndex(4);   // Bq
    EXPECT_EQ(app.roiBased().displayUnits(), 4);
    EXPECT_EQ(app.roiEfficiency().units(), 5);
    EXPECT_EQ(shown("edtRoiBasedActivity"), QString::fromStdString(app.roiBased().readout().activityInUnits));
    EXPECT_NE(shown("edtRoiBasedActivity"), QString::fromStdString(first.activityInUnits));

    auto* number = child<QSpinBox>("intedtRoiBasedNumber");
    QTest::keyClick(number, Qt::Key_Right);
    EXPECT_EQ(number->value(), 2);
    EXPECT_EQ(shown("edtRoiBasedName"), QStringLiteral("Ba X-ray"));
    QTest::keyClick(number, Qt::Key_Down);
    EXPECT_EQ(number->value(), 1);
    QTest::keyClick(number, Qt::Key_Left);
    EXPECT_EQ(number->value(), 1);
}

TEST_F(RoiBasedPanelTest, ReportShowsTheActivityReportInTheViewer) {
    acquireAndCalibrate();
    loadCalibratedSet();
    openPanel();
    click("btnRoiAnalysis");
    app.workstation().sample.useQuantity = true;
    app.workstation().sample.quantity = "";
    app.workstation().settings.useUCi = true;
    QString caption;
    QString text;
    // The viewer is modal: it is read and closed from inside its own event loop.
    QTimer::singleShot(0, &window, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* viewer = qobject_cast<gui::ReportViewer*>(top);
            if (!viewer || !viewer->isVisible()) continue;
            caption = QString::fromStdString(viewer->report().caption());
            text = viewer->document().toPlainText();
            if (const char* dir = std::getenv("MCA_SCREENSHOT_DIR")) {
                QTest::qWait(50);
                viewer->grab().save(QString::fromUtf8(dir) + "/roi_activity_report.png");
            }
            viewer->reject();
        }
    });
    click("btnRoiBasedReport");
    EXPECT_EQ(caption, QStringLiteral("TREL ROI-Based Activity Report"));
    EXPECT_TRUE(text.contains(QStringLiteral("TREL MCA:  ROI-Based Activity Report"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ROI #1 Cs-137")));
    EXPECT_TRUE(text.contains(QStringLiteral("ROI #2 Ba X-ray")));
    EXPECT_TRUE(text.contains(QString::fromUtf8(" µCi ±"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(" µCi/g"))) << text.toStdString();
    EXPECT_TRUE(child<QPushButton>("btnRoiBasedReport")->isEnabled());
}

// At the smallest screen every control of the panel, shown with the ROI panel, lies inside the side
// column's visible width.
TEST_F(RoiBasedPanelTest, ThePanelFitsTheSmallestScreen) {
    acquireAndCalibrate();
    loadCalibratedSet();
    trigger({QStringLiteral("Analyze"), QStringLiteral("ROI Panel")});
    openPanel();
    click("btnRoiAnalysis");
    QApplication::processEvents();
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
    EXPECT_GT(checked, 10);
    if (const char* dir = std::getenv("MCA_SCREENSHOT_DIR")) {
        trigger({QStringLiteral("Display"), QStringLiteral("Show X Axis as Energy (keV)")});
        QTest::qWait(50);
        window.grab().save(QString::fromUtf8(dir) + "/roi_based_panel.png");
    }
}

}  // namespace
}  // namespace mca
