// The "Efficiency Calibration Report" written beside the .EfR at the end of every ROI efficiency
// calibration: the common header block, then every calibrated ROI with its span, its counts, the
// activity entered and its efficiencies (or, for an unknown ROI, those the shape calibration gave).
#pragma once

#include "core/date_time.h"
#include "report/report_builder.h"
#include "report/report_header.h"
#include "roi/roi_efficiency_file.h"
#include "roi/roi_set.h"

#include <string>

namespace mca {

inline constexpr const char* kRoiEfficiencyReportName = "Efficiency Calibration Report";
inline constexpr const char* kRoiEfficiencyReportFileName = "Efficiency Report";
inline constexpr const char* kRoiEfficiencyReportMissing = "Efficiency Report not found.";

// The viewer's caption of the stored report: "TREL MCA: Efficiency Report".
std::string roiEfficiencyReportCaption(const Edition& edition);

struct RoiEfficiencyReportInputs {
    ReportHeaderInputs header;
    DateTime performed;   // when the calibration ran, local time
};

// The report of a calibrated table, row-aligned with `set`.
ReportBuilder roiEfficiencyReport(const RoiSet& set, const RoiEfficiencyTable& table,
                                  const RoiEfficiencyReportInputs& in);

}  // namespace mca
