// The library report, its log, the terse tables and the unattended output list.
#include "analysis/library_report.h"

#include "core/number_text.h"

#include <algorithm>
#include <optional>

namespace mca {

namespace {

// "6 significant digits, 4 decimals".
std::string fixed64(double value) { return formatFixed(value, 4, 6); }

// The energy and yield appear as the library line's stored text, not reformatted; only the net
// rate and the correlation are formatted here.
std::string lineLog(const LineResult& r) {
    return std::string(r.found ? "  Peak found at " : "  No peak found at ") + r.line.energyText + ", yield = " +
           r.line.yieldText + "%, " + fixed64(r.netCpm) + " cpm, peak correlation = " + formatGeneral(r.correlation, 2);
}

// Without "Full Report": the spectrum file line and the background file line when one was
// subtracted; then, as always, the acquisition time and a blank.
void addShortHeader(ReportBuilder& report, const ReportHeaderInputs& header) {
    // The first line of the common header is taken as the spectrum file line, so commonHeaderLines
    // must return at least one line, with that one first.
    const std::vector<std::string> lines = commonHeaderLines(header);
    report.addLine(lines.front());
    if (!header.backgroundPath.empty()) report.addLine("Background File: " + header.backgroundPath);
    // The acquisition time is found by its text prefix; if no common header line starts with it,
    // the short header goes straight to the blank.
    const auto time = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& line) { return line.starts_with("Acquisition Time = "); });
    if (time != lines.end()) report.addLine(*time);
    report.addBlank();
}

void addParameters(ReportBuilder& report, const LibraryAnalysisSettings& s) {
    report.addBoldLine("Library-Based Analysis Parameters:");
    report.addLine("Peak identified if net area counts exceed Critical Level x " + formatFull(s.criticalLevelFactor) +
                   " and Correlation Coefficient exceeds " + formatFull(s.yieldFractionPercent) + "%");
    report.addBlank();
}

void addActivities(ReportBuilder& report, const NuclideResult& n, const LibraryAnalysisResult& result,
                   const LibraryReportInputs& in) {
    const ReportHeaderInputs& header = in.header;
    const double q = sampleDivisor(header);
    // Without an efficiency calibration the primary net rate stands in for the activity, in cpm;
    // the per-sample line divides by sampleDivisor only when a sample quantity is in use.
    if (!result.efficiencyAvailable) {
        report.addLine("Calculated Activity = " + fixed64(n.primaryNetCpm) + " cpm");
        if (header.useSampleQuantity) {
            report.addLine("Calculated Activity = " + fixed64(n.primaryNetCpm / q) + " cpm/" + header.sampleUnits);
        }
        return;
    }
    // A primary line without a yield gives no activity.
    if (!n.activityDpm) return;
    // One line per activity unit switched on in in.units, in kActivityUnits order; for example 120
    // dpm in a unit whose dpmPerUnit is 60 reads 2.
    for (std::size_t u = 0; u < kActivityUnits.size(); ++u) {
        if (!in.units[u]) continue;
        const ActivityUnit& unit = kActivityUnits[u];
        const double value = *n.activityDpm / unit.dpmPerUnit;
        report.addLine("Calculated Activity = " + fixed64(value) + std::string(unit.text));
        if (header.useSampleQuantity) {
            report.addLine("Calculated Activity = " + fixed64(value / q) + std::string(unit.text) + "/" +
                           header.sampleUnits);
        }
    }
}

void addFound(ReportBuilder& report, const NuclideResult& n, const LibraryAnalysisResult& result,
              const LibraryReportInputs& in) {
    // The hit count is set against every line checked for the nuclide, found or not.
    report.addLine(n.name + ": " + std::to_string(n.hits) + " hits out of " + std::to_string(n.lines.size()) +
                   " library energies; Correlation Coefficient = " + fixed64(n.yieldFractionPercent) + "%");
    if (!in.settings.qualitativeOnly) addActivities(report, n, result, in);
    report.addBlank();
}

std::string notFoundList(const LibraryAnalysisResult& result) {
    std::string names;
    // Names are comma-separated in result order; when every nuclide is found, the report's line
    // under the summary heading is empty.
    for (const NuclideResult& n : result.nuclides) {
        if (!n.found) names += (names.empty() ? "" : ", ") + n.name;
    }
    return names;
}

// The value the terse table holds for a found nuclide; empty with "Qualitative ID Only".
std::string terseValue(const NuclideResult& n, const LibraryAnalysisResult& result, const LibraryReportInputs& in) {
    if (in.settings.qualitativeOnly) return {};
    // Without an efficiency the cell holds the primary net cpm; with one it holds dpm, or stays
    // empty when the primary line gave no activity.
    if (!result.efficiencyAvailable) return fixed64(n.primaryNetCpm);
    return n.activityDpm ? fixed64(*n.activityDpm) : std::string{};
}

// A found nuclide's value in a batch unit; "--" where it has none.
std::string batchValue(const NuclideResult& n, std::string_view unit) {
    if (!n.found) return "--";
    // kBatchTerseUnits after "cpm" must follow kActivityUnits' order, since batch unit u+1 is
    // converted with activity unit u; the loop reads at most as many batch units as there are
    // activity units.
    if (unit == kBatchTerseUnits.front()) return fixed64(n.primaryNetCpm);
    if (!n.activityDpm) return "--";
    for (std::size_t u = 0; u < kActivityUnits.size(); ++u) {
        if (kBatchTerseUnits[u + 1] == unit) return fixed64(*n.activityDpm / kActivityUnits[u].dpmPerUnit);
    }
    return "--";
}

}  // namespace

std::string libraryReportTitle(const Edition& edition) {
    return std::string(edition.productName) + ": " + kLibraryReportName;
}

std::vector<std::string> libraryAnalysisLog(const LibraryAnalysisResult& result) {
    std::vector<std::string> log;
    for (const NuclideResult& n : result.nuclides) {
        log.push_back("Checking " + n.name);
        for (const LineResult& r : n.lines) log.push_back(lineLog(r));
        log.push_back("  Correlation Coefficient = " + fixed64(n.yieldFractionPercent));
        // With no hits the line prints 0 rather than asking for a mean over no lines.
        log.push_back(n.hits > 0 ? "  Peak Correlation Coefficient = " + fixed64(n.meanPeakCorrelation())
                                 : std::string("  Peak Correlation Coefficient = 0"));
    }
    return log;
}

ReportBuilder LibraryReport(const LibraryAnalysisResult& result, const LibraryReportInputs& in) {
    const std::string title = libraryReportTitle(in.header.edition);
    ReportBuilder report(title, kLibraryReportFileName);
    report.addTitle(title);
    const bool full = in.settings.fullReport;
    // The common header ends with the acquisition time and a blank, as the short one does.
    if (full) {
        addCommonHeader(report, in.header);
        addParameters(report, in.settings);
    } else {
        addShortHeader(report, in.header);
    }
    report.addBoldLine("Isotopes Found:");
    for (const NuclideResult& n : result.nuclides) {
        if (n.found) addFound(report, n, result, in);
    }
    report.addBlank();
    report.addBoldLine("Summary of Nuclides Not Found in Sample:");
    report.addLine(notFoundList(result));
    // The detailed log covers every nuclide, found or not, after a blank.
    if (full) {
        report.addBlank();
        for (const std::string& line : libraryAnalysisLog(result)) report.addLine(line);
    }
    return report;
}

TerseTable terseTable(const LibraryAnalysisResult& result, const LibraryReportInputs& in) {
    // Row 0 starts with two empty cells kept for the batch form's run number and unit; the found
    // names follow.
    TerseTable table{libraryReportTitle(in.header.edition), {{"", ""}}};
    const bool rates = !result.efficiencyAvailable;
    // The unit cell follows terseValue: empty with "Qualitative ID Only", "cpm" without an
    // efficiency, "dpm" with one.
    std::vector<std::string> values{"", in.settings.qualitativeOnly ? "" : rates ? "cpm" : "dpm"};
    for (const NuclideResult& n : result.nuclides) {
        if (!n.found) continue;
        table.rows[0].push_back(n.name);
        values.push_back(terseValue(n, result, in));
    }
    table.rows.push_back(std::move(values));
    return table;
}

TerseTable batchTerseTable(const LibraryAnalysisResult& result, const ReportHeaderInputs& header,
                           std::string_view unit) {
    // A unit not in kBatchTerseUnits falls back to "cpm", and batchValue receives that fallback
    // too, so the unit cell and the values agree.
    const std::string_view chosen =
        std::find(kBatchTerseUnits.begin(), kBatchTerseUnits.end(), unit) == kBatchTerseUnits.end() ? kBatchTerseUnits.front()
                                                                                                     : unit;
    TerseTable table;
    table.rows.push_back({header.spectrumFromFile ? header.spectrumPath : std::string{}});
    std::vector<std::string> names{"", "units"};
    std::vector<std::string> values{"1", std::string(chosen)};
    // Unlike the analysis' own table, every nuclide of the result gets a column, with "--" where
    // it was not found.
    for (const NuclideResult& n : result.nuclides) {
        names.push_back(n.name);
        values.push_back(batchValue(n, chosen));
    }
    table.rows.push_back(std::move(names));
    table.rows.push_back(std::move(values));
    return table;
}

std::vector<LibraryFinding> libraryFindings(const LibraryAnalysisResult& result) {
    std::vector<LibraryFinding> findings;
    for (const NuclideResult& n : result.nuclides) {
        // The primary net rate is rounded with roundHalfEven; findings keep the result's nuclide
        // order.
        if (n.found) findings.push_back({n.name, roundHalfEven(n.primaryNetCpm)});
    }
    return findings;
}

}  // namespace mca
