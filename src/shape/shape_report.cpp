// Building the shape and efficiency calibration report.
#include "shape/shape_report.h"

#include "core/number_text.h"
#include "shape/shape_equations.h"

namespace mca {

namespace {

using namespace shape_field;

// The body and bold styles share the 8-point size; only weight differs.
constexpr ReportStyle kBody{kShapeReportPoints, false};
constexpr ReportStyle kBold{kShapeReportPoints, true};

// Cell texts are printed exactly as stored in the table, not reformatted. The nuclide heading is a
// bold paragraph, and each slot ends with a blank line.
void addSlot(ReportBuilder& r, const ShapeCalibration& cal, int s) {
    const auto f = [&cal, s](int field) { return cal.cell(s, field); };
    r.addParagraph("Associated Nuclide: " + f(kNuclide) + " " + f(kLine), kBold);
    r.addLine("Date-corrected activity: " + f(kAppliedActivity) + " " + f(kUnits) + ", = " + f(kAppliedDpm) + " dpm");
    r.addLine("Centroid = " + f(kEnergy) + " keV, FWHM = " + f(kFwhmKeV) + " keV");
    r.addLine("Gross = " + f(kGrossCpm) + " cpm, net = " + f(kNetCpm) + " cpm");
    r.addLine("Peak Efficiency = " + f(kPeakEfficiency) + " c/d, Absolute Efficiency = " + f(kAbsoluteEfficiency) +
              " c/d");
    r.addBlank();
}

void addEquations(ReportBuilder& r, const ShapeCalibration& cal, const EnergyCalibration& energy) {
    // The boundary between the two FWHM models is the energy at channel 50. With 0.5 keV per
    // channel and zero offset it prints as "25".
    const std::string boundary = formatGeneral(ChannelToKeV(energy, 50), 4);
    r.addLine("FWHM equation when energy < " + boundary + " keV:");
    r.addLine("\t" + linearFwhmEquation(cal.models));
    r.addLine("FWHM equation when energy >= " + boundary + " keV:");
    r.addLine("\t" + quadraticFwhmEquation(cal.models));
    r.addBlank();
    r.addLine("Efficiency equation:");
    r.addLine("\t" + quadraticEfficiencyEquation(cal.models));
    r.addLine("\t" + powerLawEfficiencyEquation(cal.models));
    r.addBlank();
}

// The percentage is taken relative to the measured width; a measured width of 0 prints 0% instead
// of dividing. Example: measured 2.0, model 1.9 gives "0.1 keV (5.00%)".
std::string residualText(double measured, double model) {
    const double residual = measured - model;
    return formatGeneral(residual, 4) + " keV (" + formatFixed(measured != 0 ? 100 * residual / measured : 0.0, 2) +
           "%)";
}

// Both width models beside the measured widths, so the operator can see which one fits.
void addWidthModels(ReportBuilder& r, const ShapeCalibration& cal, const ShapeReportInputs& in) {
    r.addLine("FWHM equation against energy (E in keV):");
    const std::string byEnergy = energyFwhmEquation(cal.models);
    // An empty text from energyFwhmEquation means the energy model was not fitted.
    r.addLine("\t" + (byEnergy.empty() ? std::string("not fitted (a centroid energy is not above 0)") : byEnergy));
    r.addLine(std::string("Peak widths in use: ") +
              (in.widthModel == ShapeWidthModel::Energy ? "fitted against energy" : "fitted against channel"));
    r.addLine("FWHM residuals, measured minus model:");
    for (const WidthResidual& w : widthResiduals(cal, in.calibration)) {
        std::string line = "\tCentroid = " + formatGeneral(w.energyKeV, 6) + " keV: channel model " +
                           residualText(w.measuredKeV, w.channelModelKeV);
        // The energy-model residual appears only when that model could be evaluated for the slot.
        if (w.energyModelKeV) line += ", energy model " + residualText(w.measuredKeV, *w.energyModelKeV);
        r.addLine(line);
    }
    r.addBlank();
}

}  // namespace

std::string shapeReportCaption(const Edition& edition) {
    return std::string(edition.productName) + ": Shape and Efficiency Report";
}

ReportBuilder shapeCalibrationReport(const ShapeCalibration& cal, const ShapeReportInputs& in) {
    ReportBuilder r(shapeReportCaption(in.header.edition), kShapeReportFileName);
    // The title paragraph uses its own style; setStyle then switches every later line to the
    // 8-point body.
    r.addParagraph(reportTitle(in.header.edition, kShapeReportName), {kTitlePoints, true});
    r.setStyle(kBody);
    r.addBlank();
    r.addLine("Efficiency calibration performed " + formatDateTimeText(in.performed));
    for (const std::string& line : commonHeaderLines(in.header)) r.addLine(line);
    // The loop stops at the first unused slot, so it relies on "Shape Cal" having compacted the
    // used slots to start at 1 with no gaps.
    for (int s = 1; s <= kShapeSlotCount && cal.slotUsed(s); ++s) addSlot(r, cal, s);
    addEquations(r, cal, in.calibration);
    addWidthModels(r, cal, in);
    return r;
}

}  // namespace mca
