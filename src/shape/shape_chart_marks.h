// The marks the two calibration windows draw over the main spectrum chart: the resolution
// measurement's region trace and its three bars, and a captured peak's baseline and +-3 sigma
// Gaussian outline, placed on the chart's horizontal axis (channels, or energies in keV).
#pragma once

#include "display/chart_axes.h"
#include "display/left_axis.h"
#include "shape/resolution_measurement.h"
#include "shape/shape_capture.h"

#include <vector>

namespace mca {

struct SpectrumMarks {
    std::vector<PlotPoint> trace;     // the region trace, or a captured peak's baseline
    std::vector<PlotPoint> outline;   // the Gaussian outline of a capture
    std::vector<PlotPoint> bars;      // vertical bars from 0 to each point's height
};

SpectrumMarks resolutionSpectrumMarks(const ResolutionMarks& marks, XAxisMode mode, const EnergyCalibration& cal);
SpectrumMarks captureSpectrumMarks(const CaptureMarks& marks, XAxisMode mode, const EnergyCalibration& cal);

}  // namespace mca
