// The preset panel writes the presets into AppState, follows AppState when something else changed
// them, and obeys the screen's rules for the field station and the simplified mode.
#include "panels/preset_panel.h"

#include "device/engine/acquisition_presets.h"

#include "qtsupport/qt_test_application.h"
#include "support/test_workstation.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace mca {
namespace {

// Each test gets a fresh workstation and panel. Members are initialised in declaration order,
// which is what puts the preset command registration ahead of the panel's construction.
class PresetPanelTest : public ::testing::Test {
protected:
    // Looks up a panel child by object name. A missing name records a failure that names the
    // widget, and the lookup returns null.
    template <typename W>
    W* find(const char* name) {
        W* found = panel->findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QApplication& qt = qtTestApplication();   // before any widget
    testing::TestWorkstation t;
    Workstation& w = *t;
    // The panel runs the preset commands, which the application would have registered.
    bool registered = (registerPresetCommands(w.commands, w.state), true);
    std::unique_ptr<gui::PresetPanel> panel = std::make_unique<gui::PresetPanel>(w);
};

// Each setValue or click on a control reaches AppState at once, with no refresh. A second click on
// the counts box disarms that preset again.
TEST_F(PresetPanelTest, FieldsAndCheckBoxesWriteAppState) {
    find<QSpinBox>("intedtPreSetRealTime")->setValue(120);
    find<QCheckBox>("chkPreSetRealTime")->click();
    find<QSpinBox>("intedtPreSetCounts")->setValue(50000);
    find<QCheckBox>("chkPreSetCounts")->click();
    EXPECT_EQ(w.state.presetRealTime, 120);
    EXPECT_TRUE(w.state.presetRealTimeOn);
    EXPECT_EQ(w.state.presetCounts, 50000);
    EXPECT_TRUE(w.state.presetCountsOn);
    find<QCheckBox>("chkPreSetCounts")->click();
    EXPECT_FALSE(w.state.presetCountsOn);
}

// Typed digits stay in the box until Return commits them, so the state keeps its starting value of
// 1 until then. Committing 0 must still leave the state at one second or more, whatever the box
// does with the 0.
TEST_F(PresetPanelTest, TypedTimeReachesAppStateOnEnterAndNeverBelowOneSecond) {
    auto* field = find<QSpinBox>("intedtPreSetRealTime");
    field->selectAll();
    QTest::keyClicks(field, "3600");
    EXPECT_EQ(w.state.presetRealTime, 1) << "not while typing";
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(w.state.presetRealTime, 3600);
    field->selectAll();
    QTest::keyClicks(field, "0");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_GE(w.state.presetRealTime, 1);
}

TEST_F(PresetPanelTest, RefreshShowsPresetsSetElsewhere) {
    w.state.presetRealTime = 77;
    w.state.presetCountsOn = true;
    panel->refresh();
    EXPECT_EQ(find<QSpinBox>("intedtPreSetRealTime")->value(), 77);
    EXPECT_TRUE(find<QCheckBox>("chkPreSetCounts")->isChecked());
}

// The field station flags and the screen rules are set directly and applied by refresh(). The arm
// box must show checked yet be disabled.
TEST_F(PresetPanelTest, FieldStationKeepsTheTimePresetArmedAndHidesTheCounts) {
    w.state.fieldStation = true;
    w.state.presetRealTimeOn = true;
    w.screen.presetRealTimeReadOnly = true;
    w.screen.presetCountsVisible = false;
    panel->refresh();
    auto* armed = find<QCheckBox>("chkPreSetRealTime");
    EXPECT_TRUE(armed->isChecked());
    EXPECT_FALSE(armed->isEnabled());
    // setChecked works on a disabled box and still emits its signal, so this checks that the panel
    // itself refuses the change.
    armed->setChecked(false);   // even if it were reached
    EXPECT_TRUE(w.state.presetRealTimeOn);
    // isVisibleTo(panel) judges visibility relative to the panel, which works even though this
    // fixture never shows the panel.
    EXPECT_FALSE(find<QWidget>("intedtPreSetCounts")->isVisibleTo(panel.get()));
}

TEST_F(PresetPanelTest, SimplifiedModeHidesTheCountsPreset) {
    w.screen.advancedCommandsVisible = false;
    panel->refresh();
    EXPECT_FALSE(find<QWidget>("chkPreSetCounts")->isVisibleTo(panel.get()));
    EXPECT_TRUE(find<QWidget>("intedtPreSetRealTime")->isVisibleTo(panel.get()));
}

// Locking disables both check boxes and makes the time field read-only rather than disabled.
// Unlocking enables the boxes again.
TEST_F(PresetPanelTest, ALockedPanelChangesNothing) {
    panel->setLocked(true);
    EXPECT_FALSE(find<QCheckBox>("chkPreSetRealTime")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>("chkPreSetCounts")->isEnabled());
    EXPECT_TRUE(find<QSpinBox>("intedtPreSetRealTime")->isReadOnly());
    panel->setLocked(false);
    EXPECT_TRUE(find<QCheckBox>("chkPreSetRealTime")->isEnabled());
}

}  // namespace
}  // namespace mca
