// Library-based analysis over the workstation: the entry checks, the inputs gathered from the
// seams, and what each form of the analysis keeps.
#include "analysis/library_analysis_session.h"

#include "analysis/activity_units.h"
#include "analysis/peak_session_inputs.h"
#include "report/report_header.h"

#include <algorithm>

namespace mca {

namespace {

// Smoothing width used when no smoothing-field source is set.
constexpr int kDefaultSmoothingField = 14;

// The counts of the channels shown (MCA 2's added in the summed mode).
bool hasCounts(const PeakAnalysisInput& in) {
    // Keeps the first channelCount entries, no more than the span holds; a negative channel count
    // keeps none.
    const auto shown = [&](std::span<const double> counts) {
        return counts.first(std::min(counts.size(), static_cast<std::size_t>(std::max(in.channelCount, 0))));
    };
    const auto nonZero = [](double c) { return c != 0; };
    const std::span<const double> mca1 = shown(in.spectrum);
    const std::span<const double> mca2 = shown(in.summedSpectrum);
    // Any nonzero shown channel in either spectrum counts; an empty summed spectrum contributes
    // nothing.
    return std::any_of(mca1.begin(), mca1.end(), nonZero) || std::any_of(mca2.begin(), mca2.end(), nonZero);
}

}  // namespace

// The session keeps references to all four, so they must outlive it.
LibraryAnalysisSession::LibraryAnalysisSession(Workstation& w, DetectorDatabases& detectors,
                                               const EnergyCalibration& calibration, const NuclideLibrary& library)
    : m_w(w), m_detectors(detectors), m_calibration(calibration), m_library(library) {}

// Settings are replaced only when the check finds no problem; the returned text is empty on
// acceptance, else it is the problem, and the old settings are kept.
std::string LibraryAnalysisSession::setSettings(const LibraryAnalysisSettings& settings) {
    std::string problem = libraryAnalysisSettingsProblem(settings);
    if (problem.empty()) m_settings = settings;
    return problem;
}

DetectorRecord& LibraryAnalysisSession::record() const { return mca1DetectorRecord(m_detectors, m_spareRecord); }

// Gathered afresh on each call; each optional source is called only when set, else the background
// is an empty span, the shape stays default and the smoothing field is 14.
LibraryAnalysisInput LibraryAnalysisSession::input() const {
    LibraryAnalysisInput in;
    const std::span<const double> background = m_background.rate ? m_background.rate() : std::span<const double>{};
    in.spectrum = peakAnalysisInput(m_w, m_calibration, record(), background);
    if (m_shape) in.spectrum.shape = m_shape();
    in.efficiencyAtChannel = m_efficiency;
    in.smoothingField = m_smoothingField ? m_smoothingField() : kDefaultSmoothingField;
    in.settings = m_settings;
    return in;
}

LibraryReportInputs LibraryAnalysisSession::reportInputs() const {
    LibraryReportInputs in;
    in.header = gatherReportHeaderInputs(m_w, record(), m_background.path ? m_background.path() : std::string{});
    in.settings = m_settings;
    in.units = activityUnitsFrom(m_w.settings);
    return in;
}

// Checks run in a fixed order, so the message names both missing calibrations before either alone,
// and missing data before a missing time; allowEmpty skips only the count check.
std::optional<std::string> LibraryAnalysisSession::refusal(const LibraryAnalysisInput& in, bool allowEmpty) const {
    const bool energy = energyCalibrationDone(m_calibration);
    const bool shape = in.spectrum.shape.usable();
    if (!energy && !shape) return kLibraryNeedsBothCalibrations;
    if (!shape) return kLibraryNeedsShapeCalibration;
    if (!energy) return kLibraryNeedsEnergyCalibration;
    if (!allowEmpty && !hasCounts(in.spectrum)) return kLibraryNeedsData;
    if (!(in.spectrum.realTimeSeconds > 0)) return kLibraryNeedsTime;
    return std::nullopt;
}

// An empty spectrum passes when the terse report is chosen, as in analyse.
std::optional<std::string> LibraryAnalysisSession::refusal() const { return refusal(input(), m_settings.terseReport); }

void LibraryAnalysisSession::run(const LibraryAnalysisInput& in) {
    m_result = analyseLibrary(libraryNuclides(m_library), in);
    // Without terseReport, m_terse is left as it was.
    if (m_settings.terseReport) m_terse = mca::terseTable(*m_result, reportInputs());
}

LibraryAnalysisOutcome LibraryAnalysisSession::analyse() {
    const LibraryAnalysisInput in = input();
    if (const std::optional<std::string> why = refusal(in, m_settings.terseReport)) {
        // On refusal the message is shown and the earlier result and report stay.
        m_w.op().message(*why, std::string(m_w.state.edition.windowCaption));
        return LibraryAnalysisOutcome::Refused;
    }
    run(in);
    m_report = LibraryReport(*m_result, reportInputs());
    return LibraryAnalysisOutcome::Analysed;
}

bool LibraryAnalysisSession::analyseUnattended() {
    const LibraryAnalysisInput in = input();
    // Findings are cleared first so a refusal leaves none; no message is shown here.
    m_findings.clear();
    if (refusal(in, m_settings.terseReport)) return false;
    run(in);
    m_findings = libraryFindings(*m_result);
    analysedUnattended(m_findings);
    return foundSomething();
}

LibraryAnalysisOutcome LibraryAnalysisSession::analyseBatchTerse(std::string_view unit) {
    LibraryAnalysisInput in = input();
    // The summed spectrum is dropped, so only MCA 1 is analysed, and empty data is always allowed.
    in.spectrum.summedSpectrum = {};
    if (const std::optional<std::string> why = refusal(in, true)) {
        m_w.op().message(*why, std::string(m_w.state.edition.windowCaption));
        return LibraryAnalysisOutcome::Refused;
    }
    m_result = analyseLibrary(libraryNuclides(m_library), in);
    // Always the batch table in the given unit, whatever terseReport says; no full report is
    // built.
    m_terse = batchTerseTable(*m_result, reportInputs().header, unit);
    return LibraryAnalysisOutcome::Analysed;
}

}  // namespace mca
