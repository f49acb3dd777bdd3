// The calibration windows' marks drawn into the main spectrum chart over the spectrum: a trace
// (the resolution region or a captured peak's baseline), an outline (the captured peak's
// Gaussian) and vertical bars (the resolution's centroid and half-maximum points). The overlay owns
// its graphs and removes them again; the chart's own layers are never touched.
#pragma once

#ifndef Q_MOC_RUN
#include "shape/shape_chart_marks.h"
#endif

#include <QPointer>

#include <array>

class QCustomPlot;
class QCPGraph;

namespace mca::gui {

class SpectrumMarksOverlay {
public:
    // `plot` is chart 1's plot; it may be destroyed first (the overlay then does nothing).
    explicit SpectrumMarksOverlay(QCustomPlot* plot);
    ~SpectrumMarksOverlay();
    SpectrumMarksOverlay(const SpectrumMarksOverlay&) = delete;
    SpectrumMarksOverlay& operator=(const SpectrumMarksOverlay&) = delete;

    // Replaces what is drawn and replots when anything changed.
    void show(const SpectrumMarks& marks);

    // Points drawn, for tests: the trace, the outline and the bars.
    int tracePoints() const { return m_counts[0]; }
    int outlinePoints() const { return m_counts[1]; }
    int bars() const { return m_counts[2]; }

private:
    QPointer<QCustomPlot> m_plot;
    std::array<QCPGraph*, 3> m_graphs{};
    std::array<int, 3> m_counts{};
};

}  // namespace mca::gui
