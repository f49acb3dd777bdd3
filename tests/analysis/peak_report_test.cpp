// The peak report: its lines and formats in full against golden files, and the cases that change
// what a block holds (unidentified peaks, efficiency and activity lines, units, captions).
#include "analysis/peak_report.h"

#include "analysis/peak_identification.h"
#include "support/golden_file.h"
#include "support/report_headers.h"
#include "report/report_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mca {
namespace {

ReportHeaderInputs header() { return testing::soilSampleHeader(); }

// The Compton and background values are fixed so the gross figures are simply the net plus their
// sum. For counts that is 1520 + 12.5 = 1532.5, and for rates 24.4832 + 0.201342 ≈ 24.6845.
FoundPeak peak(double keV, double channel, double net, double netCpm) {
    FoundPeak p;
    p.centroidKeV = keV;
    p.centroidChannel = channel;
    p.regionStartKeV = keV - 21.456;
    p.regionEndKeV = keV + 23.5;
    p.fwhm = 7.04225352112676;
    p.netCounts = net;
    p.netCpm = netCpm;
    p.comptonCounts = 1520;
    p.comptonCpm = 24.4832;
    p.backgroundCounts = 12.5;
    p.backgroundCpm = 0.201342;
    p.grossCounts = net + 1532.5;
    p.grossCpm = netCpm + 24.6845;
    return p;
}

// Three library rows. Co-60's row carries two different energies, while the rows for Cs-137 and
// K-40 repeat the same energy.
std::vector<SearchRow> library() {
    return {{"Cs-137", "661.657", "661.657", "0.8499", "84.99"},
            {"Co-60", "1332.492", "1173.228", "0.999826", "99.9826"},
            {"K-40", "1460.822", "1460.822", "0.1066", "10.66"}};
}

// Four peaks: Cs-137, Co-60's secondary and primary lines, and one matched by nothing.
FoundPeakList identifiedPeaks() {
    // With a 15 keV window, 661.7, 1173 and 1333 each land near a library energy, while 2000 keV
    // matches nothing and stays unidentified. IdentifyPeaks writes the labels into peaks in place.
    FoundPeakList peaks{peak(661.7, 284, 21034.5, 338.804), peak(1173, 490, 9000.1, 144.968),
                        peak(1333, 554, 8000.3, 128.864), peak(2000, 823, 310.2, 4.99651)};
    IdentificationSettings id;
    id.window = {IdWindowRule::KeV, 15, 3};
    IdentifyPeaks(peaks, PeakAnalysisInput{}, id, library());
    return peaks;
}

PeakReportInputs inputs() {
    PeakReportInputs in;
    in.header = header();
    in.identification.window = {IdWindowRule::KeV, 15, 3};
    in.efficiency.roiEfficiencyPresent = true;
    // A two-point ROI efficiency table, enough for the report to state efficiencies and
    // activities.
    in.efficiency.roiTable = {{200, 0.05, false}, {600, 0.02, false}};
    return in;
}

std::vector<std::string> texts(const ReportBuilder& report) {
    std::vector<std::string> lines;
    for (const ReportParagraph& p : report.paragraphs()) lines.push_back(p.text);
    return lines;
}

long countStarting(const std::vector<std::string>& lines, const std::string& start) {
    // rfind from position 0 can only match at the start, so this counts the lines that begin with
    // start.
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

TEST(PeakReport, MatchesTheGoldenReport) {
    PeakReportInputs in = inputs();
    in.header.useSampleQuantity = true;
    in.header.sampleQuantity = "0.25";
    in.header.sampleUnits = "kg";
    // An empty text makes the report fill in its defaults, as the golden files expect.
    in.sqrtToFwhmText = "";   // filled with the defaults
    // The first, second and fifth unit flags are set, unlike the dpm-only default used by the
    // other tests.
    in.units = {true, true, false, false, true, false, false, false};
    const ReportBuilder report = PeakReport(identifiedPeaks(), library(), in);
    testing::expectMatchesGolden("peak_report.txt", textReportBytes(report.paragraphs()));
    testing::expectMatchesGolden("peak_report.rtf", rtfReportBytes(report.paragraphs()));
}

TEST(PeakReport, UnidentifiedPeakAndOneActivityLinePerNuclideWithDpmOnly) {
    const std::vector<std::string> lines = texts(PeakReport(identifiedPeaks(), library(), inputs()));
    EXPECT_EQ(countStarting(lines, "UNIDENTIFIED"), 1);
    // Only Cs-137 and Co-60 get an activity line. Co-60 gets just one even though two of its peaks
    // were found.
    EXPECT_EQ(countStarting(lines, "Calculated Activity = "), 2);   // Cs-137 and Co-60
    EXPECT_EQ(countStarting(lines, "The peak at 2000 keV"), 0);
    EXPECT_EQ(countStarting(lines, "The peak at 1173 keV"), 0);      // a secondary entry
    EXPECT_EQ(countStarting(lines, "Confirmatory peak corresponding to 1173.228 keV"), 1);
    // Only Co-60's secondary line produces a confirmatory line; Cs-137's single line produces
    // none.
    EXPECT_EQ(countStarting(lines, "Confirmatory peak"), 1);         // not for Cs-137's single line
    EXPECT_EQ(countStarting(lines, "There were 4 peaks found"), 1);
}

TEST(PeakReport, NoEfficiencyLinesForQualitativeIdOrWithoutCalibration) {
    PeakReportInputs qualitative = inputs();
    qualitative.qualitativeIdOnly = true;
    PeakReportInputs uncalibrated = inputs();
    uncalibrated.efficiency = {};
    // Qualitative ID and a missing efficiency calibration both remove the efficiency and activity
    // lines, while the net-count lines stay.
    for (const PeakReportInputs& in : {qualitative, uncalibrated}) {
        const std::vector<std::string> lines = texts(PeakReport(identifiedPeaks(), library(), in));
        EXPECT_EQ(countStarting(lines, "Absolute Efficiency"), 0);
        EXPECT_EQ(countStarting(lines, "Calculated Activity"), 0);
        EXPECT_EQ(countStarting(lines, "Net peak counts = "), 2);
    }
}

// A label naming a nuclide the library no longer holds states the match only.
TEST(PeakReport, NuclideMissingFromTheLibraryGetsTheMatchLineOnly) {
    FoundPeakList peaks = identifiedPeaks();
    // Only the Co-60 row remains, while the peaks keep the labels given against the full library.
    const std::vector<SearchRow> reloaded{library()[1]};
    const std::vector<std::string> lines = texts(PeakReport(peaks, reloaded, inputs()));
    EXPECT_EQ(countStarting(lines, "The peak at 661.7 keV is probably Cs-137"), 1);
    EXPECT_EQ(countStarting(lines, "The yield for Cs-137"), 0);
    EXPECT_EQ(countStarting(lines, "The yield for Co-60 at 1333 keV is 99.9826%"), 1);
}

TEST(PeakReport, RuleLines) {
    struct Case {
        IdWindowRule rule;
        const char* line;
    };
    for (const Case& c : {Case{IdWindowRule::KeV, "Peak identified if library energy within ±12.5 keV"},
                          Case{IdWindowRule::Percent, "Peak identified if library energy within ±2.5 %"},
                          Case{IdWindowRule::Area, "Peak identified if library energy within peak area"},
                          Case{IdWindowRule::Fwhm, "Peak identified if library energy within peak FWHM"}}) {
        PeakReportInputs in = inputs();
        // The keV rule prints the first number and the percent rule the second; the area and FWHM
        // rules print neither.
        in.identification.window = {c.rule, 12.5, 2.5};
        EXPECT_EQ(countStarting(texts(PeakReport({}, library(), in)), c.line), 1) << c.line;
    }
}

TEST(PeakReport, CaptionTitleAndFileNameByEdition) {
    struct Case {
        const char* title;
        const char* caption;
        const char* firstLine;
    };
    // Two of the editions put two spaces after the colon in the caption, yet the report's first
    // line always has one. The default file name does not depend on the edition.
    for (const Case& c : {Case{"VORA-II MCA", "VORA-II MCA: Peak-Based ID and Activity Report",
                               "VORA-II MCA: Peak-Based ID and Activity Report"},
                          Case{"TREL MCA", "TREL MCA:  Peak-Based ID and Activity Report",
                               "TREL MCA: Peak-Based ID and Activity Report"},
                          Case{"OSKA MCA", "OSKA MCA:  Peak-Based ID and Activity Report",
                               "OSKA MCA: Peak-Based ID and Activity Report"}}) {
        PeakReportInputs in = inputs();
        in.header.edition = *editionFromTitle(c.title);
        const ReportBuilder report = PeakReport({}, library(), in);
        EXPECT_EQ(report.caption(), c.caption);
        EXPECT_EQ(report.defaultFileName(), "Peak Report");
        ASSERT_FALSE(report.paragraphs().empty());
        EXPECT_EQ(report.paragraphs()[0].text, c.firstLine);
        // The first paragraph uses the title point size with the flag set.
        EXPECT_EQ(report.paragraphs()[0].style, (ReportStyle{kTitlePoints, true}));
    }
}

}  // namespace
}  // namespace mca
