// The ROI efficiency panel's behaviour: each control runs its command, then everything shown is
// read again from the efficiency session, the ROI session (the selected ROI) and the library (the
// nuclides and their gamma lines).
#include "roi_efficiency_panel.h"
#include "roi_widgets.h"

#include "app/application.h"
#include "core/commands.h"
#include "roi/roi_efficiency_session.h"
#include "roi/roi_session.h"
#include "shape/shape_sources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

namespace mca::gui {

namespace {

namespace col = efficiency_column;

// The list's items replaced only when they differ; the current item is the stored text, or none.
void showChoices(QComboBox* combo, const std::vector<std::string>& items, const std::string& current) {
    const QSignalBlocker block(combo);
    QStringList texts;
    for (const std::string& item : items) texts << qs(item);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    if (shown != texts) {
        combo->clear();
        combo->addItems(texts);
    }
    combo->setCurrentIndex(combo->findText(qs(current)));
}

}  // namespace

RoiEfficiencyPanel::RoiEfficiencyPanel(Application& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_session(app.roiEfficiency()) {
    setObjectName(QStringLiteral("pnlRoiEfficiency"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildSourceBox());
    connectControls();
    refresh();
}

void RoiEfficiencyPanel::run(const char* command, std::vector<std::string> args) {
    m_app.commands().run(command, args);
    refresh();
    emit commandFinished();
}

void RoiEfficiencyPanel::runForSlot(const char* command, const std::string& value) {
    run(command, {std::to_string(m_app.rois().selected()), value});
}

// Stored when it differs from what the record holds: Return and leaving the field both end an
// entry, and an empty field enters nothing.
void RoiEfficiencyPanel::activityEntered() {
    const std::string text = m_activity->text().trimmed().toStdString();
    const int slot = m_app.rois().selected();
    if (text.empty() || text == m_session.cell(slot, col::kInputActivity)) return;
    runForSlot("RoiEffActivity", text);
}

void RoiEfficiencyPanel::refresh() {
    refreshSelection();
    refreshSource();
    refreshEnabled();
}

void RoiEfficiencyPanel::refreshSelection() {
    const RoiSession& rois = m_app.rois();
    {
        const QSignalBlocker block(m_number);
        m_number->setValue(rois.selected());
    }
    showText(m_name, qs(rois.selectedRoi().name));
    const QSignalBlocker block(m_allowEdit);
    m_allowEdit->setChecked(m_session.allowEdit());
}

void RoiEfficiencyPanel::refreshSource() {
    const int slot = m_app.rois().selected();
    const std::string& nuclide = m_session.cell(slot, col::kNuclide);
    showChoices(m_nuclide, m_app.library().nuclideList(), nuclide);
    showChoices(m_line, gammaLineTexts(m_app.library(), nuclide), m_session.cell(slot, col::kLine));
    if (!m_activity->hasFocus()) showText(m_activity, qs(m_session.cell(slot, col::kInputActivity)));
    const std::string& dpm = m_session.cell(slot, col::kDpm);
    m_dpm->setText(dpm.empty() ? QString() : QStringLiteral("= %1 dpm").arg(qs(dpm)));
    {
        const QSignalBlocker block(m_units);
        m_units->setCurrentIndex(m_session.units());
    }
    {
        const QSignalBlocker block(m_unknown);
        m_unknown->setChecked(m_session.cell(slot, col::kUnknown) == "1");
    }
    showText(m_efficiency, qs(m_session.efficiencyText(slot)));
}

// Allow Edit unlocks the choices and the calibration; an unknown ROI takes no activity. A command
// that explains its refusal stays offered, so the operator can read why.
void RoiEfficiencyPanel::refreshEnabled() {
    const bool editing = m_session.allowEdit();
    const bool known = m_session.cell(m_app.rois().selected(), col::kUnknown) != "1";
    for (QWidget* w : {static_cast<QWidget*>(m_nuclide), static_cast<QWidget*>(m_line),
                       static_cast<QWidget*>(m_unknown)}) {
        w->setEnabled(editing);
    }
    m_activity->setEnabled(editing && known);
    m_units->setEnabled(editing && known);
    const Commands& commands = m_app.commands();
    const std::pair<QPushButton*, const char*> buttons[] = {
        {m_cancel, "CancelRoiEfficiency"}, {m_calibrate, "CalibrateRoiEfficiency"}, {m_report, "RoiEfficiencyReport"}};
    for (const auto& [button, command] : buttons) {
        button->setEnabled(commands.enabled(command) || commands.explainsRefusal(command));
    }
}

}  // namespace mca::gui
