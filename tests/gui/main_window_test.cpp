// The main window over the whole application, against the simulated instrument in virtual time:
// start-up offline and online, the acquisition buttons and their indicator texts, a preset ending
// an acquisition, saving and loading through the menus, and the close questions.
#include "window/main_window.h"
#include "main_window_support.h"

#include "chart/chart_area.h"
#include "chart/spectrum_chart.h"
#include "dialogs/energy_cal_window.h"
#include "peaks/peak_panel.h"

#include "calibration/detector_record.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>

#include <filesystem>

namespace mca {
namespace {

// Each test gets its own simulated application with the caesium library and a 1400×900 window.
// Virtual time goes through t.clock, and scripted answers and file choices go through t.op.
class MainWindowTest : public ::testing::Test, public gui_test::MainWindowApplication {
protected:
    MainWindowTest() : MainWindowApplication(testing::kCaesiumLibrary, {1400, 900}) {}   // room for the whole tool bar

    // Text of the QLabel with this object name. It goes through child, so a renamed label is
    // reported by name.
    QString label(const char* name) { return child<QLabel>(name)->text(); }
};

// app.start is called without the window's start sequence, so the window is neither marked started
// nor shown. refreshView alone must bring the caption and controls into their offline state.
// Nothing may be written to port 3, the port the online start finds the instrument on.
TEST_F(MainWindowTest, AnOfflineStartShowsTheOfflineCaptionAndDisablesAcquisition) {
    ASSERT_TRUE(app.start({"-Offline"}));
    window.refreshView();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("TREL MCA (Offline)"));
    EXPECT_FALSE(child<QPushButton>("btnStart")->isEnabled());
    EXPECT_EQ(label("stConnection"), QStringLiteral("Offline"));
    EXPECT_EQ(label("stHvStatus"), QStringLiteral("Off"));
    EXPECT_TRUE(ports.written(3).empty());
}

// The first operator question is the high-voltage prompt, with the serial number and port in its
// text. The settings commands are searched only after the "I1" command in port 3's output, so an
// "S3" or "C2" sent before it would not satisfy the check; the order of S3 and C2 is not checked.
TEST_F(MainWindowTest, AnOnlineStartAsksForTheHighVoltageAndSendsTheDetectorSettings) {
    ASSERT_TRUE(startOnline());
    EXPECT_EQ(t.op.questions().at(0), "Model 415 # 212345 Found on COM 3.\rEnable High Voltage to 800 volts?");
    const std::string& sent = ports.written(3);
    const std::size_t input = sent.find("I1");
    ASSERT_NE(input, std::string::npos);
    EXPECT_NE(sent.find("S3", input), std::string::npos);
    EXPECT_NE(sent.find("C2", input), std::string::npos);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("TREL MCA"));
    EXPECT_EQ(label("lblIndicator"), QStringLiteral("Spectrum Clear"));
    EXPECT_EQ(label("stHvStatus"), QStringLiteral("On"));
    EXPECT_TRUE(label("stSerial").contains(QStringLiteral("212345")));
    EXPECT_EQ(label("stDetector"), QStringLiteral("D-7  Shelf"));
    EXPECT_TRUE(child<QPushButton>("btnStart")->isEnabled());
}

// Virtual time drives the counters: advancing 3000 ms shows 3 in the elapsed field. The not-saved
// label appears once counting has run. Clear must both zero session 1's counts and hide that
// label.
TEST_F(MainWindowTest, StartStopAndClearShowTheirIndicatorTexts) {
    ASSERT_TRUE(startOnline());
    click("btnStart");
    EXPECT_EQ(label("lblIndicator"), QStringLiteral("Acquiring"));
    t.clock.advance(3000);
    EXPECT_EQ(child<QLineEdit>("edtElapsedTime")->text(), QStringLiteral("3"));
    EXPECT_FALSE(child<QLabel>("lblSpectrumNotSaved")->isHidden());
    click("btnStop");
    EXPECT_EQ(label("lblIndicator"), QStringLiteral("Acquisition Stopped"));
    EXPECT_GT(app.workstation().session(1).spectrum.totalCounts, 0);
    click("btnClear");
    EXPECT_EQ(label("lblIndicator"), QStringLiteral("Spectrum Clear"));
    EXPECT_EQ(app.workstation().session(1).spectrum.totalCounts, 0);
    EXPECT_TRUE(child<QLabel>("lblSpectrumNotSaved")->isHidden());
}

// The preset is 4 s but the clock runs 6 s. Acquisition stopping and the elapsed field reading 4
// rather than 6 show that the preset ended the run, not the end of the clock advance.
TEST_F(MainWindowTest, ARealTimePresetEndsTheAcquisition) {
    ASSERT_TRUE(startOnline());
    Workstation& w = app.workstation();
    w.state.presetRealTime = 4;
    w.state.presetRealTimeOn = true;
    click("btnStart");
    t.clock.advance(6000);
    EXPECT_FALSE(w.state.acquiring);
    EXPECT_EQ(label("lblIndicator"), QStringLiteral("Acquisition Stopped"));
    EXPECT_EQ(child<QLineEdit>("edtElapsedTime")->text(), QStringLiteral("4"));
}

// The file dialogs are answered through t.op.fileChoices, set before each command that opens one.
// Because Clear zeroes the counts, getting the saved total back after the load shows that the file
// restored the spectrum.
TEST_F(MainWindowTest, ASpectrumSavedThroughTheMenuLoadsBackThroughTheMenu) {
    ASSERT_TRUE(startOnline());
    click("btnStart");
    t.clock.advance(3000);
    click("btnStop");
    const auto counts = app.workstation().session(1).spectrum.totalCounts;
    const std::filesystem::path file = t.app() / "Spectra" / "menu.usf";
    t.op.fileChoices = {file.string()};
    trigger({QStringLiteral("File"), QStringLiteral("Save Spectrum as File...")});
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(child<QLabel>("lblSpectrumNotSaved")->isHidden());

    click("btnClear");
    t.op.fileChoices = {file.string()};
    trigger({QStringLiteral("File"), QStringLiteral("Load Spectrum to Live...")});
    EXPECT_EQ(app.workstation().session(1).spectrum.totalCounts, counts);
    EXPECT_EQ(app.workstation().screen.indicator, "Spectrum Loaded");
}

// asked[0] is the high-voltage question from the start, so the close questions sit at 1 and 2. In
// the first round, No declines saving and No declines closing, so close() returns false.
TEST_F(MainWindowTest, ClosingAsksAboutTheUnsavedSpectrumAndThenToClose) {
    ASSERT_TRUE(startOnline());
    click("btnStart");
    t.clock.advance(2000);
    window.show();
    t.op.answers = {Answer::No, Answer::No};   // don't save; don't close after all
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    const auto asked = t.op.questions();
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(asked[1], "Current spectrum has not been saved.  Save now?");
    EXPECT_EQ(asked[2], "Are you sure you want to close TREL?");

    // Second round: still no save, then Yes to close. Closing must stop the running acquisition
    // and write mca.ini into the application folder.
    t.op.answers = {Answer::No, Answer::Yes};
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(window.closed());
    EXPECT_FALSE(app.workstation().state.acquiring);
    EXPECT_TRUE(std::filesystem::exists(t.app() / "mca.ini"));
}

TEST_F(MainWindowTest, AxisAndSmoothingCommandsReachTheCharts) {
    ASSERT_TRUE(startOnline());
    click("btnStart");
    t.clock.advance(3000);
    click("btnStop");
    SpectrumChart& chart = *window.charts().chart(1);

    // On the logarithmic axis the lower bound is 0.1, not 0, since zero cannot be placed on a log
    // scale.
    trigger({QStringLiteral("Display"), QStringLiteral("Logarithmic Y Axis")});
    EXPECT_TRUE(chart.leftAxisLogarithmic());
    EXPECT_DOUBLE_EQ(chart.leftRange().lower, 0.1);
    trigger({QStringLiteral("Display"), QStringLiteral("Linear Y Axis")});
    EXPECT_FALSE(chart.leftAxisLogarithmic());

    // The unsmoothed points are captured before choosing factor 8. The smoothed trace must keep
    // the same number of points but differ in values.
    const QVector<QPointF> raw = chart.layerPoints(ChartLayer::Main);
    trigger({QStringLiteral("Display"), QStringLiteral("Smoothing"), QStringLiteral("8")});
    EXPECT_EQ(app.workstation().settings.smoothFactor, 8);
    const QVector<QPointF> smoothed = chart.layerPoints(ChartLayer::Main);
    ASSERT_EQ(raw.size(), smoothed.size());
    EXPECT_NE(raw, smoothed);

    // The demo detector has no energy calibration: the energy axis stays unavailable.
    QAction* keV = menuItem(window, {QStringLiteral("Display"), QStringLiteral("Show X Axis as Energy (keV)")});
    ASSERT_NE(keV, nullptr);
    EXPECT_FALSE(keV->isEnabled());
    EXPECT_EQ(chart.bottomAxisTitle(), QStringLiteral("Channel"));
}

TEST_F(MainWindowTest, ADoubleClickOnTheChartFillsTheEnergyCalRowAndTheFitGivesTheKeVAxis) {
    ASSERT_TRUE(startOnline());
    trigger({QStringLiteral("Calibrate"), QStringLiteral("Energy Calibrate...")});
    auto* cal = window.findChild<gui::EnergyCalWindow*>();
    ASSERT_NE(cal, nullptr);
    ASSERT_TRUE(cal->isOpen());
    emit window.charts().chartDoubleClicked(1, 94.4);
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("channelEdit1"))->text(), QStringLiteral("94"));
    // The second row (661.7 keV) from a double-click too, then the fit.
    QMetaObject::invokeMethod(window.findChild<QObject*>(QStringLiteral("pointSelector2")), "click");
    emit window.charts().chartDoubleClicked(1, 1889.6);
    cal->calibrate();
    EXPECT_NE(app.workstation().state.energyCalibration, EnergyCalibrationKind::None);
    trigger({QStringLiteral("Display"), QStringLiteral("Show X Axis as Energy (keV)")});
    EXPECT_EQ(window.charts().chart(1)->bottomAxisTitle(), QStringLiteral("Energy (keV)"));
}

// The simulated detector puts one channel on each keV, so two double-clicks calibrate it.
TEST_F(MainWindowTest, ThePeakPanelNeedsACalibrationThenFindsAndLabelsTheCaesiumPeak) {
    ASSERT_TRUE(startOnline());
    click("btnStart");
    t.clock.advance(20000);
    click("btnStop");
    auto* panel = window.findChild<gui::PeakPanel*>(QStringLiteral("pnlPeaks"));
    ASSERT_NE(panel, nullptr);
    // Without an energy calibration the menu command refuses with a message and leaves the panel
    // hidden.
    trigger({QStringLiteral("Analyze"), QStringLiteral("Peak-based Analysis Panel")});
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(t.op.messages().back(), "Energy Calibration must be performed before using Peak Search and Identify.");

    // Opens Energy Cal, double-clicks 32.89 and 661.7 on chart 1, fits, and closes the window.
    calibrateOnTheCaesiumLines();

    trigger({QStringLiteral("Analyze"), QStringLiteral("Peak-based Analysis Panel")});
    EXPECT_FALSE(panel->isHidden());
    click("btnFindPeaks");
    const auto& peaks = app.peaks().analysis().peaks;
    ASSERT_FALSE(peaks.empty());
    bool labelled = false;
    // Peaks without a keV centroid are skipped. labelled takes the verdict of the last peak within
    // 10 keV of 661.7, so a later peak in that window without "Cs-137" would turn it false again.
    for (const FoundPeak& p : peaks) {
        if (p.centroidKeV && std::abs(*p.centroidKeV - 661.7) < 10) labelled = p.label.find("Cs-137") != std::string::npos;
    }
    EXPECT_TRUE(labelled);
    EXPECT_FALSE(window.charts().chart(1)->layerPoints(ChartLayer::FoundPeaks).isEmpty());

    click("btnClear");   // the found peaks go with the spectrum
    EXPECT_TRUE(app.peaks().analysis().peaks.empty());
}

// Found peaks belong to the spectrum they were found in: a file loaded over it takes them away,
// from the list and from the chart.
TEST_F(MainWindowTest, LoadingASpectrumFileClearsTheFoundPeaksAndTheirShading) {
    // The file is saved before calibration and peak search. The later load therefore brings back
    // the same spectrum, with no found peaks of its own.
    ASSERT_TRUE(startOnline());
    click("btnStart");
    t.clock.advance(20000);
    click("btnStop");
    const std::filesystem::path file = t.app() / "Spectra" / "peaks.usf";
    t.op.fileChoices = {file.string()};
    trigger({QStringLiteral("File"), QStringLiteral("Save Spectrum as File...")});
    ASSERT_TRUE(std::filesystem::exists(file));

    calibrateOnTheCaesiumLines();
    trigger({QStringLiteral("Analyze"), QStringLiteral("Peak-based Analysis Panel")});
    click("btnFindPeaks");
    auto* list = child<QTableWidget>("advstrgrdPeaks");
    ASSERT_GT(list->rowCount(), 0);
    SpectrumChart& chart = *window.charts().chart(1);
    ASSERT_FALSE(chart.layerPoints(ChartLayer::FoundPeaks).isEmpty());
    // Both the shaded peak layer and the marker layer must be filled before the load, so their
    // emptiness afterwards means the load cleared them.
    ASSERT_FALSE(chart.layerPoints(ChartLayer::Markers).isEmpty());

    t.op.fileChoices = {file.string()};
    trigger({QStringLiteral("File"), QStringLiteral("Load Spectrum to Live...")});
    ASSERT_EQ(app.workstation().screen.indicator, "Spectrum Loaded");
    EXPECT_TRUE(app.peaks().analysis().peaks.empty());
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_TRUE(chart.layerPoints(ChartLayer::FoundPeaks).isEmpty());
    EXPECT_TRUE(chart.layerPoints(ChartLayer::Markers).isEmpty());
    // With no found peaks left after the load, the report button is disabled too.
    EXPECT_FALSE(child<QPushButton>("btnReport")->isEnabled());
}

TEST_F(MainWindowTest, TheServicePanelsDisplayOffsetShiftsTheUnsmoothedTrace) {
    ASSERT_TRUE(startOnline());
    click("btnStart");
    t.clock.advance(5000);
    click("btnStop");
    // With an offset of +5, the trace drawn at index i + 5 must carry counts[i]. For example,
    // channel 662's count must appear at drawn index 667. Three channels are checked.
    child<QSpinBox>("intedtDisplayOffset")->setValue(5);
    EXPECT_EQ(label("lblDisplayOffset"), QStringLiteral("+5 chn"));
    const auto& counts = app.workstation().session(1).spectrum.counts;
    const QVector<QPointF> drawn = window.charts().chart(1)->layerPoints(ChartLayer::Main);
    for (int i : {300, 650, 662}) EXPECT_DOUBLE_EQ(drawn.at(i + 5).y(), counts[static_cast<std::size_t>(i)]) << i;
}

// Started through app.start with "-Quad" and one Yes scripted for the start's question. The chart
// layout is updated explicitly before refreshing, so all four charts show, the instrument chooser
// leads with "All Model 415s", and "Load Spectrum to 4..." is visible.
TEST_F(MainWindowTest, TheFourChartLayoutShowsFourChartsAndTheInstrumentChooser) {
    t.op.answers = {Answer::Yes};
    ASSERT_TRUE(app.start({"-Quad"}));
    window.setStarted();
    window.charts().updateLayout();
    window.refreshView();
    window.show();
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(window.charts().chartShown(k)) << k;
    EXPECT_TRUE(child<QComboBox>("cboInstrument")->isVisible());
    EXPECT_EQ(child<QComboBox>("cboInstrument")->itemText(0), QStringLiteral("All Model 415s"));
    QAction* load4 = menuItem(window, {QStringLiteral("File"), QStringLiteral("Load Spectrum to 4...")});
    ASSERT_NE(load4, nullptr);
    EXPECT_TRUE(load4->isVisible());
}

// Simplified offline mode must hide the Colors menu, the graphic save, the second chart and the
// load to chart 4, while keeping the plain file save.
TEST_F(MainWindowTest, TheSimplifiedModeHidesTheAdvancedCommands) {
    ASSERT_TRUE(app.start({"-Offline", "-Simplified"}));
    window.setStarted();
    window.refreshView();
    EXPECT_FALSE(menuItem(window, {QStringLiteral("Colors")})->isVisible());
    EXPECT_FALSE(menuItem(window, {QStringLiteral("File"), QStringLiteral("Save Spectrum as Graphic...")})->isVisible());
    EXPECT_TRUE(menuItem(window, {QStringLiteral("File"), QStringLiteral("Save Spectrum as File...")})->isVisible());
    EXPECT_FALSE(window.charts().chartShown(2));
    EXPECT_FALSE(menuItem(window, {QStringLiteral("File"), QStringLiteral("Load Spectrum to 4...")})->isVisible());
}

// The Help captions are compared exactly and in order, ampersand mnemonics included, so any added
// or renamed item fails.
TEST_F(MainWindowTest, TheHelpMenuHasNoSupportItem) {
    ASSERT_TRUE(app.start({"-Offline"}));
    QAction* help = menuItem(window, {QStringLiteral("Help")});
    ASSERT_NE(help, nullptr);
    QStringList captions;
    for (QAction* a : help->menu()->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Help..."), QStringLiteral("&About..."),
                                     QStringLiteral("&Version Information...")}));
}

// Offline the acquisition commands are refused without a word, so their items are greyed out; the
// peak panel explains its refusal, so its item stays offered.
TEST_F(MainWindowTest, MenuItemsFollowTheirCommands) {
    // Offline, Start in the menu and the Clear button are greyed out while the peak panel item
    // stays enabled. Display commands still act offline: Log sets settings.yAxis.
    ASSERT_TRUE(app.start({"-Offline"}));
    window.setStarted();
    window.refreshView();
    EXPECT_FALSE(menuItem(window, {QStringLiteral("Acquire"), QStringLiteral("Start")})->isEnabled());
    EXPECT_FALSE(child<QPushButton>("btnClear")->isEnabled());
    EXPECT_TRUE(menuItem(window, {QStringLiteral("Analyze"), QStringLiteral("Peak-based Analysis Panel")})->isEnabled());
    trigger({QStringLiteral("Display"), QStringLiteral("Logarithmic Y Axis")});
    EXPECT_EQ(app.workstation().settings.yAxis, YAxisScale::Logarithmic);
}

// At the smallest screen the workstation supports, every control of every side panel lies inside
// the panel's visible width (a cut-off Set button cannot be pressed); what does not fit in height
// scrolls.
TEST_F(MainWindowTest, EverySidePanelFitsTheSmallestScreen) {
    // Written before the start so the service and developer panels exist at start-up.
    t.writeAppFile("VESKAR.txt", "");   // the service and developer panels too
    ASSERT_TRUE(startOnline());
    // Shrinks the fixture's 1400×900 window to the smallest screen before the extra panels are
    // opened.
    window.resize(1366, 768);
    child<QPushButton>("btnDeveloper")->setChecked(true);
    child<QPushButton>("btnService")->setChecked(true);
    child<gui::PeakPanel>("pnlPeaks")->show();
    child<QWidget>("pnlLibraryAnalysis")->show();
    QApplication::processEvents();
    // The panels' minimum widths must not push the window wider than the screen.
    EXPECT_LE(window.width(), 1366);
    auto* side = child<QWidget>("pnlSide");
    // pnlSide sits in the scroll area's viewport, so its grandparent is the QScrollArea.
    auto* scroll = qobject_cast<QScrollArea*>(side->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    const QWidget* viewport = scroll->viewport();
    // The scroll area's right edge must also lie within the window, or controls fitting the
    // viewport could still be cut off by the window.
    EXPECT_LE(scroll->mapTo(&window, QPoint(scroll->width(), 0)).x(), window.width());
    int checked = 0;
    for (QWidget* control : side->findChildren<QWidget*>()) {
        // Hidden and zero-width widgets are skipped. Each remaining one's left edge is mapped into
        // viewport coordinates. For example, an 80-px button at x = 260 in a 360-px viewport ends
        // at 340 and passes; at x = 300 it ends at 380 and fails.
        if (!control->isVisibleTo(side) || control->width() == 0) continue;
        const QPoint left = control->mapTo(viewport, QPoint(0, 0));
        EXPECT_GE(left.x(), 0) << control->objectName().toStdString();
        EXPECT_LE(left.x() + control->width(), viewport->width())
            << control->objectName().toStdString() << " in " << control->parentWidget()->objectName().toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 100);   // the walk reached the panels' controls
    // A vertical scroll bar is required only when the panel is taller than the viewport.
    if (side->height() > viewport->height()) {
        EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    }
}

}  // namespace
}  // namespace mca
