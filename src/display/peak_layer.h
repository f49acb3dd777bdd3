// The peak session as the charts draw it: its found peaks and their shading as a chart layer, and
// the analysis curves and labels the peak panel lays over chart 1.
#pragma once

#include "analysis/peak_reanalysis.h"
#include "analysis/peak_session.h"
#include "display/chart_axes.h"
#include "display/chart_layers.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mca {

// The found-peak layer of `session` (which must outlive the provider): MCA 1's list; the shading
// view from the panel being shown, "&Allow Edit" and, while both hold, the selected peak's edges.
ChartLayerProvider peakChartLayer(const PeakSession& session);

struct PeakLabelMark {
    double x = 0;        // axis position of the centroid
    double height = 0;   // counts at the centroid: the label sits above it
    std::string text;    // one label entry per line
};

// What the switches of the session draw over chart 1, at the positions of the axis mode.
struct PeakOverlayContent {
    std::optional<GaussFitPlot> gaussFit;   // "Show Gauss Fit"
    CurveSegments smoothed;                 // "2nd deriv line": SmoothedSpectrum ...
    CurveSegments secondDerivative;         // ... and SecondDerivative x -10, right axis
    CurveSegments weighted;                 // "Show Expanded"
    std::vector<PeakLabelMark> labels;      // "Show Peak Labels"
};

// Nothing on an empty list or while `hidden` (full screen); otherwise each switched-on curve over
// channels 0 .. 4094 and a label per peak with a centroid, above MCA 1's `counts` there.
PeakOverlayContent peakOverlayContent(const PeakSession& session, std::span<const double> counts, XAxisMode mode,
                                      const EnergyCalibration& cal, bool hidden);

}  // namespace mca
