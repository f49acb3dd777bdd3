// The main window's items for the controls beside the acquisition: the end-of-acquisition sound
// and refresh choices (Acquire), the COM-port toggles and the ADC corrections (MCA), the sample
// panel (Display and the tool bar) and the "Fine" tool button. Each runs one command; its check
// mark mirrors the core's state.
#include "main_window.h"

#include "panels/sample_panel.h"

#include "app/application.h"
#include "app/control_commands.h"
#include "device/instrument/hardware_control.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

namespace mca {

namespace {

// Returns a string literal for use as a command argument.
const char* onOff(bool on) { return on ? "on" : "off"; }

}  // namespace

// Builds each checkable command item. On trigger, the new check state goes through `args`, and the
// result becomes the command's arguments. The action is recorded with its command name in
// m_commandActions, and with its `checked` predicate in m_checkMirrors. applyControlChecks later
// resets every mark from that predicate, so the mark shown follows the core rather than the click.
QAction* MainWindow::addCheckedCommand(QMenu* menu, const QString& caption, const char* name,
                                       std::function<CommandArgs(bool)> args, std::function<bool()> checked) {
    QAction* action = menu->addAction(caption);
    action->setCheckable(true);
    connect(action, &QAction::triggered, this,
            [this, name, args = std::move(args)](bool on) { runCommand(name, args(on)); });
    m_commandActions.emplace_back(action, name);
    m_checkMirrors.emplace_back(action, std::move(checked));
    return action;
}

void MainWindow::addAcquireControls(QMenu* menu) {
    const Settings& s = m_app.workstation().settings;
    menu->addSeparator();
    // The group is exclusive by default, so only one sound item is checked at a time. Each item
    // sends its fixed choice and ignores the check state, and its mark reads its own Settings flag
    // through the member pointer.
    auto* sound = new QActionGroup(this);
    const struct {
        const char* caption;
        const char* choice;
        bool Settings::*member;
    } sounds[] = {{"Ring &Once On Acquisition End", "once", &Settings::ringOnce},
                  {"Ring &Until Acknowledged On Acquisition End", "until", &Settings::ringUntil},
                  {"No Sound", "none", &Settings::noSound}};
    for (const auto& c : sounds) {
        sound->addAction(addCheckedCommand(menu, QString::fromUtf8(c.caption), "AcquisitionEndSound",
                                           [choice = c.choice](bool) { return CommandArgs{choice}; },
                                           [&s, member = c.member] { return s.*member; }));
    }
    menu->addSeparator();
    auto* refresh = new QActionGroup(this);
    // There is one item per kSystemUpdateChoices entry, and the command argument is the entry's
    // text. The mark, however, compares settings.refresh with the entry's index, so refresh holds
    // a position in that list.
    for (std::size_t i = 0; i < kSystemUpdateChoices.size(); ++i) {
        const std::string seconds(kSystemUpdateChoices[i]);
        refresh->addAction(addCheckedCommand(menu, QString::fromStdString(seconds + " sec. system updates"),
                                             "SystemUpdates", [seconds](bool) { return CommandArgs{seconds}; },
                                             [&s, i] { return static_cast<std::size_t>(s.refresh) == i; }));
    }
}

void MainWindow::addInstrumentControls(QMenu* menu) {
    const Settings& s = m_app.workstation().settings;
    menu->addSeparator();
    m_advanced.push_back(addCheckedCommand(menu, QStringLiteral("Specify COM Port"), "SpecifyComPort",
                                           [](bool on) { return CommandArgs{onOff(on)}; },
                                           [&s] { return s.specifyComPort; }));
    QAction* second = addCheckedCommand(menu, QStringLiteral("Specify 2nd MCA COM Port"), "SpecifySecondComPort",
                                        [](bool on) { return CommandArgs{onOff(on)}; },
                                        [&s] { return s.specifyComPort2; });
    m_advanced.push_back(second);
    // The second-port item is kept in both m_advanced and m_networkHidden.
    m_networkHidden.push_back(second);
    const HardwareControl& hardware = m_app.hardware();
    // The sense is inverted: checking the item passes true, so onOff(!true) sends "off". The mark
    // is checked while adcCorrectionsOn() is false.
    addCheckedCommand(menu, QStringLiteral("Disable ADC Corrections"), "AdcCorrections",
                      [](bool off) { return CommandArgs{onOff(!off)}; },
                      [&hardware] { return !hardware.adcCorrectionsOn(); });
}

void MainWindow::addSamplePanelItem(QMenu* menu) {
    menu->addSeparator();
    // This item is not built with addCheckedCommand, so it has no entry in m_checkMirrors.
    // applyControlChecks sets it from the panel's visibility instead.
    m_sampleAction = menu->addAction(QStringLiteral("Sa&mple Data Panel"));
    m_sampleAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F7));
    m_sampleAction->setCheckable(true);
    connect(m_sampleAction, &QAction::triggered, this, [this](bool on) { toggleSamplePanel(on); });
}

void MainWindow::addControlButtons(QToolBar* bar) {
    auto* fine = new QPushButton(QStringLiteral("Fine"), bar);
    fine->setObjectName(QStringLiteral("btnFine"));
    connect(fine, &QPushButton::clicked, this, [this] { runCommand("FineTune"); });
    bar->addWidget(fine);
    // The Fine button is recorded with its command name beside the command actions.
    m_commandButtons.emplace_back(fine, "FineTune");
    m_sampleButton = new QPushButton(QStringLiteral("Sample Info"), bar);
    m_sampleButton->setObjectName(QStringLiteral("btnSampleInfo"));
    m_sampleButton->setCheckable(true);
    // The checkable button's clicked signal carries its new checked state, so the button and the
    // menu item share toggleSamplePanel.
    connect(m_sampleButton, &QPushButton::clicked, this, [this](bool on) { toggleSamplePanel(on); });
    bar->addWidget(m_sampleButton);
}

// Showing goes through the command; hiding is only the view's.
void MainWindow::toggleSamplePanel(bool on) {
    if (on) runCommand("SampleDataPanel");
    else showSamplePanel(false);
}

void MainWindow::showSamplePanel(bool on) {
    m_samplePanel->setVisible(on);
    // Showing the sample panel also shows the side panel that holds it. Hiding leaves the side
    // panel as it is.
    if (on) m_sidePanel->setVisible(true);
    // Re-syncs all marks, so the menu item and the tool button match the panel.
    applyControlChecks();
}

void MainWindow::applyControlChecks() {
    for (const auto& [action, checked] : m_checkMirrors) action->setChecked(checked());
    // isHidden reads the panel's own hidden flag, so the state holds even when an ancestor widget
    // is not shown.
    const bool sampleShown = !m_samplePanel->isHidden();
    m_sampleAction->setChecked(sampleShown);
    m_sampleButton->setChecked(sampleShown);
}

}  // namespace mca
