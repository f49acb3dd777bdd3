// The chart views of the shape and efficiency calibration window.
#include "shape/shape_chart.h"

#include "core/number_text.h"

#include <cmath>
#include <functional>
#include <optional>

namespace mca {

namespace {

using SlotValue = std::function<std::optional<double>(const ShapeCalibration&, int slot, double channel)>;

std::optional<double> cellValue(const ShapeCalibration& cal, int slot, int field) {
    return parseFloat(cal.cell(slot, field));
}

// One cell of a slot as a number.
SlotValue fieldValue(int field) {
    // The channel argument is ignored. The value is just the parsed cell.
    return [field](const ShapeCalibration& cal, int slot, double) { return cellValue(cal, slot, field); };
}

// Skips unused slots and any slot whose channel, x field or value does not parse. x can be a field
// other than the channel, such as the energy in the efficiency view.
ChartSeries slotPoints(const ShapeCalibration& cal, int xField, const SlotValue& value) {
    ChartSeries points;
    for (int slot = 1; slot <= kShapeSlotCount; ++slot) {
        if (!cal.slotUsed(slot)) continue;
        const std::optional<double> channel = cellValue(cal, slot, shape_field::kChannel);
        const std::optional<double> x = cellValue(cal, slot, xField);
        if (!channel || !x) continue;
        if (const std::optional<double> y = value(cal, slot, *channel)) {
            points.x.push_back(*x);
            points.y.push_back(*y);
        }
    }
    return points;
}

// f over channels 1 .. channelCount - 1, at the channel or (energy axis) at its energy; channels
// `keep` rejects are left out.
ChartSeries curve(int channelCount, const std::function<double(double)>& f,
                  const std::function<double(double)>& xOf = [](double x) { return x; },
                  const std::function<bool(double)>& keep = [](double) { return true; }) {
    ChartSeries c;
    // Starts at channel 1 so that 1/sqrt(x) and pow(x, B) never see 0. channelCount itself is
    // excluded.
    for (int ch = 1; ch < channelCount; ++ch) {
        const double x = static_cast<double>(ch);
        if (!keep(x)) continue;
        c.x.push_back(xOf(x));
        c.y.push_back(f(x));
    }
    return c;
}

ShapeChart fwhmView(const ShapeCalibration& cal, int channelCount) {
    ShapeChart chart{"Shape Calibration Fit", "Channel vs. FWHM", "Channel", "FWHM (channels)", {}, {}};
    // Points are relative FWHM times channel, in channels, matching what FwhmAtChannel and the
    // fitted curve give.
    chart.points = slotPoints(cal, shape_field::kChannel, [](const ShapeCalibration& c, int slot, double channel) {
        const std::optional<double> relative = cellValue(c, slot, shape_field::kRelativeFwhm);
        return relative ? std::optional<double>(channel * *relative) : std::nullopt;
    });
    // An invalid calibration shows its slot points without curves.
    if (!cal.valid) return chart;
    const LinearFitResult& lin = cal.models.fwhmLinear;
    const ParabolicFitResult& quad = cal.models.fwhmQuadratic;
    // The same formula as FwhmAtChannel, so the curve matches what the searches use.
    chart.curves.push_back(curve(channelCount, [&lin](double x) { return x * (lin.d + lin.k / std::sqrt(x)); }));
    chart.curves.push_back(curve(channelCount, [&quad](double x) {
        // The quadratic in u = 1/sqrt(x), multiplied by x: x(a0 + a1 u + a2 u²) is written with
        // the x folded in.
        return x * (quad.a0 + quad.a1 / std::sqrt(x) + quad.a2 / x);
    }));
    return chart;
}

// The selector's views: a measured value per slot against channel, and its fitted line.
ShapeChart lineView(const ShapeCalibration& cal, int channelCount, ShapeChartView view) {
    using F = std::function<std::optional<double>(const ShapeCalibration&, int, double)>;
    // A field of -1 (kChannelItself) stands for the slot's channel. Left is channel minus baseline
    // start, and Right is baseline end minus channel, the same values derive fits.
    const auto difference = [](int minuend, int subtrahend) -> F {
        return [minuend, subtrahend](const ShapeCalibration& c, int slot, double channel) -> std::optional<double> {
            const std::optional<double> a = minuend < 0 ? std::optional<double>(channel) : cellValue(c, slot, minuend);
            const std::optional<double> b = subtrahend < 0 ? std::optional<double>(channel) : cellValue(c, slot, subtrahend);
            if (!a || !b) return std::nullopt;
            return *a - *b;
        };
    };
    const int kChannelItself = -1;
    ShapeChart chart{"Shape Calibration Fit", "", "Channel", "", {}, {}};
    const LinearFitResult* line = nullptr;
    F value;
    switch (view) {
        case ShapeChartView::Left:
            chart.subtitle = "Channel vs. Left";
            chart.yLabel = "Left (channels)";
            value = difference(kChannelItself, shape_field::kBaselineStart);
            line = &cal.models.leftDistance;
            break;
        case ShapeChartView::Right:
            chart.subtitle = "Channel vs. Right";
            chart.yLabel = "Right (channels)";
            value = difference(shape_field::kBaselineEnd, kChannelItself);
            line = &cal.models.rightDistance;
            break;
        case ShapeChartView::Sd:
            chart.subtitle = "Channel vs. SD";
            chart.yLabel = "SD (channels)";
            value = fieldValue(shape_field::kSigma);
            line = &cal.models.sigma;
            break;
        // Width, and any view that shapeChart does not route to fwhmView or efficiencyView, ends
        // up here.
        default:
            chart.subtitle = "Channel vs. Width";
            chart.yLabel = "Width (channels)";
            value = difference(shape_field::kRightEdge, shape_field::kLeftEdge);
            line = &cal.models.width;
            break;
    }
    chart.points = slotPoints(cal, shape_field::kChannel, value);
    // The lambda holds a pointer into cal.models. The curve is built at once, while cal is still
    // referenced.
    if (cal.valid) chart.curves.push_back(curve(channelCount, [line](double x) { return line->k * x + line->d; }));
    return chart;
}

ShapeChart efficiencyView(const ShapeCalibration& cal, const EnergyCalibration& energy, int channelCount) {
    ShapeChart chart{"Efficiency Calibration Fit", "Energy vs. Absolute Efficiency", "Energy (keV)", "Efficiency", {}, {}};
    // Points take x from the energy field, and curves map each channel to keV. Both sit on the
    // energy axis, though the fits themselves are against channel.
    chart.points = slotPoints(cal, shape_field::kEnergy, fieldValue(shape_field::kAbsoluteEfficiency));
    // efficiencyPointCount is nonzero only when slot 1 has a readable channel and efficiency.
    if (!cal.valid || efficiencyPointCount(cal) == 0) return chart;
    const auto keV = [&energy](double x) { return ChannelToKeV(energy, x); };
    const ParabolicFitResult& quad = cal.models.efficiencyQuadratic;
    chart.curves.push_back(curve(channelCount, [&quad](double x) { return quad.a0 + quad.a1 * x + quad.a2 * x * x; }, keV));
    const PowerLawFit& power = cal.models.efficiencyPower;
    // Slot 1's channel, or 0 when it does not parse.
    const double first = cellValue(cal, 1, shape_field::kChannel).value_or(0);
    chart.curves.push_back(curve(
        channelCount, [&power](double x) { return power.A * std::pow(x, power.B); }, keV,
        [&](double x) { return x > first && keV(x) > 0; }));
    return chart;
}

}  // namespace

ShapeChart shapeChart(const ShapeCalibration& cal, const EnergyCalibration& energy, int channelCount,
                      ShapeChartView view) {
    // Fwhm and Efficiency have their own views. Every other view goes to lineView.
    switch (view) {
        case ShapeChartView::Fwhm: return fwhmView(cal, channelCount);
        case ShapeChartView::Efficiency: return efficiencyView(cal, energy, channelCount);
        default: return lineView(cal, channelCount, view);
    }
}

}  // namespace mca
