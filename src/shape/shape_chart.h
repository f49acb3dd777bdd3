// What the "Shape and Efficiency Calibration" window's chart draws: for each view the captured
// slots' points and the fitted curves, with the view's titles and axis captions. The window only
// copies these into its chart.
#pragma once

#include "calibration/energy_calibration.h"
#include "shape/shape_calibration.h"

#include <string>
#include <vector>

namespace mca {

// "FWHM" (the fit), the selector's "Left", "Right", "SD", "Width", and "Eff".
enum class ShapeChartView { Fwhm, Left, Right, Sd, Width, Efficiency };

struct ChartSeries {
    std::vector<double> x;
    std::vector<double> y;
};

struct ShapeChart {
    std::string title;
    std::string subtitle;
    std::string xLabel;
    std::string yLabel;
    ChartSeries points;                 // one per used slot that has the view's value
    std::vector<ChartSeries> curves;    // the first red, the second green
};

// The view of `cal` over channels 1 .. channelCount - 1. The fitted curves are drawn only while the
// calibration is valid; a slot whose cells do not read as numbers gives no point.
ShapeChart shapeChart(const ShapeCalibration& cal, const EnergyCalibration& energy, int channelCount,
                      ShapeChartView view);

}  // namespace mca
