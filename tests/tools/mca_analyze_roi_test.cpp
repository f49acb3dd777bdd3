// mca-analyze roi as a user runs it: the reports and the JSON table on a small spectrum written by
// the test, the background, Strip Compton, negative-as-zero, efficiency and report options, and
// every kind of bad input ending with exit status 2 and one line.
#include "spectrumio/spectrum_file_writer.h"

#include "analyze_tool.h"

#include "core/atomic_file.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace mca {
namespace {

using testing::analyze;
using testing::ToolRun;

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The elements of the JSON array that opens at `at` (just after its '['), each as its text.
std::vector<std::string> arrayElements(const std::string& json, std::size_t at) {
    std::vector<std::string> elements;
    std::size_t start = at;
    int depth = 0;
    bool inString = false;
    for (std::size_t i = at; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        } else if ((c == ',' || c == ']') && depth == 0) {
            elements.push_back(json.substr(start, i - start));
            if (c == ']') break;
            start = i + 1;
        }
    }
    return elements;
}

// The twelve texts of a result entry, unquoted (none of the fixture's texts holds an escape).
std::vector<std::string> textsOf(const std::string& entry) {
    const std::string opening = "{\"texts\":[";
    if (entry.rfind(opening, 0) != 0) return {};
    std::vector<std::string> texts;
    for (const std::string& t : arrayElements(entry, opening.size())) texts.push_back(t.substr(1, t.size() - 2));
    return texts;
}

// A .roi file: the header line, then one line per slot from slot 1.
std::string roiFile(const std::vector<std::string>& slots) {
    std::string text = "ROI#,Name,chn Start,chn End,kev Start,keV End,\"\",Center keV,Center Chn\r\n";
    for (const std::string& s : slots) text += s + "\r\n";
    return text;
}

// An .EfR file holding slot 1's record: nuclide, line, ROI eff (column 9), ROI NC eff (column 16).
std::string efficiencyFile(const std::string& efficiency, const std::string& ncEfficiency) {
    std::vector<std::string> header(30), record(30);
    for (std::size_t c = 0; c < header.size(); ++c) header[c] = std::to_string(c);
    header[0] = "Nuclide 0";
    record[0] = "Cs-137";
    record[1] = "661.7 keV @ 85.1%";
    record[9] = efficiency;
    record[16] = ncEfficiency;
    std::string text;
    for (const auto* line : {&header, &record}) {
        for (std::size_t c = 0; c < line->size(); ++c) text += (c ? "," : "") + (*line)[c];
        text += "\r\n";
    }
    return text;
}

// 1024 channels at 1 keV per channel counted for 300 s: 2 counts in every channel but a peak of
// 102 counts in channels 500..504. ROI 1 "Peak" covers the peak (its file channels are stale and
// come again from its energies), ROI 2 "Flat" 10 channels of continuum, ROI 3 the same unnamed;
// the other slots are empty. The background counts 6 in every channel over 600 s: 3 counts per
// channel in 300 s.
class RoiTool : public ::testing::Test {
protected:
    RoiTool() {
        w.state.edition = *editionFromTitle("TREL MCA");
        w.state.channelCount = 1024;
        record = testing::oneKeVPerChannelRecord();
        RecomputeEnergyCalibration(calibration, record);
        auto& counts = w.session(1).spectrum.counts;
        for (std::size_t i = 1; i < 1024; ++i) counts[i] = i >= 500 && i <= 504 ? 102.0 : 2.0;
        save(spectrum, "300");
        for (std::size_t i = 1; i < 1024; ++i) counts[i] = 6.0;
        save(background, "600");
        writeFileAtomically(roiSet, roiFile({"1,Peak,10,14,500,504,,,", "2,Flat,,,200,209,,,", ",,,,300,309,,,"}));
    }

    void save(const std::filesystem::path& path, const std::string& seconds) {
        w.screen.elapsedTime = seconds;
        SpectrumFileSources sources{w, 1, record, nullptr, calibration, {}, {}, {}, {}};
        SaveSpectrumFile(sources, path);
    }

    std::string roiArguments(const std::string& options) const {
        return "roi " + quoted(spectrum) + " --roi " + quoted(roiSet) + " " + options;
    }

    // The texts of every slot in use, or the reason they could not be had.
    std::vector<std::vector<std::string>> table(const std::string& options) const {
        const ToolRun run = analyze(roiArguments("--json " + options));
        EXPECT_EQ(run.status, 0) << run.out;
        const std::string opening = "{\"results\":[";
        EXPECT_EQ(run.out.rfind(opening, 0), 0u) << run.out;
        std::vector<std::vector<std::string>> rows;
        for (const std::string& entry : arrayElements(run.out, opening.size())) rows.push_back(textsOf(entry));
        return rows;
    }

    testing::TestWorkstation t;
    Workstation& w = *t;
    DetectorRecord record;
    EnergyCalibration calibration;
    std::filesystem::path spectrum = t.app() / "sample.usf";
    std::filesystem::path background = t.app() / "bkg.usf";
    std::filesystem::path roiSet = t.app() / "lab.roi";
};

using Texts = std::vector<std::string>;

TEST_F(RoiTool, JsonHoldsFiftySlotsNullWhereUnusedAndTwelveTextsElsewhere) {
    const ToolRun run = analyze(roiArguments("--json --no-compensated"));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - 3), "]}\n");
    const std::string opening = "{\"results\":[";
    ASSERT_EQ(run.out.rfind(opening, 0), 0u) << run.out;
    const std::vector<std::string> entries = arrayElements(run.out, opening.size());
    ASSERT_EQ(entries.size(), 50u);
    for (std::size_t i = 3; i < entries.size(); ++i) EXPECT_EQ(entries[i], "null") << "slot " << i + 1;
    // G = 5 x 102, t = 5 minutes; no background, no Compton, no efficiency: 100 %.
    EXPECT_EQ(textsOf(entries[0]), (Texts{"Peak", ", ", "500 to 504", "510", "300", "0", "0", "102", "100", "102", "0",
                                          "4.51664"}));
    EXPECT_EQ(textsOf(entries[1]),
              (Texts{"Flat", ", ", "200 to 209", "20", "300", "0", "0", "4", "100", "4", "0", "0.894427"}));
    EXPECT_EQ(textsOf(entries[2]), (Texts{"", ", ", "300 to 309", "20", "300", "0", "0", "4", "100", "4", "0", "0.894427"}));
}

// Strip Compton takes (E - S) / 10 x (L + R) off with the 5-channel sums beside each edge; the
// negative-as-zero option zeroes a negative activity but keeps the negative net cpm.
TEST_F(RoiTool, StripComptonAndNegativeAsZeroChangeTheirColumns) {
    const auto plain = table("--no-compensated");
    const auto stripped = table("--no-compensated --strip-compton");
    ASSERT_EQ(stripped.size(), 50u);
    EXPECT_EQ(plain[0][6], "0");
    EXPECT_EQ(stripped[0][6], "8");   // 4 / 10 x (10 + 10)
    EXPECT_EQ(stripped[0][7], "100.4");
    EXPECT_EQ(stripped[0][9], "100.4");
    EXPECT_EQ(stripped[1][6], "18");  // 9 / 10 x (10 + 10)

    const std::string withBackground = "--no-compensated --background " + quoted(background);
    const auto negative = table(withBackground);
    const auto zeroed = table(withBackground + " --negative-as-zero");
    ASSERT_EQ(zeroed.size(), 50u);
    EXPECT_EQ(negative[1][5], "30");
    EXPECT_EQ(negative[1][7], "-2");
    EXPECT_EQ(negative[1][9], "-2");
    EXPECT_EQ(zeroed[1][7], "-2");
    EXPECT_EQ(zeroed[1][9], "0");
    EXPECT_EQ(zeroed[0][9], negative[0][9]);   // a positive activity stays
}

// MDA only with a background: Rb = B / Tb x 60, MDA = (2.7055 + 3.2897 sqrt(Rb Tm (Tm / Tbm + 1))) / Tm.
TEST_F(RoiTool, MdaAndBackgroundLinesComeWithABackground) {
    const auto without = table("--no-compensated");
    const auto with = table("--no-compensated --background " + quoted(background));
    ASSERT_EQ(with.size(), 50u);
    EXPECT_EQ(without[1][10], "0");
    EXPECT_EQ(with[1][10], "3.66199");
    EXPECT_EQ(with[0][5], "15");
    EXPECT_EQ(with[0][10], "2.7479");

    const ToolRun report = analyze(roiArguments("--no-compensated --background " + quoted(background)));
    ASSERT_EQ(report.status, 0);
    EXPECT_NE(report.out.find("Background File: " + background.string() + "\r\n"), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("ROI Background counts = 30 counts = 6 cpm\r\nMDA = 3.66199 dpm\r\n"), std::string::npos)
        << report.out;
    const ToolRun plain = analyze(roiArguments("--no-compensated"));
    EXPECT_EQ(plain.out.find("ROI Background counts"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("Background File: (no background was subtracted)\r\n"), std::string::npos);
}

// The smoothed background is what the analysis takes off: flat rates stay flat under smoothing,
// so on the flat ROI it makes no difference, while beside the background's last channel (where
// the moving average reaches past the counts) it does.
TEST_F(RoiTool, TheSmoothedBackgroundIsTheOneTakenOff) {
    writeFileAtomically(roiSet, roiFile({"1,Flat,,,200,209,,,", "2,Top,,,1010,1022,,,"}));
    const std::string withBackground = "--no-compensated --background " + quoted(background);
    const auto raw = table(withBackground);
    const auto smoothed = table(withBackground + " --smooth-background");
    ASSERT_EQ(smoothed.size(), 50u);
    EXPECT_EQ(smoothed[0][5], raw[0][5]);
    EXPECT_NE(smoothed[1][5], raw[1][5]);
}

// The whole report for the fixture, as the report writer saves it as text (CR LF line ends);
// the file's date follows the clock and is only checked for its place.
TEST_F(RoiTool, TheReportIsTheSimpleRoiCountReportAsText) {
    const ToolRun run = analyze(roiArguments("--no-compensated"));
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string saved = "Spectrum File saved ";
    const std::size_t at = run.out.find(saved);
    ASSERT_NE(at, std::string::npos) << run.out;
    const std::string report = run.out.substr(0, at + saved.size()) + "DATE" + run.out.substr(run.out.find("\r\n", at));
    const std::string expected =
        "TREL MCA:  Simple ROI Count Report\r\n"
        "\r\n"
        "Spectrum File: " + spectrum.string() + "\r\n"
        "Spectrum File saved DATE\r\n"
        "Background File: (no background was subtracted)\r\n"
        "Sample Description:  None\r\n"
        "Sample Quantity:  None\r\n"
        "\r\n";
    EXPECT_EQ(report.substr(0, expected.size()), expected) << report;
    const std::string rois =
        "Acquisition Time = 300 seconds = 5 minutes\r\n"
        "\r\n"
        "ROI #1 Peak\r\n"
        "ROI spans from 500 keV to 504 keV (chn 500 to chn 504)\r\n"
        "ROI Gross counts = 510 counts = 102 cpm\r\n"
        "MDA = 0 dpm\r\n"
        "\r\n"
        "ROI #2 Flat\r\n"
        "ROI spans from 200 keV to 209 keV (chn 200 to chn 209)\r\n"
        "ROI Gross counts = 20 counts = 4 cpm\r\n"
        "MDA = 0 dpm\r\n"
        "\r\n";
    ASSERT_GE(report.size(), rois.size());
    EXPECT_EQ(report.substr(report.size() - rois.size()), rois) << report;
}

// The efficiency file's record for ROI 1: the NC efficiency without Strip Compton, the stripped
// one with it, and its nuclide and line in the table and the report.
TEST_F(RoiTool, EfficienciesComeFromTheEfficiencyFile) {
    const auto efr = t.app() / "lab.EfR";
    writeFileAtomically(efr, efficiencyFile("0.5", "0.25"));
    const std::string given = "--no-compensated --efr " + quoted(efr);
    const auto notStripped = table(given);
    const auto stripped = table(given + " --strip-compton");
    ASSERT_EQ(stripped.size(), 50u);
    EXPECT_EQ(notStripped[0][1], "Cs-137, 661.7 keV @ 85.1%");
    EXPECT_EQ(notStripped[0][8], "25");
    EXPECT_EQ(notStripped[0][9], "408");   // 102 cpm / 0.25
    EXPECT_EQ(stripped[0][8], "50");
    EXPECT_EQ(stripped[0][9], "200.8");    // 100.4 cpm / 0.5
    EXPECT_EQ(stripped[1][8], "100");      // no record: 100 %
    const ToolRun report = analyze(roiArguments(given));
    EXPECT_NE(report.out.find("ROI #1 Peak\r\nAssociated Nuclide: Cs-137\r\nAssociated Peak: 661.7 keV @ 85.1%\r\n"),
              std::string::npos)
        << report.out;
}

// --report activity: the ROI-Based Activity Report as text (± as its Windows-1252 byte), with the
// efficiency file standing for the set's calibration; its uncertainty in counts goes into the
// table's last column. --report count is the default.
TEST_F(RoiTool, TheActivityReportIsChosenByReport) {
    const auto efr = t.app() / "lab.EfR";
    writeFileAtomically(efr, efficiencyFile("0.5", "0.25"));
    const std::string given = "--no-compensated --efr " + quoted(efr);
    const ToolRun run = analyze(roiArguments(given + " --report activity"));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.rfind("TREL MCA:  ROI-Based Activity Report\r\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("Acquisition Time = 300 seconds = 5 minutes\r\n"
                           "Compton events have not been stripped from spectrum\r\n\r\nROI #1 Peak\r\n"),
              std::string::npos)
        << run.out;
    const std::string roi1 =
        "ROI #1 Peak\r\n"
        "Associated Nuclide: Cs-137\r\n"
        "Associated Peak: 661.7 keV @ 85.1%\r\n"
        "ROI spans from 500 keV to 504 keV\r\n"
        "ROI Gross counts = 510 \xB1" "22.5832 counts = 102 \xB1" "4.51664 cpm\r\n"
        "ROI Background counts = 0 counts = 0 cpm\r\n"
        "ROI Net counts = 510 counts = 102 cpm\r\n"
        "ROI efficiency = 25%\r\n"
        "Calculated Activity = 408 dpm \xB1" "22.5832\r\n"
        "No background spectrum subtracted; MDA not calculated\r\n"
        "\r\n";
    EXPECT_NE(run.out.find(roi1), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ROI #2 Flat\r\n"), std::string::npos);
    EXPECT_EQ(table(given + " --report activity")[0][11], "22.5832");

    const ToolRun count = analyze(roiArguments(given + " --report count"));
    EXPECT_EQ(count.status, 0);
    EXPECT_EQ(count.out.rfind("TREL MCA:  Simple ROI Count Report\r\n", 0), 0u) << count.out;
    EXPECT_EQ(count.out, analyze(roiArguments(given)).out);
}

// Every input the command cannot use: status 2 and one line on standard error that says why.
TEST_F(RoiTool, BadInputExitsWithTwoAndOneLine) {
    const auto dir = t.app();
    writeFileAtomically(dir / "energy.roi", roiFile({"1,A,,,5x0,504,,,"}));
    writeFileAtomically(dir / "channel.roi", roiFile({"1,A,12x,40,,,,,"}));
    writeFileAtomically(dir / "channels-only.roi", roiFile({"1,A,500,504,,,,,"}));
    writeFileAtomically(dir / "wide.roi", roiFile({"1,A,,,500,504,,,", "2,K-40,,,1440,1480,,,"}));
    writeFileAtomically(dir / "junk.usf", std::string("\xFF\xFE,\"\r\n\x01,,,,\"", 11));
    writeFileAtomically(dir / "bad.EfR", efficiencyFile("0.5", "half"));
    w.session(1).spectrum.counts.fill(0);
    save(dir / "empty.usf", "300");
    record[field::kName] = "HPGe";
    save(dir / "other.usf", "600");
    record[field::kFirstEnergy] = "";
    record[field::kFirstChannel] = "";
    record[field::kFirstEnergy + 1] = "";
    record[field::kFirstChannel + 1] = "";
    calibration = EnergyCalibration{};
    w.session(1).spectrum.counts.fill(2);
    save(dir / "uncalibrated.usf", "300");

    const std::string s = quoted(spectrum);
    const std::string r = " --roi " + quoted(roiSet);
    struct Case {
        const char* name;
        std::string arguments;
        std::string says;
    };
    const Case cases[] = {
        {"unknown flag", s + r + " --frob", "mca-analyze roi: unknown option '--frob'"},
        {"--roi without its file", s + " --roi", "mca-analyze roi: --roi needs a file"},
        {"--efr followed by a flag", s + r + " --efr --json", "mca-analyze roi: --efr needs a file"},
        {"no --roi", s, "mca-analyze roi: no ROI set given (--roi SET.roi)"},
        {"--report without its choice", s + r + " --report", "mca-analyze roi: --report needs count or activity"},
        {"unknown report", s + r + " --report summary",
         "mca-analyze roi: --report takes count or activity, not 'summary'"},
        {"activity report without efficiencies", s + r + " --report activity",
         "mca-analyze roi: --report activity needs an efficiency file (--efr FILE.EfR)"},
        {"no spectrum", r, "mca-analyze roi: no spectrum file given"},
        {"two spectra", s + " " + s + r, "mca-analyze roi: one spectrum only"},
        {"missing spectrum", quoted(dir / "none.usf") + r, (dir / "none.usf").string()},
        {"damaged spectrum", quoted(dir / "junk.usf") + r, (dir / "junk.usf").string() + ": line 1: "},
        {"uncalibrated spectrum", quoted(dir / "uncalibrated.usf") + r,
         (dir / "uncalibrated.usf").string() + ": Energy Calibration must be performed before using Regions of Interest."},
        {"empty spectrum", quoted(dir / "empty.usf") + r,
         "Spectrum must contain data to perform ROI-based quantitative analysis!"},
        {"missing ROI set", s + " --roi " + quoted(dir / "none.roi"), "Cannot read " + (dir / "none.roi").string()},
        {"energy not a number", s + " --roi " + quoted(dir / "energy.roi"),
         (dir / "energy.roi").string() + ": '5x0' is not a valid floating point value"},
        {"channel not an integer", s + " --roi " + quoted(dir / "channel.roi"),
         (dir / "channel.roi").string() + ": '12x' is not a valid integer value"},
        {"slot without energies", s + " --roi " + quoted(dir / "channels-only.roi"),
         (dir / "channels-only.roi").string() + ": ROI 1: '' is not a valid floating point value"},
        {"set beyond the spectrum's channels", s + " --roi " + quoted(dir / "wide.roi"),
         (dir / "wide.roi").string() + ": ROI 2 spans 1440 to 1480 keV, outside the -0.5 to 1024 keV of the "
                                       "spectrum's 1024 channels"},
        {"missing background", s + r + " --background " + quoted(dir / "none.usf"), (dir / "none.usf").string()},
        {"background of another detector", s + r + " --background " + quoted(dir / "other.usf"),
         "Spectrum taken using different detector.  Cannot be loaded as background."},
        {"missing efficiency file", s + r + " --efr " + quoted(dir / "none.EfR"), "Cannot read " + (dir / "none.EfR").string()},
        {"set file as efficiency file", s + r + " --efr " + quoted(roiSet), "not an ROI efficiency file"},
        {"efficiency not a number", s + r + " --efr " + quoted(dir / "bad.EfR"),
         (dir / "bad.EfR").string() + ": ROI 1: 'half' is not a valid floating point value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = analyze("roi " + c.arguments, true);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
        EXPECT_EQ(analyze("roi " + c.arguments).out, "");
    }
}

// A measured spectrum (8192 channels summed into 4096, its own calibration): the K-40 line at
// 1460.8 keV stands above the continuum beside it.
TEST_F(RoiTool, MeasuredSpectrum) {
    const char* shared = std::getenv("MCA_SHARED_DATA");
    if (!shared) GTEST_SKIP() << "MCA_SHARED_DATA is not set";
    const auto path = std::filesystem::path(shared) / "becquerel" / "Mendocino_07-10-13_Acq-10-10-13.Spe";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
    spectrum = path;
    writeFileAtomically(roiSet, roiFile({"1,K-40,,,1440,1480,,,"}));
    const auto rows = table("--no-compensated --strip-compton");
    ASSERT_EQ(rows.size(), 50u);
    ASSERT_EQ(rows[0].size(), 12u);
    EXPECT_EQ(rows[0][2], "1440 to 1480");
    EXPECT_GT(std::stod(rows[0][3]), std::stod(rows[0][6]));   // gross above the Compton continuum
    EXPECT_GT(std::stod(rows[0][7]), 0);
}

}  // namespace
}  // namespace mca
