// The shape calibration: the 10 x 51 table of captured peaks (row 0 unused, rows 1-9 the peak
// slots) with the source data and efficiencies of each slot, and the models derived from it: how
// the width of a full-energy peak grows with channel, and the detector's peak efficiency.
#pragma once

#include "analysis/efficiency_lookup.h"
#include "calibration/energy_calibration.h"
#include "fit/curve_fit.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace mca {

inline constexpr int kShapeRowCount = 10;     // row 0 and the nine slots
inline constexpr int kShapeFieldCount = 51;
inline constexpr int kShapeSlotCount = 9;

// Field numbers of a slot.
namespace shape_field {
inline constexpr int kChannel = 0;              // centroid channel (integer text)
inline constexpr int kEnergy = 1;               // centroid keV
inline constexpr int kFwhmKeV = 2;
inline constexpr int kRelativeFwhm = 3;         // FWHM keV / centroid keV
inline constexpr int kCentreValue = 4;          // raw count at the centroid channel
inline constexpr int kLeftEdge = 5;
inline constexpr int kLeftEdgeHeight = 6;
inline constexpr int kRightEdge = 7;
inline constexpr int kRightEdgeHeight = 8;
inline constexpr int kBaselineSlope = 9;
inline constexpr int kBaselineIntercept = 10;
inline constexpr int kSigma = 11;               // Gaussian sigma, channels
inline constexpr int kGaussianArea = 12;
inline constexpr int kBaselineStart = 13;
inline constexpr int kBaselineStartHeight = 14;
inline constexpr int kBaselineEnd = 15;
inline constexpr int kBaselineEndHeight = 16;
inline constexpr int kZero = 17;                // always "0"
inline constexpr int kNuclide = 18;
inline constexpr int kLine = 19;                // "661.7 keV @ 85.1%"
inline constexpr int kLineEnergy = 20;          // the line text up to "keV"
inline constexpr int kYield = 21;               // fraction
inline constexpr int kAppliedActivity = 22;     // in the chosen units
inline constexpr int kUnits = 23;
inline constexpr int kAppliedDpm = 24;
inline constexpr int kCountingSeconds = 25;
inline constexpr int kBackgroundSeconds = 26;
inline constexpr int kGrossCounts = 27;
inline constexpr int kGrossCpm = 28;
inline constexpr int kBackgroundCounts = 29;
inline constexpr int kBackgroundCpm = 30;
inline constexpr int kComptonCounts = 31;
inline constexpr int kComptonCpm = 32;
inline constexpr int kNetCounts = 33;
inline constexpr int kNetCpm = 34;
inline constexpr int kPeakEfficiency = 35;      // counts per disintegration
inline constexpr int kAbsoluteEfficiency = 36;  // field 35 / yield
inline constexpr int kHalfLifeDays = 47;
inline constexpr int kDecayOn = 48;             // "1" or "0"
inline constexpr int kCertificateDate = 49;
inline constexpr int kCertifiedActivity = 50;
}  // namespace shape_field

using ShapeRow = std::array<std::string, kShapeFieldCount>;
// Default-initialised on purpose: every cell starts empty.
using ShapeTable = std::array<ShapeRow, kShapeRowCount>;

// y = A x^B with its quality 1 - sum (e - A x^B)^2 / sum (e - mean e)^2.
struct PowerLawFit {
    double A = 0;
    double B = 0;
    double q = 0;
};

// What ApplyShapeCalibration derives from the table; x is a channel throughout.
struct ShapeModels {
    LinearFitResult fwhmLinear;          // relative FWHM = d + k / sqrt(x): a = d, b = k
    ParabolicFitResult fwhmQuadratic;    // relative FWHM = a0 + a1 u + a2 u^2, u = 1/sqrt(x)
    LinearFitResult sigma;               // sigma (channels) = k x + d
    LinearFitResult width;               // region width (right edge - left edge) against x
    LinearFitResult leftDistance;        // x - baseline start channel
    LinearFitResult rightDistance;       // baseline end channel - x
    ParabolicFitResult efficiencyQuadratic;   // absolute efficiency = a0 + a1 x + a2 x^2
    PowerLawFit efficiencyPower;              // absolute efficiency = A x^B
    // The width against energy instead of channel: relative FWHM = d + k / sqrt(E), E in keV.
    // Fitted whenever every used slot has a positive energy.
    std::optional<LinearFitResult> fwhmByEnergy;
};

struct ShapeCalibration {
    ShapeTable table;
    ShapeModels models;
    bool valid = false;

    std::string& cell(int slot, int field) { return table.at(static_cast<std::size_t>(slot)).at(static_cast<std::size_t>(field)); }
    const std::string& cell(int slot, int field) const {
        return table.at(static_cast<std::size_t>(slot)).at(static_cast<std::size_t>(field));
    }
    // The slot holds a captured peak (its channel field is not empty).
    bool slotUsed(int slot) const { return !cell(slot, shape_field::kChannel).empty(); }
};

// Derives every model from the slots with a channel and sets `valid`: the derivation completed
// and the linear FWHM model's slope and intercept are not both exactly 0 (one captured peak leaves
// them 0). Any used slot with a field that does not read as a number, a channel that is not
// positive, or an efficiency that is present but not positive makes the calibration invalid.
// A slot without an efficiency calibrates widths only. Returns `valid`.
bool ApplyShapeCalibration(ShapeCalibration& cal);

// Expected FWHM in channels at channel x from the linear model: x (a + b x^-0.5); 0 for x <= 0.
// The model takes energy as proportional to channel.
double FwhmAtChannel(const ShapeCalibration& cal, double x);

// The same from the width fitted against energy: FWHM (keV) = E (a + b E^-0.5) at E =
// ChannelToKeV(x), turned into channels by the calibration's keV per channel at x. Falls back to
// FwhmAtChannel when that fit or the energy calibration is missing, or E is not positive.
double fwhmAtChannelByEnergy(const ShapeCalibration& cal, const EnergyCalibration& energy, double x);

// Which width model the searches use: the linear model against channel (the stored files' and
// the default), or the one fitted against energy.
enum class ShapeWidthModel { Channel, Energy };

// FwhmAtChannel or fwhmAtChannelByEnergy, as `model` says.
double fwhmAtChannelFor(const ShapeCalibration& cal, ShapeWidthModel model, const EnergyCalibration& energy, double x);

// Sigma in channels at channel x: k_s x + d_s.
double SigmaAtChannel(const ShapeCalibration& cal, double x);

// Absolute efficiency at channel x along the slots 1, 2, ... up to the first without an absolute
// efficiency: one point gives its efficiency; at or below the first channel the first, at or above
// the last the last; between two points the straight line through them at round(x - 1). A result
// not above 0, or no point, gives 1e-17.
double EfficiencyAtChannel(const ShapeCalibration& cal, double x);

// The number of slots EfficiencyAtChannel reads (those before the first without an efficiency).
int efficiencyPointCount(const ShapeCalibration& cal);
// Those slots as the peak report's efficiency lookup reads them.
std::vector<ShapeEfficiencyRow> shapeEfficiencyRows(const ShapeCalibration& cal);

// Empties every cell; the models go with them and the calibration is invalid.
void clearShapeCalibration(ShapeCalibration& cal);

}  // namespace mca
