// "ROI &Analysis" around the arithmetic: the questions before it (changed ROIs, a running
// acquisition), the empty-spectrum refusal, the results table it keeps until the next analysis or
// set change, and the Simple ROI Count Report built on it. Answers can be given beforehand (the
// command line, scripts); any not given is asked of the operator.
#pragma once

#include "core/start_close_steps.h"
#include "core/workstation.h"
#include "roi/roi_analysis.h"
#include "roi/roi_count_report.h"
#include "roi/roi_session.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

namespace mca {

inline constexpr const char* kRoisChangedSinceCalibration =
    "ROIs have been changed since the last efficiency calibration was performed.  Results may be inaccurate.  "
    "Continue anyway?";
inline constexpr const char* kStopCountForRoiAnalysis =
    "Cannot perform this operation while spectrum is acquiring.  Stop the count and perform the ROI Analysis?";
inline constexpr const char* kRoiAnalysisNeedsData =
    "Spectrum must contain data to perform ROI-based quantitative analysis!";
// Counts without a counting time give no rates; the analysis keeps the table as it was.
inline constexpr const char* kRoiAnalysisNeedsTime =
    "The spectrum has no counting time, so no count rates can be computed.";

// The answers to the analysis' questions; an empty one is asked of the operator.
struct RoiAnalysisAnswers {
    std::optional<bool> continueWithChangedRois;
    std::optional<bool> stopAcquisition;
};

enum class RoiAnalysisOutcome {
    Abandoned,   // No to the changed-ROI question: nothing follows, not even a report
    Kept,        // no new results (acquisition left running, empty spectrum): the table as it was
    Analysed,
};

// What an analysis reads, gathered after the acquisition was stopped.
struct RoiAnalysisSources {
    std::function<RoiAnalysisInput()> input;
    std::function<RoiCountReportInputs()> report;
};

class RoiAnalysisSession {
public:
    // All arguments must outlive the session.
    RoiAnalysisSession(Workstation& w, StartCloseSteps& steps, RoiSession& rois, RoiAnalysisSources sources);

    RoiAnalysisOutcome analyse(const RoiAnalysisAnswers& answers = {});
    // Analyse ROIs, then the report for the viewer; none when the analysis was abandoned.
    std::optional<ReportBuilder> report(const RoiAnalysisAnswers& answers = {});
    // The report of the results table as it stands, without analysing again.
    ReportBuilder currentReport() const;
    // The same report without its MDA lines, saved as RTF at `path`; false when abandoned.
    bool writeReport(const std::filesystem::path& path, const RoiAnalysisAnswers& answers = {});

    const RoiResultTable& results() const { return m_results; }
    // The row the ROI-based panel shows; 1 after every analysis, else 1..50 as selected.
    int displayedRow() const { return m_displayedRow; }
    void displayRow(int row) { m_displayedRow = std::clamp(row, 1, kRoiCount); }
    // The efficiency records the last analysis used (nuclide and line of each ROI).
    const RoiEfficiencies& efficiencies() const { return m_efficiencies; }
    // The activity report's counting uncertainties (counts) into column 11 of the rows it lists.
    void storeActivityUncertainties();
    bool activityReportEnabled() const { return m_activityReportEnabled; }
    // Where the ROIs' efficiencies come from (the ROI efficiency calibration); without a source
    // every ROI counts at 100 %.
    void setEfficiencySource(std::function<RoiEfficiencies()> source) { m_efficiencySource = std::move(source); }
    // The ROI set was replaced or emptied.
    void emptyResults() { m_results = {}; }
    // Compensated, Strip Compton and negative-as-zero for the analyses that follow. The last two
    // are the operator's standing choices, kept in the settings (StripComptonChecked,
    // ReportNegAsZeroChecked); Compensated is on at every start.
    RoiAnalysisOptions options() const;
    void setOptions(const RoiAnalysisOptions& options);

private:
    bool agreed(const std::optional<bool>& given, const char* question) const;
    bool spectrumHasData() const;

    Workstation& m_w;
    StartCloseSteps& m_steps;
    RoiSession& m_rois;
    RoiAnalysisSources m_sources;
    RoiResultTable m_results{};
    RoiEfficiencies m_efficiencies{};
    std::function<RoiEfficiencies()> m_efficiencySource;
    bool m_compensated = true;
    int m_displayedRow = 1;
    bool m_activityReportEnabled = false;
};

}  // namespace mca
