// The ROI-based analysis panel's state and the ROI-Based Activity Report around the ROI analysis.
#include "roi/roi_based_session.h"

#include "analysis/activity_units.h"
#include "core/busy_scope.h"
#include "core/number_text.h"

#include <utility>

namespace mca {

namespace {

// A stored number in another format; a text that is no number stays as it is.
std::string reformatted(const std::string& stored, int significantDigits) {
    // A text that is not a number, such as the empty cell of a slot without results, is returned
    // unchanged rather than turned into 0.
    const std::optional<double> value = parseFloat(stored);
    return value ? formatGeneralC(*value, significantDigits) : stored;
}

}  // namespace

RoiBasedSession::RoiBasedSession(RoiSession& rois, RoiAnalysisSession& analysis,
                                 const RoiEfficiencySession& efficiency, RoiBasedSources sources)
    : m_rois(rois), m_analysis(analysis), m_efficiency(efficiency), m_sources(std::move(sources)) {}

// This is derived from openRefusal, so the two can never disagree.
bool RoiBasedSession::mayOpen() const { return openRefusal().empty(); }

std::string RoiBasedSession::openRefusal() const {
    // Calibrations are checked first, so a set that lacks both gets the calibrations message.
    if (!m_rois.calibrated()) return kQuantitativeNeedsCalibrations;
    if (!m_rois.set().efficiencyAvailable) return kQuantitativeNeedsEfficiency;
    return {};
}

RoiReadout RoiBasedSession::readout() const {
    using namespace roi_column;
    // selected() stays within 1..50 because displayRow clamps it, so the index 0..49 never leaves
    // the table.
    const RoiResult& row = m_analysis.results().at(static_cast<std::size_t>(selected() - 1));
    RoiReadout r;
    r.name = row[kName];
    r.energyRange = row[kEnergyRange];
    r.netCpm = reformatted(row[kNetCpm], 4);
    r.nuclideAndLine = row[kNuclideAndLine];
    r.efficiency = reformatted(row[kEfficiencyPercent], 6);
    r.activityDpm = row[kActivity];
    // activityInUnits is filled only when the activity cell parses; for example, 120 dpm with a
    // factor of 60 dpm per unit shows 2.
    if (const std::optional<double> dpm = parseFloat(row[kActivity])) {
        const double factor = kActivityUnits[static_cast<std::size_t>(displayUnits())].dpmPerUnit;
        r.activityInUnits = formatGeneralC(*dpm / factor, 6);
    }
    return r;
}

// The efficiency panel's units apply until a choice is made here, and they are followed if they
// change.
int RoiBasedSession::displayUnits() const { return m_displayUnits.value_or(m_efficiency.units()); }

bool RoiBasedSession::chooseDisplayUnits(int index) {
    // Out-of-range indices are refused before storing, because readout indexes kActivityUnits with
    // this value.
    if (index < 0 || index >= static_cast<int>(kActivityUnits.size())) return false;
    m_displayUnits = index;
    return true;
}

std::optional<ReportBuilder> RoiBasedSession::buildReport(const RoiAnalysisAnswers& answers) {
    // m_building marks the build, which turns reportEnabled off until this scope ends.
    const BusyScope building(m_building);
    // When the analysis is abandoned, m_report keeps the previous report.
    if (m_analysis.analyse(answers) == RoiAnalysisOutcome::Abandoned) return std::nullopt;
    m_report = currentReport();
    return m_report;
}

ReportBuilder RoiBasedSession::currentReport() {
    // The uncertainties go into column 11 of the results first, because the report reads them from
    // there.
    m_analysis.storeActivityUncertainties();
    RoiActivityReportInputs in = m_sources.report();
    const RoiAnalysisOptions options = m_analysis.options();
    // These flags are taken from the sessions and override whatever the report source returned.
    in.stripCompton = options.stripCompton;
    in.negativeAsZero = options.negativeAsZero;
    in.edgesChanged = m_rois.edgesChanged();
    in.efficiencyAvailable = m_rois.set().efficiencyAvailable;
    return RoiActivityReport(m_analysis.results(), m_rois.set(), m_analysis.efficiencies(), in);
}

}  // namespace mca
