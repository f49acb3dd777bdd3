// The Simple ROI Count Report.
#include "roi/roi_count_report.h"

#include "core/number_text.h"
#include "report/report_files.h"

namespace mca {

namespace {

// Shorthand for the general format with 6 significant digits, which every number in this report
// uses.
std::string g6(double value) { return formatGeneralC(value, 6); }

void addRoi(ReportBuilder& report, int q, const RoiResult& row, const Roi& roi, const RoiEfficiency& record,
            const RoiCountReportInputs& in) {
    using namespace roi_column;
    // Rates are counts per minute: for example, 1500 gross counts over 300 s (5 minutes) print as
    // 300 cpm.
    const double minutes = in.seconds / 60.0;
    report.addBoldLine("ROI #" + std::to_string(q) + " " + row[kName]);
    // The nuclide and peak lines appear only when the efficiency record names a nuclide.
    if (!record.nuclide.empty()) {
        report.addLine("Associated Nuclide: " + record.nuclide);
        report.addLine("Associated Peak: " + record.line);
    }
    // The energies are read through storedValue, so an edge text that does not read prints as 0;
    // the channels print as their stored text.
    report.addLine("ROI spans from " + g6(storedValue(roi.startEnergy)) + " keV to " + g6(storedValue(roi.endEnergy)) +
                   " keV (chn " + roi.startChannel + " to chn " + roi.endChannel + ")");
    const double g = storedValue(row[kGross]);
    report.addLine("ROI Gross counts = " + g6(g) + " counts = " + g6(g / minutes) + " cpm");
    // The background line appears only when a background spectrum was loaded.
    if (in.backgroundLoaded) {
        const double b = storedValue(row[kBackground]);
        report.addLine("ROI Background counts = " + g6(b) + " counts = " + g6(b / minutes) + " cpm");
    }
    // The MDA is printed as the table's text, unformatted.
    if (in.mdaLines) report.addLine("MDA = " + row[kMda] + " dpm");
    report.addBlank();
}

}  // namespace

std::string roiCountReportCaption(const Edition& edition) {
    return std::string(edition.shortName) + " " + kRoiCountReportName;
}

ReportBuilder SimpleRoiCountReport(const RoiResultTable& results, const RoiSet& set,
                                   const RoiEfficiencies& efficiencies, const RoiCountReportInputs& in) {
    ReportBuilder report(roiCountReportCaption(in.header.edition), kRoiCountReportFileName);
    report.addTitle(reportTitle(in.header.edition, kRoiCountReportName));
    addCommonHeader(report, in.header);
    // q is the 1-based ROI number printed in the heading; i indexes the table, the set and the
    // efficiencies alike.
    for (int q = 1; q <= kRoiCount; ++q) {
        const auto i = static_cast<std::size_t>(q - 1);
        const RoiResult& row = results[i];
        // Rows without a name or without an activity are skipped, which includes every slot the
        // analysis left empty.
        if (row[roi_column::kName].empty() || row[roi_column::kActivity].empty()) continue;
        addRoi(report, q, row, set.rois[i], efficiencies[i], in);
    }
    return report;
}

void writeSimpleRoiCountReport(const std::filesystem::path& path, const RoiResultTable& results, const RoiSet& set,
                               const RoiEfficiencies& efficiencies, RoiCountReportInputs in) {
    // in is taken by value, so switching the MDA lines off here leaves the caller's inputs alone.
    in.mdaLines = false;
    saveReport(SimpleRoiCountReport(results, set, efficiencies, in), path, ReportFormat::Rtf);
}

}  // namespace mca
