// The ROI-Based Activity Report: the common header with the analysis options, then for every named
// ROI with a result its window, its gross, Compton, background and net counts with their counting
// uncertainties, its efficiency, and its activity (with the uncertainty, the MDA and the activity
// per unit of sample quantity) in each report unit switched on. Read from the results table of the
// last ROI analysis; the questions before that analysis are the caller's.
#pragma once

#include "analysis/activity_units.h"
#include "report/report_builder.h"
#include "report/report_header.h"
#include "roi/roi_analysis.h"
#include "roi/roi_set.h"

#include <string>

namespace mca {

inline constexpr const char* kRoiActivityReportName = "ROI-Based Activity Report";
inline constexpr const char* kRoiActivityReportFileName = "ROI Report";
inline constexpr const char* kRoisChangedReportWarning =
    "ROIs have been changed since the last efficiency calibration was performed.  Results may be inaccurate.";
inline constexpr const char* kNoBackgroundNoMda = "No background spectrum subtracted; MDA not calculated";

struct RoiActivityReportInputs {
    // Its sample quantity, units and "Use Sample Quantity" serve the per-quantity lines too.
    ReportHeaderInputs header;
    double seconds = 0;               // t of the analysed spectrum, for the count rates
    bool stripCompton = false;
    bool negativeAsZero = false;
    bool edgesChanged = false;        // still set after the analysis: the results may not match
    bool efficiencyAvailable = false; // without it no activity lines
    ActivityUnitChoice units = kDefaultActivityUnits;
};

// "TREL ROI-Based Activity Report": the viewer's caption.
std::string roiActivityReportCaption(const Edition& edition);

// The counting uncertainty of a row in counts: sqrt(G), plus sqrt(C) when Compton events are
// stripped; a negative G or C counts as 0.
double activityUncertaintyCounts(const RoiResult& row, bool stripCompton);

// The rows the report lists: a name and an activity.
bool listedInActivityReport(const RoiResult& row);

// Column 11 of every listed row becomes the report's uncertainty (general-6, counts), replacing
// the analysis' uncertainty in dpm.
void storeActivityUncertainties(RoiResultTable& results, bool stripCompton);

ReportBuilder RoiActivityReport(const RoiResultTable& results, const RoiSet& set, const RoiEfficiencies& efficiencies,
                                const RoiActivityReportInputs& in);

}  // namespace mca
