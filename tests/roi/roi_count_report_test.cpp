// The Simple ROI Count Report from the results of a small analysis: kept in golden files as RTF
// and text, and its file-only version without the MDA lines.
#include "roi/roi_count_report.h"

#include "core/atomic_file.h"
#include "report/report_files.h"
#include "support/golden_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace mca {
namespace {

// Channels 0..60 hold 10 counts, and a peak of 10, 30, 50, 30, 10 sits on channels 20..24. The
// Cs-137 window therefore holds 20 + 40 + 60 + 40 + 20 = 180 gross counts.
std::vector<double> fixtureCounts() {
    std::vector<double> counts(4096, 0.0);
    for (int k = 0; k <= 60; ++k) counts[static_cast<std::size_t>(k)] = 10;
    const double peak[] = {10, 30, 50, 30, 10};
    for (std::size_t i = 0; i < 5; ++i) counts[20 + i] += peak[i];
    return counts;
}

// Energies are 1.5 keV per channel, written with std::to_string, so channel 20 becomes 30.000000.
void setWindow(Roi& roi, const char* name, int s, int e) {
    roi.name = name;
    roi.startChannel = std::to_string(s);
    roi.endChannel = std::to_string(e);
    roi.startEnergy = std::to_string(s * 1.5);
    roi.endEnergy = std::to_string(e * 1.5);
}

struct Fixture {
    std::vector<double> counts = fixtureCounts();
    // A flat background rate of 0.1 per channel, passed on only when the fixture is built with
    // background.
    std::vector<double> rate = std::vector<double>(4096, 0.1);
    RoiSet set;
    RoiAnalysisInput input;
    RoiCountReportInputs report;

    // The flag decides whether the background rate, its file path and its modification time go
    // into the inputs. Everything else is the same in both versions.
    explicit Fixture(bool background) {
        set.name = "soil.roi";
        setWindow(set.slot(1), "Cs-137", 20, 24);
        setWindow(set.slot(2), "", 30, 40);            // unnamed: analysed, not reported
        // Slot 3 stays empty, and slot 4 starts on the channel where slot 2 ends.
        setWindow(set.slot(4), "Continuum", 40, 50);
        input.counts = counts;
        if (background) input.backgroundRate = rate;
        input.backgroundSeconds = 600;
        input.seconds = 300;
        input.channelCount = 256;
        input.options = {false, true, false};
        input.efficiencies[0] = RoiEfficiency{"Cs-137", "661.66", "0.0125", "0.02"};
        // The edition read from this title supplies the caption's prefix that the golden test
        // checks.
        report.header.edition = *editionFromTitle("VORA-II MCA");
        report.header.instrumentSerial = "200017";
        report.header.detectorSerial = "N-77";
        report.header.detectorManufacturer = "Acme";
        report.header.detectorDescription = "2x2 NaI";
        report.header.cableLength = "6";
        report.header.cableUnits = "ft.";
        report.header.operatingVoltage = "850";
        report.header.threshold = "50";
        report.header.coarseGainText = "15";
        report.header.elapsedSecondsText = "300";
        report.header.elapsedSeconds = 300;
        if (background) {
            report.header.backgroundPath = "/home/op/Spectra/bkg.usf";
            report.header.backgroundModified = DateTime{2026, 3, 4, 9, 5, 7, 0};
        }
        report.seconds = 300;
        report.backgroundLoaded = background;
    }

    // Analyses the set afresh on each call and formats the results into the report.
    ReportBuilder build() const {
        return SimpleRoiCountReport(analyseRoiSet(set, input), set, input.efficiencies, report);
    }
};

// Compares the RTF and text renderings byte for byte with stored golden files. Any change to the
// report's wording or layout therefore needs new golden files.
TEST(SimpleRoiCountReport, GoldenWithBackground) {
    const ReportBuilder report = Fixture(true).build();
    EXPECT_EQ(report.caption(), "VORA-II Simple ROI Count Report");
    EXPECT_EQ(report.defaultFileName(), "ROI Report");
    testing::expectMatchesGolden("simple_roi_count_report.rtf", rtfReportBytes(report.paragraphs()));
    testing::expectMatchesGolden("simple_roi_count_report.txt", textReportBytes(report.paragraphs()));
}

// rfind from position 0 can match only at the start, which makes this a prefix test.
bool hasLineStartingWith(const ReportBuilder& report, const std::string& start) {
    for (const ReportParagraph& p : report.paragraphs()) {
        if (p.text.rfind(start, 0) == 0) return true;
    }
    return false;
}

// Without background, the background-count lines are left out, the MDA line reads 0 and the
// background file line says none was subtracted.
TEST(SimpleRoiCountReport, WithoutBackgroundNoBackgroundLinesAndMdaZero) {
    const ReportBuilder report = Fixture(false).build();
    EXPECT_FALSE(hasLineStartingWith(report, "ROI Background counts"));
    EXPECT_TRUE(hasLineStartingWith(report, "MDA = 0 dpm"));
    EXPECT_TRUE(hasLineStartingWith(report, "Background File: (no background was subtracted)"));
}

// The written file must equal, byte for byte, the in-memory report built with mdaLines turned off.
TEST(SimpleRoiCountReport, FileVersionLeavesOutTheMdaLines) {
    const Fixture f(true);
    const auto path = std::filesystem::temp_directory_path() / "simple_roi_count_report_test.rtf";
    writeSimpleRoiCountReport(path, analyseRoiSet(f.set, f.input), f.set, f.input.efficiencies, f.report);
    const auto written = readFileIfExists(path);
    // The file is removed before the assertion, so a failed read still leaves nothing behind in
    // the temp folder.
    std::filesystem::remove(path);
    ASSERT_TRUE(written.has_value());
    RoiCountReportInputs withoutMda = f.report;
    withoutMda.mdaLines = false;
    const ReportBuilder expected =
        SimpleRoiCountReport(analyseRoiSet(f.set, f.input), f.set, f.input.efficiencies, withoutMda);
    EXPECT_EQ(*written, rtfReportBytes(expected.paragraphs()));
    // The MDA lines are gone, but the background lines stay.
    EXPECT_EQ(written->find("MDA ="), std::string::npos);
    EXPECT_NE(written->find("ROI Background counts"), std::string::npos);
}

}  // namespace
}  // namespace mca
