// The ROI-Based Activity Report.
#include "roi/roi_activity_report.h"

#include "core/number_text.h"

#include <algorithm>
#include <cmath>

namespace mca {

namespace {

using namespace roi_column;

// Every number in this report goes through formatGeneralC at precision 6, the same formatting the
// analysis uses for its activity and MDA columns.
std::string g6(double value) { return formatGeneralC(value, 6); }

// A square root of counts that may have come out below zero.
double rootOfCounts(double counts) { return std::sqrt(std::max(counts, 0.0)); }

// The common header up to the acquisition time, then the analysis options and the blank.
void addHeader(ReportBuilder& report, const RoiActivityReportInputs& in) {
    std::vector<std::string> lines = commonHeaderLines(in.header);
    // The common header's closing blank is removed so the option lines follow the acquisition time
    // directly. A new blank then closes the block.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    lines.push_back(in.stripCompton ? "Compton events have been stripped from spectrum"
                                    : "Compton events have not been stripped from spectrum");
    if (in.negativeAsZero) lines.push_back("Negative values are reported as zero");
    lines.emplace_back();
    for (const std::string& line : lines) report.addLine(line);
    // The warning has a blank on each side, after the block's own blank, so two blank lines come
    // before it.
    if (in.edgesChanged) {
        report.addBlank();
        report.addLine(kRoisChangedReportWarning);
        report.addBlank();
    }
}

void addCounts(ReportBuilder& report, const RoiResult& row, const RoiActivityReportInputs& in) {
    // Counts become rates by dividing by the time in minutes. With 600 s, 1000 gross counts read
    // as 100 ±3.16228 cpm, that is sqrt(1000) / 10.
    const double minutes = in.seconds / 60.0;
    const double g = storedValue(row[kGross]);
    const double sG = rootOfCounts(g);
    report.addLine("ROI Gross counts = " + g6(g) + " ±" + g6(sG) + " counts = " + g6(g / minutes) + " ±" +
                   g6(sG / minutes) + " cpm");
    if (in.stripCompton) {
        const double c = storedValue(row[kCompton]);
        report.addLine("ROI Compton background counts = " + g6(c) + " counts = " + g6(c / minutes) + " cpm ±" +
                       g6(rootOfCounts(c) / minutes) + " cpm");
    }
    const double b = storedValue(row[kBackground]);
    report.addLine("ROI Background counts = " + g6(b) + " counts = " + g6(b / minutes) + " cpm");
    const double n = storedValue(row[kNetCpm]);
    // Net counts are rebuilt from the stored net cpm times the minutes, not from gross less
    // background.
    report.addLine("ROI Net counts = " + g6(n * minutes) + " counts = " + g6(n) + " cpm");
    report.addLine("ROI efficiency = " + g6(storedValue(row[kEfficiencyPercent])) + "%");
}

// One group of lines per report unit switched on, in the units' order.
void addActivities(ReportBuilder& report, const RoiResult& row, const RoiActivityReportInputs& in) {
    const double activity = storedValue(row[kActivity]);
    // u stays in counts, without dividing by time or efficiency, and is scaled only by each unit's
    // factor.
    const double u = activityUncertaintyCounts(row, in.stripCompton);
    const double q = sampleDivisor(in.header);
    for (std::size_t i = 0; i < kActivityUnits.size(); ++i) {
        // in.units is indexed in step with kActivityUnits.
        if (!in.units[i]) continue;
        const ActivityUnit& unit = kActivityUnits[i];
        const double f = unit.dpmPerUnit;
        const std::string text(unit.text);
        report.addLine("Calculated Activity = " + g6(activity / f) + text + " ±" + g6(u / f));
        // A stored MDA of exactly "0" is the analysis' mark that no background was loaded, so the
        // MDA line is left out.
        if (row[kMda] != "0") report.addLine("MDA for this ROI = " + g6(storedValue(row[kMda]) / f) + text);
        if (in.header.useSampleQuantity) {
            // An unusable quantity makes the divisor 1, so the line then repeats the activity with
            // the units suffix.
            report.addLine("Calculated Activity = " + g6(activity / q / f) + text + "/" + in.header.sampleUnits);
        }
    }
}

void addRoi(ReportBuilder& report, int q, const RoiResult& row, const Roi& roi, const RoiEfficiency& record,
            const RoiResult& firstRow, const RoiActivityReportInputs& in) {
    // q is the 1-based ROI number. The nuclide and peak lines appear only when the efficiency
    // record names a nuclide.
    report.addBoldLine("ROI #" + std::to_string(q) + " " + row[kName]);
    if (!record.nuclide.empty()) {
        report.addLine("Associated Nuclide: " + record.nuclide);
        report.addLine("Associated Peak: " + record.line);
    }
    report.addLine("ROI spans from " + g6(storedValue(roi.startEnergy)) + " keV to " + g6(storedValue(roi.endEnergy)) +
                   " keV");
    addCounts(report, row, in);
    if (in.efficiencyAvailable) addActivities(report, row, in);
    // Whether a background was subtracted is read from the first ROI's MDA, for every ROI.
    if (firstRow[kMda] == "0") report.addLine(kNoBackgroundNoMda);
    report.addBlank();
}

}  // namespace

std::string roiActivityReportCaption(const Edition& edition) {
    return std::string(edition.shortName) + " " + kRoiActivityReportName;
}

double activityUncertaintyCounts(const RoiResult& row, bool stripCompton) {
    // For example, G = 100 and C = 25 with stripping gives 10 + 5 = 15 counts.
    const double sG = rootOfCounts(storedValue(row[kGross]));
    const double sC = stripCompton ? rootOfCounts(storedValue(row[kCompton])) : 0.0;
    return sG + sC;
}

bool listedInActivityReport(const RoiResult& row) { return !row[kName].empty() && !row[kActivity].empty(); }

void storeActivityUncertainties(RoiResultTable& results, bool stripCompton) {
    // Rows that are not listed keep their existing text in this column.
    for (RoiResult& row : results) {
        if (listedInActivityReport(row)) row[kUncertainty] = g6(activityUncertaintyCounts(row, stripCompton));
    }
}

ReportBuilder RoiActivityReport(const RoiResultTable& results, const RoiSet& set, const RoiEfficiencies& efficiencies,
                                const RoiActivityReportInputs& in) {
    ReportBuilder report(roiActivityReportCaption(in.header.edition), kRoiActivityReportFileName);
    report.addTitle(reportTitle(in.header.edition, kRoiActivityReportName));
    addHeader(report, in);
    // results, set.rois and efficiencies are read at the same index for ROIs 1 to kRoiCount, so
    // each needs that many entries. results[0] is passed to every ROI for the shared MDA check.
    for (int q = 1; q <= kRoiCount; ++q) {
        const auto i = static_cast<std::size_t>(q - 1);
        if (!listedInActivityReport(results[i])) continue;
        addRoi(report, q, results[i], set.rois[i], efficiencies[i], results[0], in);
    }
    return report;
}

}  // namespace mca
