// The preset side panel.
#include "preset_panel.h"

#include "device/engine/acquisition_presets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

namespace mca::gui {

namespace {

// Builds one preset spin box. Its value is held within kMinPreset..kMaxPreset, so no command ever
// receives a number outside that range.
QSpinBox* presetField(QWidget* parent, const char* objectName) {
    auto* field = new QSpinBox(parent);
    field->setObjectName(objectName);
    field->setRange(kMinPreset, kMaxPreset);
    // Committed on Enter, the arrows or leaving the field, never half-typed.
    field->setKeyboardTracking(false);
    return field;
}

}  // namespace

// The real-time row sits directly in the grid. The counts row gets its own container widget, so
// refresh() can hide its checkbox and field together with one call.
PresetPanel::PresetPanel(Workstation& w, QWidget* parent) : QWidget(parent), m_w(w) {
    setObjectName("pnlPresets");
    auto* grid = new QGridLayout(this);
    m_realTimeOn = new QCheckBox("Real Time (sec)", this);
    m_realTimeOn->setObjectName("chkPreSetRealTime");
    m_realTime = presetField(this, "intedtPreSetRealTime");
    grid->addWidget(m_realTimeOn, 0, 0);
    grid->addWidget(m_realTime, 0, 1);

    m_countsRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_countsRow);
    row->setContentsMargins(0, 0, 0, 0);
    m_countsOn = new QCheckBox("Total Counts", m_countsRow);
    m_countsOn->setObjectName("chkPreSetCounts");
    m_counts = presetField(m_countsRow, "intedtPreSetCounts");
    row->addWidget(m_countsOn);
    row->addWidget(m_counts);
    // The counts container spans both grid columns, so its inner layout lines up the checkbox and
    // field itself.
    grid->addWidget(m_countsRow, 1, 0, 1, 2);

    // Every control sends exactly one command with one argument through the workstation's runner.
    // For example, unticking Real Time runs "PresetRealTime" with "off", and typing 30 runs it
    // with "30". refresh() then redraws the controls from the state the command left, so a refused
    // or adjusted value shows what the core holds, not what was typed. presetsChanged is emitted
    // only after that redraw.
    const auto runPreset = [this](const char* command, std::string argument) {
        m_w.commands.run(command, {std::move(argument)});
        refresh();
        emit presetsChanged();
    };
    connect(m_realTime, &QSpinBox::valueChanged, this,
            [runPreset](int v) { runPreset("PresetRealTime", std::to_string(v)); });
    connect(m_realTimeOn, &QCheckBox::toggled, this,
            [runPreset](bool on) { runPreset("PresetRealTime", on ? "on" : "off"); });
    connect(m_counts, &QSpinBox::valueChanged, this, [runPreset](int v) { runPreset("PresetCounts", std::to_string(v)); });
    connect(m_countsOn, &QCheckBox::toggled, this, [runPreset](bool on) { runPreset("PresetCounts", on ? "on" : "off"); });
    // The first refresh fills the controls from the current state before any user input.
    refresh();
}

// Locking keeps the values visible but stops every edit. refresh() applies the flag at once.
void PresetPanel::setLocked(bool locked) {
    m_locked = locked;
    refresh();
}

void PresetPanel::refresh() {
    const AppState& st = m_w.state;
    const ScreenState& screen = m_w.screen;
    // The blockers stop the setValue and setChecked calls below from firing valueChanged or
    // toggled. Without them, each redraw would run the preset commands again and recurse through
    // runPreset.
    const QSignalBlocker b1(m_realTime), b2(m_realTimeOn), b3(m_counts), b4(m_countsOn);
    m_realTime->setValue(st.presetRealTime);
    m_realTimeOn->setChecked(st.presetRealTimeOn);
    m_counts->setValue(st.presetCounts);
    m_countsOn->setChecked(st.presetCountsOn);
    // Real time is disabled while the panel is locked or while the screen state marks it
    // read-only. Counts follow only the lock.
    m_realTimeOn->setEnabled(!m_locked && !screen.presetRealTimeReadOnly);
    m_countsOn->setEnabled(!m_locked);
    m_realTime->setReadOnly(m_locked || screen.presetRealTimeReadOnly);
    m_counts->setReadOnly(m_locked);
    // The counts row appears only when both screen flags are set. If either is false, the whole
    // row is hidden.
    m_countsRow->setVisible(screen.presetCountsVisible && screen.advancedCommandsVisible);
}

}  // namespace mca::gui
