// mca-analyze resolution, shape-cal, shape and peaks --shape as a user runs them: a calibration
// made from one spectrum of known sources gives their activities back from another, and every
// input the commands cannot use ends them with status 2 and a line saying why.
#include "analyze_tool.h"

#include "core/atomic_file.h"
#include "support/synthetic_source_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <map>
#include <string>

namespace mca {
namespace {

using testing::analyze;
using testing::SyntheticSetup;
using testing::ToolRun;

class AnalyzeShape : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so every test gets its own folder and
    // freshly written files. The two spectra use different noise seeds, and the second has a 2400
    // s real time, so a calibration taken from the first has to hold on counts it was not fitted
    // to.
    AnalyzeShape() {
        SyntheticSetup first;
        first.noise = true;
        first.seed = 21;
        testing::writeSyntheticSourceFile(calibrationSpectrum, first);
        SyntheticSetup second;
        second.noise = true;
        second.seed = 22;
        second.realTimeSeconds = 2400;
        testing::writeSyntheticSourceFile(sampleSpectrum, second);
        // The library is the synthetic one plus two CRLF rows for Y-88: a nuclide row with a
        // 106.6-day half-life and its 1836.06 keV line at 99.2 % yield. The test that adds Y-88 to
        // the sources expects that line to have no peak in the calibration spectrum.
        writeFileAtomically(library, testing::syntheticSourceLibrary() +
                                         "Y-88,11,106.6,days,Yttrium,0,0\r\nY-88,1,\"\",1836.06,99.2,1,1\r\n");
        writeFileAtomically(sources, testing::syntheticSourcesCsv());
    }

    // Puts a space before the path and single quotes around it, so the result can be appended
    // straight to a command string.
    std::string q(const std::filesystem::path& p) const { return " '" + p.string() + "'"; }
    // Builds the full shape-cal command from the fixture's files. `extra` is appended as it stands
    // and is empty by default.
    std::string shapeCal(const std::string& extra = {}) const {
        return "shape-cal" + q(calibrationSpectrum) + " --sources" + q(sources) + " --out" + q(table) + " --library" +
               q(library) + extra;
    }

    // The folder must be declared before the paths. Members are initialized in declaration order,
    // so every path below calls folder.path() on a folder that has already been constructed.
    testing::TempFolder folder;
    std::filesystem::path calibrationSpectrum = folder.path() / "sources-1.usf";
    std::filesystem::path sampleSpectrum = folder.path() / "sources-2.usf";
    std::filesystem::path library = folder.path() / "sources.lib";
    std::filesystem::path sources = folder.path() / "sources.csv";
    std::filesystem::path table = folder.path() / "cal.ush";
};

// The value after "key": in `object` (a number, or null as NaN), and the string of "label".
double jsonNumber(const std::string& object, const std::string& key) {
    // A missing key gives -1, so checks such as EXPECT_GT(..., 0) fail with the object printed
    // instead of throwing. The substring skips the key plus its two quotes and the colon: for
    // "fwhm" in {"fwhm":92.6}, it starts 7 characters after the match. std::stod then reads the
    // leading number and ignores the rest.
    const std::size_t at = object.find("\"" + key + "\":");
    if (at == std::string::npos) return -1;
    const std::string rest = object.substr(at + key.size() + 3);
    return rest.starts_with("null") ? std::nan("") : std::stod(rest);
}

// The offset 9 is the length of the "label":" prefix. The label runs to the next double quote.
std::string jsonLabel(const std::string& object) {
    const std::size_t at = object.find("\"label\":\"") + 9;
    return object.substr(at, object.find('"', at) - at);
}

// The peaks' objects of peaks --json.
std::vector<std::string> jsonPeakObjects(const std::string& json) {
    // Each peak object is taken from its opening {"centroid_channel" to the first '}' after it.
    // The next search starts one character later, so it moves past the match just used.
    std::vector<std::string> objects;
    for (std::size_t at = json.find("{\"centroid_channel\""); at != std::string::npos;
         at = json.find("{\"centroid_channel\"", at + 1)) {
        objects.push_back(json.substr(at, json.find('}', at) - at + 1));
    }
    return objects;
}

// Calibrates on the first spectrum, then runs peaks --shape on the second. Every peak must report
// a positive efficiency. Each peak with a finite activity is recorded under its label, and exactly
// one must appear per source nuclide.
TEST_F(AnalyzeShape, ACalibrationGivesTheActivitiesBackFromAnotherSpectrum) {
    const ToolRun cal = analyze(shapeCal());
    // On failure the command is run again with analyze's second argument set, the form the error
    // tests use to read the reason, and that output is printed.
    ASSERT_EQ(cal.status, 0) << analyze(shapeCal(), true).out;
    ASSERT_TRUE(std::filesystem::exists(table));
    // The calibration writes its report next to the table, in the same folder.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Shape and Eff cal.rtf"));

    const ToolRun peaks = analyze("peaks" + q(sampleSpectrum) + " --library" + q(library) + " --shape" + q(table) + " --json");
    ASSERT_EQ(peaks.status, 0) << peaks.out;
    std::map<std::string, double> truth;
    for (const auto& line : testing::syntheticSourceLines()) truth[line.nuclide] = line.activityBq;
    std::map<std::string, double> found;
    for (const std::string& object : jsonPeakObjects(peaks.out)) {
        EXPECT_GT(jsonNumber(object, "efficiency"), 0) << object;
        const double bq = jsonNumber(object, "activity_bq");
        if (std::isnan(bq)) continue;   // a secondary line
        found[jsonLabel(object)] = bq;
    }
    // The map is keyed by label, so a nuclide reported twice counts once. Any activity-bearing
    // peak that is not a source nuclide raises the count above the truth's size.
    ASSERT_EQ(found.size(), truth.size()) << peaks.out;
    for (const auto& [nuclide, bq] : found) {
        std::cout << nuclide << ": " << bq << " Bq of " << truth[nuclide] << "\n";
        // The test passes if the ratio is within 5 %: a 1000 Bq source passes with anything from
        // 950 to 1050 Bq.
        EXPECT_NEAR(bq / truth[nuclide], 1.0, 0.05) << nuclide;
    }

    // The text form of the same run must also state the absolute efficiency.
    const ToolRun report = analyze("peaks" + q(sampleSpectrum) + " --library" + q(library) + " --shape" + q(table));
    EXPECT_NE(report.out.find("Absolute Efficiency = "), std::string::npos) << report.out;
}

// The library-based analysis of the second spectrum with that calibration: every source is found,
// the nuclide that is not there is not, and the activities (printed against the truth) come from
// the analysis' own Gaussian fit at the calibrated width, not from the peak search's areas.
TEST_F(AnalyzeShape, TheLibraryAnalysisFindsTheSourcesWithTheCalibration) {
    ASSERT_EQ(analyze(shapeCal()).status, 0);
    const ToolRun run = analyze("library" + q(sampleSpectrum) + " --library" + q(library) + " --shape" + q(table) + " --json");
    ASSERT_EQ(run.status, 0) << analyze("library" + q(sampleSpectrum) + " --library" + q(library) + " --shape" + q(table), true).out;
    for (const auto& line : testing::syntheticSourceLines()) {
        // Each source nuclide's object is taken from {"name":"<nuclide>" to the first '}' after
        // it.
        const std::size_t at = run.out.find("{\"name\":\"" + std::string(line.nuclide) + "\"");
        ASSERT_NE(at, std::string::npos) << line.nuclide << " in " << run.out;
        const std::string object = run.out.substr(at, run.out.find('}', at) - at + 1);
        EXPECT_NE(object.find("\"found\":true"), std::string::npos) << object;
        const double dpm = jsonNumber(object, "activity_dpm");
        std::cout << line.nuclide << ": " << dpm / 60 << " Bq of " << line.activityBq << "\n";
        // activity_dpm is divided by 60 to give Bq. The tolerance is 10 %, looser than the 5 %
        // used for peaks --shape.
        EXPECT_NEAR(dpm / 60 / line.activityBq, 1.0, 0.1) << object;
    }
    const std::size_t yttrium = run.out.find("{\"name\":\"Y-88\"");
    // Y-88 may be left out of the output. If it is listed, it must be marked not found.
    if (yttrium != std::string::npos) {
        EXPECT_NE(run.out.substr(yttrium, run.out.find('}', yttrium) - yttrium).find("\"found\":false"),
                  std::string::npos);
    }
}

TEST_F(AnalyzeShape, ALineWithoutAPeakIsNamedAndSkipped) {
    // Adds a Y-88 source at 1836.06 keV, 99.2 %, 100 Bq, to the calibration's list. The
    // calibration must still succeed and name the line it could not use.
    writeFileAtomically(sources, testing::syntheticSourcesCsv() + "Y-88,1836.06,99.2,100,Bq\n");
    const ToolRun run = analyze(shapeCal(), true);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("Y-88 1836.06 keV: no peak found"), std::string::npos) << run.out;
}

TEST_F(AnalyzeShape, ShapeTellsValidityEquationsAndValues) {
    ASSERT_EQ(analyze(shapeCal()).status, 0);
    // Channels 1323 and 2665 sit at 0.5 keV per channel near the 661.7 keV and 1332.5 keV lines.
    // The JSON must open with the validity flag.
    const ToolRun run = analyze("shape" + q(table) + " --at 1323 2665 --json");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(run.out.starts_with("{\"valid\":true,")) << run.out;
    const std::size_t at = run.out.find("{\"channel\":1323");
    ASSERT_NE(at, std::string::npos) << run.out;
    const std::string first = run.out.substr(at, run.out.find('}', at) - at + 1);
    // FWHM 1.8 sqrt(661.7) keV = 92.6 channels at 0.5 keV per channel, from a counted spectrum.
    EXPECT_NEAR(jsonNumber(first, "fwhm"), 92.6, 0.05 * 92.6) << first;
    // Sigma is a straight line in channel through widths that grow as its square root.
    EXPECT_NEAR(jsonNumber(first, "sigma"), 92.6 / 2.355, 0.15 * 92.6 / 2.355) << first;
    // At 0.005 or below, the efficiency fails.
    EXPECT_GT(jsonNumber(first, "efficiency"), 0.005) << first;
    const ToolRun text = analyze("shape" + q(table) + " --at 1323");
    EXPECT_NE(text.out.find("The shape calibration is valid."), std::string::npos) << text.out;
    // The text form states that the calibration is valid and prints an equation of the form "y =
    // x(".
    EXPECT_NE(text.out.find("y = x("), std::string::npos) << text.out;
}

TEST_F(AnalyzeShape, ResolutionAtAChannel) {
    // Channel 1320 is three channels below the 661.7 keV peak at 0.5 keV per channel. Each listed
    // key must appear in the JSON.
    const ToolRun run = analyze("resolution" + q(calibrationSpectrum) + " --channel 1320 --json");
    ASSERT_EQ(run.status, 0) << run.out;
    for (const char* key : {"centroid_channel", "energy_keV", "left", "right", "fwhm_keV", "resolution_percent",
                            "sqrt_to_fwhm", "gross", "net", "background"}) {
        EXPECT_NE(run.out.find(std::string("\"") + key + "\":"), std::string::npos) << key;
    }
    EXPECT_NEAR(jsonNumber(run.out, "energy_keV"), 661.7, 1.0);
    // 1.8·√661.657 ≈ 46.3 keV, with a 5 % tolerance of about 2.3 keV.
    EXPECT_NEAR(jsonNumber(run.out, "fwhm_keV"), 1.8 * std::sqrt(661.657), 0.05 * 1.8 * std::sqrt(661.657));
    const ToolRun text = analyze("resolution" + q(calibrationSpectrum) + " --channel 1320");
    EXPECT_NE(text.out.find("Resolution = "), std::string::npos) << text.out;
}

// Each case must exit with status 2, and its output must contain the expected fragment: a file
// name, an option or the reason.
TEST_F(AnalyzeShape, BadInputExitsWithTwoAndSaysWhy) {
    const std::filesystem::path dir = folder.path();
    // The length 11 is passed, so the literal is taken byte for byte.
    writeFileAtomically(dir / "junk.usf", std::string("\xFF\xFE,\"\r\n\x01,,,,\"", 11));
    writeFileAtomically(dir / "short.ush", "1,2,3\r\n");
    // Each of these CSVs breaks one rule: an unknown nuclide, an energy with no library line,
    // header names that differ from the expected ones, and two units in one list.
    writeFileAtomically(dir / "unknown.csv", "nuclide,energy_keV,yield_percent,activity,units\nXx-1,100,50,10,Bq\n");
    writeFileAtomically(dir / "noline.csv", "nuclide,energy_keV,yield_percent,activity,units\nCs-137,700,85,10,Bq\n");
    writeFileAtomically(dir / "header.csv", "nuclide,energy,yield,activity,units\nCs-137,661.657,85,10,Bq\n");
    writeFileAtomically(dir / "units.csv",
                        "nuclide,energy_keV,yield_percent,activity,units\nCs-137,661.657,85,10,Bq\nMn-54,834.8,100,1,kBq\n");
    const std::string lib = " --library" + q(library);
    const std::string out = " --out" + q(dir / "x.ush");
    struct Case {
        std::string arguments;
        const char* says;
    };
    // none.ush and none.csv are never written, so those cases test missing files, and the message
    // must name them.
    const Case cases[] = {
        {"resolution" + q(dir / "junk.usf") + " --channel 100", "junk.usf"},
        {"resolution" + q(calibrationSpectrum), "no channel given"},
        {"resolution" + q(calibrationSpectrum) + " --channel 5000", "--channel"},
        {"shape" + q(dir / "short.ush"), "not a shape calibration table"},
        {"shape" + q(dir / "none.ush"), "none.ush"},
        {"shape" + q(table) + " --at", "--at needs a channel"},
        {"peaks" + q(sampleSpectrum) + lib + " --shape" + q(dir / "short.ush"), "not a shape calibration table"},
        {"shape-cal" + q(calibrationSpectrum) + " --sources" + q(dir / "unknown.csv") + out + lib, "Xx-1 is not in the library"},
        {"shape-cal" + q(calibrationSpectrum) + " --sources" + q(dir / "noline.csv") + out + lib, "no line at 700 keV"},
        {"shape-cal" + q(calibrationSpectrum) + " --sources" + q(dir / "header.csv") + out + lib, "line 1 is not"},
        {"shape-cal" + q(calibrationSpectrum) + " --sources" + q(dir / "units.csv") + out + lib, "one unit serves all"},
        {"shape-cal" + q(calibrationSpectrum) + " --sources" + q(dir / "none.csv") + out + lib, "none.csv"},
        {"shape-cal" + q(dir / "junk.usf") + " --sources" + q(sources) + out + lib, "junk.usf"},
        {"shape-cal" + q(calibrationSpectrum) + out + lib, "no sources given"},
    };
    for (const Case& c : cases) {
        const ToolRun run = analyze(c.arguments, true);
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.arguments << "\n" << run.out;
    }
    // No failing shape-cal case may leave its output table behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.ush"));
}

}  // namespace
}  // namespace mca
