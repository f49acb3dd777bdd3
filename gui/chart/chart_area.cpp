// The spectrum area: layout, refresh and read-out of the four charts.
#include "chart_area.h"

#include "app/application.h"
#include "chart_colours.h"
#include "chart_layout.h"
#include "spectrum_chart.h"
#include "core/number_text.h"
#include "display/isotope_lines_layer.h"
#include "display/left_axis.h"
#include "display/peak_overlay.h"
#include "display/roi_shading.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cstddef>

namespace mca {

namespace {

// The display commands' word for a trace style.
const char* traceStyleName(TraceStyle style) {
    // Line falls through to the shared return below, so Line gives "line".
    switch (style) {
        case TraceStyle::Bars: return "bars";
        case TraceStyle::Pixels: return "pixels";
        case TraceStyle::Line: break;
    }
    return "line";
}


// Charts are numbered from 1, and slot maps chart k to array index k - 1 (chart 1 to index 0).
// Callers must pass 1 to kChartCount, because slot itself does no check.
std::size_t slot(int k) { return static_cast<std::size_t>(k - 1); }

}  // namespace

// Builds kChartCount charts stacked with equal stretch, each forwarding its mouse signals tagged
// with its own number. Colours, axes, y scale and bottom range are then applied, and updateLayout
// sets visibility and draws the charts for the first time.
ChartArea::ChartArea(Application& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_layers(app.chartLayers()), m_pictures(app.workstation()) {
    setObjectName(QStringLiteral("chartArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int k = 1; k <= kChartCount; ++k) {
        auto* c = new SpectrumChart(k, this);
        m_charts[slot(k)] = c;
        m_traces[slot(k)] = std::make_unique<ChartTrace>();
        layout->addWidget(c, 1);
        // k is captured by value so each chart reports its own number; leaving the chart passes
        // nullopt, which clears that chart's read-out.
        connect(c, &SpectrumChart::cursorMoved, this, [this, k](double x) { cursorMoved(k, x); });
        connect(c, &SpectrumChart::cursorLeft, this, [this, k] { cursorMoved(k, std::nullopt); });
        connect(c, &SpectrumChart::doubleClicked, this, [this, k](double x) { emit chartDoubleClicked(k, x); });
        connect(c, &SpectrumChart::pressed, this, [this, k](double x) { emit chartPressed(k, x); });
        connect(c, &SpectrumChart::released, this, [this, k](double x) { emit chartReleased(k, x); });
        // An unzoom request from any one chart unzooms all of them together.
        connect(c, &SpectrumChart::undoZoomRequested, this, &ChartArea::undoZoom);
    }
    applyColours();
    applyAxes();
    applyScale();
    const XAxisMode mode = xAxisMode();
    for (SpectrumChart* c : m_charts) {
        c->setBottomAxis(mode);
        // The range is computed for the effective mode, the current calibration and the channel
        // count.
        c->setBottomRange(bottomAxisRange(mode, m_app.energyCalibration(), workstation().state.channelCount));
    }
    updateLayout();
}

ChartArea::~ChartArea() = default;

Workstation& ChartArea::workstation() const { return m_app.workstation(); }
Settings& ChartArea::settings() const { return m_app.workstation().settings; }

// Gives null for k outside 1 to kChartCount instead of indexing out of range.
SpectrumChart* ChartArea::chart(int k) const { return k >= 1 && k <= kChartCount ? m_charts[slot(k)] : nullptr; }

// An out-of-range k counts as not shown, so the refresh and replot loops skip it.
bool ChartArea::chartShown(int k) const { return k >= 1 && k <= kChartCount && mca::chartShown(workstation(), k); }

bool ChartArea::energyAxisAvailable() const { return mca::energyAxisAvailable(m_app.energyCalibration()); }

// The mode the workstation requests goes through effectiveXAxisMode with the calibration. Every
// trace, marker and range here is computed for this effective mode.
XAxisMode ChartArea::xAxisMode() const {
    return effectiveXAxisMode(requestedXAxisMode(workstation()), m_app.energyCalibration());
}

void ChartArea::setDialogRunner(ChartPictures::DialogRunner runner) { m_pictures.setDialogRunner(std::move(runner)); }

// ---- refreshes

void ChartArea::refreshChart(int k) {
    // Hidden charts are neither rebuilt nor replotted; updateLayout refreshes them once they are
    // shown again.
    if (!chartShown(k)) return;
    const Workstation& w = workstation();
    const Settings& s = w.settings;
    SpectrumChart& c = *m_charts[slot(k)];
    ChartTrace& trace = *m_traces[slot(k)];
    // The trace is rebuilt in place into this chart's ChartTrace. Its points, counts and drawn
    // data later feed the cursor read-out and the peak markers.
    buildChartTrace(w, m_app.energyCalibration(), m_layers, k, xAxisMode(), trace);
    // Only chart 1 uses the chosen main trace style; the other charts always draw lines.
    c.setMainTrace(trace.points, k == 1 ? s.mainTraceStyle : TraceStyle::Line);
    c.setRoiShading(roiShading(m_layers.roiSlots(), s.showRois), selectedRoiShading(m_layers.selectedRoiView()));
    // Peak shading is updated only on the chart showing the instrument whose peaks the layers
    // hold.
    if (k == peakChart()) c.setPeakShading(currentPeakShading());
    c.setIsotopeLines(placeIsotopeLines(m_layers.isotopeLines(), xAxisMode(), m_app.energyCalibration(),
                                        w.state.channelCount));
    const AxisPlaceholders placeholders = axisPlaceholders(s.quickGrow);
    c.setPlaceholders(placeholders);
    const std::optional<int> target = m_layers.stabilizationTarget();
    // A stabilization target channel is converted to the current axis position; with no target the
    // line is removed.
    c.setTargetLine(target ? std::optional(channelPosition(xAxisMode(), m_app.energyCalibration(), *target))
                           : std::nullopt);
    c.setAutomaticLeftRange(leftAxisRange(s.yAxis, s.quickGrow, trace.points), {0.0, placeholders.right.y});
    // Only the chart that staticChart picks carries the static trace. While acquiring with the
    // static trace shown, the trace already drawn is kept rather than rebuilt on every refresh.
    if (k != staticChart(w)) {
        c.clearStaticTrace();   // the split view moved it to the other chart
    } else if (!w.state.acquiring || !m_layers.staticShown()) {
        drawStatic(c);   // hiding it takes effect at once, also while acquiring
    }
    // Title and overall totals are set before the single replot so that it shows them.
    c.setTitle(chartTitle(k));
    showOverall(k);
    c.replot();
}

// "MCA k: alias" as the instrument's open sequence names it; chart 1 takes the window's title.
QString ChartArea::chartTitle(int k) const {
    const Workstation& w = workstation();
    // A non-empty window title on the screen state overrides the alias for chart 1 only.
    if (k == 1 && !w.screen.chart1Title.empty()) return QString::fromStdString(w.screen.chart1Title);
    const std::string& alias = w.session(k).alias;
    // Without an alias this gives "MCA 3"; with the alias "Det A" it gives "MCA 3: Det A".
    if (alias.empty()) return QStringLiteral("MCA %1").arg(k);
    return QStringLiteral("MCA %1: %2").arg(k).arg(QString::fromStdString(alias));
}

void ChartArea::refreshAll() {
    // Goes through refreshChart, so hidden charts are skipped.
    for (int k = 1; k <= kChartCount; ++k) refreshChart(k);
}

int ChartArea::peakChart() const { return chartOfInstrument(workstation(), m_layers.peaks().instrument); }

PeakShading ChartArea::currentPeakShading() const {
    // Works on a copy so the persist setting is applied without changing the stored peak layer.
    PeakLayer layer = m_layers.peaks();
    layer.view.persist = settings().persist;
    return peakShading(layer.peaks, layer.view);
}

void ChartArea::refreshPeakShading() {
    // Only the peak chart is re-shaded and replotted.
    SpectrumChart& c = *m_charts[slot(peakChart())];
    c.setPeakShading(currentPeakShading());
    c.replot();
}

void ChartArea::refreshPeakMarkers() {
    // Markers are cleared from every chart first, so none are left on a chart that no longer shows
    // the peaks. In full screen no chart gets markers.
    for (SpectrumChart* c : m_charts) c->setPeakMarkers({});
    if (!m_fullScreen) {
        const int k = peakChart();
        const auto bars =
            peakMarkerBars(m_layers.peaks().peaks, m_traces[slot(k)]->drawn, xAxisMode(), m_app.energyCalibration());
        m_charts[slot(k)]->setPeakMarkers(bars);
    }
    replotAll();
}

void ChartArea::drawStatic(SpectrumChart& c) {
    // The static trace is cleared both when it is hidden and when staticTrace gives no points.
    const auto points = m_layers.staticShown()
                            ? staticTrace(workstation(), m_app.energyCalibration(), m_layers, xAxisMode())
                            : std::nullopt;
    if (points) {
        c.setStaticTrace(*points, settings().staticTraceStyle);
    } else {
        c.clearStaticTrace();
    }
}

void ChartArea::refreshStatic() {
    const int k = staticChart(workstation());
    // Only charts 1 and 2 are cleared, so the static trace is assumed to sit on one of the first
    // two charts.
    for (int other = 1; other <= 2; ++other) {
        if (other != k) m_charts[slot(other)]->clearStaticTrace();
    }
    drawStatic(*m_charts[slot(k)]);
    replotAll();
}

void ChartArea::showOverall(int k) {
    // The totals shown are those of the chart's first instrument, taken from the per-instrument
    // status texts.
    const int instrument = chartInstruments(workstation(), k).front();
    const InstrumentStatusTexts& texts = workstation().screen.instrumentStatus[slot(instrument)];
    m_charts[slot(k)]->showOverall(QString::fromStdString(texts.counts), QString::fromStdString(texts.rate));
}

void ChartArea::replotAll() {
    for (int k = 1; k <= kChartCount; ++k) {
        if (chartShown(k)) m_charts[slot(k)]->replot();
    }
}

void ChartArea::updateLayout() {
    // Each chart's visibility follows chartShown, and then all shown charts are rebuilt.
    for (int k = 1; k <= kChartCount; ++k) m_charts[slot(k)]->setVisible(chartShown(k));
    refreshAll();
}

void ChartArea::setFullScreen(bool on) {
    // refreshPeakMarkers reads m_fullScreen, so the flag must be set before it runs.
    m_fullScreen = on;
    emit fullScreenChanged(on);
    refreshPeakMarkers();
    refreshPeakShading();
}

// ---- read-out

void ChartArea::cursorMoved(int k, std::optional<double> axisX) {
    // The cursor position is kept per chart so tickReadout can recompute chart 1's read-out on
    // each tick; nullopt means the cursor has left the chart.
    m_cursorX[slot(k)] = axisX;
    const ChartTrace& trace = *m_traces[slot(k)];
    const CursorContext context =
        cursorContext(workstation(), m_app.energyCalibration(), m_layers, k, xAxisMode(), trace);
    // The read-out uses the counts of the last built trace, so it matches the latest refresh.
    m_readouts[slot(k)] = cursorReadout(context, trace.counts, axisX);
    m_charts[slot(k)]->showReadout(m_readouts[slot(k)]);
}

std::optional<long long> ChartArea::channelAt(int k, double axisX) const {
    if (!chart(k)) return std::nullopt;
    const CursorContext context =
        cursorContext(workstation(), m_app.energyCalibration(), m_layers, k, xAxisMode(), *m_traces[slot(k)]);
    const std::optional<double> c = cursorChannel(context, axisX);
    if (!c) return std::nullopt;
    // Rounds half to even, so 12.5 gives 12 and 13.5 gives 14. Gives nullopt for an invalid chart
    // or when cursorChannel finds no channel.
    return roundHalfEven(*c);
}

void ChartArea::setZoomEnabled(bool on) {
    for (SpectrumChart* c : m_charts) c->setZoomEnabled(on);
}

void ChartArea::readoutAt(int k, QPoint pixel) {
    // The pixel becomes an axis position and then takes the same path as a mouse move.
    if (SpectrumChart* c = chart(k)) cursorMoved(k, c->axisXAt(pixel));
}

// Works on chart 1 only, from its stored cursor position and its previous read-out. It then
// updates chart 1's overall totals.
void ChartArea::tickReadout() {
    const ChartTrace& trace = *m_traces[0];
    const CursorContext context =
        cursorContext(workstation(), m_app.energyCalibration(), m_layers, 1, xAxisMode(), trace);
    const std::optional<double> x = m_cursorX[0];
    const std::optional<double> channel = x ? cursorChannel(context, *x) : std::nullopt;
    m_readouts[0] = mca::tickReadout(context, trace.counts, trace.drawn, channel, m_readouts[0]);
    m_charts[0]->showReadout(m_readouts[0]);
    showOverall(1);
}

// ---- axes

void ChartArea::setXAxisMode(XAxisMode mode) {
    Workstation& w = workstation();
    // Energy modes are refused without an energy axis: no command is run and no chart changes.
    if (mode != XAxisMode::Channels && !energyAxisAvailable()) return;
    // Indexed by the enum value, so this relies on Channels, KeV and MeV having the values 0, 1
    // and 2.
    const char* names[] = {"channels", "keV", "MeV"};
    w.commands.run("XAxis", {names[static_cast<int>(mode)]});
    const AxisRange range = bottomAxisRange(mode, m_app.energyCalibration(), w.state.channelCount);
    for (SpectrumChart* c : m_charts) {
        // Each chart drops any zoom and gets the full range for the new mode before the traces are
        // rebuilt.
        c->leaveZoom();
        c->setBottomAxis(mode);
        c->setBottomRange(range);
    }
    refreshAll();
    // Markers come after refreshAll because they are placed on the freshly built traces.
    refreshPeakMarkers();
    emit xAxisModeChanged();
}

void ChartArea::showXAxisAsChannels() { setXAxisMode(XAxisMode::Channels); }
void ChartArea::showXAxisAsKeV() { setXAxisMode(XAxisMode::KeV); }
void ChartArea::showXAxisAsMeV() { setXAxisMode(XAxisMode::MeV); }

void ChartArea::applyScale() {
    for (SpectrumChart* c : m_charts) c->setLeftScale(settings().yAxis);
}

void ChartArea::setLinearYAxis() {
    workstation().commands.run("YAxis", {"linear"});
    applyScale();
    refreshAll();
}

void ChartArea::setLogarithmicYAxis() {
    // Switching to the logarithmic scale first unzooms every chart; switching to linear keeps the
    // zoom.
    undoZoom();
    workstation().commands.run("YAxis", {"log"});
    applyScale();
    refreshAll();
}

void ChartArea::undoZoom() {
    const AxisRange range =
        unzoomedBottomAxisRange(xAxisMode(), m_app.energyCalibration(), workstation().state.channelCount);
    for (SpectrumChart* c : m_charts) {
        c->leaveZoom();
        c->setBottomRange(range);
    }
    refreshAll();
}

void ChartArea::applyAxes() {
    for (SpectrumChart* c : m_charts) c->setAxesShown(settings().displayChecked, settings().showGridChecked);
}

void ChartArea::setAxesDisplayed(bool on) {
    // applyAxes reads the settings after the command has run.
    workstation().commands.run("Axes", {on ? "on" : "off"});
    applyAxes();
    replotAll();
}

void ChartArea::toggleAxesDisplay() { setAxesDisplayed(!settings().displayChecked); }

void ChartArea::showGridAndAxisLabels() {
    workstation().commands.run("Grid", {"grid"});
    applyAxes();
    replotAll();
}

void ChartArea::showJustAxisLabels() {
    workstation().commands.run("Grid", {"labels"});
    applyAxes();
    replotAll();
}

void ChartArea::setQuickGrow(bool on) {
    workstation().commands.run("QuickGrow", {on ? "on" : "off"});
    refreshAll();
}

// ---- traces

void ChartArea::setSmoothFactor(int factor) {
    // A factor not in kSmoothFactors is sent as 1; for example, an unoffered 7 becomes "1".
    const bool offered = std::find(kSmoothFactors.begin(), kSmoothFactors.end(), factor) != kSmoothFactors.end();
    workstation().commands.run("Smoothing", {std::to_string(offered ? factor : 1)});
    refreshAll();
    refreshStatic();
}

void ChartArea::setBackgroundSubtracted(bool on) {
    m_layers.setBackgroundSubtracted(on);
    // While acquiring nothing is redrawn here; the change shows at the next refresh.
    if (!workstation().state.acquiring) refreshAll();
}

void ChartArea::setShowRois(bool on) {
    workstation().commands.run("ShowRois", {on ? "on" : "off"});
    refreshAll();
}

void ChartArea::setShowStatic(bool on) {
    m_layers.setStaticShown(on);
    refreshStatic();
}

void ChartArea::setPersist(bool on) {
    workstation().commands.run("Persist", {on ? "on" : "off"});
    refreshPeakShading();
}

void ChartArea::setMainTraceStyle(TraceStyle style) {
    workstation().commands.run("MainTraceStyle", {traceStyleName(style)});
    // Only chart 1 uses the main trace style, so only chart 1 is refreshed.
    refreshChart(1);
}

void ChartArea::setStaticTraceStyle(TraceStyle style) {
    workstation().commands.run("StaticTraceStyle", {traceStyleName(style)});
    refreshStatic();
}

// ---- colours

void ChartArea::applyColours() {
    for (int k = 1; k <= kChartCount; ++k) {
        // Monochrome affects chart 1 alone, the chart that pictures and previews use.
        m_charts[slot(k)]->setColours(k == 1 && m_monochrome ? blackOnWhite() : chartColours(settings(), k));
    }
}

void ChartArea::afterColourChange() {
    applyColours();
    if (workstation().state.acquiring) {
        replotAll();   // the next tick redraws the traces
    } else {
        refreshAll();
    }
}

void ChartArea::chooseColour(const char* which) {
    workstation().commands.run("ChooseColour", {which});
    afterColourChange();
}

void ChartArea::chooseMainSpectrumColour() { chooseColour("main"); }
void ChartArea::chooseStaticSpectrumColour() { chooseColour("static"); }
void ChartArea::chooseBackgroundColour() { chooseColour("background"); }
void ChartArea::chooseRoiColour() { chooseColour("roi"); }
void ChartArea::chooseSelectedRoiColour() { chooseColour("selectedRoi"); }
void ChartArea::chooseGridColour() { chooseColour("grid"); }
void ChartArea::chooseLabelColour() { chooseColour("labels"); }

void ChartArea::chooseFoundPeaksColour() {
    chooseColour("foundPeaks");
    refreshPeakShading();
}

void ChartArea::chooseIsotopeLinesColour() {
    // The signal fires only if the colour actually changed, so choosing the same colour or making
    // no choice emits nothing.
    const ColourRef before = settings().isotopeLinesColor;
    chooseColour("isotopeLines");
    if (settings().isotopeLinesColor != before) emit isotopeLinesColourChanged();
}

void ChartArea::resetColours() {
    workstation().commands.run("ResetColours");
    afterColourChange();
    // Unlike choosing a colour, a reset always emits the isotope lines signal.
    emit isotopeLinesColourChanged();
}

// ---- pictures

void ChartArea::captureSpectrumToClipboard() { m_pictures.captureChart(*m_charts[0]); }
void ChartArea::saveSpectrumAsGraphic() { m_pictures.saveChart(*m_charts[0]); }

void ChartArea::captureScreenToClipboard(QWidget* window) {
    // A null window is ignored.
    if (window) m_pictures.captureWindow(*window);
}

void ChartArea::saveScreenAsGraphic(QWidget* window) {
    if (window) m_pictures.saveWindow(*window);
}

QString ChartArea::previewTitle() const {
    // Any edition other than Vora and Oska keeps the "TREL" title.
    const char* edition = "TREL";
    switch (workstation().state.edition.kind) {
        case EditionKind::Vora: edition = "VORA-II"; break;
        case EditionKind::Oska: edition = "OSKA"; break;
        case EditionKind::Trel: break;
    }
    return QString::fromLatin1(edition) + QStringLiteral(" Print Spectrum Preview");
}

void ChartArea::printPreviewColour() { m_pictures.preview(*m_charts[0], previewTitle(), window()); }

void ChartArea::printPreviewBlackAndWhite() {
    // Chart 1 is redrawn black on white before the preview is opened.
    m_monochrome = true;
    applyColours();
    refreshAll();
    // Colours come back whatever the preview does.
    struct Restore {
        ChartArea& area;
        // Runs when the preview returns or throws, switching monochrome off and redrawing every
        // chart in its own colours.
        ~Restore() {
            area.m_monochrome = false;
            area.applyColours();
            area.refreshAll();
        }
    } restore{*this};
    m_pictures.preview(*m_charts[0], previewTitle(), window());
}

void ChartArea::printerSetup() { m_pictures.printerSetup(window()); }

}  // namespace mca
