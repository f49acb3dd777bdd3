// "R&OI Eff. Cal!": the steps of the ROI efficiency calibration in their order, from the unsaved
// set's refusal to the .EfR written and the panel left as a finished calibration leaves it.
#include "roi/roi_efficiency_session.h"

#include "core/errors.h"
#include "core/number_text.h"
#include "report/report_files.h"
#include "report/rtf_report_reader.h"
#include "roi/roi_file.h"

#include <algorithm>
#include <stdexcept>

namespace mca {

namespace {

namespace col = efficiency_column;

bool hasCounts(const RoiAnalysisInput& in) {
    const auto n = std::min<std::size_t>(in.counts.size(), static_cast<std::size_t>(std::max(in.channelCount, 0)));
    return std::any_of(in.counts.begin(), in.counts.begin() + static_cast<std::ptrdiff_t>(n),
                       [](double c) { return c != 0; });
}

}  // namespace

// The archive copy and the set's own file, written before anything is checked: a calibration
// always leaves them. False, the operator told why, when either could not be written.
bool RoiEfficiencySession::archiveAndResave(const std::filesystem::path& efr) {
    const std::string stamp = std::filesystem::exists(efr) ? archiveStamp(m_sources.modifiedText(efr)) : "";
    RoiSet set = m_rois.set();
    set.detectorLabel = m_rois.currentDetectorLabel();
    try {
        std::filesystem::create_directories(m_w.folders.archive);
        saveRoiSetFile(roiArchivePath(m_w.folders, set.name, stamp), set);
        saveRoiSetFile(m_w.folders.calFiles / set.name, set);
    } catch (const FileError& e) {
        m_w.op().message(e.what(), {}, MessageKind::Error);
        return false;
    } catch (const std::filesystem::filesystem_error& e) {
        m_w.op().message(e.what(), {}, MessageKind::Error);
        return false;
    }
    return true;
}

// Every ROI in use counted into `table`; false, with the conversion error shown, on a line
// whose yield does not read.
bool RoiEfficiencySession::countRois(RoiEfficiencyTable& table) const {
    const RoiAnalysisInput in = m_sources.spectrum();
    const CalibrationSpectrum spectrum{in.seconds, formatGeneralC(in.seconds, 6), in.backgroundSeconds};
    try {
        for (int s = 1; s <= kRoiCount; ++s) {
            const Roi& roi = m_rois.set().slot(s);
            if (!roi.inUse()) continue;
            const long long start = roiChannelNumberOf(roi.startChannel);
            const long long end = roiChannelNumberOf(roi.endChannel);
            fillCountedColumns(table[static_cast<std::size_t>(s - 1)], calibrationCounts(in, start, end), spectrum,
                               start, end);
        }
    } catch (const std::invalid_argument& e) {
        m_w.op().message(e.what(), {}, MessageKind::Error);
        return false;
    }
    return true;
}

// Unknown ROIs take the shape calibration's absolute efficiencies at their middle channel; without
// a shape calibration (or a line to give the yield) they keep none.
void RoiEfficiencySession::unknownsFromShape(RoiEfficiencyTable& table) const {
    for (int s = 1; s <= kRoiCount; ++s) {
        RoiEfficiencyRecord& r = table[static_cast<std::size_t>(s - 1)];
        const Roi& roi = m_rois.set().slot(s);
        if (!isUnknown(r) || r[col::kNuclide].empty() || r[col::kLiveTime].empty() || !roi.inUse()) continue;
        const long long start = roiChannelNumberOf(roi.startChannel);
        const long long end = roiChannelNumberOf(roi.endChannel);
        const auto at = m_sources.shapeEfficiency(static_cast<double>(start) + static_cast<double>(end - start) / 2.0);
        if (!at) continue;
        try {
            fillUnknownColumns(r, *at);
        } catch (const std::invalid_argument&) {
            continue;
        }
    }
}

RoiCalibrationOutcome RoiEfficiencySession::calibrate() {
    if (m_rois.set().modified) {
        m_w.op().message(kSaveRoiSetBeforeCalibration);
        return RoiCalibrationOutcome::Refused;
    }
    // Checked before the set is sorted or anything written: without a file name the calibration
    // could store nothing, and the set is left as the operator had it.
    const auto efr = namedFile();
    if (!efr) return RoiCalibrationOutcome::Refused;
    applyUnits();
    m_rois.recomputeCenters();
    RoiSet set = m_rois.set();
    compactAndSortByCentre(set, m_table);
    m_rois.replaceRois(set.rois);
    if (!archiveAndResave(*efr)) return RoiCalibrationOutcome::Refused;

    if (firstIncompleteRoi(m_rois.set(), m_table)) {
        m_w.op().message(kEfficiencyDataIncomplete);
        loadStored();
        finish();
        return RoiCalibrationOutcome::Aborted;
    }
    if (std::filesystem::exists(*efr) &&
        m_w.op().question(kReplaceEfficiencyCalibration, {}, kYesNo) != Answer::Yes) {
        return RoiCalibrationOutcome::Refused;
    }
    if (m_w.state.acquiring) {
        if (m_w.op().question(kStopCountForEfficiencyCalibration, {}, kYesNo) != Answer::Yes) {
            return RoiCalibrationOutcome::Refused;
        }
        m_steps.stopAcquisition();
    }
    if (!hasCounts(m_sources.spectrum())) {
        m_w.op().message(kEfficiencyCalibrationNeedsData);
        finish();
        return RoiCalibrationOutcome::Aborted;
    }
    RoiEfficiencyTable table = m_table;
    if (!countRois(table)) return RoiCalibrationOutcome::Aborted;
    unknownsFromShape(table);
    try {
        saveRoiEfficiencyFile(*efr, table);
        saveReport(roiEfficiencyReport(m_rois.set(), table, m_sources.report()), roiEfficiencyReportPath(*efr),
                   ReportFormat::Rtf);
    } catch (const FileError& e) {
        m_w.op().message(e.what(), {}, MessageKind::Error);
        return RoiCalibrationOutcome::Aborted;
    }
    m_table = table;
    const std::string& first = cell(1, col::kRoiEfficiency);
    m_rois.setEfficiencyAvailable(!first.empty() && first != "0");
    m_rois.select(1);
    calibrated();
    finish();
    return RoiCalibrationOutcome::Calibrated;
}

std::optional<ReportBuilder> RoiEfficiencySession::storedReport() {
    const auto efr = namedFile();
    if (!efr) return std::nullopt;
    if (!std::filesystem::exists(roiEfficiencyReportPath(*efr))) {
        m_w.op().message(kRoiEfficiencyReportMissing);
        return std::nullopt;
    }
    ReportBuilder stored = loadReport(roiEfficiencyReportPath(*efr));
    ReportBuilder report(roiEfficiencyReportCaption(m_w.state.edition), kRoiEfficiencyReportFileName);
    report.insertParagraphs(0, stored.paragraphs());
    return report;
}

void RoiEfficiencySession::finish() {
    setAllowEdit(false);
    m_reportEnabled = true;
    m_rois.clearEdgesChanged();
}

}  // namespace mca
