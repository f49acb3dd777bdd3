// The "Library-Based ID and Activity Report" of a library-based analysis, its detailed log, the
// terse table of the found nuclides and the unattended output list.
#pragma once

#include "analysis/activity_units.h"
#include "analysis/library_analysis.h"
#include "report/report_builder.h"
#include "report/report_header.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace mca {

inline constexpr const char* kLibraryReportName = "Library-Based ID and Activity Report";
inline constexpr const char* kLibraryReportFileName = "Library Report";

// "<product>: Library-Based ID and Activity Report": the viewer's caption and the first line.
std::string libraryReportTitle(const Edition& edition);

struct LibraryReportInputs {
    // The common header; its acquisition time, background, sample quantity and units serve the
    // short header and the activities too.
    ReportHeaderInputs header;
    LibraryAnalysisSettings settings;
    ActivityUnitChoice units = kDefaultActivityUnits;
};

// The detailed log, one entry per line: "Checking <name>", the line logs and the two correlation
// lines of every nuclide.
std::vector<std::string> libraryAnalysisLog(const LibraryAnalysisResult& result);

// The report: title, the common header ("Full Report") or the spectrum and background file lines,
// the acquisition time, the parameters ("Full Report"), the found nuclides with their activities,
// the nuclides not found and, with "Full Report", the detailed log.
ReportBuilder LibraryReport(const LibraryAnalysisResult& result, const LibraryReportInputs& in);

// The terse table: its text (the report's title) and a grid of cells by row. The analysis' own
// table has the names of the found nuclides in row 0 and their values in row 1, after two
// columns kept for the batch form's run number and unit.
struct TerseTable {
    std::string text;
    std::vector<std::vector<std::string>> rows;

    bool operator==(const TerseTable&) const = default;
};

// The table of one analysis with "Terse Report" checked: per found nuclide its name and, unless
// "Qualitative ID Only", its activity in dpm (with an efficiency) or its primary net rate in cpm
// (without); "dpm" or "cpm" in row 1, column 1.
TerseTable terseTable(const LibraryAnalysisResult& result, const LibraryReportInputs& in);

// The units the batch table may be asked for, in the batch dialog's order; "cpm" when none is.
inline constexpr std::array<std::string_view, 9> kBatchTerseUnits{"cpm", "dpm", "pCi", "µCi", "mCi",
                                                                  "Bq",  "kBq", "MBq", "GBq"};

// The batch table: row 0 the spectrum file (empty unless the spectrum was saved), row 1 "units"
// and every enabled nuclide's name, row 2 the run number 1, the unit and per nuclide its value in
// that unit or "--" when not found. In "cpm" the value is the primary net rate; in an activity
// unit it is the activity, "--" also when there is none (no efficiency calibration).
TerseTable batchTerseTable(const LibraryAnalysisResult& result, const ReportHeaderInputs& header,
                           std::string_view unit);

// One found nuclide of an unattended analysis: its name and its rounded primary net rate (cpm).
struct LibraryFinding {
    std::string name;
    long long primaryNetCpm = 0;

    bool operator==(const LibraryFinding&) const = default;
};

// The found nuclides in the order found.
std::vector<LibraryFinding> libraryFindings(const LibraryAnalysisResult& result);

}  // namespace mca
