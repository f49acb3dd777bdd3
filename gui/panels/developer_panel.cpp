// The "Developer" service panel.
#include "developer_panel.h"

#include "panel_support.h"

#include "core/hardware_settings.h"
#include "device/instrument/hardware_panel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mca::gui {

namespace {

// Number of smoothing buttons, levels 0 through 4 in row 1 of the grid; the ADC-corrections
// checkbox below them spans the same number of columns.
constexpr int kSmoothingButtons = 5;

}  // namespace

// Stacks the mode block above the link block with zero margins. The constructor does not call
// refresh, so the fonts, checks and labels stay unset until the owner's refresh reaches this
// panel.
DeveloperPanel::DeveloperPanel(Application& app, ServiceCommands& service, QWidget* parent)
    : QWidget(parent), m_app(app), m_service(service) {
    setObjectName("pnlDeveloper");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildModes());
    layout->addWidget(buildLink());
}

// Makes one button for each slot of m_modes. Buttons are numbered from 1, but the mode passed to
// channelsOf is zero-based: button 1 is captioned with the channel count of ResolutionMode 0, and
// pressing it sends "ResolutionMode" with the argument "1".
QWidget* DeveloperPanel::buildModes() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    for (int m = 1; m <= static_cast<int>(m_modes.size()); ++m) {
        const int channels = channelsOf(static_cast<ResolutionMode>(m - 1));
        auto* b = new QPushButton(QString("%1: %2").arg(m).arg(channels), box);
        b->setObjectName(QString("btnMode%1").arg(m));
        connect(b, &QPushButton::clicked, this, [this, m] { runNamed("ResolutionMode", std::to_string(m)); });
        // Kept so refresh can bold the button of the current mode.
        m_modes[static_cast<std::size_t>(m - 1)] = b;
        grid->addWidget(b, 0, m - 1);
    }
    for (int d = 0; d < kSmoothingButtons; ++d) {
        auto* b = new QPushButton(QString("Smudge %1").arg(d), box);
        b->setObjectName(QString("btnSmudge%1").arg(d));
        // Unlike the mode buttons, the smoothing argument is the zero-based level, so "Smudge 0"
        // sends "0".
        connect(b, &QPushButton::clicked, this, [this, d] { runNamed("AdcSmoothing", std::to_string(d)); });
        grid->addWidget(b, 1, d);
    }
    // The sense is inverted: checked means corrections are off, so a check sends "off". refresh
    // sets it from the negation of adcCorrectionsOn().
    m_adcCorrectionsOff = new QCheckBox("Disable ADC Corrections", box);
    m_adcCorrectionsOff->setObjectName("chkDisableADCCorrections");
    connect(m_adcCorrectionsOff, &QCheckBox::toggled, this,
            [this](bool off) { runNamed("AdcCorrections", off ? "off" : "on"); });
    grid->addWidget(m_adcCorrectionsOff, 2, 0, 1, kSmoothingButtons);
    return box;
}

QWidget* DeveloperPanel::buildLink() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    auto* fast = new QPushButton("256000 bps", box);
    fast->setObjectName("btnFastBaud");
    auto* normal = new QPushButton("Normal bps", box);
    normal->setObjectName("btnNormalBaud");
    connect(fast, &QPushButton::clicked, this, [this] { run([this] { m_service.switchToFastBaud(); }); });
    connect(normal, &QPushButton::clicked, this, [this] { run([this] { m_service.switchToNormalBaud(); }); });
    grid->addWidget(fast, 0, 0);
    grid->addWidget(normal, 0, 1);
    m_twoByte = new QCheckBox("Two-byte stream", box);
    m_twoByte->setObjectName("chkTwoByte");
    // refresh blocks this box's signals, so showing the session's decoding state does not send
    // setTwoByteStream again.
    connect(m_twoByte, &QCheckBox::toggled, this, [this](bool on) { run([this, on] { m_service.setTwoByteStream(on); }); });
    grid->addWidget(m_twoByte, 1, 0, 1, 2);
    // MCA 1's event log: on starts an empty log, off writes it to Spectra/.
    m_eventLog = new QCheckBox("File", box);
    m_eventLog->setObjectName("chkEventLogFile");
    connect(m_eventLog, &QCheckBox::toggled, this, [this](bool on) { runNamed("EventLog", on ? "on" : "off"); });
    grid->addWidget(m_eventLog, 1, 2);

    m_overrideOffset = new QCheckBox("Override Offset", box);
    m_overrideOffset->setObjectName("chkOverrideOffset");
    m_offset = new QSpinBox(box);
    m_offset->setObjectName("intedtOffset");
    m_offset->setRange(0, kMaxOffsetSetting);
    m_setOffset = new QPushButton("Set Offset", box);
    m_setOffset->setObjectName("btnSetOffset");
    // Toggling the override sends nothing. refresh enables the spin box and the Set button, and
    // stops copying the session's offset over the value the operator typed.
    connect(m_overrideOffset, &QCheckBox::toggled, this, [this] { refresh(); });
    // Sends whatever the spin box holds, from 0 to kMaxOffsetSetting, whether or not that value
    // differs from the session's.
    connect(m_setOffset, &QPushButton::clicked, this,
            [this] { run([this] { m_service.setOffsetOverride(m_offset->value()); }); });
    grid->addWidget(m_overrideOffset, 2, 0);
    grid->addWidget(m_offset, 2, 1);
    grid->addWidget(m_setOffset, 2, 2);

    m_errors = new QLabel(box);
    m_errors->setObjectName("lblErrorCount");
    m_serialFactor = new QLabel(box);
    m_serialFactor->setObjectName("lblSerialFactor");
    grid->addWidget(m_errors, 3, 0);
    grid->addWidget(m_serialFactor, 3, 1);
    return box;
}

// Passes the name and a one-element argument list to the application's command layer, then signals
// the owner. HardwarePanel connects that signal to its own refresh, which calls this panel's
// refresh in turn.
void DeveloperPanel::runNamed(const char* command, const std::string& argument) {
    m_app.commands().run(command, {argument});
    emit commandFinished();
}

// Core ServiceCommands calls go through runCommand with the workstation. Like runNamed, it emits
// commandFinished when the command returns.
void DeveloperPanel::run(const std::function<void()>& command) {
    runCommand(m_app.workstation(), command);
    emit commandFinished();
}

void DeveloperPanel::refresh() {
    const HardwareControl& control = m_app.hardware();
    const InstrumentSession& mca1 = m_app.workstation().session(kServiceInstrument);
    for (std::size_t i = 0; i < m_modes.size(); ++i) {
        QFont font = m_modes[i]->font();
        // m_modes is zero-based and boldModeButton() is compared with i + 1. A value of 3
        // therefore bolds m_modes[2], and a value outside 1 through 5 leaves every button plain.
        font.setBold(static_cast<int>(i) + 1 == control.boldModeButton());
        m_modes[i]->setFont(font);
    }
    // Without the blockers, each setChecked or setValue below would fire its toggled handler and
    // resend AdcCorrections, the two-byte stream or EventLog. m_overrideOffset is not blocked
    // because refresh never changes it.
    const QSignalBlocker b1(m_adcCorrectionsOff), b2(m_twoByte), b3(m_offset), b4(m_eventLog);
    m_eventLog->setChecked(m_app.engine().eventLogOn());
    m_adcCorrectionsOff->setChecked(!control.adcCorrectionsOn());
    m_twoByte->setChecked(mca1.twoByteDecoding);
    if (!m_overrideOffset->isChecked()) m_offset->setValue(mca1.settings.offset);
    m_offset->setEnabled(m_overrideOffset->isChecked());
    m_setOffset->setEnabled(m_overrideOffset->isChecked());
    m_errors->setText(QString("Errors: %1").arg(mca1.errorCount));
    // Three decimals, so a factor of 1.5 reads "Serial factor: 1.500".
    m_serialFactor->setText(QString("Serial factor: %1").arg(mca1.serialFactor, 0, 'f', 3));
}

}  // namespace mca::gui
