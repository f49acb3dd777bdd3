// The hardware side panel.
#include "hardware_panel.h"

#include "developer_panel.h"
#include "panel_support.h"
#include "service_panel.h"

#include "app/control_commands.h"
#include "core/hardware_codes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mca::gui {

namespace {

// Appended after the shaping-time texts, so its combo index is kShapingTimeTexts.size().
constexpr const char* kShapedCaption = "Shaped";

// Uses the enumerator's value as an index into m_setButtons. This relies on every SetButton value
// lying below kPendingOrder.size().
std::size_t slot(SetButton button) { return static_cast<std::size_t>(button); }

QComboBox* listOf(QWidget* parent, const char* objectName, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->addItems(items);
    return combo;
}

// Keeps the array's order, so a combo box index equals the index into the text array, and with it
// the core's stored index.
template <std::size_t N>
QStringList itemsOf(const std::array<std::string_view, N>& texts) {
    QStringList items;
    for (std::string_view t : texts) items << qs(t);
    return items;
}

// Both the main Return key and the keypad Enter key count.
bool isEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// m_service is built from the workstation, engine and hardware and handed by reference to both
// sub-panels, so it must be constructed before them. connectEdits needs every field to exist, and
// the final refresh sets the values, marks, visibility and enabling.
HardwarePanel::HardwarePanel(Application& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_control(app.hardware()), m_service(app.workstation(), app.engine(), app.hardware()) {
    setObjectName("pnlHardware");
    // Any widget whose "pending" property is the string "true" gets a yellow background. Changing
    // that property needs the style to be re-applied before the colour shows.
    setStyleSheet("[pending=\"true\"] { background-color: #fff2a8; }");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildInstrumentChoice());
    layout->addWidget(buildSettings());
    layout->addWidget(buildDisplayThreshold());
    layout->addWidget(buildServiceButtons());
    // Both sub-panels start hidden. showStatus then shows each one only when service controls are
    // on and its toggle button is checked.
    m_developer = new DeveloperPanel(app, m_service, this);
    m_developer->hide();
    layout->addWidget(m_developer);
    m_servicePanel = new ServicePanel(app.workstation(), m_service, this);
    m_servicePanel->hide();
    layout->addWidget(m_servicePanel);
    layout->addStretch(1);
    // A sub-panel's command can change hardware state, so this panel refreshes itself (and,
    // through that, both sub-panels) before passing the signal on.
    connect(m_developer, &DeveloperPanel::commandFinished, this, [this] {
        refresh();
        emit commandFinished();
    });
    connect(m_servicePanel, &ServicePanel::commandFinished, this, [this] {
        refresh();
        emit commandFinished();
    });
    connectEdits();
    refresh();
}

HardwarePanel::~HardwarePanel() = default;

QWidget* HardwarePanel::buildInstrumentChoice() {
    m_choice = new QWidget(this);
    auto* row = new QHBoxLayout(m_choice);
    row->setContentsMargins(0, 0, 0, 0);
    m_mca1 = new QRadioButton("MCA 1", m_choice);
    m_mca1->setObjectName("rdoHardwareMCA1");
    m_mca2 = new QRadioButton("MCA 2", m_choice);
    m_mca2->setObjectName("rdoHardwareMCA2");
    row->addWidget(m_mca1);
    row->addWidget(m_mca2);
    // Connected to clicked, not toggled, so refresh's programmatic setChecked never starts an
    // instrument switch.
    connect(m_mca1, &QRadioButton::clicked, this, [this] { chooseInstrument(1); });
    connect(m_mca2, &QRadioButton::clicked, this, [this] { chooseInstrument(2); });
    return m_choice;
}

// The digital threshold only changes what the charts draw.
QWidget* HardwarePanel::buildDisplayThreshold() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel("Digital Threshold", box));
    m_digitalThreshold = new QSpinBox(box);
    m_digitalThreshold->setObjectName("intedtDigitalThresh");
    m_digitalThreshold->setRange(0, kMaxDigitalThreshold);
    m_digitalThreshold->setSuffix(" chn");
    // With keyboard tracking off, valueChanged fires when typing is finished or the arrows are
    // used, not at each keystroke. One command is sent per finished edit.
    m_digitalThreshold->setKeyboardTracking(false);
    // Runs directly through the command layer, not through run, so it is neither blocked by
    // m_running nor disables the other controls.
    connect(m_digitalThreshold, &QSpinBox::valueChanged, this, [this](int channels) {
        m_app.commands().run("DigitalThreshold", {std::to_string(channels)});
        emit commandFinished();
    });
    row->addWidget(m_digitalThreshold);
    row->addStretch(1);
    return box;
}

// Registers the button under its SetButton slot so showEnabled can enable it only while its edit
// is pending.
QPushButton* HardwarePanel::setButton(const char* objectName, const QString& caption, SetButton button) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    m_setButtons[slot(button)] = b;
    connect(b, &QPushButton::clicked, this, [this, button] { pressSet(button); });
    return b;
}

// Three-column grid: caption, field, and optional Set button. Rows are counted by `row`, which
// addRow advances.
QWidget* HardwarePanel::buildSettings() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    int row = 0;
    m_allowEdit = new QCheckBox("Allo&w Edit", box);
    m_allowEdit->setObjectName("chkAllowEdit");
    // After the command, only this panel refreshes; commandFinished is not emitted here.
    connect(m_allowEdit, &QCheckBox::toggled, this, [this](bool on) {
        m_app.commands().run("AllowEdit", {on ? "on" : "off"});
        refresh();
    });
    grid->addWidget(m_allowEdit, row++, 0, 1, 3);
    // Captures `row` by reference, so each call places its widgets on the next free row.
    auto addRow = [&](const QString& caption, QWidget* field, QWidget* button) {
        grid->addWidget(new QLabel(caption, box), row, 0);
        grid->addWidget(field, row, 1);
        if (button) grid->addWidget(button, row, 2);
        ++row;
    };

    m_hv = new QDoubleSpinBox(box);
    m_hv->setObjectName("fltedtHV1");
    m_hv->setDecimals(1);
    // The event filter installed next lets Enter in this field send the value.
    m_hv->setSingleStep(1.0);   // the spin buttons move the HV by 1 V
    m_hv->setKeyboardTracking(false);
    m_hv->installEventFilter(this);
    addRow("High Voltage", m_hv, setButton("btnSetHV1", "Set &HV", SetButton::HighVoltage));

    m_threshold = new QSpinBox(box);
    m_threshold->setObjectName("intedtThreshold1");
    m_threshold->setRange(0, kMaxThresholdSetting);
    m_threshold->setSuffix(" mV");
    m_threshold->setKeyboardTracking(false);
    m_threshold->installEventFilter(this);
    addRow("Threshold", m_threshold, setButton("btnSetThreshold1", "Set T&hsh", SetButton::Threshold));

    m_offset = new QLabel(box);
    m_offset->setObjectName("lblOffset1");
    addRow("Offset", m_offset, nullptr);

    m_coarseGain = listOf(box, "cmbCoarseGain1", itemsOf(kCoarseGainTexts));
    addRow("Coarse Gain", m_coarseGain, setButton("btnSetCoarseGain1", "Set &Gain", SetButton::CoarseGain));

    m_fineGain = new QSpinBox(box);
    m_fineGain->setObjectName("intedtFineGain1");
    m_fineGain->setRange(0, kMaxFineGain);
    m_fineGain->setKeyboardTracking(false);
    addRow("Fine Gain", m_fineGain, setButton("btnSetFineGain1", "Set Fi&ne", SetButton::FineGain));
    m_fineGainText = new QLabel(box);
    m_fineGainText->setObjectName("lblFineGain1");
    m_overallGainText = new QLabel(box);
    m_overallGainText->setObjectName("lblOverallGain1");
    // The fine-gain and overall-gain texts share the row below the fine-gain field, in columns 1
    // and 2.
    grid->addWidget(m_fineGainText, row, 1);
    grid->addWidget(m_overallGainText, row++, 2);

    m_input = listOf(box, "cmbInput1", itemsOf(kInputTexts));
    addRow("Input", m_input, setButton("btnSetInput1", "Set", SetButton::Input));

    m_shaping = listOf(box, "cmbShapingTime1", itemsOf(kShapingTimeTexts) << kShapedCaption);
    addRow("Shaping Time", m_shaping, setButton("btnSetShapingTime1", "Set S.T.", SetButton::ShapingTime));

    m_nte = new QDoubleSpinBox(box);
    m_nte->setObjectName("fltedtNTE1");
    m_nte->setDecimals(1);
    m_nte->setKeyboardTracking(false);
    m_nte->installEventFilter(this);
    m_setNte = new QPushButton("Set NTE Volts", box);
    m_setNte->setObjectName("btnSetNTE1");
    addRow("NTE Voltage", m_nte, m_setNte);
    // Its edit, allowNotToExceedEdit, decides whether the NTE field and its Set button are
    // enabled.
    m_editNte = new QCheckBox("Edit NTE Voltage", box);
    m_editNte->setObjectName("chkEditNTE1");
    grid->addWidget(m_editNte, row++, 1, 1, 2);

    m_hvStatus = new QLabel(box);
    m_hvStatus->setObjectName("lblHVStatus");
    m_hvText = new QLabel(box);
    m_hvText->setObjectName("lblHVVolts");
    grid->addWidget(m_hvStatus, row, 0);
    grid->addWidget(m_hvText, row++, 1);
    // No caption yet; showStatus sets it from the screen state or the HV state.
    m_hvSwitch = new QPushButton(box);
    m_hvSwitch->setObjectName("btnHVOnOff");
    grid->addWidget(m_hvSwitch, row++, 0, 1, 3);
    connect(m_hvSwitch, &QPushButton::clicked, this, &HardwarePanel::toggleHighVoltage);
    return box;
}

// Row 0 holds one button per gain preset and row 1 one per HV preset. Row 2 holds the two
// checkable toggles for the sub-panels.
QWidget* HardwarePanel::buildServiceButtons() {
    m_serviceButtons = new QWidget(this);
    auto* grid = new QGridLayout(m_serviceButtons);
    grid->setContentsMargins(0, 0, 0, 0);
    int column = 0;
    for (const GainPreset& preset : kGainPresets) {
        auto* b = new QPushButton(qs(preset.caption), m_serviceButtons);
        b->setObjectName(QString("btnGainPreset%1").arg(column + 1));
        // The lambda holds a reference to the array element, not a copy, so the preset must live
        // as long as the button.
        connect(b, &QPushButton::clicked, this, [this, &preset] { run([&] { m_service.applyGainPreset(preset); }); });
        grid->addWidget(b, 0, column++);
    }
    column = 0;
    for (const HvPreset& preset : kHvPresets) {
        auto* b = new QPushButton(qs(preset.caption), m_serviceButtons);
        b->setObjectName(QString("btnHVPreset%1").arg(column + 1));
        connect(b, &QPushButton::clicked, this, [this, &preset] { run([&] { m_service.applyHvPreset(preset); }); });
        grid->addWidget(b, 1, column++);
    }
    m_showDeveloper = new QPushButton("Developer", m_serviceButtons);
    m_showDeveloper->setObjectName("btnDeveloper");
    m_showDeveloper->setCheckable(true);
    m_showService = new QPushButton("Service", m_serviceButtons);
    m_showService->setObjectName("btnService");
    m_showService->setCheckable(true);
    grid->addWidget(m_showDeveloper, 2, 0, 1, 2);
    grid->addWidget(m_showService, 2, 2, 1, 2);
    // The toggles only set visibility; showStatus still hides both sub-panels when service
    // controls are off.
    connect(m_showDeveloper, &QPushButton::toggled, this, [this](bool on) { m_developer->setVisible(on); });
    connect(m_showService, &QPushButton::toggled, this, [this](bool on) { m_servicePanel->setVisible(on); });
    return m_serviceButtons;
}

// Every field edit goes to the core panel through edit and is refreshed to show its pending mark.
// Nothing reaches the instrument until a Set button, the NTE button or Enter sends it.
void HardwarePanel::connectEdits() {
    using Panel = mca::HardwarePanel;
    connect(m_hv, &QDoubleSpinBox::valueChanged, this, [this](double v) { edit([v](Panel& p) { p.editHighVoltage(v); }); });
    connect(m_threshold, &QSpinBox::valueChanged, this, [this](int v) { edit([v](Panel& p) { p.editThreshold(v); }); });
    connect(m_coarseGain, &QComboBox::currentIndexChanged, this,
            [this](int i) { edit([i](Panel& p) { p.chooseCoarseGain(i); }); });
    connect(m_fineGain, &QSpinBox::valueChanged, this, [this](int v) { edit([v](Panel& p) { p.editFineGain(v); }); });
    connect(m_input, &QComboBox::currentIndexChanged, this, [this](int i) { edit([i](Panel& p) { p.chooseInput(i); }); });
    connect(m_shaping, &QComboBox::currentIndexChanged, this,
            [this](int i) { edit([i](Panel& p) { p.chooseShapingTime(i); }); });
    connect(m_nte, &QDoubleSpinBox::valueChanged, this, [this](double v) { edit([v](Panel& p) { p.editNotToExceed(v); }); });
    connect(m_editNte, &QCheckBox::toggled, this, [this](bool on) { edit([on](Panel& p) { p.allowNotToExceedEdit(on); }); });
    // Unlike pressSet, this button does not check for a pending edit. showEnabled ties its
    // enabling to notToExceedEditable instead.
    connect(m_setNte, &QPushButton::clicked, this, [this] { run([this] { m_control.setNotToExceed(); }); });
}

bool HardwarePanel::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the HV, threshold or NTE field sends it, as its Set button does.
    if (isEnter(event) && (watched == m_hv || watched == m_threshold || watched == m_nte)) {
        // Enter is the command itself: the same value again still goes out (and the HV still ramps).
        static_cast<QAbstractSpinBox*>(watched)->interpretText();
        if (watched == m_hv) run([this] { m_control.setHighVoltage(); });
        if (watched == m_threshold) run([this] { m_control.setThreshold(); });
        if (watched == m_nte) run([this] { m_control.setNotToExceed(); });
        // The key press is consumed so it goes no further.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Applies the change to the core panel, then refreshes so the field shows any value the core
// adjusted and its pending mark.
void HardwarePanel::edit(const std::function<void(mca::HardwarePanel&)>& change) {
    change(m_control.panel());
    refresh();
}

void HardwarePanel::run(const std::function<void()>& command) {
    // While a command runs, a second run call (from a press delivered during the command's pauses)
    // returns at once and is dropped.
    if (m_running) return;
    m_running = true;
    // The command's pauses keep events flowing: nothing here may start another meanwhile.
    showEnabled(false);
    runCommand(m_app.workstation(), command);
    // m_running is cleared before refresh, so editingAllowed and the instrument choice become
    // usable again.
    m_running = false;
    refresh();
    emit commandFinished();
}

void HardwarePanel::pressSet(SetButton button) {
    // A press with nothing pending sends nothing, even if the button were enabled.
    if (!m_control.panel().pending(button)) return;
    run([this, button] {
        switch (button) {
        case SetButton::HighVoltage: m_control.setHighVoltage(); break;
        case SetButton::Threshold: m_control.setThreshold(); break;
        case SetButton::Input: m_control.setInput(); break;
        case SetButton::CoarseGain: m_control.setCoarseGain(); break;
        case SetButton::FineGain: m_control.setFineGain(); break;
        case SetButton::ShapingTime: m_control.setShapingTime(); break;
        }
    });
}

void HardwarePanel::toggleHighVoltage() {
    run([this] { m_app.commands().run("ToggleHighVoltage"); });
}

// n is 1 or 2, the radio button's instrument number. The switch runs as a command, so the controls
// stay off while it runs.
void HardwarePanel::chooseInstrument(int n) {
    run([this, n] { chooseHardwarePanelInstrument(m_app.workstation(), m_control, n); });
}

bool HardwarePanel::editingAllowed() const {
    // A command of the panel's own that is still running holds it too.
    return !m_running && hardwarePanelEditable(m_app.workstation(), m_control, m_control.panelAccess());
}

// Values come first, then the status, which sets visibility, then the enabling computed from the
// refreshed state, and last the sub-panels.
void HardwarePanel::refresh() {
    showValues();
    showStatus();
    showEnabled(editingAllowed());
    m_developer->refresh();
    m_servicePanel->refresh();
}

void HardwarePanel::showValues() {
    const mca::HardwarePanel& p = m_control.panel();
    const HardwareSettings& v = p.values();
    // Without these blockers, each programmatic set would fire its edit or command handler and
    // feed the shown value back to the core as an operator edit.
    const QSignalBlocker b1(m_hv), b2(m_threshold), b3(m_coarseGain), b4(m_fineGain), b5(m_input), b6(m_shaping),
        b7(m_nte), b8(m_editNte), b9(m_allowEdit), b10(m_digitalThreshold);
    m_allowEdit->setChecked(m_control.panelAccess().editAllowed);
    m_digitalThreshold->setValue(static_cast<int>(m_app.workstation().settings.digitalThresh));
    // The range is set before the value so the value is not clamped to the old limit. If the limit
    // rises from 1000 to 1500, setting 1200 first would leave 1000.
    m_hv->setRange(0.0, p.hvLimit());
    m_hv->setValue(v.highVoltage);
    m_threshold->setValue(v.threshold);
    m_coarseGain->setCurrentIndex(v.coarseGainIndex);
    m_fineGain->setValue(v.fineGain);
    m_input->setCurrentIndex(v.inputIndex);
    m_shaping->setCurrentIndex(v.shapingIndex);
    m_offset->setText(QString::number(v.offset));
    m_fineGainText->setText(qs(p.fineGainText()));
    m_overallGainText->setText(qs(p.overallGainText()));
    // The NTE range is the full scale of the session for the instrument the panel edits.
    m_nte->setRange(0.0, static_cast<double>(m_app.workstation().session(p.instrument()).hvFullScale));
    m_nte->setValue(v.notToExceedVoltage);
    m_editNte->setChecked(p.notToExceedEditable());
    markPending(m_hv, p.pending(SetButton::HighVoltage));
    markPending(m_threshold, p.pending(SetButton::Threshold));
    markPending(m_input, p.pending(SetButton::Input));
    markPending(m_coarseGain, p.pending(SetButton::CoarseGain));
    markPending(m_fineGain, p.pending(SetButton::FineGain));
    markPending(m_shaping, p.pending(SetButton::ShapingTime));
}

void HardwarePanel::showStatus() {
    const Workstation& w = m_app.workstation();
    const ScreenState& screen = w.screen;
    m_hvStatus->setText(qs(screen.hvStatus));
    m_hvText->setText(qs(screen.hvText));
    // The switch caption and state follow the addressed instrument, found from the state and
    // sessions, not the panel's own instrument choice.
    const int n = addressedInstrument(w.state, w.sessions);
    const bool on = m_control.highVoltageOn(n);
    // A non-empty menu caption from the screen state wins. Otherwise the caption offers the
    // opposite of the current HV state.
    m_hvSwitch->setText(!screen.hvMenuCaption.empty() ? qs(screen.hvMenuCaption)
                        : on                          ? "Disable High &Voltage"
                                                      : "Enable High &Voltage");
    m_hvSwitch->setVisible(screen.advancedCommandsVisible);
    // The MCA choice is shown only outside the quad layout and only when session 2 is open.
    m_choice->setVisible(!w.state.quadLayout && w.session(2).open);
    const QSignalBlocker b1(m_mca1), b2(m_mca2);
    m_mca1->setChecked(m_control.panel().instrument() == 1);
    m_mca2->setChecked(m_control.panel().instrument() == 2);
    const bool service = serviceControlsShown(w);
    m_serviceButtons->setVisible(service);
    m_developer->setVisible(service && m_showDeveloper->isChecked());
    m_servicePanel->setVisible(service && m_showService->isChecked());
}

void HardwarePanel::showEnabled(bool usable) {
    const mca::HardwarePanel& p = m_control.panel();
    for (QWidget* field : std::initializer_list<QWidget*>{m_hv, m_threshold, m_coarseGain, m_fineGain, m_input,
                                                           m_shaping, m_editNte, m_hvSwitch, m_serviceButtons}) {
        field->setEnabled(usable);
    }
    // A Set button is usable only when the panel is usable and its own edit is pending.
    for (SetButton button : kPendingOrder) m_setButtons[slot(button)]->setEnabled(usable && p.pending(button));
    m_nte->setEnabled(usable && p.notToExceedEditable());
    m_setNte->setEnabled(usable && p.notToExceedEditable());
    // The choice and "Allow Edit" stay usable while editing is off; only running commands and
    // offline stop them.
    const bool switchable = !m_running && !m_app.workstation().state.offline && !m_control.busy();
    // The choice depends only on running, offline and busy, so it stays usable while editing is
    // switched off.
    m_choice->setEnabled(switchable);
    // "Allow Edit" also needs the command layer to report the AllowEdit command enabled.
    m_allowEdit->setEnabled(switchable && m_app.commands().enabled("AllowEdit"));
    // Display-only, so "Allow Edit" leaves it alone; offline it goes with every hardware control.
    m_digitalThreshold->setEnabled(!m_app.workstation().state.offline);
    m_developer->setEnabled(usable);
    m_servicePanel->setEnabled(usable);
}

}  // namespace mca::gui
