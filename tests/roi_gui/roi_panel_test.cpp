// The ROI panel over an application with a 0.5 keV-per-channel calibration and chart 1 beside it:
// what it shows follows the ROI session after each control's command, edits show "Not Saved!"
// until the set is saved, the arrow keys step through the slots, typed energies are stored at
// each keystroke, and a drag on the chart in ROI selection mode sets both edges.
#include "roi/roi_panel.h"

#include "app/application.h"
#include "chart/chart_area.h"
#include "chart/spectrum_chart.h"
#include "qtsupport/qt_test_application.h"
#include "roi/roi_file.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <string>

namespace mca::gui {
namespace {

// Public, so the table of edits below can reach the helpers.
class RoiPanelTest : public ::testing::Test {
public:
    // At 0.5 keV per channel each channel is twice its energy, so 630.04 keV becomes channel
    // 1260.08, which shows as 1260. The set is only written to CalFiles here, and each test loads
    // it through the panel's button.
    RoiPanelTest() {
        EnergyCalibration& cal = app.energyCalibration();
        cal.pointCount = 2;
        cal.k = 0.5;   // keV = 0.5 x channel
        cal.linearQuality = 1;
        cal.linearValid = true;
        std::filesystem::create_directories(w().folders.calFiles);
        RoiSet set;
        // The start and end channels written here are ignored on load, because the panel works
        // them out again from the energies.
        set.slot(1) = {"1", "Cs-137", "1260", "1390", "630.04", "695", "", "662.5", "1325"};
        set.slot(2) = {"2", "K-40", "2800", "3040", "1400", "1520", "", "1460", "2920"};
        set.slot(3) = {"3", "Co-60", "2300", "2400", "1150", "1200", "", "1175", "2350"};
        saveRoiSetFile(calFile("Lab.roi"), set);
        // The charts are shown and given a size, and events are processed before refreshAll, so
        // the axes have real pixel geometry for plotPixel and the drag test.
        charts.resize(900, 500);
        charts.show();
        panel.show();
        QCoreApplication::processEvents();
        charts.refreshAll();
    }

    Workstation& w() { return app.workstation(); }
    RoiSession& session() { return app.rois(); }
    // Returns a reference into the session's current set, so it reflects each edit as soon as the
    // command runs.
    const Roi& slot(int n) { return session().set().slot(n); }
    std::filesystem::path calFile(const std::string& name) { return w().folders.calFiles / name; }
    template <typename T>
    T* find(const char* name) {
        T* widget = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString text(const char* name) { return find<QLineEdit>(name)->text(); }
    void click(const char* name) { find<QAbstractButton>(name)->click(); }
    // Uses isHidden rather than isVisible, so the result depends only on the label being hidden
    // and not on whether its window is shown.
    bool notSavedShown() { return !find<QLabel>("lblRoiNotSaved")->isHidden(); }
    void loadThroughTheButton() {
        // Queues the path that the operator's file dialog returns, so the Load button opens
        // Lab.roi without asking.
        t.op.fileChoices = {calFile("Lab.roi").string()};
        click("btnLoadRoiSet");
        ASSERT_EQ(session().set().name, "Lab.roi");
    }
    // Pixel of chart 1's plot at bottom-axis position x, halfway up.
    QPoint plotPixel(double x) {
        QCustomPlot* plot = charts.chart(1)->plot();
        // The y coordinate is the centre of the axis rect, so a press there lands inside the
        // plotting area and not on an axis.
        return {static_cast<int>(plot->xAxis->coordToPixel(x)), plot->axisRect()->rect().center().y()};
    }

    // Declared first among the members, so the QApplication exists before the ChartArea and
    // RoiPanel widgets are constructed, because members are initialized in declaration order.
    struct QtApp {
        QtApp() { qtTestApplication(); }
    } qt;
    testing::TestWorkstation t;
    HeadlessFrontEnd frontEnd;
    // Depends on t and frontEnd being declared above it, and charts and panel in turn depend on
    // app.
    Application app{Platform{t.clock, t.clock, t.clock, t.op, t.desktop, t.ports}, "TREL MCA", t.app(), frontEnd};
    ChartArea charts{app};
    RoiPanel panel{app, charts};
};

TEST_F(RoiPanelTest, ALoadedSetShowsItsNameFirstRoiAndTable) {
    loadThroughTheButton();
    EXPECT_EQ(text("edtRoiSetName"), QStringLiteral("Lab.roi"));
    EXPECT_FALSE(notSavedShown());
    EXPECT_EQ(find<QSpinBox>("intedtRoiNumber")->value(), 1);
    EXPECT_EQ(text("edtRoiName"), QStringLiteral("Cs-137"));
    // The channels come again from the energies; the energies show 4 significant digits.
    EXPECT_EQ(text("edtRoiStartChn"), QStringLiteral("1260"));
    EXPECT_EQ(text("edtRoiEndChn"), QStringLiteral("1390"));
    EXPECT_EQ(text("fltedtRoiStartkeV"), QStringLiteral("630"));
    EXPECT_EQ(text("fltedtRoiEndkeV"), QStringLiteral("695"));
    QTableWidget* table = find<QTableWidget>("advstrgrdRois");
    ASSERT_EQ(table->rowCount(), kRoiCount);
    EXPECT_EQ(table->item(1, 1)->text(), QStringLiteral("K-40"));
    EXPECT_EQ(table->item(1, 2)->text(), QStringLiteral("2800"));
    EXPECT_EQ(table->item(1, 5)->text(), QStringLiteral("1520"));
    EXPECT_EQ(table->item(3, 1)->text(), QString());
    EXPECT_EQ(table->currentRow(), 0);
}

// Each edit changes the session as its command does and shows "Not Saved!"; saving hides it.
TEST_F(RoiPanelTest, EditsShowNotSavedUntilTheSetIsSaved) {
    struct Case {
        const char* what;
        std::function<void(RoiPanelTest&)> edit;
        std::function<void(RoiPanelTest&)> check;
    };
    // Case "start +10" moves channel 1260 to 1270, which is 635 keV at 0.5 keV per channel. The
    // name case appends at the cursor, which sits at the end of the field. Kill removes slot 1 and
    // shifts K-40 and Co-60 up one slot, which leaves row index 2, the third slot, empty.
    const Case cases[] = {
        {"start +10", [](RoiPanelTest& f) { f.click("btnStartUp10"); },
         [](RoiPanelTest& f) {
             EXPECT_EQ(f.slot(1).startChannel, "1270");
             EXPECT_EQ(f.text("edtRoiStartChn"), QStringLiteral("1270"));
             EXPECT_EQ(f.text("fltedtRoiStartkeV"), QStringLiteral("635"));
         }},
        {"start -1", [](RoiPanelTest& f) { f.click("btnStartDown1"); },
         [](RoiPanelTest& f) { EXPECT_EQ(f.slot(1).startChannel, "1259"); }},
        {"end -10", [](RoiPanelTest& f) { f.click("btnEndDown10"); },
         [](RoiPanelTest& f) { EXPECT_EQ(f.text("edtRoiEndChn"), QStringLiteral("1380")); }},
        {"end +1", [](RoiPanelTest& f) { f.click("btnEndUp1"); },
         [](RoiPanelTest& f) { EXPECT_EQ(f.slot(1).endChannel, "1391"); }},
        {"name", [](RoiPanelTest& f) { QTest::keyClicks(f.find<QLineEdit>("edtRoiName"), QStringLiteral(" peak")); },
         [](RoiPanelTest& f) {
             EXPECT_EQ(f.slot(1).name, "Cs-137 peak");
             EXPECT_EQ(f.slot(1).number, "1");
         }},
        {"kill", [](RoiPanelTest& f) { f.click("btnKillRoi"); },
         [](RoiPanelTest& f) {
             EXPECT_EQ(f.slot(1).name, "K-40");
             EXPECT_EQ(f.text("edtRoiName"), QStringLiteral("K-40"));
             EXPECT_EQ(f.find<QTableWidget>("advstrgrdRois")->item(2, 1)->text(), QString());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reloads Lab.roi, so its edit starts from the stored set. Saving writes
        // Edited.roi, so Lab.roi is never overwritten.
        loadThroughTheButton();
        // Cancel is enabled only after an edit, so it is disabled right after a load.
        EXPECT_FALSE(find<QPushButton>("btnCancelRoiSet")->isEnabled());
        c.edit(*this);
        c.check(*this);
        EXPECT_TRUE(notSavedShown());
        EXPECT_EQ(find<QLabel>("lblRoiNotSaved")->text(), QStringLiteral("Not Saved!"));
        EXPECT_TRUE(find<QPushButton>("btnCancelRoiSet")->isEnabled());

        t.op.fileChoices = {calFile("Edited.roi").string()};
        // Saving under a new name sets the shown set name and hides the "Not Saved!" label.
        click("btnSaveRoiSet");
        EXPECT_FALSE(notSavedShown());
        EXPECT_EQ(text("edtRoiSetName"), QStringLiteral("Edited.roi"));
    }
}

TEST_F(RoiPanelTest, CtrlSSavesTheSet) {
    loadThroughTheButton();
    click("btnStartUp1");
    // The Ctrl+S shortcut reaches the panel only while its window is active, so the test waits
    // until it is active.
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    t.op.fileChoices = {calFile("Keys.roi").string()};
    QTest::keyClick(&panel, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(session().set().name, "Keys.roi");
    EXPECT_FALSE(notSavedShown());
}

TEST_F(RoiPanelTest, CancelReadsTheSetBackFromItsFile) {
    loadThroughTheButton();
    click("btnStartUp10");
    // Cancel re-reads Lab.roi, which still holds 630.04 keV, so the start returns to channel 1260.
    click("btnCancelRoiSet");
    EXPECT_EQ(slot(1).startChannel, "1260");
    EXPECT_EQ(text("edtRoiStartChn"), QStringLiteral("1260"));
    EXPECT_FALSE(notSavedShown());
}

TEST_F(RoiPanelTest, TheArrowKeysAndTheTableSelectTheRoi) {
    loadThroughTheButton();
    QSpinBox* number = find<QSpinBox>("intedtRoiNumber");
    const std::pair<Qt::Key, int> keys[] = {
        {Qt::Key_Left, 1}, {Qt::Key_Up, 2}, {Qt::Key_Right, 3}, {Qt::Key_Down, 2}, {Qt::Key_Left, 1}};
    for (const auto& [key, selected] : keys) {
        QTest::keyClick(number, key);
        EXPECT_EQ(session().selected(), selected) << key;
        EXPECT_EQ(number->value(), selected);
    }
    EXPECT_EQ(text("edtRoiName"), QStringLiteral("Cs-137"));

    QTableWidget* table = find<QTableWidget>("advstrgrdRois");
    // Table rows are counted from zero and slots from one, so row 2 is slot 3.
    table->setCurrentCell(2, 1);
    EXPECT_EQ(session().selected(), 3);
    EXPECT_EQ(text("edtRoiName"), QStringLiteral("Co-60"));
    // In the table, Up also selects the next slot, which moves the current row from 2 to 3.
    QTest::keyClick(table, Qt::Key_Up);
    EXPECT_EQ(session().selected(), 4);
    EXPECT_EQ(table->currentRow(), 3);

    number->setValue(kRoiCount);
    QTest::keyClick(number, Qt::Key_Up);   // the last slot stays selected
    EXPECT_EQ(session().selected(), kRoiCount);
}

// The field keeps what is typed (no reformatting under the cursor) while each keystroke is stored.
TEST_F(RoiPanelTest, TypedEnergiesAreStoredAtEachKeystroke) {
    loadThroughTheButton();
    QLineEdit* end = find<QLineEdit>("fltedtRoiEndkeV");
    // selectAll makes the first keystroke replace "695". The field then keeps the raw "7" and
    // "700.0" while each keystroke is stored as typed.
    end->selectAll();
    QTest::keyClicks(end, QStringLiteral("7"));
    EXPECT_EQ(slot(1).endEnergy, "7");
    QTest::keyClicks(end, QStringLiteral("00.0"));
    EXPECT_EQ(slot(1).endEnergy, "700.0");
    EXPECT_EQ(end->text(), QStringLiteral("700.0"));
    EXPECT_TRUE(notSavedShown());
    EXPECT_TRUE(session().edgesChanged());
}

TEST_F(RoiPanelTest, NewAndKillOnAnEmptySlotSpeakToTheOperator) {
    loadThroughTheButton();
    t.op.fileChoices = {calFile("Fresh.roi").string()};
    // New asks for a file name through the file dialog, then leaves slot 1 empty. Kill on that
    // empty slot is refused with a message.
    click("btnNewRoiSet");
    EXPECT_EQ(t.op.messages().back(), "You should now name the new ROI set.");
    EXPECT_EQ(text("edtRoiSetName"), QStringLiteral("Fresh.roi"));
    EXPECT_EQ(text("edtRoiName"), QString());
    click("btnKillRoi");
    EXPECT_EQ(t.op.messages().back(), "No ROI to delete!");
}

TEST_F(RoiPanelTest, ADoubleClickSetsTheChosenEdgeOnlyWhileThePanelIsShown) {
    loadThroughTheButton();
    EXPECT_TRUE(find<QRadioButton>("rdoDoubleClickStart")->isChecked());
    // The start edge is the default. 1200.2 is stored as channel 1200 and energy 600, which is
    // 1200 times 0.5.
    panel.chartDoubleClicked(1200.2);
    EXPECT_EQ(slot(1).startChannel, "1200");
    EXPECT_EQ(slot(1).startEnergy, "600");
    click("rdoDoubleClickEnd");
    EXPECT_EQ(session().doubleClickEdge(), RoiEdge::End);
    panel.chartDoubleClicked(1500);
    EXPECT_EQ(text("edtRoiEndChn"), QStringLiteral("1500"));

    panel.hide();
    EXPECT_FALSE(session().panelShown());
    // While the panel is hidden, double clicks are ignored, so the end edge stays at 1500.
    panel.chartDoubleClicked(1600);
    EXPECT_EQ(slot(1).endChannel, "1500");
}

// Pressed at the higher channel and released at the lower one: the edges come out in order, and
// the drag mode and the charts' zoom return.
TEST_F(RoiPanelTest, ADragInRoiSelectionModeSetsBothEdgesThenZoomReturns) {
    loadThroughTheButton();
    SpectrumChart& chart = *charts.chart(1);
    EXPECT_TRUE(chart.zoomEnabled());
    // ROI selection mode turns off zoom on every chart, so the drag selects channels instead of
    // zooming.
    click("rdoDragRoi");
    EXPECT_TRUE(session().dragSelectsRoi());
    EXPECT_FALSE(chart.zoomEnabled());
    EXPECT_FALSE(charts.chart(2)->zoomEnabled());

    QCustomPlot* plot = chart.plot();
    QTest::mousePress(plot, Qt::LeftButton, {}, plotPixel(2000));
    // Pressing alone sets no edge; both edges are set on release.
    EXPECT_TRUE(slot(1).endChannel.empty());
    QTest::mouseRelease(plot, Qt::LeftButton, {}, plotPixel(1000));
    const double start = std::stod(slot(1).startChannel);
    const double end = std::stod(slot(1).endChannel);
    // The tolerance is one pixel's width in channels plus one, taking the axis as 4096 channels
    // wide, because positions are rounded to whole pixels.
    const double channelsPerPixel = 4096.0 / plot->axisRect()->width();
    EXPECT_NEAR(start, 1000, channelsPerPixel + 1);
    EXPECT_NEAR(end, 2000, channelsPerPixel + 1);
    // After one drag the mode returns to zoom on its own.
    EXPECT_FALSE(session().dragSelectsRoi());
    EXPECT_TRUE(find<QRadioButton>("rdoDragZoom")->isChecked());
    EXPECT_TRUE(chart.zoomEnabled());
}

TEST_F(RoiPanelTest, HidingThePanelGivesTheChartsTheirZoomBack) {
    click("rdoDragRoi");
    ASSERT_FALSE(charts.chart(1)->zoomEnabled());
    panel.hide();
    // Hiding the panel restores zoom, and showing it again turns zoom off because the drag mode is
    // still chosen.
    EXPECT_TRUE(charts.chart(1)->zoomEnabled());
    panel.show();
    EXPECT_FALSE(charts.chart(1)->zoomEnabled());
}

}  // namespace
}  // namespace mca::gui
