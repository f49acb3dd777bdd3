// The "Shape and Efficiency Calibration Report" written at the end of every "Shape Cal": the
// common header block, each calibration slot with its source, activity, width, rates and
// efficiencies, the FWHM and efficiency equations, and both width models' residuals.
#pragma once

#include "calibration/energy_calibration.h"
#include "core/date_time.h"
#include "core/edition.h"
#include "report/report_builder.h"
#include "report/report_header.h"
#include "shape/shape_calibration.h"

#include <string>

namespace mca {

inline constexpr const char* kShapeReportName = "Shape and Efficiency Calibration Report";
inline constexpr const char* kShapeReportFileName = "Shape and Efficiency Report";
inline constexpr const char* kShapeReportMissing = "Efficiency Report not found.";
// Every line after the title.
inline constexpr int kShapeReportPoints = 8;

// The viewer's caption of the stored report: "TREL MCA: Shape and Efficiency Report".
std::string shapeReportCaption(const Edition& edition);

struct ShapeReportInputs {
    ReportHeaderInputs header;
    DateTime performed;                     // when "Shape Cal" ran, local time
    EnergyCalibration calibration;
    ShapeWidthModel widthModel = ShapeWidthModel::Channel;
};

// The report of a calibration after "Shape Cal" (its slots compacted, its models applied).
ReportBuilder shapeCalibrationReport(const ShapeCalibration& cal, const ShapeReportInputs& in);

}  // namespace mca
