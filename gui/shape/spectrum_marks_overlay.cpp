// The calibration marks' graphs on chart 1's plot.
#include "spectrum_marks_overlay.h"

#include <qcustomplot.h>

namespace mca::gui {

namespace {

// Readable on the chart's default black background and apart from the found-peak green.
const std::array<QColor, 3> kColours{QColor(255, 255, 0), QColor(0, 255, 255), QColor(255, 64, 64)};

// Adds one graph on the plot's main axes with a two-pixel pen. With `bars` set, the impulse style
// draws each point as a vertical line from the axis. The graph cannot be selected by clicks.
QCPGraph* graph(QCustomPlot& plot, const QColor& colour, bool bars) {
    QCPGraph* g = plot.addGraph(plot.xAxis, plot.yAxis);
    g->setPen(QPen(colour, 2));
    g->setLineStyle(bars ? QCPGraph::lsImpulse : QCPGraph::lsLine);
    g->setSelectable(QCP::stNone);
    return g;
}

}  // namespace

SpectrumMarksOverlay::SpectrumMarksOverlay(QCustomPlot* plot) : m_plot(plot) {}

// Removes only the graphs this overlay created. The QPointer becomes null if the plot was
// destroyed first, and then nothing is touched.
SpectrumMarksOverlay::~SpectrumMarksOverlay() {
    if (!m_plot) return;
    for (QCPGraph* g : m_graphs) {
        if (g) m_plot->removeGraph(g);
    }
}

void SpectrumMarksOverlay::show(const SpectrumMarks& marks) {
    if (!m_plot) return;
    const std::array<const std::vector<PlotPoint>*, 3> curves{&marks.trace, &marks.outline, &marks.bars};
    bool changed = false;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        // A graph is created only when its curve first has points. After that it stays and is
        // emptied rather than removed.
        if (!m_graphs[i] && curves[i]->empty()) continue;
        if (!m_graphs[i]) m_graphs[i] = graph(*m_plot, kColours[i], i == 2);
        QVector<double> keys;
        QVector<double> values;
        for (const PlotPoint& p : *curves[i]) {
            keys.push_back(p.x);
            values.push_back(p.y);
        }
        m_graphs[i]->setData(keys, values, true);
        // A replot is needed when the graph had points before or has points now. An empty curve
        // over a graph that held 0 points changes nothing.
        changed = changed || m_counts[i] != 0 || !keys.isEmpty();
        m_counts[i] = static_cast<int>(keys.size());
    }
    if (changed) m_plot->replot();
}

}  // namespace mca::gui
