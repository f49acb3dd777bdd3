// The "Shape and Efficiency Calibration Report" of a three-slot calibration, compared in full with
// its golden files as rich text and as plain text.
#include "shape/shape_report.h"

#include "report/report_files.h"
#include "support/golden_file.h"
#include "support/report_headers.h"

#include <gtest/gtest.h>

namespace mca {
namespace {

using namespace shape_field;

// Three sources are given as text cells, the way a user would enter them. The baseline cells copy
// the region edges.
ShapeCalibration threeSources() {
    ShapeCalibration cal;
    struct Slot {
        const char* channel;
        const char* keV;
        const char* fwhmKeV;
        const char* relative;
        const char* sigma;
        const char* left;
        const char* right;
        const char* nuclide;
        const char* line;
        const char* applied;
        const char* dpm;
        const char* grossCpm;
        const char* netCpm;
        const char* peakEff;
        const char* absEff;
    };
    const Slot slots[] = {
        {"119", "59.54", "13.9", "0.23345", "11.8", "83", "155", "Am-241", "59.54 keV @ 35.78%", "2000", "120000",
         "3500.5", "3250.25", "0.0270854", "0.0757"},
        {"1323", "661.7", "46.2", "0.069820", "39.2", "1205", "1441", "Cs-137", "661.7 keV @ 84.99%", "3000", "180000",
         "2150", "1990.3", "0.0110572", "0.01301"},
        {"2665", "1332", "65.9", "0.049475", "55.9", "2497", "2833", "Co-60", "1332 keV @ 99.98%", "5000", "300000",
         "2050", "1888.1", "0.00629", "0.00629126"},
    };
    int s = 1;
    for (const Slot& slot : slots) {
        const std::pair<int, const char*> cells[] = {
            {kChannel, slot.channel},    {kEnergy, slot.keV},          {kFwhmKeV, slot.fwhmKeV},
            {kRelativeFwhm, slot.relative}, {kSigma, slot.sigma},      {kLeftEdge, slot.left},
            {kRightEdge, slot.right},    {kBaselineStart, slot.left},  {kBaselineEnd, slot.right},
            {kNuclide, slot.nuclide},    {kLine, slot.line},           {kAppliedActivity, slot.applied},
            {kUnits, "Bq"},              {kAppliedDpm, slot.dpm},      {kGrossCpm, slot.grossCpm},
            {kNetCpm, slot.netCpm},      {kPeakEfficiency, slot.peakEff}, {kAbsoluteEfficiency, slot.absEff}};
        // Writes each field's text into slot s, and slots count up from 1.
        for (const auto& [f, text] : cells) cal.cell(s, f) = text;
        ++s;
    }
    // The result is not checked here; the golden test asserts cal.valid instead.
    ApplyShapeCalibration(cal);
    return cal;
}

// A fixed header, performance time and energy calibration (k 0.5, d 0.1), so the report's text
// never changes between runs.
ShapeReportInputs inputs() {
    ShapeReportInputs in;
    in.header = testing::calibrationSourceHeader("3600");
    in.header.sampleDescription = "Mixed source";
    in.performed = DateTime{2026, 3, 20, 10, 15, 0, 0};
    in.calibration.pointCount = 2;
    in.calibration.k = 0.5;
    in.calibration.d = 0.1;
    in.calibration.linearQuality = 1;
    in.calibration.linearValid = true;
    return in;
}

TEST(ShapeReport, MatchesItsGoldenFiles) {
    const ShapeCalibration cal = threeSources();
    ASSERT_TRUE(cal.valid);
    const ReportBuilder report = shapeCalibrationReport(cal, inputs());
    EXPECT_EQ(report.caption(), "TREL MCA: Shape and Efficiency Report");
    EXPECT_EQ(report.defaultFileName(), "Shape and Efficiency Report");
    // Checks the first paragraph's style against the second's before the byte comparisons.
    EXPECT_EQ(report.paragraphs().front().style, (ReportStyle{12, true}));
    EXPECT_EQ(report.paragraphs()[1].style, (ReportStyle{8, false}));
    // The same paragraphs must match byte for byte in both output formats.
    testing::expectMatchesGolden("shape_report.rtf", rtfReportBytes(report.paragraphs()));
    testing::expectMatchesGolden("shape_report.txt", textReportBytes(report.paragraphs()));
}

// The report lists slots until the first empty one and names the width model in use.
TEST(ShapeReport, StopsAtTheFirstEmptySlotAndNamesTheWidthModel) {
    ShapeCalibration cal = threeSources();
    // table[2] is slot 2, the Cs-137 slot. Slot 3 stays filled, but the report stops at slot 2, so
    // only Am-241 is listed.
    cal.table[2].fill(std::string());
    ShapeReportInputs in = inputs();
    // Choosing the energy model should add the line that names it.
    in.widthModel = ShapeWidthModel::Energy;
    const ReportBuilder report = shapeCalibrationReport(cal, in);
    int nuclides = 0;
    bool named = false;
    for (const ReportParagraph& p : report.paragraphs()) {
        // Counts one paragraph per listed slot.
        nuclides += p.text.starts_with("Associated Nuclide: ") ? 1 : 0;
        named = named || p.text == "Peak widths in use: fitted against energy";
    }
    EXPECT_EQ(nuclides, 1);
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace mca
