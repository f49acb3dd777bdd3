// The Simple ROI Count Report: the common header, then for every named ROI with a result its
// window, gross and background counts and MDA, read from the results table of the last ROI
// analysis. Shown in the viewer, or written straight to a file (without the MDA lines) after each
// spectrum of a sequence and by scripts.
#pragma once

#include "report/report_builder.h"
#include "report/report_header.h"
#include "roi/roi_analysis.h"
#include "roi/roi_set.h"

#include <filesystem>
#include <string>

namespace mca {

inline constexpr const char* kRoiCountReportName = "Simple ROI Count Report";
inline constexpr const char* kRoiCountReportFileName = "ROI Report";

struct RoiCountReportInputs {
    ReportHeaderInputs header;
    double seconds = 0;            // t of the analysed spectrum, for the count rates
    bool backgroundLoaded = false;
    bool mdaLines = true;          // the file-only version leaves them out
};

// "TREL Simple ROI Count Report": the viewer's caption.
std::string roiCountReportCaption(const Edition& edition);

ReportBuilder SimpleRoiCountReport(const RoiResultTable& results, const RoiSet& set,
                                   const RoiEfficiencies& efficiencies, const RoiCountReportInputs& in);

// The file-only version: the report without its MDA lines, saved as RTF. FileError on failure.
void writeSimpleRoiCountReport(const std::filesystem::path& path, const RoiResultTable& results, const RoiSet& set,
                               const RoiEfficiencies& efficiencies, RoiCountReportInputs in);

}  // namespace mca
