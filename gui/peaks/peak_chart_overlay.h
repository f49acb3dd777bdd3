// The peak analysis drawn into chart 1 over the spectrum: the Gauss fit curves (baseline, sum plus
// baseline, four alternating peak curves), the smoothed spectrum with the second derivative on the
// right axis, the weighted ("expanded") spectrum, and the peak labels. The overlay owns its graphs
// and text items and removes them again; the chart's own layers are never touched.
#pragma once

#include <QString>
#include <QStringList>

#ifndef Q_MOC_RUN
#include "display/peak_layer.h"

#include <array>
#include <vector>
#endif

#include <QPointer>

class QCustomPlot;
class QCPGraph;
class QCPItemText;

namespace mca::gui {

enum class OverlayCurve {
    Baseline, SumPlusBaseline, Peak1, Peak2, Peak3, Peak4, Smoothed, SecondDerivative, Weighted
};
inline constexpr int kOverlayCurveCount = 9;

class PeakChartOverlay {
public:
    // `plot` is chart 1's plot; it may be destroyed first (the overlay then does nothing).
    explicit PeakChartOverlay(QCustomPlot* plot);
    ~PeakChartOverlay();
    PeakChartOverlay(const PeakChartOverlay&) = delete;
    PeakChartOverlay& operator=(const PeakChartOverlay&) = delete;

    // Replaces everything drawn with `content` (the display layer's numbers) and replots.
    void show(const PeakOverlayContent& content);
    // Removes every curve and label from view and replots.
    void clear() { show({}); }

    // What is drawn, for tests: data points of a curve (gaps not counted) and the label texts.
    int pointCount(OverlayCurve curve) const;
    QStringList labelTexts() const;

private:
    void createGraphs();
    void setCurve(OverlayCurve curve, const CurveSegments& segments);
    void setLabels(const std::vector<PeakLabelMark>& labels);

    QPointer<QCustomPlot> m_plot;
    std::array<QCPGraph*, kOverlayCurveCount> m_graphs{};
    std::array<int, kOverlayCurveCount> m_points{};
    std::vector<QCPItemText*> m_labels;
};

}  // namespace mca::gui
