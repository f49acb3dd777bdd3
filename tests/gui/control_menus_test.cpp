// The main window's controls beside the acquisition, used as the operator uses them: the Acquire
// menu's sound and refresh choices and the MCA menu's toggles end up in the settings file, the
// sample panel opens from its button and its menu item and its edits show at once, the "Fine"
// button locks the window while the tool is open, "Show" marks the stabilization target, and the
// window at 1366 x 768 shows every hardware control whole.
#include "window/main_window.h"
#include "main_window_support.h"

#include "chart/chart_area.h"
#include "chart/spectrum_chart.h"
#include "panels/fine_tune_window.h"
#include "panels/gain_stabilization_window.h"


#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QComboBox>

namespace mca {
namespace {

// Each test starts the main window with the caesium library as its nuclide library.
class ControlMenusTest : public ::testing::Test, public gui_test::MainWindowApplication {
protected:
    ControlMenusTest() : MainWindowApplication(testing::kCaesiumLibrary) {}

    // Turns a refused start into a fatal failure, so the checks after it do not run against a
    // window that never started.
    void start(const std::vector<std::string>& arguments) { ASSERT_TRUE(startOnline(arguments)); }
    // The refresh makes the window follow the new calibration, so controls that need one, such as
    // "Fine", become enabled.
    void calibrate() {
        calibrateOneKeVPerChannel();
        window.refreshView();
    }
};

TEST_F(ControlMenusTest, TheMenuChoicesAreInTheSettingsFileWrittenAtClose) {
    start({"-Offline"});
    const QString acquire = QStringLiteral("Acquire");
    // The two ring choices act as one group: triggering "Until" unchecks "Once".
    QAction* until = item({acquire, QStringLiteral("Ring &Until Acknowledged On Acquisition End")});
    QAction* once = item({acquire, QStringLiteral("Ring &Once On Acquisition End")});
    ASSERT_TRUE(until && once);
    EXPECT_TRUE(once->isChecked());   // the default
    until->trigger();
    EXPECT_TRUE(until->isChecked());
    EXPECT_FALSE(once->isChecked());
    // The update intervals form another exclusive group, with one second checked before any choice
    // is made.
    QAction* halfSecond = item({acquire, QStringLiteral("0.5 sec. system updates")});
    QAction* oneSecond = item({acquire, QStringLiteral("1 sec. system updates")});
    ASSERT_TRUE(halfSecond && oneSecond);
    EXPECT_TRUE(oneSecond->isChecked());
    halfSecond->trigger();
    EXPECT_FALSE(oneSecond->isChecked());

    // The port toggles go into the file the moment they change.
    QAction* specify = item({QStringLiteral("MCA"), QStringLiteral("Specify COM Port")});
    QAction* specify2 = item({QStringLiteral("MCA"), QStringLiteral("Specify 2nd MCA COM Port")});
    ASSERT_TRUE(specify && specify2);
    specify->trigger();
    specify2->trigger();
    // stored reads a key from the settings file, so these values show the port toggles were
    // written at once, before any close.
    EXPECT_EQ(stored("SpecifyCOMPort"), "1");
    EXPECT_EQ(stored("SpecifyCOMPort2"), "1");
    // Triggering the second port toggle again writes "0" and leaves the first toggle checked.
    specify2->trigger();
    EXPECT_EQ(stored("SpecifyCOMPort2"), "0");
    EXPECT_TRUE(specify->isChecked());
    EXPECT_FALSE(specify2->isChecked());
    // Offline there is no instrument to correct.
    QAction* adc = item({QStringLiteral("MCA"), QStringLiteral("Disable ADC Corrections")});
    ASSERT_NE(adc, nullptr);
    EXPECT_FALSE(adc->isEnabled());

    // Close asks the operator twice; both answers are Yes, so close must succeed and write the
    // settings file.
    t.op.answers = {Answer::Yes, Answer::Yes};
    ASSERT_TRUE(window.close());
    const struct {
        const char* key;
        const char* value;
    } expected[] = {{"RingOnce", "0"},     {"RingUntil", "1"},   {"NoSound", "0"},     {"250to400MHz", "0"},
                    {"400to600MHz", "1"},  {"600MHzandUp", "0"}, {"SpecifyCOMPort", "1"}, {"SpecifyCOMPort2", "0"}};
    // Each key is named in its failure message, so a wrong entry points to the menu choice behind
    // it.
    for (const auto& e : expected) EXPECT_EQ(stored(e.key), e.value) << e.key;
}

TEST_F(ControlMenusTest, TheSamplePanelOpensFromItsButtonAndItsMenuItemAndItsEditsShowAtOnce) {
    start({"-Offline"});
    auto* panel = child<QWidget>("pnlSample");
    auto* button = child<QPushButton>("btnSampleInfo");
    QAction* menu = item({QStringLiteral("Display"), QStringLiteral("Sa&mple Data Panel")});
    ASSERT_TRUE(panel && button && menu);
    EXPECT_EQ(menu->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));
    EXPECT_TRUE(panel->isHidden());
    // Menu item, button and panel share one state: opening by the menu checks the button, and
    // hiding by the button unchecks the menu.
    menu->trigger();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(button->isChecked());
    button->click();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(menu->isChecked());
    button->click();
    ASSERT_FALSE(panel->isHidden());

    auto* notSaved = child<QLabel>("lblSpectrumNotSaved");
    EXPECT_TRUE(notSaved->isHidden());
    auto* description = child<QLineEdit>("edtSampleDescription");
    description->setFocus();
    QTest::keyClicks(description, "soil");
    // Typing into the description shows the "not saved" label without waiting for the window's
    // timer.
    EXPECT_FALSE(notSaved->isHidden());   // at once, not at the next tick

    // The file name is set on the screen state and shown only after a refresh; "Clear" then
    // empties both the name label and the description.
    app.workstation().screen.spectrumFileName = "old.usf";
    window.refreshView();
    EXPECT_EQ(child<QLabel>("lblSpectrumFileName")->text(), QStringLiteral("old.usf"));
    child<QPushButton>("btnClearSampleFields")->click();
    EXPECT_TRUE(child<QLabel>("lblSpectrumFileName")->text().isEmpty());
    EXPECT_TRUE(description->text().isEmpty());
}

TEST_F(ControlMenusTest, TheFineButtonLocksTheWholeWindowWhileTheToolIsOpen) {
    start({});
    auto* fine = child<QPushButton>("btnFine");
    ASSERT_NE(fine, nullptr);
    // With no energy calibration the click shows this message and opens no tool.
    fine->click();   // no energy calibration yet: the operator is told why
    EXPECT_EQ(t.op.messages().back(), "Energy Calibration must be performed before using Fine Tuning.");
    EXPECT_EQ(window.findChild<gui::FineTuneWindow*>(), nullptr);
    calibrate();
    ASSERT_TRUE(fine->isEnabled());
    fine->click();
    auto* tool = window.findChild<gui::FineTuneWindow*>();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->isVisible());
    // While the tool is open the acquisition buttons are disabled, and clicking them anyway starts
    // nothing.
    for (const char* name : {"btnStart", "btnStop", "btnClear", "btnClearRestart"}) {
        auto* b = child<QPushButton>(name);
        EXPECT_FALSE(b->isEnabled()) << name;
        b->click();
    }
    EXPECT_FALSE(app.workstation().state.acquiring);
    EXPECT_FALSE(window.menuBar()->isEnabled());
    EXPECT_FALSE(window.findChild<QToolBar*>()->isEnabled());

    // Cancel closes the tool, which clears the fine-tune flag and enables the tool bar and Start
    // again.
    QMetaObject::invokeMethod(tool->findChild<QPushButton*>(QStringLiteral("btnCancel")), "click");
    EXPECT_FALSE(app.workstation().state.fineTuneActive);
    EXPECT_TRUE(window.findChild<QToolBar*>()->isEnabled());
    EXPECT_TRUE(child<QPushButton>("btnStart")->isEnabled());
}

TEST_F(ControlMenusTest, ShowMarksTheStabilizationTargetOnTheChart) {
    start({});
    SpectrumChart* chart = window.charts().chart(1);
    // targetLineX is empty until "Show" is pressed.
    EXPECT_FALSE(chart->targetLineX());
    item({QStringLiteral("MCA"), QStringLiteral("Gain Stabilization...")})->trigger();
    auto* setup = window.findChild<gui::GainStabilizationWindow*>();
    ASSERT_NE(setup, nullptr);
    setup->findChild<QSpinBox*>(QStringLiteral("intedtGSTargetChn"))->setValue(1200);
    setup->findChild<QPushButton*>(QStringLiteral("btnShowTarget"))->click();
    ASSERT_TRUE(chart->targetLineX());
    // The line stands at the channel typed into the target field, 1200.
    EXPECT_DOUBLE_EQ(*chart->targetLineX(), 1200.0);
}

TEST_F(ControlMenusTest, AllowEditAndTheDigitalThresholdOnTheHardwarePanel) {
    start({});
    auto* allow = child<QCheckBox>("chkAllowEdit");
    auto* hv = child<QWidget>("fltedtHV1");
    ASSERT_TRUE(allow && hv);
    EXPECT_TRUE(allow->isChecked());
    EXPECT_TRUE(hv->isEnabled());
    // Unchecking disables the hardware fields such as HV and coarse gain, but the check itself
    // stays enabled.
    allow->click();
    EXPECT_FALSE(hv->isEnabled());
    EXPECT_FALSE(child<QWidget>("cmbCoarseGain1")->isEnabled());
    EXPECT_TRUE(allow->isEnabled());   // so editing can be allowed again
    allow->click();
    EXPECT_TRUE(hv->isEnabled());

    child<QPushButton>("btnStart")->click();
    // Three seconds on the test clock give the spectrum counts before the threshold changes.
    t.clock.advance(3000);
    child<QPushButton>("btnStop")->click();
    auto* threshold = child<QSpinBox>("intedtDigitalThresh");
    // The threshold goes into the settings at once; after it, every main-layer point below channel
    // 2048 must be zero, though the session still holds counts.
    threshold->setValue(2048);
    EXPECT_EQ(app.workstation().settings.digitalThresh, 2048.0);
    ASSERT_GT(app.workstation().session(1).spectrum.totalCounts, 0);
    for (const QPointF& p : window.charts().chart(1)->layerPoints(ChartLayer::Main)) {
        if (p.x() < 2048) {
            EXPECT_EQ(p.y(), 0.0) << p.x();
        }
    }
}

// Every hardware control lies whole inside the side panel's view, and the side panel leaves the
// charts most of a 1366-pixel screen. With MCA_PICTURES set the pictures are kept there.
TEST_F(ControlMenusTest, AtTheSmallestScreenEveryHardwareControlIsWhole) {
    // The file is written before start, so the service controls are laid out from the first view.
    t.writeAppFile("VESKAR.txt", "");   // the service controls too
    start({});
    window.setGeometry(0, 0, 1366, 768);
    child<QPushButton>("btnDeveloper")->setChecked(true);
    window.refreshView();
    // The events are processed so the layout is settled before any width is measured.
    QApplication::processEvents();
    auto* side = window.findChild<QScrollArea*>();
    ASSERT_NE(side, nullptr);
    // The side panel may take at most half the screen, 683 pixels, leaving the rest to the charts.
    EXPECT_LE(side->width(), 1366 / 2);
    auto* hardware = child<QWidget>("pnlHardware");
    const int viewWidth = side->viewport()->width();
    // Only visible buttons, spin boxes and combo boxes are checked; each is mapped into the scroll
    // area's content and must lie between 0 and the viewport's width.
    for (QWidget* control : hardware->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(hardware) || !(qobject_cast<QAbstractButton*>(control) ||
                                                 qobject_cast<QAbstractSpinBox*>(control) ||
                                                 qobject_cast<QComboBox*>(control))) {
            continue;
        }
        const QRect r(control->mapTo(side->widget(), QPoint(0, 0)), control->size());
        EXPECT_GE(r.left(), 0) << control->objectName().toStdString();
        EXPECT_LE(r.right(), viewWidth) << control->objectName().toStdString();
    }
    for (const char* name : {"btnStart", "btnStop", "btnClear", "btnClearRestart", "btnFine", "btnSampleInfo"}) {
        auto* b = child<QPushButton>(name);
        EXPECT_TRUE(b->isVisible()) << name;   // not folded away into the tool bar's overflow
        // The right edge of each button, mapped into the window, must be at or before x 1366.
        EXPECT_LE(b->mapTo(&window, QPoint(b->width(), 0)).x(), 1366) << name;
    }

    const QString folder = qEnvironmentVariable("MCA_PICTURES");
    // Pictures are kept only when MCA_PICTURES names a folder.
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    window.grab().save(folder + QStringLiteral("/main_window_hardware_panel.png"));
    saveMenuPicture(QStringLiteral("Acquire"), folder + QStringLiteral("/main_window_acquire_menu.png"));
}

}  // namespace
}  // namespace mca
