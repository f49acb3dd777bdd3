// The ROI-based analysis panel's state: whether it may open, the ROI whose results it shows (the
// ROI analysis' displayed row), the read-outs of that ROI with its activity in the display unit,
// and the ROI-Based Activity Report, which runs the ROI analysis first. The panel's buttons are
// the ROI analysis' own command and this session's.
#pragma once

#include "roi/roi_activity_report.h"
#include "roi/roi_analysis_session.h"
#include "roi/roi_efficiency_session.h"
#include "roi/roi_session.h"

#include <functional>
#include <optional>
#include <string>

namespace mca {

inline constexpr const char* kQuantitativeNeedsCalibrations =
    "Energy and Efficiency Calibrations must be completed before performing Quantitative Analysis.";
inline constexpr const char* kQuantitativeNeedsEfficiency =
    "Efficiency Calibration must be completed before performing Quantitative Analysis.";

// The "Show ROI" texts of the displayed row; all empty for a row without results.
struct RoiReadout {
    std::string name;
    std::string energyRange;
    std::string netCpm;           // general-4
    std::string nuclideAndLine;
    std::string efficiency;       // percent, general-6
    std::string activityDpm;      // as the results table holds it
    std::string activityInUnits;  // activity / the display unit's factor, general-6; empty without activity
};

// What the report reads of the application besides the ROI sessions: the common header, the
// counting time and the sample panel's report units.
struct RoiBasedSources {
    std::function<RoiActivityReportInputs()> report;
};

class RoiBasedSession {
public:
    // Every argument must outlive the session.
    RoiBasedSession(RoiSession& rois, RoiAnalysisSession& analysis, const RoiEfficiencySession& efficiency,
                    RoiBasedSources sources);

    // ---- opening
    // The panel needs an energy calibration and an efficiency calibration of the set.
    bool mayOpen() const;
    // Why it may not open; empty when it may.
    std::string openRefusal() const;

    // ---- the displayed ROI (1..50; next and previous stop at the ends)
    int selected() const { return m_analysis.displayedRow(); }
    void select(int row) { m_analysis.displayRow(row); }
    void selectNext() { select(selected() + 1); }
    void selectPrevious() { select(selected() - 1); }
    RoiReadout readout() const;

    // ---- the display unit: the efficiency panel's until one is chosen here. A choice here only
    // changes what is shown; the calibration's units stay the efficiency panel's.
    int displayUnits() const;
    // An index into kActivityUnits; false (nothing changes) outside the list.
    bool chooseDisplayUnits(int index);

    // ---- "Re&port..."
    // Enabled once an analysis ran, except while a report is being built.
    bool reportEnabled() const { return m_analysis.activityReportEnabled() && !m_building; }
    // Analyse ROIs (its questions), the uncertainties into the results, then the report, kept for
    // the viewer; nullopt when the analysis was abandoned.
    std::optional<ReportBuilder> buildReport(const RoiAnalysisAnswers& answers = {});
    // The report of the results as they stand, without analysing again; their uncertainties are
    // stored first.
    ReportBuilder currentReport();
    // The last report built.
    const std::optional<ReportBuilder>& report() const { return m_report; }

private:
    RoiSession& m_rois;
    RoiAnalysisSession& m_analysis;
    const RoiEfficiencySession& m_efficiency;
    RoiBasedSources m_sources;
    std::optional<int> m_displayUnits;
    std::optional<ReportBuilder> m_report;
    bool m_building = false;
};

}  // namespace mca
