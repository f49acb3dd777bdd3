// Placing the calibration windows' marks on the spectrum chart's axis.
#include "shape/shape_chart_marks.h"

namespace mca {

namespace {

// Turns each (channel, height) pair into a plot point: the channel is cast to double and placed on
// the axis for the given mode (channel or keV), and the height is kept. Input order is preserved.
template <class Channel>
std::vector<PlotPoint> placed(const std::vector<std::pair<Channel, double>>& points, XAxisMode mode,
                              const EnergyCalibration& cal) {
    std::vector<PlotPoint> out;
    out.reserve(points.size());
    for (const auto& [channel, height] : points) {
        out.push_back({channelPosition(mode, cal, static_cast<double>(channel)), height});
    }
    return out;
}

}  // namespace

SpectrumMarks resolutionSpectrumMarks(const ResolutionMarks& marks, XAxisMode mode, const EnergyCalibration& cal) {
    SpectrumMarks out;
    // With no region there is nothing to draw, so the trace and bars both stay empty even if the
    // bar members hold values.
    if (marks.region.empty()) return out;
    out.trace = placed(marks.region, mode, cal);
    // The bars are listed left, centroid, right; the vector's element type is deduced from the
    // three bar members.
    out.bars = placed(std::vector{marks.leftBar, marks.centroidBar, marks.rightBar}, mode, cal);
    return out;
}

SpectrumMarks captureSpectrumMarks(const CaptureMarks& marks, XAxisMode mode, const EnergyCalibration& cal) {
    // The positions follow the struct's order: the baseline is the trace, the Gaussian is the
    // outline, and a capture has no bars.
    return {placed(marks.baseline, mode, cal), placed(marks.gaussian, mode, cal), {}};
}

}  // namespace mca
