// mca-analyze as a user runs it: info as JSON on a saved spectrum, resave, peaks (report and
// JSON), and the errors.
#include "spectrumio/spectrum_file_writer.h"

#include "analyze_tool.h"

#include "core/atomic_file.h"
#include "support/shared_data.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <ostream>
#include <vector>

namespace mca {
namespace {

using testing::analyze;
using testing::ToolRun;

// Saves a 1024-channel spectrum with a one-keV-per-channel calibration, 300 s elapsed and a
// description containing quotes, for the info, resave and damaged-file tests.
class AnalyzeTool : public ::testing::Test {
protected:
    AnalyzeTool() {
        w.state.edition = *editionFromTitle("TREL MCA");
        w.state.channelCount = 1024;
        // The loop starts at 1, so channel 0 keeps no counts. The total is then 1023 × 2 = 2046,
        // and the counts array begins with 0.
        for (std::size_t i = 1; i < 1024; ++i) w.session(1).spectrum.counts[i] = 2.0;
        w.screen.elapsedTime = "300";
        w.sample.description = "Filter \"7\" north, dry";
        record = testing::oneKeVPerChannelRecord();
        RecomputeEnergyCalibration(calibration, record);
        // Spectrum session 1 is saved with the record and the calibration computed from it.
        SpectrumFileSources sources{w, 1, record, nullptr, calibration, {}, {}, {}, {}};
        SaveSpectrumFile(sources, file);
    }

    testing::TestWorkstation t;
    // This is a reference into t, so it must stay declared after t.
    Workstation& w = *t;
    DetectorRecord record;
    EnergyCalibration calibration;
    std::filesystem::path file = t.app() / "in.usf";
};

TEST_F(AnalyzeTool, InfoPrintsOneJsonObject) {
    const ToolRun run = analyze("info '" + file.string() + "' --json");
    ASSERT_EQ(run.status, 0) << run.out;
    // The description's embedded quotes must come out escaped as \" in the JSON. With one keV per
    // channel, the calibration points and the channel-to-keV map have equal numbers on both sides.
    for (const char* part : {"\"channels\":1024", "\"total_counts\":2046", "\"counting_time\":300",
                             "\"description\":\"Filter \\\"7\\\" north, dry\"", "\"order\":\"linear\"",
                             "\"linear_valid\":true", "\"points\":[[100,100],[1000,1000]]", "\"0\":0", "\"100\":100",
                             "\"1000\":1000", "\"1023\":1023"}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    }
    // The whole output is one object: it starts with '{' and ends with "}\n".
    EXPECT_EQ(run.out.front(), '{');
    EXPECT_EQ(run.out.substr(run.out.size() - 2), "}\n");
}

TEST_F(AnalyzeTool, InfoPrintsTimesAndEveryCount) {
    w.state.startDateText = "2026-12-11 09:00:00";
    w.state.stopDateText = "2026-12-11 09:05:00";
    // Saves again after setting start and stop texts, so the file carries both times.
    SpectrumFileSources sources{w, 1, record, nullptr, calibration, {}, {}, {}, {}};
    SaveSpectrumFile(sources, file);
    const ToolRun run = analyze("info '" + file.string() + "' --json");
    ASSERT_EQ(run.status, 0) << run.out;
    for (const char* part : {"\"real_time\":300", "\"live_time\":300", "\"start\":\"2026-12-11 09:00:00\"",
                             "\"stop\":\"2026-12-11 09:05:00\"", "\"counting_time\":300"}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    }
    // The expected array is 0 followed by 1023 entries of 2. The closing "]}" requires counts to
    // be the last member of the object.
    std::string counts = "\"counts\":[0";
    for (int ch = 1; ch < 1024; ++ch) counts += ",2";
    EXPECT_NE(run.out.find(counts + "]}"), std::string::npos) << run.out;
}

// A file that is not a spectrum, or whose counts were read only in part, is an error: status 1
// and one line on standard error naming the file and the line.
TEST_F(AnalyzeTool, DamagedFilesExitWithOneLineNamingTheLine) {
    std::string bytes = readFileBytes(file);
    const std::size_t at = bytes.find("\r\n2.0000,", bytes.find("\r\n2.0000,") + 1);
    std::size_t cut = 0;
    // Moves past 300 CRLFs, so the cut copy keeps the first 300 lines and ends before the count
    // for channel 300.
    for (int line = 0; line < 300; ++line) cut = bytes.find("\r\n", cut) + 2;
    std::string partial = bytes;
    partial.replace(at + 2, 6, "2.x000");
    struct Case {
        const char* name;
        std::string bytes;
        const char* line;
    };
    const Case cases[] = {
        {"junk", std::string("\xFF\xFE,\"\r\n\x01,,,,\"", 11), ": line 1: "},
        {"bad count", partial, ": line 3: '2.x000' is not a valid floating point value"},
        {"cut short", bytes.substr(0, cut), ": line 300: the file ends before channel 300 of 1024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = t.app() / "damaged.usf";
        writeFileAtomically(path, c.bytes);
        // info and peaks must both exit with status 1. Their output must start with the path and a
        // colon, and consist of exactly one line.
        for (const char* command : {"info '" , "peaks '"}) {
            const ToolRun run = analyze(command + path.string() + "' --json", true);
            EXPECT_EQ(run.status, 1) << command;
            EXPECT_EQ(run.out.find(path.string() + ":"), 0u) << run.out;
            EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
            EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
        }
        // resave must fail on the same damaged input too.
        EXPECT_EQ(analyze("resave '" + path.string() + "' '" + (t.app() / "out.usf").string() + "'").status, 1);
    }
}

TEST_F(AnalyzeTool, ResaveKeepsTheSpectrum) {
    const auto out = t.app() / "out.usf";
    // Resaves the fixture's file to a new path.
    ASSERT_EQ(analyze("resave '" + file.string() + "' '" + out.string() + "'").status, 0);
    const std::string a = readFileBytes(file);
    const std::string b = readFileBytes(out);
    // Everything after the first line (the save time) is the same.
    EXPECT_EQ(a.substr(a.find('\n')), b.substr(b.find('\n')));
}

// A .spe file is chosen by its extension in any case; 5000 channels are summed by 2 into 4096
// channels and the file's calibration follows the new numbering: keV(j) = 1 + 0.5 (2j + 0.5).
TEST_F(AnalyzeTool, InfoReadsSpeFiles) {
    // 5000 counts of 1 are given. MEAS_TIM holds 120 and 125, and counting_time must be 120. The
    // mixed-case .SpE extension checks that the format is chosen without regard to case.
    std::string spe = "$SPEC_ID:\r\nKelp \"A\"\r\n$MEAS_TIM:\r\n120 125\r\n$DATA:\r\n0 4999\r\n";
    for (int ch = 0; ch < 5000; ++ch) spe += "1\r\n";
    spe += "$MCA_CAL:\r\n3\r\n1 0.5 0 keV\r\n";
    const auto path = t.app() / "kelp.SpE";
    writeFileAtomically(path, spe);
    const ToolRun run = analyze("info '" + path.string() + "' --json");
    ASSERT_EQ(run.status, 0) << run.out;
    // By keV(j) = 1 + 0.5(2j + 0.5), channel 100 gives 101.25, and the point channels 409 and 3686
    // give 410.25 and 3687.25.
    for (const char* part : {"\"channels\":4096", "\"total_counts\":4998", "\"counting_time\":120",
                             "\"description\":\"Kelp \\\"A\\\"\"", "\"order\":\"linear\"", "\"linear_valid\":true",
                             "\"points\":[[409,410.25],[3686,3687.25]]", "\"100\":101.25", "\"1000\":1001.25"}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    }
    // An end channel of "x" in $DATA makes info exit with status 1.
    writeFileAtomically(t.app() / "bad.spe", "$DATA:\r\n0 x\r\n");
    EXPECT_EQ(analyze("info '" + (t.app() / "bad.spe").string() + "' --json").status, 1);
}

TEST_F(AnalyzeTool, ErrorsExitNonZero) {
    // Unreadable or unwritable files give status 1. A command with no file gives status 2.
    EXPECT_EQ(analyze("info /nonexistent/x.usf --json").status, 1);
    EXPECT_EQ(analyze("info").status, 2);
    EXPECT_EQ(analyze("resave '" + file.string() + "' /nonexistent/dir/out.usf").status, 1);
    writeFileAtomically(t.app() / "junk.usf", std::string("\xFF\xFE,\"\r\n\x01,,,,\"", 11));
    EXPECT_EQ(analyze("info '" + (t.app() / "junk.usf").string() + "' --json").status, 1);
}

// A 4096-channel spectrum at 0.5 keV per channel (keV = 0.5 ch) with Cs-137 and Co-60 peaks on a
// flat background, saved as a spectrum file.
class AnalyzePeaks : public ::testing::Test {
protected:
    AnalyzePeaks() {
        w.state.edition = *editionFromTitle("TREL MCA");
        w.state.channelCount = 4096;
        w.state.realTime = 600;
        w.screen.elapsedTime = "600";
        for (std::size_t i = 1; i < 4096; ++i) {
            double value = 20;
            for (const double keV : {661.657, 1173.228, 1332.492}) {
                // z is the distance from the line's channel (keV/0.5) in units of a 5-channel
                // sigma.
                const double z = (static_cast<double>(i) - keV / 0.5) / 5.0;
                // The height 30000/(5√(2π)) makes each Gaussian sum to about 30000 counts, which
                // the net-count checks expect. The background is a flat 20 counts per channel.
                value += 30000 / (5.0 * std::sqrt(2 * std::numbers::pi)) * std::exp(-z * z / 2);
            }
            w.session(1).spectrum.counts[i] = std::round(value);
        }
        // The two points, 100 keV at channel 200 and 1500 keV at channel 3000, give (1500 −
        // 100)/(3000 − 200) = 0.5 keV per channel with a zero intercept.
        record[field::kName] = "NaI";
        record[field::kChannelsCode] = "0";
        record[field::kFirstEnergy] = "100";
        record[field::kFirstChannel] = "200";
        record[field::kFirstEnergy + 1] = "1500";
        record[field::kFirstChannel + 1] = "3000";
        RecomputeEnergyCalibration(calibration, record);
        SpectrumFileSources sources{w, 1, record, nullptr, calibration, {}, {}, {}, {}};
        SaveSpectrumFile(sources, file);
    }

    testing::TestWorkstation t;
    Workstation& w = *t;
    DetectorRecord record;
    EnergyCalibration calibration;
    std::filesystem::path file = t.app() / "sources.usf";
};

// The numbers after every occurrence of "key":.
std::vector<double> jsonNumbers(const std::string& json, const std::string& key) {
    std::vector<double> values;
    const std::string tag = "\"" + key + "\":";
    // The tag includes the colon, so "net_counts" does not also match "net_counts_uncertainty".
    // Each search restarts one character after the last match.
    for (std::size_t at = json.find(tag); at != std::string::npos; at = json.find(tag, at + 1)) {
        values.push_back(std::stod(json.substr(at + tag.size())));
    }
    return values;
}

TEST_F(AnalyzePeaks, JsonListsThePeaksWithTheirLabels) {
    // With the kev:15 rule, each peak has three labels. Co-60² marks the 1173 keV peak, and the
    // Co-60 label followed by "}]}" must close the list, after Cs-137 and Co-60².
    const ToolRun run = analyze("peaks '" + file.string() + "' --rule kev:15 --json");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::size_t cs = run.out.find("\"label\":\"Cs-137\"}");
    const std::size_t co2 = run.out.find("\"label\":\"Co-60²\"}");
    const std::size_t co = run.out.find("\"label\":\"Co-60\"}]}");
    ASSERT_NE(cs, std::string::npos) << run.out;
    EXPECT_TRUE(cs < co2 && co2 < co && co != std::string::npos) << run.out;
    // The search's centroids come within a few keV of the lines (0.5 keV per channel).
    const std::vector<double> keV = jsonNumbers(run.out, "centroid_keV");
    ASSERT_EQ(keV.size(), 3u) << run.out;
    // A 6 keV tolerance allows the whole-channel centroids to be up to 12 channels off.
    EXPECT_NEAR(keV[0], 661.657, 6);
    EXPECT_NEAR(keV[1], 1173.228, 6);
    EXPECT_NEAR(keV[2], 1332.492, 6);
    for (const char* key : {"centroid_channel", "left", "right", "net_counts", "net_cpm", "gross_counts",
                            "compton_counts", "significance"}) {
        EXPECT_EQ(jsonNumbers(run.out, key).size(), 3u) << key;
    }
    EXPECT_NEAR(jsonNumbers(run.out, "net_counts")[0], 30000, 3000);
}

TEST_F(AnalyzePeaks, TheNoiseAwareSearchFitsCentroidsAndAreas) {
    // --method snr must be reported in the JSON. Its fitted centroids must lie within 0.1 channel
    // of the lines, and its areas within 1 % of 30000.
    const ToolRun run = analyze("peaks '" + file.string() + "' --method snr --rule kev:15 --json");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("\"method\":\"snr\""), std::string::npos) << run.out;
    const std::vector<double> channel = jsonNumbers(run.out, "centroid_channel");
    const std::vector<double> net = jsonNumbers(run.out, "net_counts");
    const std::vector<double> sigma = jsonNumbers(run.out, "net_counts_uncertainty");
    ASSERT_EQ(channel.size(), 3u) << run.out;
    ASSERT_EQ(sigma.size(), 3u) << run.out;
    const double lines[] = {661.657, 1173.228, 1332.492};
    for (std::size_t i = 0; i < 3; ++i) {
        // The counts are rounded expectations, so the fit comes within a small share of a channel
        // (the classic search's centroids are whole channels, a few keV off).
        EXPECT_NEAR(channel[i], lines[i] / 0.5, 0.1) << i;
        EXPECT_NEAR(net[i], 30000, 300) << i;
        EXPECT_GT(sigma[i], 0) << i;
    }
    const ToolRun report = analyze("peaks '" + file.string() + "' --method snr");
    // The text report names the noise-aware search and the peak count.
    EXPECT_NE(report.out.find("Peak Search Parameters\nPeak search: noise-aware\n"), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("There were 3 peaks found\n"), std::string::npos) << report.out;
}

TEST_F(AnalyzePeaks, ReportTextAndAnExplicitLibrary) {
    // With no options, the report uses the ±25 keV rule and identifies both nuclides, with the
    // 1173 keV peak named as confirmatory.
    const ToolRun report = analyze("peaks '" + file.string() + "'");
    ASSERT_EQ(report.status, 0) << report.out;
    for (const char* line : {"TREL MCA: Peak-Based ID and Activity Report\n", "Peak identified if library energy within ±25 keV\n",
                             "There were 3 peaks found\n", "is probably Cs-137\n", "is probably Co-60\n",
                             "Confirmatory peak corresponding to 1173.228 keV\n"}) {
        EXPECT_NE(report.out.find(line), std::string::npos) << line << "\n" << report.out;
    }
    // A library of Cs-137 alone leaves the Co-60 peaks unidentified.
    const auto lib = t.app() / "cs.lib";
    // The library header names the columns, then a nuclide row and one 661.657 keV line at 84.99 %
    // yield follow.
    writeFileAtomically(lib, "Nuclide,Use,Comments,Energy,yield,Primary,Secondary\r\n"
                             "Cs-137,11,30.09,years,Cesium,0,0\r\nCs-137,1,\"\",661.657,84.99,1,1\r\n");
    const ToolRun own = analyze("peaks '" + file.string() + "' --library '" + lib.string() + "' --rule percent:3");
    ASSERT_EQ(own.status, 0) << own.out;
    EXPECT_NE(own.out.find("within ±3 %\n"), std::string::npos) << own.out;
    std::size_t unidentified = 0;
    for (std::size_t at = own.out.find("UNIDENTIFIED"); at != std::string::npos; at = own.out.find("UNIDENTIFIED", at + 1)) {
        ++unidentified;
    }
    // Only the two Co-60 peaks remain unidentified under the ±3 % rule.
    EXPECT_EQ(unidentified, 2u) << own.out;
}

TEST_F(AnalyzePeaks, BadArgumentsAndMissingInputs) {
    const std::string f = " '" + file.string() + "'";
    // Each bad or missing argument must exit with status 2: a missing file, an unknown rule or
    // method, a negative sensitivity, an option without its value, a one-number calibration and an
    // extra word.
    for (const std::string& args : {std::string("peaks"), "peaks" + f + " --rule bogus", "peaks" + f + " --rule fwhm:9",
                                    "peaks" + f + " --sensitivity -1", "peaks" + f + " --significance",
                                    "peaks" + f + " --calibration 1", "peaks" + f + " extra",
                                    "peaks" + f + " --method fancy", "peaks" + f + " --method"}) {
        EXPECT_EQ(analyze(args).status, 2) << args;
    }
    // A missing spectrum or library exits with status 1.
    EXPECT_EQ(analyze("peaks /nonexistent/x.usf").status, 1);
    EXPECT_EQ(analyze("peaks" + f + " --library /nonexistent/x.lib").status, 1);
    // Without an energy calibration there is no search, unless one is given.
    std::string spe = "$MEAS_TIM:\r\n60 60\r\n$DATA:\r\n0 1023\r\n";
    for (int ch = 0; ch < 1024; ++ch) spe += "5\r\n";
    writeFileAtomically(t.app() / "flat.spe", spe);
    const std::string flat = " '" + (t.app() / "flat.spe").string() + "'";
    EXPECT_EQ(analyze("peaks" + flat).status, 1);
    // A two-number calibration (intercept, slope) lets the flat spectrum be searched. A flat
    // spectrum gives an empty peaks array.
    const ToolRun calibrated = analyze("peaks" + flat + " --calibration -49,2.49 --json");
    EXPECT_EQ(calibrated.status, 0);
    EXPECT_NE(calibrated.out.find("\"peaks\":[]"), std::string::npos) << calibrated.out;
}

// Measured spectra of the shared test data (see its README and licence files): the documented
// sources' main lines are found and labelled with the right nuclide from the shipped library.
// Skipped when MCA_SHARED_DATA is unset or the file is absent.
struct ExpectedLine {
    double keV;
    double toleranceKeV;   // the search centroid on a rough calibration
    const char* entry;     // a label entry the peak must carry
};

// The name becomes the test's suffix through the instantiation's name lambda. arguments is
// inserted into the peaks command before --json.
struct MeasuredCase {
    const char* name;
    const char* file;
    const char* arguments;
    std::vector<ExpectedLine> lines;
};

// Google Test prints only the case name instead of dumping the struct.
void PrintTo(const MeasuredCase& c, std::ostream* os) { *os << c.name; }

struct JsonPeak {
    double keV = 0;
    std::string label;
};

// Pairs the n-th centroid_keV with the n-th label, in order. Pairing stops when labels run out, so
// each peak object is assumed to hold its centroid before its label.
std::vector<JsonPeak> jsonPeaks(const std::string& json) {
    std::vector<JsonPeak> peaks;
    const std::vector<double> keV = jsonNumbers(json, "centroid_keV");
    const std::string tag = "\"label\":\"";
    std::size_t at = json.find(tag);
    for (const double e : keV) {
        if (at == std::string::npos) break;
        const std::size_t start = at + tag.size();
        peaks.push_back({e, json.substr(start, json.find('"', start) - start)});
        at = json.find(tag, start);
    }
    return peaks;
}

// The label is read as a list separated by ", ". For "X, Y", X matches as the first item, Y
// matches as a later item, and a label with a single item must equal the entry.
bool labelHas(const std::string& label, const std::string& entry) {
    return ("," + label + ",").find(", " + entry + ",") != std::string::npos ||
           label.rfind(entry + ",", 0) == 0 || label == entry;
}

class MeasuredSpectra : public ::testing::TestWithParam<MeasuredCase> {};

// Skips when the shared-data variable is unset or the file is absent. Each expected line needs
// some peak within its tolerance whose label carries the entry.
TEST_P(MeasuredSpectra, MainLinesAreFoundAndLabelled) {
    const char* root = std::getenv("MCA_SHARED_DATA");
    if (root == nullptr) GTEST_SKIP() << "MCA_SHARED_DATA is not set";
    const std::filesystem::path path = std::filesystem::path(root) / GetParam().file;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
    const ToolRun run = analyze("peaks '" + path.string() + "' " + GetParam().arguments + " --json");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<JsonPeak> peaks = jsonPeaks(run.out);
    for (const ExpectedLine& line : GetParam().lines) {
        bool found = false;
        for (const JsonPeak& p : peaks) {
            found = found || (std::abs(p.keV - line.keV) <= line.toleranceKeV && labelHas(p.label, line.entry));
        }
        EXPECT_TRUE(found) << line.entry << " at " << line.keV << " keV\n" << run.out;
    }
}

// The HPGe background of the shared data (16384 channels, read as 4096 summed by 4) with the
// noise-aware search at the widths of the file's $SHAPE_CAL: the seven known background lines each have a peak within half their FWHM,
// identified against the shipped library. The energies come from the centroid channels through the
// file's $MCA_CAL in the summed numbering (the list's keV column holds only 4 digits) and the
// FWHM from its $SHAPE_CAL.
TEST(MeasuredHpgeBackground, TheNoiseAwareSearchFindsTheSevenLinesWithinHalfAFwhm) {
    const auto path = testing::sharedDataFile("becquerel/1110C_NAA_cave_background_May_2017.spe");
    if (!path) GTEST_SKIP() << "the shared HPGe background is absent (MCA_SHARED_DATA)";
    const ToolRun run = analyze("peaks '" + path->string() + "' --method snr --json");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<JsonPeak> peaks = jsonPeaks(run.out);
    const std::vector<double> channels = jsonNumbers(run.out, "centroid_channel");
    ASSERT_EQ(peaks.size(), channels.size());
    // a0, a1 and a2 are the quadratic of the file's $MCA_CAL over the original 16384 channels. f =
    // 4 channels are summed, and h is the offset used in f·c + h.
    const double a0 = -3.5087e-2, a1 = 1.828039e-1, a2 = -6.86613e-10, h = 1.5, f = 4;
    // Expands a0 + a1·x + a2·x² at x = f·c + h, so the energies come from the summed centroid
    // channel c.
    const auto keV = [&](double c) { return a0 + a1 * h + a2 * h * h + f * (a1 + 2 * a2 * h) * c + f * f * a2 * c * c; };
    const auto halfFwhmKeV = [&](double e) {
        // The original channel is estimated as e/a1, leaving out a0 and a2. The $SHAPE_CAL
        // quadratic gives the FWHM in channels, which is converted to keV and halved. For 1460.822
        // keV: ch ≈ 7991, FWHM ≈ 11.56 channels ≈ 2.11 keV, half ≈ 1.06 keV.
        const double ch = e / a1;
        return (4.714864 + 1.056482e-3 * ch - 2.50616e-8 * ch * ch) * a1 / 2;
    };
    // Tl-208² labels the 583 keV peak and Tl-208 the 2614 keV one.
    const std::pair<double, const char*> lines[] = {{238.632, "Pb-212"}, {351.932, "Pb-214"}, {583.187, "Tl-208²"},
                                                    {609.312, "Bi-214"}, {911.196, "Ac-228"}, {1460.822, "K-40"},
                                                    {2614.511, "Tl-208"}};
    for (const auto& [energy, nuclide] : lines) {
        bool found = false;
        for (std::size_t i = 0; i < peaks.size(); ++i) {
            // A line counts as found when some peak's centroid, converted to keV, lies within half
            // the FWHM and its label carries the nuclide.
            found = found || (std::abs(keV(channels[i]) - energy) <= halfFwhmKeV(energy) && labelHas(peaks[i].label, nuclide));
        }
        EXPECT_TRUE(found) << nuclide << " at " << energy << " keV\n" << run.out;
    }
}

// The spectra in interspec/ carry no calibration: the README's two-point line keV = -49 + 2.49 ch.
INSTANTIATE_TEST_SUITE_P(
    SharedData, MeasuredSpectra,
    ::testing::Values(
        MeasuredCase{"InterspecCs137", "interspec/Cs137LowResNoCalib.spe", "--calibration -49,2.49",
                     {{661.657, 15, "Cs-137"}}},
        MeasuredCase{"InterspecCo60", "interspec/Co60LowResNoCalib.spe", "--calibration -49,2.49",
                     {{1173.228, 15, "Co-60²"}, {1332.492, 15, "Co-60"}}},
        MeasuredCase{"BecquerelHpgeCaveBackground", "becquerel/1110C_NAA_cave_background_May_2017.spe", "",
                     {{1460.822, 10, "K-40"}, {2614.511, 10, "Tl-208"}, {911.196, 10, "Ac-228"},
                      {238.632, 5, "Pb-212"}}},
        MeasuredCase{"BecquerelHpgeKelp", "becquerel/Mendocino_07-10-13_Acq-10-10-13.Spe", "",
                     {{1460.822, 10, "K-40"}, {2614.511, 10, "Tl-208"}}}),
    [](const ::testing::TestParamInfo<MeasuredCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace mca
