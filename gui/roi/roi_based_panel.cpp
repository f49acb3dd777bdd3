// The ROI-based analysis panel's behaviour: each control runs its command, then everything shown
// is read again from the session.
#include "roi_based_panel.h"
#include "roi_widgets.h"

#include "app/application.h"
#include "roi/roi_based_session.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mca::gui {

// Building comes before connecting because connectControls uses the widget pointers the build
// methods assign. The final refresh then fills every field from the session before any command has
// run.
RoiBasedPanel::RoiBasedPanel(Application& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_session(app.roiBased()) {
    setObjectName(QStringLiteral("pnlRoiBased"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildSelection());
    column->addWidget(buildReadouts());
    column->addWidget(buildButtons());
    connectControls();
    refresh();
}

void RoiBasedPanel::setVisible(bool visible) {
    // The panel reads the session only when it is shown, so a hidden panel does no reads and shows
    // the current state as soon as it appears.
    QWidget::setVisible(visible);
    if (visible) refresh();
}

// Every control ends here. The command runs through the application's command set, the panel reads
// everything again, and commandFinished lets the rest of the window follow.
void RoiBasedPanel::run(const char* command, const std::vector<std::string>& args) {
    m_app.commands().run(command, args);
    refresh();
    emit commandFinished();
}

void RoiBasedPanel::refresh() {
    {
        // The blocker keeps setValue from emitting valueChanged. Without it, that signal would run
        // RoiBasedSelect again from inside a refresh.
        const QSignalBlocker block(m_number);
        m_number->setValue(m_session.selected());
    }
    {
        // For the same reason, setting the index here must not emit currentIndexChanged, which
        // runs RoiBasedUnits.
        const QSignalBlocker block(m_units);
        m_units->setCurrentIndex(m_session.displayUnits());
    }
    refreshReadouts();
    refreshButtons();
}

void RoiBasedPanel::refreshReadouts() {
    const RoiReadout r = m_session.readout();
    // Each read-only field is paired with the readout string it shows. The pointers stay valid
    // because r outlives the loop.
    const std::pair<QLineEdit*, const std::string*> texts[] = {
        {m_name, &r.name},         {m_energyRange, &r.energyRange}, {m_nuclide, &r.nuclideAndLine},
        {m_netCpm, &r.netCpm},     {m_efficiency, &r.efficiency},   {m_activityDpm, &r.activityDpm},
        {m_activity, &r.activityInUnits}};
    for (const auto& [field, text] : texts) {
        showText(field, qs(*text));
        // With the cursor at 0, a text longer than its field shows its beginning.
        field->setCursorPosition(0);
    }
}

void RoiBasedPanel::refreshButtons() {
    const Commands& commands = m_app.commands();
    m_analyse->setEnabled(commands.enabled("AnalyseRois"));
    m_report->setEnabled(commands.enabled("RoiActivityReport"));
}

// The ROI number takes the arrow keys: Up or Right shows the next ROI, Down or Left the previous.
bool RoiBasedPanel::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the ROI number are handled here; every other event goes to the base
    // filter.
    if (event->type() != QEvent::KeyPress || watched != m_number) return QWidget::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        // Returning true consumes the key, so the spin box does not also step its own value and
        // run RoiBasedSelect after the command.
        case Qt::Key_Right: run("RoiBasedNext"); return true;
        case Qt::Key_Down:
        case Qt::Key_Left: run("RoiBasedPrevious"); return true;
        default: return QWidget::eventFilter(watched, event);
    }
}

}  // namespace mca::gui
