// The peak panel's commands: each hands the control to the peak session and redraws what the
// session then holds (list, edit fields, overlays, the charts' shading and markers).
#include "peak_panel.h"

#include "peak_chart_overlay.h"
#include "stepped_spin_box.h"

#include "analysis/peak_labels.h"
#include "app/application.h"
#include "chart/chart_area.h"
#include "chart/spectrum_chart.h"
#include "core/number_text.h"
#include "report/report_viewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace mca::gui {

namespace {

// Converts a standard string to a QString.
QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The overlay is tied to chart 1's plot at construction, so the analysis traces always draw there.
PeakPanel::PeakPanel(Application& app, ChartArea& charts, QWidget* parent)
    : QWidget(parent),
      m_app(app),
      m_charts(charts),
      m_session(app.peaks()),
      m_overlay(std::make_unique<PeakChartOverlay>(charts.chart(1)->plot())) {
    setObjectName("pnlPeakBased");
    // The default presenter opens the report viewer over this panel's window. setReportPresenter
    // can replace it.
    m_presenter = [this](const ReportBuilder& report) {
        gui::showReport(report, m_app.workstation().op(), m_app.workstation().folders, window());
    };

    auto* column = new QVBoxLayout(this);
    column->addWidget(buildSearchBox());
    column->addWidget(buildEditBox());
    column->addWidget(buildIdentificationBox());
    column->addWidget(buildDisplayBox());
    column->addStretch();
    // The peak-number field is watched by eventFilter, which maps keys on it to peak moves.
    m_peakNumber->installEventFilter(this);
    showSettings();
    connectControls();

    // Changing the bottom axis mode re-runs the analysis for the new axis, then redraws everything
    // that depends on it.
    connect(&m_charts, &ChartArea::xAxisModeChanged, this, [this] {
        m_session.reanalyse();
        refreshAll();
    });
    // In full screen the overlay is hidden. refreshOverlay reads m_overlayHidden to decide what to
    // draw.
    connect(&m_charts, &ChartArea::fullScreenChanged, this, [this](bool on) {
        m_overlayHidden = on;
        refreshOverlay();
    });
    // Clear and loads empty the list without the panel asking.
    m_session.setChangeListener([this] { refreshAll(); });
    // The session is told the panel's shown state at once, so shading and double-click adding
    // follow it from the start.
    m_session.setPanelShown(!isHidden());
    refreshAll();
}

// Removing the listener first stops the session from calling refreshAll on a destroyed panel.
PeakPanel::~PeakPanel() {
    m_session.setChangeListener(nullptr);
    m_session.setPanelShown(false);
}

// The base call runs first so that isHidden() already reflects the new state when the session is
// told. The charts are then redrawn because their shading depends on it.
void PeakPanel::setVisible(bool visible) {
    QWidget::setVisible(visible);
    m_session.setPanelShown(!isHidden());
    refreshCharts();
}

// The field values are pushed to the session before the search so it uses what is on screen. The
// scope guard restores the cursor even if the command throws.
void PeakPanel::findPeaks() {
    readFields();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    m_app.commands().run("FindPeaks");
    refreshAll();
}

void PeakPanel::clearPeaks() {
    m_app.commands().run("ClearPeaks");
    refreshAll();
}

// The second argument is true when the bottom axis is not in channels. It tells the session how to
// read axisX.
void PeakPanel::chartDoubleClicked(double axisX) {
    m_session.doubleClicked(axisX, m_charts.xAxisMode() != XAxisMode::Channels);
    refreshAll();
}

void PeakPanel::killPeak() {
    m_app.commands().run("KillPeak");
    refreshAll();
}

void PeakPanel::movePeak(PeakMove move) {
    m_session.movePeak(move);
    refreshAll();
}

// Selecting a peak changes no list contents, so only the edit fields and the charts' markers are
// redrawn.
void PeakPanel::selectPeak(int number) {
    m_session.selectPeak(number);
    refreshEditFields();
    refreshCharts();
}

// With no report available, the call does nothing.
void PeakPanel::showReport() {
    if (m_session.reportAvailable()) m_presenter(m_session.report());
}

void PeakPanel::makeRoiSet() {
    m_app.commands().run("MakeRoiSet");
    refreshAll();
}

// Defaults change only the settings fields, so the peak list is not redrawn here.
void PeakPanel::applyDefaults() {
    m_session.applyDefaults();
    showSettings();
}

void PeakPanel::setRule(IdWindowRule rule) {
    m_session.setRule(rule);
    refreshAll();
}

void PeakPanel::setFwhmMult(double value) {
    m_session.setFwhmMult(value);
    showSettings();
    refreshAll();
}

// Combo index 1 selects "snr". Every other index sends "classic".
void PeakPanel::setMethod(int index) {
    m_app.commands().run("PeakSearchMethod", {index == 1 ? "snr" : "classic"});
    showSettings();
}

// AllowEdit changes the edit fields and markers. AllowAdd affects only double-clicks, so nothing
// is redrawn for it. Any other switch changes what the overlay draws.
void PeakPanel::setSwitch(PeakSwitch which, bool on) {
    m_session.setSwitch(which, on);
    if (which == PeakSwitch::AllowEdit) {
        refreshEditFields();
        refreshCharts();
    } else if (which != PeakSwitch::AllowAdd) {
        refreshOverlay();
    }
}

// The aggregate's order must match PeakSearchFields: sensitivity, significance, low cutoff, keV
// spread, percent spread.
void PeakPanel::readFields() {
    m_session.setFields({m_sensitivity->value(), m_significance->value(), m_lowCutoff->value(), m_keVSpread->value(),
                         m_percentSpread->value()});
}

void PeakPanel::showSettings() {
    // Blocking the controls stops their change handlers from sending the values back to the
    // session while the fields are being filled.
    const QSignalBlocker a(m_sensitivity), b(m_significance), c(m_lowCutoff), d(m_keVSpread), e(m_percentSpread),
        f(m_fwhmMult), g(m_method);
    m_method->setCurrentIndex(m_session.method() == PeakSearchMethod::Snr ? 1 : 0);
    // The noise-aware search does not read the second derivative's threshold.
    m_sensitivity->setEnabled(m_session.method() == PeakSearchMethod::Classic);
    const PeakSearchFields fields = m_session.fields();
    const IdentificationSettings& id = m_session.identificationSettings();
    m_sensitivity->setValue(fields.sensitivity);
    m_significance->setValue(fields.minSignificance);
    m_lowCutoff->setValue(fields.lowCutoffChannel);
    m_keVSpread->setValue(fields.keVSpread);
    m_percentSpread->setValue(fields.percentSpread);
    m_fwhmMult->setValue(id.fwhmMult);
    m_ruleKeV->setChecked(id.window.rule == IdWindowRule::KeV);
    m_rulePercent->setChecked(id.window.rule == IdWindowRule::Percent);
    m_ruleArea->setChecked(id.window.rule == IdWindowRule::Area);
    m_ruleFwhm->setChecked(id.window.rule == IdWindowRule::Fwhm);
}

// Clear and Report follow report availability, while Make ROI follows the command's own enabled
// state.
void PeakPanel::refreshAll() {
    m_clear->setEnabled(m_session.reportAvailable());
    m_report->setEnabled(m_session.reportAvailable());
    m_makeRoi->setEnabled(m_app.commands().enabled("MakeRoiSet"));
    refreshList();
    refreshEditFields();
    refreshOverlay();
    refreshCharts();
}

void PeakPanel::refreshList() {
    static const QStringList kTitles{"#",       "centroid keV", "isotope",  "centroid chn", "chn start",
                                     "chn end", "Net Cnts",     "Net cpm",  "sig"};
    // clear() also drops the header labels, so the column count and titles are set again on every
    // redraw.
    const QSignalBlocker block(m_table);
    m_table->clear();
    m_table->setColumnCount(static_cast<int>(kTitles.size()));
    m_table->setHorizontalHeaderLabels(kTitles);
    const PeakAnalysis& state = m_session.analysis();
    m_table->setRowCount(static_cast<int>(state.peaks.size()));
    int row = 0;
    for (const FoundPeak& p : state.peaks) {
        const QString cells[] = {QString::number(p.number),
                                 qs(formatFull(p.centroidKeV.value_or(0))),
                                 qs(labelAsLine(p.label)),
                                 qs(formatFull(centroidOf(p))),
                                 QString::number(p.leftChannel),
                                 QString::number(p.rightChannel),
                                 qs(formatFull(p.netCounts)),
                                 qs(formatFull(p.netCpm)),
                                 qs(formatGeneral(p.significance, kPeakEnergyDigits))};
        for (int col = 0; col < static_cast<int>(std::size(cells)); ++col) {
            m_table->setItem(row, col, new QTableWidgetItem(cells[col]));
        }
        ++row;
    }
    // selectedPeak is numbered from 1, so peak 3 selects row 2.
    if (!state.peaks.empty()) m_table->selectRow(state.selectedPeak - 1);
}

void PeakPanel::refreshEditFields() {
    const PeakAnalysis& state = m_session.analysis();
    const int count = static_cast<int>(state.peaks.size());
    {
        const QSignalBlocker block(m_peakNumber);
        // The upper bound is at least 1, so an empty list still gives the spin box the valid range
        // 1..1.
        m_peakNumber->setRange(1, std::max(1, count));
        m_peakNumber->setValue(state.selectedPeak);
    }
    // With no selected peak, every edit field is set to an empty string.
    const std::optional<PeakEditFields> fields = m_session.selectedPeakFields();
    const std::pair<QLineEdit*, std::string> texts[] = {
        {m_centroidKeV, fields ? formatFull(fields->centroidKeV) : ""},
        {m_centroidChannel, fields ? formatFull(fields->centroidChannel) : ""},
        {m_leftKeV, fields ? formatFull(fields->leftKeV) : ""},
        {m_leftChannel, fields ? std::to_string(fields->leftChannel) : ""},
        {m_rightKeV, fields ? formatFull(fields->rightKeV) : ""},
        {m_rightChannel, fields ? std::to_string(fields->rightChannel) : ""}};
    for (const auto& [field, text] : texts) field->setText(qs(text));
    // The move buttons work only when editing is switched on and a peak is selected. Kill needs
    // only a non-empty list.
    const bool editing = m_session.switchOn(PeakSwitch::AllowEdit) && fields.has_value();
    for (QToolButton* button : m_moves) button->setEnabled(editing);
    m_kill->setEnabled(count > 0);
}

// Both chart layers are redrawn from the session's current state.
void PeakPanel::refreshCharts() {
    m_charts.refreshPeakShading();
    m_charts.refreshPeakMarkers();
}

}  // namespace mca::gui
