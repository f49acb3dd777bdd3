// The texts of the shape calibration's models, as the window and the calibration report show
// them: coefficients and qualities in general format with 4 significant digits (the power law's
// A and B with 6), x a channel, E an energy in keV.
#pragma once

#include "calibration/energy_calibration.h"
#include "shape/shape_calibration.h"

#include <optional>
#include <string>
#include <vector>

namespace mca {

// "y = x(a + bx^-0.5), Fit=q": the linear FWHM model.
std::string linearFwhmEquation(const ShapeModels& m);
// "y = c0 + c1x + c2x², Fit=q": the quadratic FWHM model.
std::string quadraticFwhmEquation(const ShapeModels& m);
// The window's two lines: the linear model " (red)", CR LF, the quadratic model " (green)".
std::string windowFwhmEquations(const ShapeModels& m);
// "y = e0 + e1x + e2x², Fit=q": the quadratic efficiency model.
std::string quadraticEfficiencyEquation(const ShapeModels& m);
// "Y = A*X^B, fit = q": the power-law efficiency model.
std::string powerLawEfficiencyEquation(const ShapeModels& m);
// "y = E(a + bE^-0.5), Fit=q": the width fitted against energy; empty when it was not fitted.
std::string energyFwhmEquation(const ShapeModels& m);

// One slot's measured FWHM beside what each width model gives there, all in keV.
struct WidthResidual {
    int slot = 0;
    double energyKeV = 0;
    double measuredKeV = 0;
    double channelModelKeV = 0;
    std::optional<double> energyModelKeV;   // none when that model was not fitted
};

// The residuals of every used slot, in slot order.
std::vector<WidthResidual> widthResiduals(const ShapeCalibration& cal, const EnergyCalibration& energy);

}  // namespace mca
