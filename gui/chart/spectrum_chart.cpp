// The chart widget over QCustomPlot. Graph data are rewritten in place when the point count stays
// the same, so the once-a-second refresh allocates nothing per point.
#include "spectrum_chart.h"

#include "chart_status_bar.h"

#include <qcustomplot.h>

#include <QMouseEvent>
#include <QRubberBand>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace mca {
namespace {

// A zoom box narrower or shorter than this, in plot pixels, is dropped as a click.
constexpr int kMinimumBoxPixels = 4;

// The MeV mode keeps keV positions; its labels are the MeV texts of the display layer.
class MevTicker : public QCPAxisTicker {
protected:
    // Tick positions stay in keV; only their text is the MeV form.
    QString getTickLabel(double tick, const QLocale&, QChar, int) override {
        return QString::fromStdString(bottomAxisLabel(XAxisMode::MeV, tick));
    }
};

template <typename Points>
void writePoints(QCPGraph* graph, const Points& points) {
    auto stored = graph->data();
    // Same count: key and value are overwritten in place with no reallocation. The container keeps
    // keys sorted and these writes don't re-sort it, so the points come in ascending x.
    if (stored->size() == points.count) {
        std::size_t i = 0;
        for (auto it = stored->begin(); it != stored->end(); ++it, ++i) {
            it->key = points.x[i];
            it->value = points.y[i];
        }
        return;
    }
    // The count changed: the data are rebuilt point by point.
    stored->clear();
    for (std::size_t i = 0; i < static_cast<std::size_t>(points.count); ++i) {
        stored->add(QCPGraphData(points.x[i], points.y[i]));
    }
}

QPen pen(const QColor& colour) { return QPen(colour, 1); }

}  // namespace

SpectrumChart::SpectrumChart(int chart, QWidget* parent) : QWidget(parent), m_chart(chart) {
    setObjectName(QStringLiteral("chart%1").arg(chart));
    m_plot = new QCustomPlot(this);
    m_plot->setObjectName(QStringLiteral("chart%1Plot").arg(chart));
    m_plot->setNotAntialiasedElements(QCP::aeAll);
    // Move events then arrive with no button held, which keeps the cursor read-out live.
    m_plot->setMouseTracking(true);
    // The filter sees the plot's Leave event and turns it into cursorLeft.
    m_plot->installEventFilter(this);
    m_status = new ChartStatusBar(chart, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The plot takes all spare height; the status bar keeps its own.
    layout->addWidget(m_plot, 1);
    layout->addWidget(m_status, 0);
    // A child of the plot, so its geometry is in the same pixels as the plot's mouse events.
    m_band = new QRubberBand(QRubberBand::Rectangle, m_plot);

    // The new top row holds the title at element (0, 0), which setTitle, title and applyColours
    // look up.
    m_plot->plotLayout()->insertRow(0);
    m_plot->plotLayout()->addElement(0, 0, new QCPTextElement(m_plot, QStringLiteral("MCA %1").arg(chart)));
    m_plot->yAxis->setLabel(QStringLiteral("counts"));
    m_plot->yAxis2->setVisible(false);
    m_plot->xAxis->grid()->setSubGridVisible(false);
    m_plot->yAxis->grid()->setSubGridVisible(false);
    m_plot->xAxis->grid()->setZeroLinePen(Qt::NoPen);
    m_plot->yAxis->grid()->setZeroLinePen(Qt::NoPen);
    createGraphs();
    setBottomAxis(XAxisMode::Channels);
    // Default settings colours until the owner applies the real ones.
    setColours(chartColours(Settings{}, chart));

    connect(m_plot, &QCustomPlot::mousePress, this, &SpectrumChart::onPress);
    connect(m_plot, &QCustomPlot::mouseMove, this, &SpectrumChart::onMove);
    connect(m_plot, &QCustomPlot::mouseRelease, this, &SpectrumChart::onRelease);
    connect(m_plot, &QCustomPlot::mouseDoubleClick, this, [this](QMouseEvent* event) {
        // Double-clicks outside the axis rectangle emit nothing.
        if (const auto x = axisXAt(event->pos())) emit doubleClicked(*x);
    });
}

SpectrumChart::~SpectrumChart() = default;

void SpectrumChart::createGraphs() {
    // Creation order is drawing order: the shadings must lie over the trace they recolour.
    for (int i = 0; i < kChartLayerCount; ++i) {
        const auto layer = static_cast<ChartLayer>(i);
        // The placeholder and the nuclide lines use the right axis; every other layer uses the
        // left.
        const bool right = layer == ChartLayer::RightPlaceholder || layer == ChartLayer::IsotopeLines;
        QCPAxis* value = right ? m_plot->yAxis2 : m_plot->yAxis;
        // Graph index equals the layer's enum value, which graph() depends on.
        QCPGraph* g = m_plot->addGraph(m_plot->xAxis, value);
        g->setAdaptiveSampling(true);
        if (layer == ChartLayer::LeftPlaceholder || layer == ChartLayer::RightPlaceholder) {
            g->setLineStyle(QCPGraph::lsNone);
            g->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDot));
        }
        // Impulse style draws each point as a vertical bar up from zero.
        if (layer == ChartLayer::Markers || layer == ChartLayer::IsotopeLines) g->setLineStyle(QCPGraph::lsImpulse);
    }
}

QCPGraph* SpectrumChart::graph(ChartLayer layer) const { return m_plot->graph(static_cast<int>(layer)); }

void SpectrumChart::setTitle(const QString& title) {
    if (auto* text = qobject_cast<QCPTextElement*>(m_plot->plotLayout()->element(0, 0))) text->setText(title);
}

QString SpectrumChart::title() const {
    auto* text = qobject_cast<QCPTextElement*>(m_plot->plotLayout()->element(0, 0));
    return text ? text->text() : QString();
}

void SpectrumChart::setColours(const ChartColours& colours) {
    m_colours = colours;
    applyColours();
}

void SpectrumChart::applyColours() {
    const ChartColours& c = m_colours;
    m_plot->setBackground(QBrush(c.background));
    // The placeholders take the background colour so they stay invisible. The peak markers share
    // the found-peaks colour.
    const std::pair<ChartLayer, QColor> layers[] = {
        {ChartLayer::LeftPlaceholder, c.background}, {ChartLayer::RightPlaceholder, c.background},
        {ChartLayer::Static, c.staticTrace},         {ChartLayer::Main, c.mainTrace},
        {ChartLayer::Roi, c.roi},                    {ChartLayer::SelectedRoi, c.selectedRoi},
        {ChartLayer::FoundPeaks, c.foundPeaks},      {ChartLayer::SelectedPeak, c.selectedPeak},
        {ChartLayer::Markers, c.foundPeaks},         {ChartLayer::IsotopeLines, c.isotopeLines}};
    for (const auto& [layer, colour] : layers) {
        QCPGraph* g = graph(layer);
        g->setPen(pen(colour));
        // The scatter pen and brush are recoloured too, so discs and dots match the line.
        QCPScatterStyle scatter = g->scatterStyle();
        scatter.setPen(pen(colour));
        scatter.setBrush(colour);
        g->setScatterStyle(scatter);
    }
    for (QCPAxis* axis : {m_plot->xAxis, m_plot->yAxis}) {
        axis->setBasePen(pen(c.labels));
        axis->setTickPen(pen(c.labels));
        axis->setSubTickPen(pen(c.labels));
        axis->setTickLabelColor(c.labels);
        axis->setLabelColor(c.labels);
        axis->grid()->setPen(QPen(c.grid, 1, Qt::DotLine));
    }
    if (auto* text = qobject_cast<QCPTextElement*>(m_plot->plotLayout()->element(0, 0))) text->setTextColor(c.labels);
    // The nuclide lines stand on the trace's peaks: a wider pen keeps them apart from it.
    graph(ChartLayer::IsotopeLines)->setPen(QPen(c.isotopeLines, 2));
    // Labels already placed are recoloured here; new ones take m_colours when setIsotopeLines
    // creates them.
    for (QCPItemText* label : m_isotopeLabels) label->setColor(c.isotopeLines);
}

void SpectrumChart::setAxesShown(bool axes, bool grid) {
    for (QCPAxis* axis : {m_plot->xAxis, m_plot->yAxis}) {
        axis->setVisible(axes);
        // The grid shows only with its axes.
        axis->grid()->setVisible(axes && grid);
    }
}

// Only the bottom axis is read, since setAxesShown sets both axes alike.
bool SpectrumChart::axesShown() const { return m_plot->xAxis->visible(); }
bool SpectrumChart::gridShown() const { return m_plot->xAxis->grid()->visible(); }

void SpectrumChart::applyStyle(QCPGraph* g, TraceStyle style) {
    QCPScatterStyle scatter = g->scatterStyle();
    // Pixels draws size-2 discs with no line, Line joins the points, and Bars draws impulses. Any
    // other style gets neither a line nor a scatter.
    scatter.setShape(style == TraceStyle::Pixels ? QCPScatterStyle::ssDisc : QCPScatterStyle::ssNone);
    scatter.setSize(2);
    g->setScatterStyle(scatter);
    g->setLineStyle(style == TraceStyle::Line   ? QCPGraph::lsLine
                    : style == TraceStyle::Bars ? QCPGraph::lsImpulse
                                                : QCPGraph::lsNone);
}

void SpectrumChart::setMainTrace(const TracePoints& points, TraceStyle style) {
    writePoints(graph(ChartLayer::Main), points);
    // The shadings take the trace's style, so a recoloured span looks like the trace it covers.
    for (ChartLayer layer : {ChartLayer::Main, ChartLayer::Roi, ChartLayer::SelectedRoi, ChartLayer::FoundPeaks,
                             ChartLayer::SelectedPeak}) {
        // The style is set on each shading graph as well as on the main trace.
        applyStyle(graph(layer), style);
    }
}

void SpectrumChart::setStaticTrace(const TracePoints& points, TraceStyle style) {
    applyStyle(graph(ChartLayer::Static), style);
    writePoints(graph(ChartLayer::Static), points);
}

// Only the points go; the graph's style stays for the next setStaticTrace.
void SpectrumChart::clearStaticTrace() { graph(ChartLayer::Static)->data()->clear(); }

// The main trace's points of each span, the spans kept apart by a gap (a NaN value).
void SpectrumChart::shadeSpans(ChartLayer layer, std::span<const ChannelSpan> spans) {
    // Shading copies the main trace's own points, so it must follow setMainTrace. Span channels
    // are taken as indices into that graph and clipped to its points. For example, span 10..12
    // adds points 10, 11 and 12.
    const auto trace = graph(ChartLayer::Main)->data();
    auto shade = graph(layer)->data();
    shade->clear();
    const int count = trace->size();
    for (const ChannelSpan& span : spans) {
        for (int i = std::max(span.first, 0); i <= std::min(span.last, count - 1); ++i) shade->add(*trace->at(i));
        // A NaN at the last key breaks the line, so consecutive spans are not joined.
        if (!shade->isEmpty()) {
            shade->add(QCPGraphData((shade->constEnd() - 1)->key, std::numeric_limits<double>::quiet_NaN()));
        }
    }
}

void SpectrumChart::setRoiShading(std::span<const ChannelSpan> rois, std::optional<ChannelSpan> selected) {
    shadeSpans(ChartLayer::Roi, rois);
    // A selected span becomes a one-element span over the optional's value; none gives an empty
    // span, which clears the layer.
    shadeSpans(ChartLayer::SelectedRoi, selected ? std::span<const ChannelSpan>(&*selected, 1)
                                                 : std::span<const ChannelSpan>());
}

void SpectrumChart::setPeakShading(const PeakShading& shading) {
    shadeSpans(ChartLayer::FoundPeaks, shading.found);
    shadeSpans(ChartLayer::SelectedPeak, shading.selected ? std::span<const ChannelSpan>(&*shading.selected, 1)
                                                          : std::span<const ChannelSpan>());
}

void SpectrumChart::setPeakMarkers(std::span<const MarkerBar> bars) {
    QVector<QCPGraphData> points;
    points.reserve(static_cast<int>(bars.size()));
    for (const MarkerBar& bar : bars) points.append(QCPGraphData(bar.x, bar.height));
    // Passing false lets the container sort the bars by x.
    graph(ChartLayer::Markers)->data()->set(points, false);
}

void SpectrumChart::setPlaceholders(const AxisPlaceholders& p) {
    // One point per placeholder, already sorted.
    graph(ChartLayer::LeftPlaceholder)->setData({p.left.x}, {p.left.y}, true);
    graph(ChartLayer::RightPlaceholder)->setData({p.right.x}, {p.right.y}, true);
}

void SpectrumChart::setIsotopeLines(std::span<const PlacedIsotopeLine> lines) {
    // Every refresh asks; the bars and labels are rebuilt only when they change.
    if (std::equal(lines.begin(), lines.end(), m_isotopeLines.begin(), m_isotopeLines.end())) return;
    m_isotopeLines.assign(lines.begin(), lines.end());
    QVector<QCPGraphData> points;
    for (const PlacedIsotopeLine& line : lines) points.append(QCPGraphData(line.x, line.height));
    graph(ChartLayer::IsotopeLines)->data()->set(points, false);
    // In QCustomPlot, removeItem deletes the item, so the old label pointers are dropped right
    // after.
    for (QCPItemText* label : m_isotopeLabels) m_plot->removeItem(label);
    m_isotopeLabels.clear();
    for (const PlacedIsotopeLine& line : lines) {
        // A line with an empty label gets its bar but no text.
        if (line.label.empty()) continue;
        auto* label = new QCPItemText(m_plot);
        // The label uses the right axis for height, like the nuclide-line graph it annotates.
        label->position->setAxes(m_plot->xAxis, m_plot->yAxis2);
        label->position->setCoords(line.x, line.height);
        label->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setPadding(QMargins(3, 0, 0, 0));
        label->setText(QString::fromStdString(line.label));
        label->setColor(m_colours.isotopeLines);
        m_isotopeLabels.push_back(label);
    }
}

void SpectrumChart::setBottomAxis(XAxisMode mode) {
    m_plot->xAxis->setLabel(QString::fromStdString(mca::bottomAxisTitle(mode)));
    if (mode == XAxisMode::MeV) {
        // Each mode change installs a fresh ticker, owned by the shared pointer.
        m_plot->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new MevTicker));
    } else {
        m_plot->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
    }
}

void SpectrumChart::setBottomRange(AxisRange range) { m_plot->xAxis->setRange(range.lower, range.upper); }

void SpectrumChart::setLeftScale(YAxisScale scale) {
    m_scale = scale;
    const bool log = scale == YAxisScale::Logarithmic;
    m_plot->yAxis->setScaleType(log ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    m_plot->yAxis->setTicker(log ? QSharedPointer<QCPAxisTicker>(new QCPAxisTickerLog)
                                 : QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
    // A hidden chart keeps this until its next refresh: never a minimum the scale cannot show.
    const double lower = leftAxisMinimum(scale);
    // The upper bound is raised to at least the new lower, so the range is never inverted.
    m_plot->yAxis->setRange(lower, std::max(m_plot->yAxis->range().upper, lower));
}

void SpectrumChart::setAutomaticLeftRange(AxisRange left, AxisRange right) {
    // While zoomed, a refresh leaves both vertical axes as the zoom or pan set them.
    if (m_zoomed) return;
    m_plot->yAxis->setRange(left.lower, left.upper);
    // The right axis is automatic as well: it reaches its placeholder and takes in whatever else
    // is drawn on it (the peak search's second derivative dips below zero).
    QCPRange range(right.lower, right.upper);
    // Every visible plottable with values on the right axis widens the range, the placeholder
    // graph included.
    for (QCPAbstractPlottable* p : m_plot->yAxis2->plottables()) {
        bool found = false;
        const QCPRange values = p->getValueRange(found);
        if (found && p->visible()) range.expand(values);
    }
    m_plot->yAxis2->setRange(range);
}

AxisRange SpectrumChart::rightRange() const { return {m_plot->yAxis2->range().lower, m_plot->yAxis2->range().upper}; }

AxisRange SpectrumChart::bottomRange() const { return {m_plot->xAxis->range().lower, m_plot->xAxis->range().upper}; }
AxisRange SpectrumChart::leftRange() const { return {m_plot->yAxis->range().lower, m_plot->yAxis->range().upper}; }

void SpectrumChart::zoomTo(AxisRange bottom, AxisRange left) {
    // From here on, setAutomaticLeftRange leaves the axes alone.
    m_zoomed = true;
    m_plot->xAxis->setRange(bottom.lower, bottom.upper);
    // The lower bound goes through the scale's scrolled minimum; the upper is kept at or above it.
    const double lower = scrolledLeftAxisMinimum(m_scale, left.lower);
    m_plot->yAxis->setRange(lower, std::max(left.upper, lower));
}

void SpectrumChart::replot() { m_plot->replot(); }

// A release beyond the plot's left or right edge counts as one on that edge.
double SpectrumChart::heldAxisX(QPoint pixel) const {
    const QRect area = m_plot->axisRect()->rect();
    // The x pixel is clamped to the axis rectangle before conversion.
    return m_plot->xAxis->pixelToCoord(std::clamp(pixel.x(), area.left(), area.right()));
}

std::optional<double> SpectrumChart::axisXAt(QPoint pixel) const {
    // Outside the axis rectangle there is no position; callers treat that as the cursor having
    // left.
    if (!m_plot->axisRect()->rect().contains(pixel)) return std::nullopt;
    return m_plot->xAxis->pixelToCoord(pixel.x());
}

void SpectrumChart::showReadout(const CursorReadout& readout) { m_status->showReadout(readout); }
void SpectrumChart::showOverall(const QString& totalCounts, const QString& rate) {
    m_status->showOverall(totalCounts, rate);
}
QString SpectrumChart::panelText(int panel) const { return m_status->panelText(panel); }

void SpectrumChart::setTargetLine(std::optional<double> x) {
    if (!x) {
        if (m_targetLine) m_plot->removeItem(m_targetLine);
        m_targetLine = nullptr;
        return;
    }
    // The line is created once and reused; its pen is reapplied on every call, so it follows the
    // current label colour.
    if (!m_targetLine) m_targetLine = new QCPItemStraightLine(m_plot);
    QPen line(m_colours.labels, 1, Qt::DashLine);
    m_targetLine->setPen(line);
    // A straight line through (x, 0) and (x, 1) is vertical and spans the whole plot height.
    m_targetLine->point1->setCoords(*x, 0.0);
    m_targetLine->point2->setCoords(*x, 1.0);
}

std::optional<double> SpectrumChart::targetLineX() const {
    if (!m_targetLine) return std::nullopt;
    return m_targetLine->point1->coords().x();
}

QVector<QPointF> SpectrumChart::layerPoints(ChartLayer layer) const {
    QVector<QPointF> points;
    const auto drawn = graph(layer)->data();
    for (auto it = drawn->constBegin(); it != drawn->constEnd(); ++it) {
        // NaN gap markers between shaded spans are left out of the result.
        if (!std::isnan(it->value)) points.append(QPointF(it->key, it->value));
    }
    return points;
}

QColor SpectrumChart::layerColour(ChartLayer layer) const { return graph(layer)->pen().color(); }

QStringList SpectrumChart::isotopeLineLabels() const {
    QStringList texts;
    for (const QCPItemText* label : m_isotopeLabels) texts << label->text();
    return texts;
}
QString SpectrumChart::bottomAxisTitle() const { return m_plot->xAxis->label(); }
QString SpectrumChart::leftAxisTitle() const { return m_plot->yAxis->label(); }
bool SpectrumChart::leftAxisLogarithmic() const { return m_plot->yAxis->scaleType() == QCPAxis::stLogarithmic; }
QStringList SpectrumChart::bottomTickLabels() const { return QStringList(m_plot->xAxis->tickVectorLabels()); }

QImage SpectrumChart::image() const { return m_plot->toPixmap().toImage(); }

QSize SpectrumChart::plotSize() const { return m_plot->size(); }

bool SpectrumChart::savePdf(const QString& path) const { return m_plot->savePdf(path); }

bool SpectrumChart::paintOn(QPaintDevice& device) const {
    QCPPainter painter;
    if (!painter.begin(&device)) return false;
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    // At least 1 pixel, so an unsized plot doesn't divide by zero.
    const int width = std::max(m_plot->width(), 1);
    const int height = std::max(m_plot->height(), 1);
    // One uniform scale that fits the device. For example, an 800x400 plot on a 1600x1600 device
    // gives min(2, 4) = 2.
    const double scale = std::min(double(device.width()) / width, double(device.height()) / height);
    painter.scale(scale, scale);
    m_plot->toPainter(&painter, width, height);
    return painter.end();
}

bool SpectrumChart::eventFilter(QObject* watched, QEvent* event) {
    // The base result is returned, so the Leave event still reaches the plot.
    if (watched == m_plot && event->type() == QEvent::Leave) emit cursorLeft();
    return QWidget::eventFilter(watched, event);
}

void SpectrumChart::onPress(QMouseEvent* event) {
    if (!m_plot->axisRect()->rect().contains(event->pos())) return;
    // With zooming off, a left press starts a drag reported in axis units. With zooming on, it
    // starts the rubber band. A right press starts a pan only on a zoomed chart.
    if (event->button() == Qt::LeftButton && !m_zoomEnabled) {
        m_dragging = true;
        emit pressed(m_plot->xAxis->pixelToCoord(event->pos().x()));
    } else if (event->button() == Qt::LeftButton) {
        m_boxStart = event->pos();
        m_band->setGeometry(QRect(event->pos(), QSize()));
        m_band->show();
    } else if (event->button() == Qt::RightButton && m_zoomed) {
        m_panStart = event->pos();
        m_panBottom = bottomRange();
        m_panLeft = leftRange();
    }
}

void SpectrumChart::onMove(QMouseEvent* event) {
    // One move updates the band and the pan if either is active, and always updates the read-out.
    if (m_boxStart) m_band->setGeometry(QRect(*m_boxStart, event->pos()).normalized());
    if (m_panStart) pan(event->pos());
    if (const auto x = axisXAt(event->pos())) {
        emit cursorMoved(*x);
    } else {
        emit cursorLeft();
    }
}

void SpectrumChart::onRelease(QMouseEvent* event) {
    // A right release ends any pan. It never reaches the zoom logic, because the check below needs
    // the left button.
    if (event->button() == Qt::RightButton) m_panStart.reset();
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        emit released(heldAxisX(event->pos()));
        return;
    }
    if (event->button() != Qt::LeftButton || !m_boxStart) return;
    const QPoint start = *m_boxStart;
    const QPoint end = event->pos();
    m_boxStart.reset();
    m_band->hide();
    // A drag up and to the left asks for an undo of the zoom instead of zooming.
    if (end.x() < start.x() && end.y() < start.y()) {
        emit undoZoomRequested();
        return;
    }
    const QRect box = QRect(start, end).normalized();
    if (box.width() < kMinimumBoxPixels || box.height() < kMinimumBoxPixels) return;
    // Pixel y grows downward, so the box's bottom edge gives the lower left-axis value.
    zoomTo({m_plot->xAxis->pixelToCoord(box.left()), m_plot->xAxis->pixelToCoord(box.right())},
           {m_plot->yAxis->pixelToCoord(box.bottom()), m_plot->yAxis->pixelToCoord(box.top())});
    replot();
}

// Moves both axes by the mouse's travel since the press; a logarithmic axis moves by ratios and
// never below its floor.
void SpectrumChart::pan(QPoint to) {
    QCPAxis* x = m_plot->xAxis;
    QCPAxis* y = m_plot->yAxis;
    // The ranges go back to those at the press first, so the travel is measured against them and
    // doesn't add up across moves.
    x->setRange(m_panBottom.lower, m_panBottom.upper);
    y->setRange(m_panLeft.lower, m_panLeft.upper);
    // dx is the press position minus the current one: a drag to the right shifts the range down,
    // so the trace follows the mouse.
    const double dx = x->pixelToCoord(m_panStart->x()) - x->pixelToCoord(to.x());
    x->setRange(m_panBottom.lower + dx, m_panBottom.upper + dx);
    double lower = 0;
    double upper = 0;
    if (m_scale == YAxisScale::Logarithmic) {
        // On a log axis the shift is a ratio. A press at 100 with the mouse now at 50 gives ratio
        // 2 and doubles both bounds.
        const double ratio = y->pixelToCoord(m_panStart->y()) / y->pixelToCoord(to.y());
        lower = m_panLeft.lower * ratio;
        upper = m_panLeft.upper * ratio;
        const double floor = scrolledLeftAxisMinimum(m_scale, lower);
        // If the floor raises lower, upper is scaled by the same factor, so the span in decades is
        // kept. For example, lower 0.5 raised to a floor of 1 doubles upper.
        upper *= floor / lower;
        lower = floor;
    } else {
        const double dy = y->pixelToCoord(m_panStart->y()) - y->pixelToCoord(to.y());
        lower = m_panLeft.lower + dy;
        upper = m_panLeft.upper + dy;
    }
    y->setRange(lower, upper);
    replot();
}

}  // namespace mca
