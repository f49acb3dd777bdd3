// The "Efficiency Calibration Report" of a known ROI in kBq, a known ROI in dpm and an unknown
// ROI, compared in full with its golden files as rich text and as plain text.
#include "roi/roi_efficiency_report.h"

#include "report/report_files.h"
#include "support/golden_file.h"
#include "support/report_headers.h"

#include <gtest/gtest.h>

namespace mca {
namespace {

namespace col = efficiency_column;

// Builds a record in which the line text is in both line columns and a fixed live time, counts and
// efficiencies are filled in, so records differ only in nuclide, units, activity, dpm and the
// unknown flag.
RoiEfficiencyRecord record(const char* nuclide, const char* line, const char* units, const char* input,
                           const char* dpm, const char* unknown) {
    RoiEfficiencyRecord r{};
    r[col::kNuclide] = nuclide;
    r[col::kLine] = line;
    r[col::kLineCopy] = line;
    r[col::kUnits] = units;
    r[col::kInputActivity] = input;
    r[col::kDpm] = dpm;
    r[col::kUnknown] = unknown;
    r[col::kLiveTime] = "600";
    const char* counts[] = {"12000", "1200", "1500", "150", "2000", "200", "8500", "850"};
    // The eight count values fill eight consecutive columns starting at kGross.
    for (int k = 0; k < 8; ++k) r[static_cast<std::size_t>(col::kGross + k)] = counts[k];
    r[col::kAbsEfficiency] = "0.00833333333333333";
    r[col::kAbsNcEfficiency] = "0.0101960784313725";
    // The ROI efficiency is the last count, 850, over 120000 dpm: 850 / 120000 = 0.00708333.
    r[col::kRoiEfficiency] = "0.00708333333333333";
    // Each absolute value is its ROI value divided by 0.85 (0.00708333 / 0.85 = 0.00833333 and
    // 0.00866667 / 0.85 = 0.0101961), the same for every record whatever its line's yield.
    r[col::kRoiNcEfficiency] = "0.00866666666666667";
    return r;
}

TEST(RoiEfficiencyReport, MatchesItsGoldenFiles) {
    RoiSet set;
    set.name = "Lab.roi";
    // Slots 1 to 3 have centres, but slot 4 has no centre energy or channel, so the report shows a
    // ROI without a calibration.
    set.slot(1) = {"1", "Am", "110", "130", "55", "65", "", "60", "120"};
    set.slot(2) = {"2", "Cs", "1300", "1350", "650", "675", "", "662.5", "1325"};
    set.slot(3) = {"3", "Mystery", "2000", "2040", "1000", "1020", "", "1010", "2020"};
    set.slot(4) = {"4", "not calibrated", "3000", "3010", "1500", "1505", "", "", ""};
    RoiEfficiencyTable table;
    // The dpm case has units "0" and no input activity, only a dpm value; the unknown flag "0"
    // marks it as known.
    table[0] = record("Am-241", "59.54 keV @ 35.78%", "0", "", "120000", "0");
    // Units "5" with input "2" is the kBq case; here the unknown flag is left empty rather than
    // "0".
    table[1] = record("Cs-137", "661.7 keV @ 85.1%", "5", "2", "120000", "");
    // The unknown ROI has neither dpm nor activity, and the lines below give it its own
    // efficiencies.
    table[2] = record("Unknown", "1000 keV @ 50%", "5", "", "", "1");
    table[2][col::kAbsEfficiency] = "0.0202";
    table[2][col::kAbsNcEfficiency] = "0.0202";
    table[2][col::kRoiEfficiency] = "0.0101";
    table[2][col::kRoiNcEfficiency] = "0.0101";

    RoiEfficiencyReportInputs in;
    in.header = testing::calibrationSourceHeader("600");
    in.performed = DateTime{2026, 3, 20, 10, 15, 0, 0};

    const ReportBuilder report = roiEfficiencyReport(set, table, in);
    EXPECT_EQ(report.caption(), "TREL MCA: Efficiency Report");
    EXPECT_EQ(report.defaultFileName(), "Efficiency Report");
    // The first paragraph differs from the caption in wording and has two spaces after the colon.
    EXPECT_EQ(report.paragraphs().front().text, "TREL MCA:  Efficiency Calibration Report");
    // Both golden files are made from the same paragraphs, so a change in the report's text breaks
    // both comparisons.
    testing::expectMatchesGolden("roi_efficiency_report.rtf", rtfReportBytes(report.paragraphs()));
    testing::expectMatchesGolden("roi_efficiency_report.txt", textReportBytes(report.paragraphs()));
}

}  // namespace
}  // namespace mca
