// Equation texts and width residuals of the shape calibration.
#include "shape/shape_equations.h"

#include "core/number_text.h"

#include <cmath>

namespace mca {

namespace {

// General format, with 4 significant digits for coefficients and qualities and 6 for the power
// law's A and B.
std::string g4(double v) { return formatGeneral(v, 4); }
std::string g6(double v) { return formatGeneral(v, 6); }

// "y = a0 + a1x + a2x², Fit=q"
std::string parabola(const ParabolicFitResult& f) {
    // Shared by the quadratic FWHM and quadratic efficiency models; they differ only in which
    // ParabolicFitResult is passed.
    return "y = " + g4(f.a0) + " + " + g4(f.a1) + "x + " + g4(f.a2) + "x², Fit=" + g4(f.q);
}

}  // namespace

std::string linearFwhmEquation(const ShapeModels& m) {
    // The linear model in channels, y = d·x + k·√x, written in factored form.
    return "y = x(" + g4(m.fwhmLinear.d) + " + " + g4(m.fwhmLinear.k) + "x^-0.5), Fit=" + g4(m.fwhmLinear.q);
}

std::string quadraticFwhmEquation(const ShapeModels& m) { return parabola(m.fwhmQuadratic); }

std::string windowFwhmEquations(const ShapeModels& m) {
    // CR LF separates the two models, which are tagged with the colours of the chart's first and
    // second curves.
    return linearFwhmEquation(m) + " (red)\r\n" + quadraticFwhmEquation(m) + " (green)";
}

std::string quadraticEfficiencyEquation(const ShapeModels& m) { return parabola(m.efficiencyQuadratic); }

std::string powerLawEfficiencyEquation(const ShapeModels& m) {
    const PowerLawFit& p = m.efficiencyPower;
    return "Y = " + g6(p.A) + "*X^" + g6(p.B) + ", fit = " + g4(p.q);
}

std::string energyFwhmEquation(const ShapeModels& m) {
    // An unset fwhmByEnergy gives the empty string; the report tests for emptiness to print "not
    // fitted".
    if (!m.fwhmByEnergy) return {};
    const LinearFitResult& f = *m.fwhmByEnergy;
    return "y = E(" + g4(f.d) + " + " + g4(f.k) + "E^-0.5), Fit=" + g4(f.q);
}

std::vector<WidthResidual> widthResiduals(const ShapeCalibration& cal, const EnergyCalibration& energy) {
    std::vector<WidthResidual> residuals;
    // Slots run from 1 to kShapeSlotCount. Unused slots, and slots whose channel, energy or
    // measured-FWHM text does not parse, are skipped, so slot numbers in the result can have gaps.
    for (int s = 1; s <= kShapeSlotCount; ++s) {
        if (!cal.slotUsed(s)) continue;
        const auto x = parseFloat(cal.cell(s, shape_field::kChannel));
        const auto e = parseFloat(cal.cell(s, shape_field::kEnergy));
        const auto measured = parseFloat(cal.cell(s, shape_field::kFwhmKeV));
        if (!x || !e || !measured) continue;
        WidthResidual r;
        r.slot = s;
        r.energyKeV = *e;
        r.measuredKeV = *measured;
        const double half = FwhmAtChannel(cal, *x) / 2;
        // The channel model's width, in channels, becomes keV as the energy difference across
        // centroid ± half width, which follows a non-linear energy calibration. Example: 4
        // channels at channel 100 gives keV(102) − keV(98), which is 2 keV at 0.5 keV per channel.
        r.channelModelKeV = ChannelToKeV(energy, *x + half) - ChannelToKeV(energy, *x - half);
        // Evaluated only when fitted and E > 0, because √E is a divisor. Example: d = 0.01, k =
        // 0.5, E = 100 gives 100 × (0.01 + 0.05) = 6 keV.
        if (const auto& f = cal.models.fwhmByEnergy; f && *e > 0) r.energyModelKeV = *e * (f->d + f->k / std::sqrt(*e));
        residuals.push_back(r);
    }
    return residuals;
}

}  // namespace mca
