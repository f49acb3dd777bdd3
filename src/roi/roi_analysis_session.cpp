// ROI analysis as the operator runs it, and the Simple ROI Count Report.
#include "roi/roi_analysis_session.h"

#include "roi/roi_activity_report.h"

#include <algorithm>
#include <utility>

namespace mca {

// Only references to the workstation, steps and ROI session are kept, so they must outlive this
// session; the sources are moved in and called anew on every analysis and report.
RoiAnalysisSession::RoiAnalysisSession(Workstation& w, StartCloseSteps& steps, RoiSession& rois,
                                       RoiAnalysisSources sources)
    : m_w(w), m_steps(steps), m_rois(rois), m_sources(std::move(sources)) {}

// Compensated lives in this session and starts on, while Strip Compton and negative-as-zero are
// read from the settings, so a setOptions change outlasts the session.
RoiAnalysisOptions RoiAnalysisSession::options() const {
    return {m_compensated, m_w.settings.stripCompton, m_w.settings.reportNegAsZero};
}

void RoiAnalysisSession::setOptions(const RoiAnalysisOptions& options) {
    m_compensated = options.compensated;
    m_w.settings.stripCompton = options.stripCompton;
    m_w.settings.reportNegAsZero = options.negativeAsZero;
}

// An answer given in advance wins without a question; otherwise only the operator's Yes counts as
// agreement, and every other answer counts as no.
bool RoiAnalysisSession::agreed(const std::optional<bool>& given, const char* question) const {
    if (given) return *given;
    return m_w.op().question(question, {}, kYesNo) == Answer::Yes;
}

// What the screen shows of MCA 1: its first channelCount channels.
bool RoiAnalysisSession::spectrumHasData() const {
    // The channel count is clamped into 0..counts.size(): for example, 4096 channels over a
    // 1024-entry spectrum checks 1024 entries, and a negative count checks none, which gives
    // false.
    const auto& counts = m_w.session(1).spectrum.counts;
    const auto n = static_cast<std::ptrdiff_t>(std::clamp<std::size_t>(
        static_cast<std::size_t>(std::max(m_w.state.channelCount, 0)), 0, counts.size()));
    return std::any_of(counts.begin(), counts.begin() + n, [](double c) { return c != 0; });
}

RoiAnalysisOutcome RoiAnalysisSession::analyse(const RoiAnalysisAnswers& answers) {
    // The changed-ROI question comes first; it is the only refusal that yields Abandoned, so
    // reports built on the analysis are dropped too.
    if (m_rois.edgesChanged() && !agreed(answers.continueWithChangedRois, kRoisChangedSinceCalibration)) {
        return RoiAnalysisOutcome::Abandoned;
    }
    // The acquisition is stopped only after the data check, so an empty spectrum is refused while
    // the count keeps running.
    const bool stopping = m_w.state.acquiring;
    if (stopping && !agreed(answers.stopAcquisition, kStopCountForRoiAnalysis)) return RoiAnalysisOutcome::Kept;
    if (!spectrumHasData()) {
        m_w.op().message(kRoiAnalysisNeedsData);
        return RoiAnalysisOutcome::Kept;
    }
    if (stopping) m_steps.stopAcquisition();
    // The input is gathered only after stopping, so the sources read the spectrum and time as the
    // stop left them.
    RoiAnalysisInput input = m_sources.input();
    // The negated test also rejects NaN as well as zero or negative times.
    if (!(input.seconds > 0)) {
        m_w.op().message(kRoiAnalysisNeedsTime);
        return RoiAnalysisOutcome::Kept;
    }
    // The session's options and efficiencies replace whatever the source put into the input.
    input.options = options();
    if (m_efficiencySource) input.efficiencies = m_efficiencySource();
    // Computed whole before anything is kept, so a cell that does not read changes nothing.
    m_results = analyseRoiSet(m_rois.set(), input);
    m_efficiencies = input.efficiencies;
    m_displayedRow = 1;
    // Clearing the flag means the changed-ROI question is not asked again until the edges change
    // anew.
    m_rois.clearEdgesChanged();
    m_activityReportEnabled = true;
    return RoiAnalysisOutcome::Analysed;
}

std::optional<ReportBuilder> RoiAnalysisSession::report(const RoiAnalysisAnswers& answers) {
    // A Kept outcome still yields a report, built from the table as it stood before.
    if (analyse(answers) == RoiAnalysisOutcome::Abandoned) return std::nullopt;
    return currentReport();
}

ReportBuilder RoiAnalysisSession::currentReport() const {
    return SimpleRoiCountReport(m_results, m_rois.set(), m_efficiencies, m_sources.report());
}

void RoiAnalysisSession::storeActivityUncertainties() {
    mca::storeActivityUncertainties(m_results, m_w.settings.stripCompton);
}

bool RoiAnalysisSession::writeReport(const std::filesystem::path& path, const RoiAnalysisAnswers& answers) {
    // As in report(), a Kept outcome still writes the previous table to the file.
    if (analyse(answers) == RoiAnalysisOutcome::Abandoned) return false;
    writeSimpleRoiCountReport(path, m_results, m_rois.set(), m_efficiencies, m_sources.report());
    return true;
}

}  // namespace mca
