// Library-based analysis as the workstation runs it: the library panel's settings, the entry
// checks with their messages, the analysis of MCA 1's spectrum (summed with MCA 2's in the
// combined view) against the current library, and what it leaves: the report for the viewer, the
// terse table, and, unattended, the list of found nuclides with the found flag. The shape
// calibration's width, the efficiency, the background and the smoothing width come through seams
// the application sets when it registers the session.
#pragma once

#include "analysis/library_analysis.h"
#include "analysis/library_report.h"
#include "calibration/detector_databases.h"
#include "calibration/detector_record.h"
#include "calibration/energy_calibration.h"
#include "core/moment.h"
#include "core/workstation.h"
#include "library/nuclide_library.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mca {

inline constexpr const char* kLibraryNeedsBothCalibrations =
    "Energy Calibration and Shape Calibration must be performed before performing Library-based analysis.";
inline constexpr const char* kLibraryNeedsShapeCalibration =
    "Shape Calibration must be performed before performing Library-based analysis.";
inline constexpr const char* kLibraryNeedsEnergyCalibration =
    "Energy Calibration must be performed before performing Library-based analysis.";
inline constexpr const char* kLibraryNeedsData = "Spectrum must contain data to perform Library-based quantitative analysis!";
// Counts without a counting time give no rates.
inline constexpr const char* kLibraryNeedsTime = "The spectrum has no counting time, so no count rates can be computed.";

enum class LibraryAnalysisOutcome {
    Refused,    // an entry check failed: nothing changed
    Analysed,
};

class LibraryAnalysisSession {
public:
    // MCA 1's background: its rate in counts per second per channel (empty while none is loaded)
    // and its file for the report's header (empty: none).
    struct Background {
        std::function<std::span<const double>()> rate;
        std::function<std::string()> path;
    };

    // Every argument must outlive the session.
    LibraryAnalysisSession(Workstation& w, DetectorDatabases& detectors, const EnergyCalibration& calibration,
                           const NuclideLibrary& library);

    // ---- the library panel's settings
    const LibraryAnalysisSettings& settings() const { return m_settings; }
    // Takes them when every value lies in its range; otherwise returns the reason and keeps the
    // settings as they were.
    std::string setSettings(const LibraryAnalysisSettings& settings);

    // ---- the analyses
    // The message an analysis would be refused with now (the entry checks); none when it would run.
    std::optional<std::string> refusal() const;
    // "Library-Based Analysis": a refusal is told to the operator and changes nothing; otherwise
    // the result, the report and (with "Terse Report") the terse table are replaced.
    LibraryAnalysisOutcome analyse();
    // The end-of-acquisition analysis: no message and no report. Past the entry checks it
    // replaces the output list and the found flag and announces the list (`analysedUnattended`).
    // Returns the found flag (false when refused).
    bool analyseUnattended();
    // The batch terse table in `unit` (one of kBatchTerseUnits; "cpm" for any other), MCA 1 alone,
    // refused as the analysis is but never for an empty spectrum.
    LibraryAnalysisOutcome analyseBatchTerse(std::string_view unit);

    // ---- what the last analysis left
    const std::optional<LibraryAnalysisResult>& result() const { return m_result; }
    // The report of the last analysis run by the operator; none before the first.
    const std::optional<ReportBuilder>& report() const { return m_report; }
    // The last "Library-Based Analysis" made a report that is to be shown ("Supress Report" off).
    bool reportWanted() const { return m_report.has_value() && !m_settings.suppressReport; }
    const TerseTable& terseTable() const { return m_terse; }
    // The unattended output list and found flag of the last unattended analysis.
    const std::vector<LibraryFinding>& findings() const { return m_findings; }
    bool foundSomething() const { return !m_findings.empty(); }

    // ---- what other subsystems give
    void setBackground(Background background) { m_background = std::move(background); }
    // The shape calibration's valid flag and FWHM at a channel; invalid until it is set.
    void setShape(std::function<PeakShapeModel()> shape) { m_shape = std::move(shape); }
    // The efficiency calibration in force; none until it is set.
    void setEfficiency(ChannelEfficiency efficiency) { m_efficiency = std::move(efficiency); }
    // The peak panel's smoothing width for 4096 channels; 14 until it is set.
    void setSmoothingField(std::function<int()> field) { m_smoothingField = std::move(field); }

    // An unattended analysis got past its entry checks: the found nuclides in the order found,
    // for the library log.
    Moment<const std::vector<LibraryFinding>&> analysedUnattended{"library analysed unattended"};

private:
    std::optional<std::string> refusal(const LibraryAnalysisInput& in, bool allowEmpty) const;
    LibraryAnalysisInput input() const;
    LibraryReportInputs reportInputs() const;
    DetectorRecord& record() const;
    void run(const LibraryAnalysisInput& in);

    Workstation& m_w;
    DetectorDatabases& m_detectors;
    const EnergyCalibration& m_calibration;
    const NuclideLibrary& m_library;
    LibraryAnalysisSettings m_settings;
    std::optional<LibraryAnalysisResult> m_result;
    std::optional<ReportBuilder> m_report;
    TerseTable m_terse;
    std::vector<LibraryFinding> m_findings;
    Background m_background;
    std::function<PeakShapeModel()> m_shape;
    ChannelEfficiency m_efficiency;
    std::function<int()> m_smoothingField;
    mutable DetectorRecord m_spareRecord;   // MCA 1 without a detector table
};

}  // namespace mca
