// The peak session's commands: each calls the peak functions in the order the analysis needs
// (search or edit, then identification) and keeps the settings store up to date.
#include "analysis/peak_session.h"

#include "analysis/peak_identification.h"
#include "analysis/peak_labels.h"
#include "analysis/peak_reanalysis.h"
#include "analysis/peak_report.h"
#include "analysis/peak_search.h"
#include "analysis/peak_session_inputs.h"
#include "analysis/snr_peak_list.h"

#include <string>
#include <vector>

namespace mca {

// m_state is allocated in the initialiser list before readSettings runs, and the session starts
// from whatever w.settings holds at this moment.
PeakSession::PeakSession(Workstation& w, DetectorDatabases& detectors, const EnergyCalibration& calibration,
                         const NuclideLibrary& library)
    : m_w(w),
      m_detectors(detectors),
      m_calibration(calibration),
      m_library(library),
      m_state(std::make_unique<PeakAnalysis>()) {
    readSettings();
}

PeakSession::~PeakSession() = default;

// When MCA 1 has no detector table, the mutable m_spareRecord stands in, which lets this const
// method hand out a non-const reference.
DetectorRecord& PeakSession::record() const { return mca1DetectorRecord(m_detectors, m_spareRecord); }

// The background rate and the shape model are fetched through their callbacks on every call, so
// each input reflects those sources at that moment. Without a rate callback the span is empty, and
// without a widths callback in.shape keeps its default.
PeakAnalysisInput PeakSession::input() const {
    PeakAnalysisInput in =
        peakAnalysisInput(m_w, m_calibration, record(), m_background.rate ? m_background.rate() : std::span<const double>{});
    if (m_shape.widths) in.shape = m_shape.widths();
    return in;
}

std::optional<PeakEditFields> PeakSession::selectedPeakFields() const {
    return mca::selectedPeakFields(*m_state, input());
}

bool PeakSession::switchOn(PeakSwitch which) const {
    switch (which) {
        case PeakSwitch::GaussFit: return m_search.showGaussFit;
        case PeakSwitch::SecondDerivative: return m_search.show2ndDerivative;
        case PeakSwitch::Expanded: return m_search.showExpanded;
        case PeakSwitch::Labels: return m_showLabels;
        case PeakSwitch::AllowEdit: return m_search.allowPeakEdit;
        case PeakSwitch::AllowAdd: return m_search.allowAddPeak;
    }
    // Reached only for a value outside the six enumerators.
    return false;
}

void PeakSession::setSwitch(PeakSwitch which, bool on) {
    switch (which) {
        case PeakSwitch::GaussFit: m_search.showGaussFit = on; break;
        case PeakSwitch::SecondDerivative: m_search.show2ndDerivative = on; break;
        case PeakSwitch::Expanded: m_search.showExpanded = on; break;
        case PeakSwitch::Labels: m_showLabels = on; break;
        case PeakSwitch::AllowEdit: m_search.allowPeakEdit = on; break;
        case PeakSwitch::AllowAdd: m_search.allowAddPeak = on; break;
    }
}

// The identification window is first copied into m_search so the manual add uses the same rule the
// labels are made with. The list of skipped nuclides that IdentifyPeaks returns is dropped here.
void PeakSession::identify() {
    m_search.idWindow = m_id.window;
    IdentifyPeaks(*m_state, input(), m_id, m_library.searchTable());
}

bool PeakSession::checkCalibration() {
    if (energyCalibrationDone(m_calibration)) return true;
    m_w.op().message(kPeakSearchNeedsCalibration, std::string(m_w.state.edition.windowCaption));
    return false;
}

bool PeakSession::findPeaks() {
    if (!checkCalibration()) return false;
    const std::string caption(m_w.state.edition.windowCaption);
    m_search.idWindow = m_id.window;
    // One input serves both the search and the identification, so both see the same spectrum
    // spans, background and shape model.
    const PeakAnalysisInput in = input();
    FindPeaksByMethod(*m_state, in, m_search);
    const std::vector<std::string> skipped = IdentifyPeaks(*m_state, in, m_id, m_library.searchTable());
    if (!skipped.empty()) {
        std::string names;
        // Names are joined with ", ", so skipped {"A", "B"} gives "A, B".
        for (const std::string& n : skipped) names += (names.empty() ? "" : ", ") + n;
        m_w.op().message("Not used for identification (a primary or secondary energy is missing): " + names,
                         caption, MessageKind::Warning);
    }
    return true;
}

// The change listener is not called here; it is called only from spectrumChanged.
void PeakSession::clearPeaks() { ClearPeaks(*m_state); }

void PeakSession::spectrumChanged() {
    ClearPeaks(*m_state);
    if (m_listener) m_listener();
}

void PeakSession::killPeak() {
    // When KillPeak returns text, the operator sees it and the re-identification is skipped.
    if (const std::optional<std::string> error = KillPeak(*m_state, input(), m_search)) {
        m_w.op().message(*error);
        return;
    }
    identify();
}

void PeakSession::movePeak(PeakMove move) {
    // When editing is off or the list is empty, the move is ignored without any message to the
    // operator.
    if (!m_search.allowPeakEdit || m_state->peaks.empty()) return;
    MovePeak(*m_state, input(), m_search, move);
    identify();
}

void PeakSession::selectPeak(int number) { mca::selectPeak(*m_state, number); }
void PeakSession::selectNextPeak() { mca::selectNextPeak(*m_state); }
void PeakSession::selectPreviousPeak() { mca::selectPreviousPeak(*m_state); }

// The add is ignored without a message unless the panel is shown and adding is on. A click on the
// energy axis is converted to a channel first. Relabelling with LabelPeaks runs even when
// AddPeakAt returns an error, and it runs before that error is shown.
void PeakSession::doubleClicked(double axisX, bool energyAxis) {
    if (!m_panelShown || !m_search.allowAddPeak) return;
    const PeakAnalysisInput in = input();
    const double channel = energyAxis ? KeVToChannel(in.calibration, axisX, in.channelCount) : axisX;
    m_search.idWindow = m_id.window;
    const std::optional<std::string> error = AddPeakAt(*m_state, in, m_search, channel);
    LabelPeaks(m_state->peaks, m_library.searchTable());
    if (error) m_w.op().message(*error);
}

void PeakSession::reanalyse() {
    ReanalysePeaks(*m_state, input(), m_search);
    identify();
}

// The significance field reports methodSignificance(), so after a method change the same field
// reads the other threshold.
PeakSearchFields PeakSession::fields() const {
    return {m_search.sensitivity, m_search.methodSignificance(), m_search.lowCutoffChannel, m_id.window.keVSpread,
            m_id.window.percentSpread};
}

void PeakSession::setFields(const PeakSearchFields& f) {
    m_search.sensitivity = f.sensitivity;
    // This writes through the reference into the chosen method's threshold only; the other
    // method's threshold is kept.
    m_search.methodSignificance() = f.minSignificance;
    m_search.lowCutoffChannel = f.lowCutoffChannel;
    m_id.window.keVSpread = f.keVSpread;
    m_id.window.percentSpread = f.percentSpread;
    m_search.idWindow = m_id.window;
    storeSettings();
}

// The rule is stored first and the list is then re-identified, so the labels follow the new rule
// at once.
void PeakSession::setRule(IdWindowRule rule) {
    m_id.window.rule = rule;
    storeSettings();
    identify();
}

void PeakSession::setFwhmMult(double value) {
    mca::setFwhmMult(m_id, value);
    storeSettings();
    identify();
}

// The search is not re-run; the list stays as the previous method left it.
void PeakSession::setMethod(PeakSearchMethod method) {
    m_search.method = method;
    storeSettings();
}

// applyPeakPanelDefaults sets the spreads only in m_search.idWindow. Copying them into m_id is
// what lets storeSettings and the next identification use them, and the rule is left as it is.
void PeakSession::applyDefaults() {
    applyPeakPanelDefaults(m_search);
    m_id.window.keVSpread = m_search.idWindow.keVSpread;
    m_id.window.percentSpread = m_search.idWindow.percentSpread;
    storeSettings();
}

// Only six search fields come from the store. The switches, expand position, slope limit and Gauss
// settings keep their current values.
void PeakSession::readSettings() {
    const PeakSearchSettings stored = peakSearchSettingsFrom(m_w.settings);
    m_search.sensitivity = stored.sensitivity;
    m_search.minSignificance = stored.minSignificance;
    m_search.method = stored.method;
    m_search.snrSignificance = stored.snrSignificance;
    m_search.smoothWidth = stored.smoothWidth;
    m_search.lowCutoffChannel = stored.lowCutoffChannel;
    m_id = identificationSettingsFrom(m_w.settings);
    m_search.idWindow = m_id.window;
}

void PeakSession::storeSettings() {
    storePeakSearchSettings(m_search, m_w.settings);
    storeIdentificationSettings(m_id, m_w.settings);
}

// Shape efficiencies reach the report only when both shape callbacks are set, and the widths
// model's valid flag is passed along with them.
ReportBuilder PeakSession::report() const {
    PeakReportInputs in = peakReportInputs(m_w, record(), m_id, m_background.path ? m_background.path() : std::string{});
    in.noiseAware = m_state->noiseAware;
    if (m_shape.widths && m_shape.efficiencies) {
        setShapeEfficiencies(in.efficiency, m_shape.widths().valid, m_shape.efficiencies());
    }
    return PeakReport(m_state->peaks, m_library.searchTable(), in);
}

}  // namespace mca
