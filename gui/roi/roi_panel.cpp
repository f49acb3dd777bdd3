// The ROI panel's behaviour: each control runs its ROI command, then everything shown is read
// again from the session; the charts' double-click and drag reach the session the same way.
#include "roi_panel.h"
#include "roi_widgets.h"

#include "app/application.h"
#include "chart/chart_area.h"
#include "core/number_text.h"
#include "roi/roi_session.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mca::gui {

namespace {

// Energies are shown to 4 significant digits; a text that is no number is shown as it stands.
QString energyShown(const std::string& stored) {
    const std::optional<double> keV = parseFloat(stored);
    return qs(keV ? formatGeneral(*keV, 4) : stored);
}

}  // namespace

RoiPanel::RoiPanel(Application& app, ChartArea& charts, QWidget* parent)
    : QWidget(parent), m_app(app), m_charts(charts), m_session(app.rois()) {
    setObjectName(QStringLiteral("pnlRoi"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildSetBox());
    column->addWidget(buildEditBox());
    column->addWidget(buildMouseBox());
    column->addWidget(buildTable());
    connectControls();
    connect(&m_charts, &ChartArea::chartPressed, this, &RoiPanel::chartPressed);
    connect(&m_charts, &ChartArea::chartReleased, this, &RoiPanel::chartReleased);
    m_session.setPanelShown(!isHidden());
    refresh();
}

RoiPanel::~RoiPanel() { m_session.setPanelShown(false); }

void RoiPanel::setVisible(bool visible) {
    QWidget::setVisible(visible);
    m_session.setPanelShown(!isHidden());
    applyZoom();
    if (visible) refresh();
}

void RoiPanel::run(const char* command, std::vector<std::string> args) {
    m_app.commands().run(command, args);
    refresh();
    emit commandFinished();
}

void RoiPanel::typed(const char* command, QLineEdit* field) {
    m_typing = field;
    run(command, {field->text().toStdString()});
    m_typing = nullptr;
}

void RoiPanel::chartDoubleClicked(double axisX) {
    if (!m_session.panelShown()) return;
    if (const std::optional<long long> channel = m_charts.channelAt(1, axisX)) {
        run("RoiDoubleClick", {std::to_string(*channel)});
    }
}

void RoiPanel::chartPressed(int chart, double axisX) {
    if (!m_session.panelShown() || !m_session.dragSelectsRoi()) return;
    if (const std::optional<long long> channel = m_charts.channelAt(chart, axisX)) {
        run("RoiDragPress", {std::to_string(*channel)});
    }
}

// A release beyond the spectrum ends the drag without an end edge.
void RoiPanel::chartReleased(int chart, double axisX) {
    if (!m_session.panelShown() || !m_session.dragSelectsRoi()) return;
    const std::optional<long long> channel = m_charts.channelAt(chart, axisX);
    if (channel) run("RoiDragRelease", {std::to_string(*channel)});
    else run("RoiDragMode", {"zoom"});
}

void RoiPanel::refresh() {
    refreshSet();
    refreshSelected();
    refreshChoices();
    refreshTable();
    refreshButtons();
    applyZoom();
}

void RoiPanel::refreshSet() {
    showText(m_setName, qs(m_session.set().name));
    const std::string notSaved = m_session.notSavedText();
    m_notSaved->setText(qs(notSaved));
    m_notSaved->setVisible(!notSaved.empty());
}

void RoiPanel::refreshSelected() {
    const Roi& roi = m_session.selectedRoi();
    {
        const QSignalBlocker block(m_number);
        m_number->setValue(m_session.selected());
    }
    const std::pair<QLineEdit*, QString> texts[] = {{m_name, qs(roi.name)},
                                                    {m_startChannel, qs(roi.startChannel)},
                                                    {m_endChannel, qs(roi.endChannel)},
                                                    {m_startKeV, energyShown(roi.startEnergy)},
                                                    {m_endKeV, energyShown(roi.endEnergy)}};
    for (const auto& [field, text] : texts) {
        if (field != m_typing) showText(field, text);
    }
}

void RoiPanel::refreshChoices() {
    const bool start = m_session.doubleClickEdge() == RoiEdge::Start;
    m_clickStart->setChecked(start);
    m_clickEnd->setChecked(!start);
    m_dragRoi->setChecked(m_session.dragSelectsRoi());
    m_dragZoom->setChecked(!m_session.dragSelectsRoi());
}

void RoiPanel::refreshTable() {
    const QSignalBlocker block(m_table);
    const RoiSet& set = m_session.set();
    for (int n = 1; n <= kRoiCount; ++n) {
        const Roi& roi = set.slot(n);
        const QString center = roi.centerEnergy.empty() ? QString() : energyShown(roi.centerEnergy);
        const QString cells[] = {qs(roi.number),      qs(roi.name),       qs(roi.startChannel), qs(roi.endChannel),
                                 qs(roi.startEnergy), qs(roi.endEnergy), center};
        for (int col = 0; col < static_cast<int>(std::size(cells)); ++col) {
            QTableWidgetItem* item = m_table->item(n - 1, col);
            if (!item) m_table->setItem(n - 1, col, item = new QTableWidgetItem);
            if (item->text() != cells[col]) item->setText(cells[col]);
        }
    }
    m_table->setCurrentCell(m_session.selected() - 1, 0);
}

// A command that explains its refusal stays offered, so the operator can read why.
void RoiPanel::refreshButtons() {
    const Commands& commands = m_app.commands();
    for (const auto& [button, command] : commandButtons()) {
        button->setEnabled(commands.enabled(command) || commands.explainsRefusal(command));
    }
}

// A drag selects the ROI only while the panel is shown; otherwise the charts zoom.
void RoiPanel::applyZoom() { m_charts.setZoomEnabled(!(m_session.panelShown() && m_session.dragSelectsRoi())); }

// The selected ROI's number and the table take the arrow keys: Up or Right selects the next ROI,
// Down or Left the previous one.
bool RoiPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || (watched != m_number && watched != m_table)) {
        return QWidget::eventFilter(watched, event);
    }
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Right: run("NextRoi"); return true;
        case Qt::Key_Down:
        case Qt::Key_Left: run("PreviousRoi"); return true;
        default: return QWidget::eventFilter(watched, event);
    }
}

}  // namespace mca::gui
