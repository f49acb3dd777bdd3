// The library report against golden files (full, in text and RTF) and the cases that change what
// it holds: the short header, "Qualitative ID Only", activities without an efficiency, the detailed
// log's formats; the terse tables and the unattended output list.
#include "analysis/library_report.h"

#include "report/report_files.h"
#include "support/golden_file.h"
#include "support/report_headers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mca {
namespace {

// The soil sample with a background subtracted and its quantity used.
ReportHeaderInputs header() {
    // Starts from the shared soil-sample header and adds a background file and a sample quantity
    // of 0.25 kg. The per-kg activities are therefore four times the plain ones.
    ReportHeaderInputs in = testing::soilSampleHeader();
    in.backgroundPath = "/home/op/Spectra/room.usf";
    in.backgroundModified = DateTime{2026, 3, 1, 8, 0, 0, 0};
    in.useSampleQuantity = true;
    in.sampleQuantity = "0.25";
    in.sampleUnits = "kg";
    return in;
}

// Builds a measured line from its text energy and yield, parsing the energy from the same text so
// the two always agree.
LineResult lineResult(const char* keV, const char* yield, double percent, bool primary, double netCpm, double r,
                      bool found) {
    LineResult l;
    l.line = {keV, yield, std::stod(keV), percent, primary};
    l.netCpm = netCpm;
    l.correlation = r;
    l.measured = true;
    l.found = found;
    return l;
}

// Cs-137 found with an activity; Co-60 with its secondary line found only; K-40 with nothing.
LibraryAnalysisResult result() {
    LibraryAnalysisResult r;
    r.efficiencyAvailable = true;
    NuclideResult cs;
    cs.name = "Cs-137";
    cs.lines = {lineResult("661.657", "84.99", 84.99, true, 338.80412, 0.98765, true)};
    cs.hits = 1;
    cs.totalYield = cs.foundYield = 0.8499;
    cs.correlationSum = cs.primaryCorrelation = 0.98765;
    cs.primaryNetCpm = 338.80412;
    cs.primaryCriticalLevel = 4.5;
    cs.activityDpm = 19932.0;
    cs.yieldFractionPercent = 100;
    cs.found = true;
    NuclideResult co;
    co.name = "Co-60";
    co.lines = {lineResult("1173.228", "99.85", 99.85, false, 12.25, 0.71, true),
                lineResult("1332.492", "99.9826", 99.9826, true, -1.5, -0.043, false)};
    co.hits = 1;
    co.totalYield = 1.998326;
    co.foundYield = 0.9985;
    co.correlationSum = 0.71;
    co.primaryCorrelation = -0.043;
    co.yieldFractionPercent = 0.9985 / 1.998326 * 100;
    NuclideResult k;
    k.name = "K-40";
    k.lines = {lineResult("1460.822", "10.66", 10.66, true, 0.25, 0.1, false)};
    k.totalYield = 0.1066;
    k.primaryCorrelation = 0.1;
    r.nuclides = {cs, co, k};
    return r;
}

LibraryReportInputs inputs() {
    LibraryReportInputs in;
    in.header = header();
    // Only the first and fifth unit flags are set, which in this file's convention means dpm and
    // Bq.
    in.units = {true, false, false, false, true, false, false, false};   // dpm and Bq
    return in;
}

std::vector<std::string> texts(const ReportBuilder& report) {
    std::vector<std::string> lines;
    for (const ReportParagraph& p : report.paragraphs()) lines.push_back(p.text);
    return lines;
}

TEST(LibraryReport, TheFullReportMatchesTheGoldenReport) {
    LibraryReportInputs in = inputs();
    in.settings.fullReport = true;
    const ReportBuilder report = LibraryReport(result(), in);
    EXPECT_EQ(report.caption(), "TREL MCA: Library-Based ID and Activity Report");
    EXPECT_EQ(report.defaultFileName(), "Library Report");
    // The same paragraphs are written as text and as RTF, and each must match its stored file byte
    // for byte.
    testing::expectMatchesGolden("library_report.txt", textReportBytes(report.paragraphs()));
    testing::expectMatchesGolden("library_report.rtf", rtfReportBytes(report.paragraphs()));
}

// Without a full report, the title and a blank line come first, then the file lines and time, then
// the found list. The last line always names the nuclides that were not found.
TEST(LibraryReport, WithoutFullReportOnlyTheFileLinesAndTheTimeOpenIt) {
    struct Case {
        const char* name;
        bool saved;
        const char* background;
        std::vector<std::string> opening;
    };
    const Case cases[] = {
        {"saved, with a background", true, "/b/room.usf",
         {"Spectrum File: /home/op/Spectra/soil 7.usf", "Background File: /b/room.usf",
          "Acquisition Time = 3725 seconds = 62.08 minutes", "", "Isotopes Found:"}},
        {"not saved, no background", false, "",
         {"Spectrum File: (spectrum not saved)", "Acquisition Time = 3725 seconds = 62.08 minutes", "",
          "Isotopes Found:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryReportInputs in = inputs();
        in.header.spectrumFromFile = c.saved;
        in.header.backgroundPath = c.background;
        const std::vector<std::string> lines = texts(LibraryReport(result(), in));
        ASSERT_GE(lines.size(), c.opening.size() + 2);
        EXPECT_EQ(lines[0], "TREL MCA: Library-Based ID and Activity Report");
        EXPECT_EQ(lines[1], "");
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 2 + static_cast<long>(c.opening.size())),
                  c.opening);
        EXPECT_EQ(lines.back(), "Co-60, K-40");
    }
}

TEST(LibraryReport, TheFoundBlockFollowsQualitativeIdAndTheEfficiency) {
    struct Case {
        const char* name;
        bool qualitative;
        bool efficiency;
        std::vector<std::string> block;
    };
    // The percentage in the heading is the nuclide's yield fraction: one hit carrying the whole
    // yield gives 100.0000%.
    const std::string head = "Cs-137: 1 hits out of 1 library energies; Correlation Coefficient = 100.0000%";
    const Case cases[] = {
        {"activities in dpm and Bq, per kg too", false, true,
         {head, "Calculated Activity = 19932.0000 dpm", "Calculated Activity = 79728.0000 dpm/kg",
          "Calculated Activity = 332.2000 Bq", "Calculated Activity = 1328.8000 Bq/kg", ""}},
        {"no efficiency: the primary net rate", false, false,
         {head, "Calculated Activity = 338.8041 cpm", "Calculated Activity = 1355.2165 cpm/kg", ""}},
        {"qualitative only", true, true, {head, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryReportInputs in = inputs();
        in.settings.qualitativeOnly = c.qualitative;
        LibraryAnalysisResult r = result();
        r.efficiencyAvailable = c.efficiency;
        const std::vector<std::string> lines = texts(LibraryReport(r, in));
        const auto at = std::find(lines.begin(), lines.end(), head);
        ASSERT_NE(at, lines.end());
        EXPECT_EQ(std::vector<std::string>(at, at + static_cast<long>(c.block.size())), c.block);
    }
}

// Each line is stated with its own correlation. The nuclide's Correlation Coefficient is its yield
// fraction to four places; for Co-60 that is 0.9985 / 1.998326 × 100 = 49.9668.
TEST(LibraryReport, TheLogStatesEveryLineAndBothCorrelations) {
    const std::vector<std::string> log = libraryAnalysisLog(result());
    const std::vector<std::string> expected{
        "Checking Cs-137",
        "  Peak found at 661.657, yield = 84.99%, 338.8041 cpm, peak correlation = 0.99",
        "  Correlation Coefficient = 100.0000",
        "  Peak Correlation Coefficient = 0.9877",
        "Checking Co-60",
        "  Peak found at 1173.228, yield = 99.85%, 12.2500 cpm, peak correlation = 0.71",
        "  No peak found at 1332.492, yield = 99.9826%, -1.5000 cpm, peak correlation = -0.043",
        "  Correlation Coefficient = 49.9668",
        "  Peak Correlation Coefficient = 0.7100",
        "Checking K-40",
        "  No peak found at 1460.822, yield = 10.66%, 0.2500 cpm, peak correlation = 0.1",
        "  Correlation Coefficient = 0.0000",
        "  Peak Correlation Coefficient = 0",
    };
    EXPECT_EQ(log, expected);
}

TEST(LibraryReport, TheTerseTableHoldsTheFoundNuclidesValues) {
    LibraryReportInputs in = inputs();
    // The table has one column per found nuclide only. The first row holds names and the second
    // the unit and value, using dpm when an efficiency is available and cpm otherwise. Qualitative
    // ID leaves the unit and value blank.
    TerseTable table = terseTable(result(), in);
    EXPECT_EQ(table.text, "TREL MCA: Library-Based ID and Activity Report");
    EXPECT_EQ(table.rows, (std::vector<std::vector<std::string>>{{"", "", "Cs-137"}, {"", "dpm", "19932.0000"}}));
    LibraryAnalysisResult noEfficiency = result();
    noEfficiency.efficiencyAvailable = false;
    EXPECT_EQ(terseTable(noEfficiency, in).rows[1], (std::vector<std::string>{"", "cpm", "338.8041"}));
    in.settings.qualitativeOnly = true;
    EXPECT_EQ(terseTable(result(), in).rows[1], (std::vector<std::string>{"", "", ""}));
}

TEST(LibraryReport, TheBatchTableHasEveryNuclideInTheChosenUnit) {
    using Rows = std::vector<std::vector<std::string>>;
    // The batch table lists every nuclide, not only found ones. Row 0 holds the spectrum path and
    // row 2 starts with "1". Nuclides that were not found show "--". An unknown unit name falls
    // back to cpm. An unsaved spectrum leaves the path cell empty.
    EXPECT_EQ(batchTerseTable(result(), header(), "Bq").rows,
              (Rows{{"/home/op/Spectra/soil 7.usf"}, {"", "units", "Cs-137", "Co-60", "K-40"}, {"1", "Bq", "332.2000", "--", "--"}}));
    EXPECT_EQ(batchTerseTable(result(), header(), "cpm").rows[2], (std::vector<std::string>{"1", "cpm", "338.8041", "--", "--"}));
    EXPECT_EQ(batchTerseTable(result(), header(), "furlongs").rows[2][1], "cpm");
    ReportHeaderInputs unsaved = header();
    unsaved.spectrumFromFile = false;
    EXPECT_EQ(batchTerseTable(result(), unsaved, "dpm").rows[0], (std::vector<std::string>{""}));
}

TEST(LibraryReport, TheUnattendedListHoldsTheFoundNuclidesRoundedPrimaryRates) {
    // Only the found nuclide is listed, and 338.80412 rounds to 339.
    EXPECT_EQ(libraryFindings(result()), (std::vector<LibraryFinding>{{"Cs-137", 339}}));
}

}  // namespace
}  // namespace mca
