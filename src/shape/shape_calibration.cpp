// Deriving the width and efficiency models from the slots, and reading them at a channel.
#include "shape/shape_calibration.h"

#include "core/number_text.h"

#include <cmath>
#include <vector>

namespace mca {

namespace {

using namespace shape_field;

// The numbers of one used slot that the models read.
struct SlotPoint {
    double channel = 0;
    double energyKeV = 0;            // 0 when the energy does not read as a number
    double relativeFwhm = 0;
    double sigma = 0;
    double leftEdge = 0;
    double rightEdge = 0;
    double baselineStart = 0;
    double baselineEnd = 0;
    std::optional<double> efficiency;
};

// Thrown inside the derivation: a used slot the models cannot read.
struct UnreadableSlot {};

// Reads one field of a slot as a number. Text that does not parse throws UnreadableSlot, which
// abandons the whole derivation and makes ApplyShapeCalibration return false.
double number(const ShapeCalibration& cal, int slot, int f) {
    const std::optional<double> v = parseFloat(cal.cell(slot, f));
    if (!v) throw UnreadableSlot{};
    return *v;
}

SlotPoint readSlot(const ShapeCalibration& cal, int slot) {
    SlotPoint p;
    p.channel = number(cal, slot, kChannel);
    // Written as !(x > 0) so that NaN is rejected too. The channel must be positive because the
    // models take 1/sqrt(channel) and log(channel).
    if (!(p.channel > 0)) throw UnreadableSlot{};
    // Energy is not required. Unreadable text becomes 0, which only stops widthByEnergy from
    // fitting, since it gives up on any energy that is not positive.
    p.energyKeV = parseFloat(cal.cell(slot, kEnergy)).value_or(0.0);
    p.relativeFwhm = number(cal, slot, kRelativeFwhm);
    p.sigma = number(cal, slot, kSigma);
    p.leftEdge = number(cal, slot, kLeftEdge);
    p.rightEdge = number(cal, slot, kRightEdge);
    p.baselineStart = number(cal, slot, kBaselineStart);
    p.baselineEnd = number(cal, slot, kBaselineEnd);
    // An empty efficiency cell leaves the efficiency unset, so the slot feeds the width models
    // only. A non-empty cell must parse.
    if (!cal.cell(slot, kAbsoluteEfficiency).empty()) {
        p.efficiency = number(cal, slot, kAbsoluteEfficiency);
        // The power law takes its logarithm.
        if (!(*p.efficiency > 0)) throw UnreadableSlot{};
    }
    return p;
}

// ln e = ln A + B ln x over the points with an efficiency; the quality compares e itself.
PowerLawFit powerLaw(const std::vector<SlotPoint>& points) {
    // The fit runs in log space: the line's intercept d is ln A and its slope k is B. For example,
    // (100, 0.01) and (400, 0.005) give B = ln 0.5 / ln 4 = -0.5 and A = 0.01 * 100^0.5 = 0.1.
    TCurveFit fit;
    double sum = 0;
    int n = 0;
    for (const SlotPoint& p : points) {
        if (!p.efficiency) continue;
        fit.AddPoint(std::log(p.channel), std::log(*p.efficiency));
        sum += *p.efficiency;
        ++n;
    }
    PowerLawFit result;
    // With no efficiency points, no fit is attempted and A, B and q stay 0.
    if (n == 0) return result;
    const LinearFitResult line = fit.LinearFit();
    result.A = std::exp(line.d);
    result.B = line.k;
    const double mean = sum / n;
    double residual = 0;
    double spread = 0;
    for (const SlotPoint& p : points) {
        if (!p.efficiency) continue;
        // Residuals are taken on e itself, not on its logarithm, so q reads like an ordinary R² of
        // the curve.
        residual += std::pow(*p.efficiency - result.A * std::pow(p.channel, result.B), 2);
        spread += std::pow(*p.efficiency - mean, 2);
    }
    // As for a straight line: a series without spread is fitted exactly.
    result.q = spread == 0 ? 1.0 : 1.0 - residual / spread;
    return result;
}

// Fits the same relative-FWHM model against 1/sqrt(E) instead of 1/sqrt(channel). Any slot without
// a positive energy, or a fit that divides by zero, gives nullopt rather than invalidating the
// calibration.
std::optional<LinearFitResult> widthByEnergy(const std::vector<SlotPoint>& points) {
    TCurveFit fit;
    for (const SlotPoint& p : points) {
        if (!(p.energyKeV > 0)) return std::nullopt;
        fit.AddPoint(1.0 / std::sqrt(p.energyKeV), p.relativeFwhm);
    }
    try {
        return fit.LinearFit();
    } catch (const FitDivisionError&) {
        return std::nullopt;
    }
}

ShapeModels derive(const std::vector<SlotPoint>& points) {
    // One pass feeds every accumulator. The efficiency accumulator gets only the slots that carry
    // an efficiency.
    TCurveFit fwhm, sigma, width, left, right, efficiency;
    for (const SlotPoint& p : points) {
        const double x = p.channel;
        fwhm.AddPoint(1.0 / std::sqrt(x), p.relativeFwhm);
        sigma.AddPoint(x, p.sigma);
        width.AddPoint(x, p.rightEdge - p.leftEdge);
        left.AddPoint(x, x - p.baselineStart);
        right.AddPoint(x, p.baselineEnd - x);
        if (p.efficiency) efficiency.AddPoint(x, *p.efficiency);
    }
    ShapeModels m;
    // A FitDivisionError from any of these fits propagates to ApplyShapeCalibration. Only
    // widthByEnergy catches its own.
    m.fwhmLinear = fwhm.LinearFit();
    m.fwhmQuadratic = fwhm.ParabolicFit();
    m.sigma = sigma.LinearFit();
    m.width = width.LinearFit();
    m.leftDistance = left.LinearFit();
    m.rightDistance = right.LinearFit();
    m.efficiencyQuadratic = efficiency.ParabolicFit();
    m.efficiencyPower = powerLaw(points);
    m.fwhmByEnergy = widthByEnergy(points);
    return m;
}

}  // namespace

bool ApplyShapeCalibration(ShapeCalibration& cal) {
    // Resetting first means every false return leaves default models and valid false, never the
    // models from an earlier derivation.
    cal.models = ShapeModels{};
    cal.valid = false;
    std::vector<SlotPoint> points;
    try {
        // Slots 1 to 9 are read and row 0 never is. Slots with an empty channel are skipped, not
        // treated as errors.
        for (int slot = 1; slot <= kShapeSlotCount; ++slot) {
            if (cal.slotUsed(slot)) points.push_back(readSlot(cal, slot));
        }
        cal.models = derive(points);
    } catch (const UnreadableSlot&) {
        return false;
    } catch (const FitDivisionError&) {
        // Every slot on one channel: no line can be drawn through them.
        cal.models = ShapeModels{};
        return false;
    }
    // The comparison is exact. Both coefficients being 0 is what a single captured peak leaves.
    cal.valid = !(cal.models.fwhmLinear.k == 0 && cal.models.fwhmLinear.d == 0);
    return cal.valid;
}

double FwhmAtChannel(const ShapeCalibration& cal, double x) {
    // Non-positive x returns 0 before sqrt is taken. For example, d = 0.01, k = 1, x = 400 gives
    // 400 * (0.01 + 1/20) = 24 channels.
    if (!(x > 0)) return 0;
    const LinearFitResult& f = cal.models.fwhmLinear;
    return x * (f.d + f.k / std::sqrt(x));
}

double fwhmAtChannelByEnergy(const ShapeCalibration& cal, const EnergyCalibration& energy, double x) {
    const auto& byEnergy = cal.models.fwhmByEnergy;
    const EnergyCalibrationKind kind = energyCalibrationKind(energy);
    if (!byEnergy || kind == EnergyCalibrationKind::None) return FwhmAtChannel(cal, x);
    const double keV = ChannelToKeV(energy, x);
    // keV per channel at x: the slope of the calibration in force there.
    const double keVPerChannel = kind == EnergyCalibrationKind::Quadratic ? energy.a1 + 2 * energy.a2 * x : energy.k;
    if (!(keV > 0) || !(keVPerChannel > 0)) return FwhmAtChannel(cal, x);
    // For example, E = 400 keV, d = 0.01, k = 1 gives 400 * 0.06 = 24 keV, which is 48 channels at
    // 0.5 keV per channel.
    const double fwhmKeV = keV * (byEnergy->d + byEnergy->k / std::sqrt(keV));
    return fwhmKeV / keVPerChannel;
}

double fwhmAtChannelFor(const ShapeCalibration& cal, ShapeWidthModel model, const EnergyCalibration& energy, double x) {
    return model == ShapeWidthModel::Energy ? fwhmAtChannelByEnergy(cal, energy, x) : FwhmAtChannel(cal, x);
}

double SigmaAtChannel(const ShapeCalibration& cal, double x) {
    return cal.models.sigma.k * x + cal.models.sigma.d;
}

namespace {

// Reads slots in order and stops at the first whose efficiency or channel does not parse. Unlike
// readSlot, it checks neither slotUsed nor positivity.
std::vector<EfficiencyPoint> efficiencyPoints(const ShapeCalibration& cal) {
    std::vector<EfficiencyPoint> points;
    for (int slot = 1; slot <= kShapeSlotCount; ++slot) {
        const std::optional<double> e = parseFloat(cal.cell(slot, kAbsoluteEfficiency));
        const std::optional<double> c = parseFloat(cal.cell(slot, kChannel));
        if (!e || !c) break;
        points.push_back({*c, *e});
    }
    return points;
}

}  // namespace

// The point list is rebuilt from the table on every call.
double EfficiencyAtChannel(const ShapeCalibration& cal, double x) {
    return efficiencyOnCurve(efficiencyPoints(cal), x);
}

int efficiencyPointCount(const ShapeCalibration& cal) { return static_cast<int>(efficiencyPoints(cal).size()); }

std::vector<ShapeEfficiencyRow> shapeEfficiencyRows(const ShapeCalibration& cal) {
    std::vector<ShapeEfficiencyRow> rows;
    for (const EfficiencyPoint& p : efficiencyPoints(cal)) rows.push_back({p.channel, p.efficiency});
    return rows;
}

void clearShapeCalibration(ShapeCalibration& cal) {
    // Covers the whole table, row 0 included.
    for (ShapeRow& row : cal.table) row.fill(std::string());
    cal.models = ShapeModels{};
    cal.valid = false;
}

}  // namespace mca
