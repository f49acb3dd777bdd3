// Library-based analysis run by its commands on a workstation acquiring from the simulated
// detector: Cs-137 and K-40 found and Co-60 not, the report window asked for (not with "Supress
// Report"), the report written to a file, the settings commands, and the field station's
// analysis at the end of an acquisition, silent even without its calibrations.
#include "app/application.h"

#include "core/atomic_file.h"
#include "core/commands.h"
#include "core/number_text.h"
#include "sim/detector_response.h"
#include "support/simulated_application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace mca {
namespace {

// Runs library-based analysis by command on a workstation acquiring from the simulated detector
// with cs137 and k40 sources, using the three-nuclide library below, and checks the nuclide
// results, the report paragraphs and written files, which windows the front end was asked for, the
// settings, and the field station's unattended analysis. The fixture's acquire helper sets one keV
// per channel, injects a peak shape and a fixed 10 % efficiency through setShape and
// setEfficiency, then runs a preset real-time acquisition to its end by advancing the test clock.
// The field-station test builds a separate SimulatedApplication per case, so each case starts with
// its own settings, calibrations and subscribers.
constexpr std::string_view kThreeNuclides =
    "Nuclide,Use,Comments,Energy,yield,Primary,Secondary\r\n"
    "Co-60,11,5.2711,years,Cobalt,0,0\r\n"
    "Co-60,1,\"\",1173.228,99.85,0,1\r\n"
    "Co-60,1,\"\",1332.492,99.9826,1,0\r\n"
    "Cs-137,11,30.090,years,Cesium,0,0\r\n"
    "Cs-137,1,\"\",661.657,84.99,1,1\r\n"
    "K-40,11,1.2493E+9,years,Potassium,0,0\r\n"
    "K-40,1,\"\",1460.822,10.66,1,1\r\n";

class LibraryAnalysisCommandsTest : public ::testing::Test, public testing::SimulatedApplication {
protected:
    // The simulated instrument gets cesium and potassium sources only, so Co-60 has no lines in
    // the spectrum.
    LibraryAnalysisCommandsTest() : SimulatedApplication(kThreeNuclides) {
        sim::InstrumentConfig config = testing::simulatedCs137Instrument();
        config.sources = {"cs137", "k40"};
        simPorts.place(testing::kSimPort, config);
    }

    // Started online and counted for `seconds` at one keV per channel, the detector's own width and
    // an efficiency of 10 % given through the seams.
    void acquire(int seconds) {
        ASSERT_TRUE(startOnline());
        calibrateOneKeVPerChannel();
        giveShapeAndEfficiency();
        // The preset time is set first, then switched on, before Start.
        ASSERT_EQ(commands.run("PresetRealTime", {std::to_string(seconds)}), CommandOutcome::Done);
        ASSERT_EQ(commands.run("PresetRealTime", {"on"}), CommandOutcome::Done);
        ASSERT_EQ(commands.run("Start"), CommandOutcome::Done);
        // Advances two seconds past the preset, for 300 seconds 302000 ms, so the acquisition has
        // ended by the check below.
        t.clock.advance((seconds + 2) * 1000);
        ASSERT_FALSE(w().state.acquiring);
    }

    void giveShapeAndEfficiency() {
        // The shape model reports FWHM from the simulated detector's own resolution, so the
        // analysis expects the peak widths the simulation produces.
        app.libraryAnalysis().setShape([] {
            PeakShapeModel shape;
            shape.valid = true;
            shape.fwhmAtChannel = [](double channel) { return sim::fwhmKeV(channel); };
            return shape;
        });
        // Efficiency 0.1 at every energy, which lets an activity be computed for found nuclides.
        app.libraryAnalysis().setEfficiency([](double) { return std::optional<double>(0.1); });
    }

    // Looks up a nuclide by name in the latest result; it needs an analysis to have run and the
    // name to be in the loaded library.
    const NuclideResult& nuclide(const std::string& name) {
        const auto& all = app.libraryAnalysis().result()->nuclides;
        return *std::find_if(all.begin(), all.end(), [&](const NuclideResult& n) { return n.name == name; });
    }
};

TEST_F(LibraryAnalysisCommandsTest, TheSimulatedSpectrumShowsCaesiumAndPotassiumButNoCobalt) {
    acquire(300);
    const std::size_t shownBefore = frontEnd.windowsShown.size();
    ASSERT_EQ(commands.run("AnalyseLibrary"), CommandOutcome::Done);
    EXPECT_TRUE(nuclide("Cs-137").found);
    EXPECT_TRUE(nuclide("K-40").found);
    EXPECT_FALSE(nuclide("Co-60").found);
    ASSERT_TRUE(nuclide("Cs-137").activityDpm.has_value());
    EXPECT_GT(*nuclide("Cs-137").activityDpm, 0);
    // Exactly one window request, the report, follows a normal analysis.
    ASSERT_EQ(frontEnd.windowsShown.size(), shownBefore + 1);
    EXPECT_EQ(frontEnd.windowsShown.back(), "LibraryReport");

    const auto& lines = app.libraryAnalysis().report()->paragraphs();
    const auto has = [&](const std::string& start) {
        return std::any_of(lines.begin(), lines.end(), [&](const ReportParagraph& p) { return p.text.starts_with(start); });
    };
    EXPECT_TRUE(has("Cs-137: 1 hits out of 1 library energies; Correlation Coefficient = 100.0000%"));
    EXPECT_TRUE(has("K-40: 1 hits out of 1 library energies"));
    // Co-60 was not found, and its paragraph, the last, is the bare name.
    EXPECT_EQ(lines.back().text, "Co-60");

    // "Supress Report": the analysis runs, the window is not asked for.
    ASSERT_EQ(commands.run("SuppressLibraryReport", {"on"}), CommandOutcome::Done);
    ASSERT_EQ(commands.run("AnalyseLibrary"), CommandOutcome::Done);
    // The window count stays at one more than before, so no second report window was asked for.
    EXPECT_EQ(frontEnd.windowsShown.size(), shownBefore + 1);
}

// The peak list's re-analysis keeps working on the search's own smoothing, whatever analysis ran
// in between.
TEST_F(LibraryAnalysisCommandsTest, ThePeakSearchsSmoothedSpectrumIsLeftAsTheSearchMadeIt) {
    acquire(60);
    ASSERT_EQ(commands.run("FindPeaks"), CommandOutcome::Done);
    ASSERT_FALSE(app.peaks().analysis().peaks.empty());
    // A copy taken before the library analysis runs, compared with == afterwards.
    const PeakArray searched = app.peaks().analysis().smoothedSpectrum;
    // Suppressing the report keeps the analysis from asking for a window during this test.
    ASSERT_EQ(commands.run("SuppressLibraryReport", {"on"}), CommandOutcome::Done);
    ASSERT_EQ(commands.run("AnalyseLibrary"), CommandOutcome::Done);
    ASSERT_TRUE(app.libraryAnalysis().result().has_value());
    EXPECT_TRUE(app.peaks().analysis().smoothedSpectrum == searched);
}

TEST_F(LibraryAnalysisCommandsTest, WriteLibraryReportSavesTheReportWithoutTheWindow) {
    acquire(60);
    const auto text = t.folder.path() / "lib.txt";
    const auto rich = t.folder.path() / "lib.rtf";
    ASSERT_EQ(commands.run("LibraryFullReport", {"on"}), CommandOutcome::Done);
    // The same command writes plain text or rich text according to the extension; the .txt file
    // has CRLF line ends.
    ASSERT_EQ(commands.run("WriteLibraryReport", {text.string()}), CommandOutcome::Done);
    ASSERT_EQ(commands.run("WriteLibraryReport", {rich.string()}), CommandOutcome::Done);
    const auto written = readFileIfExists(text);
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->starts_with("TREL MCA: Library-Based ID and Activity Report\r\n"));
    EXPECT_NE(written->find("Library-Based Analysis Parameters:\r\n"), std::string::npos);
    EXPECT_NE(written->find("Checking K-40\r\n"), std::string::npos);
    EXPECT_TRUE(readFileIfExists(rich).value_or("").starts_with("{\\rtf"));
    // Neither write asked for the report window.
    EXPECT_TRUE(std::find(frontEnd.windowsShown.begin(), frontEnd.windowsShown.end(), "LibraryReport") ==
                frontEnd.windowsShown.end());
}

TEST_F(LibraryAnalysisCommandsTest, WithoutTheShapeCalibrationTheButtonSaysWhatIsMissing) {
    // No peak shape is given, only the energy calibration.
    ASSERT_TRUE(startOnline());
    calibrateOneKeVPerChannel();
    const std::size_t before = t.op.messages().size();
    // The command itself still ends Done; the refusal is told through a message instead.
    EXPECT_EQ(commands.run("AnalyseLibrary"), CommandOutcome::Done);
    ASSERT_EQ(t.op.messages().size(), before + 1);
    EXPECT_EQ(t.op.messages().back(), kLibraryNeedsShapeCalibration);
    // No result is kept when the shape calibration is missing.
    EXPECT_FALSE(app.libraryAnalysis().result().has_value());
}

TEST_F(LibraryAnalysisCommandsTest, TheSettingCommandsChangeTheirSettingOrRefuseABadValue) {
    struct Case {
        const char* command;
        const char* argument;
        bool accepted;
    };
    const Case cases[] = {
        {"LibraryFactor", "5", true},        {"LibraryFactor", "0.5", false},       {"LibraryFactor", "five", false},
        {"LibraryCorrelation", "75", true},  {"LibraryCorrelation", "101", false},  {"LibraryPeakCorrelation", "0.3", true},
        {"LibraryPrimaryCorrelation", "0.7", true}, {"QualitativeIdOnly", "on", true}, {"QualitativeIdOnly", "yes", false},
        {"LibraryFullReport", "on", true},   {"LibraryTerseReport", "on", true},    {"SuppressLibraryReport", "on", true},
        {"AnalyseBatchTerse", "furlongs", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.argument);
        const LibraryAnalysisSettings before = app.libraryAnalysis().settings();
        EXPECT_EQ(commands.run(c.command, {c.argument}), c.accepted ? CommandOutcome::Done : CommandOutcome::Failed);
        if (!c.accepted) {
            // A refused value leaves every setting as it was, compared through the settings type's
            // equality.
            EXPECT_EQ(app.libraryAnalysis().settings(), before);
        }
    }
    const LibraryAnalysisSettings& s = app.libraryAnalysis().settings();
    // Only accepted values remain: factor 5 survives the refused 0.5 and "five", and correlation
    // 75 survives the refused 101.
    EXPECT_DOUBLE_EQ(s.criticalLevelFactor, 5);
    EXPECT_DOUBLE_EQ(s.yieldFractionPercent, 75);
    EXPECT_DOUBLE_EQ(s.peakCorrelation, 0.3);
    EXPECT_DOUBLE_EQ(s.primaryCorrelation, 0.7);
    EXPECT_TRUE(s.qualitativeOnly && s.fullReport && s.terseReport && s.suppressReport);
    EXPECT_EQ(commands.run("LibraryAnalysisPanel"), CommandOutcome::Done);
    EXPECT_EQ(frontEnd.windowsShown.back(), "LibraryAnalysisPanel");
}

TEST_F(LibraryAnalysisCommandsTest, TheFieldStationAnalysesEachAcquisitionAtItsEndWithoutAWord) {
    struct Case {
        const char* name;
        bool libId;
        bool calibrated;
        bool positive;
        std::size_t logged;
    };
    const Case cases[] = {
        {"Perform Library-based ID", true, true, true, 1},
        {"not asked for", false, true, false, 0},
        {"calibrations missing: nothing logged, nothing said", true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh application per case, so one case's library ID switch and shape cannot carry
        // into the next.
        SimulatedApplication station(kThreeNuclides);
        sim::InstrumentConfig config = testing::simulatedCs137Instrument();
        config.sources = {"cs137", "k40"};
        station.simPorts.place(testing::kSimPort, config);
        ASSERT_TRUE(station.startOnline());
        // The field-station mode is switched on directly in the state, not by a command.
        station.w().state.fieldStation = true;
        station.w().settings.libId1 = c.libId;
        // The calibrated case sets energy and shape but no efficiency, and still logs findings.
        if (c.calibrated) {
            station.calibrateOneKeVPerChannel();
            station.app.libraryAnalysis().setShape([] {
                PeakShapeModel shape;
                shape.valid = true;
                shape.fwhmAtChannel = [](double channel) { return sim::fwhmKeV(channel); };
                return shape;
            });
        }
        std::vector<std::vector<LibraryFinding>> logged;
        // Collects each set of findings the unattended analysis publishes at the end of an
        // acquisition.
        station.app.libraryAnalysis().analysedUnattended.subscribe(
            "test", [&](const std::vector<LibraryFinding>& f) { logged.push_back(f); });
        const std::size_t messages = station.t.op.messages().size();
        const std::size_t windows = station.frontEnd.windowsShown.size();
        ASSERT_EQ(station.commands.run("PresetRealTime", {"60"}), CommandOutcome::Done);
        ASSERT_EQ(station.commands.run("Start"), CommandOutcome::Done);
        // 62000 ms is the 60-second preset plus two, so the acquisition has ended.
        station.t.clock.advance(62000);
        ASSERT_FALSE(station.w().state.acquiring);
        // Only the case that asked for library ID and has its calibrations reports a positive
        // identification.
        EXPECT_EQ(station.app.engine().positiveIdentification(), c.positive);
        ASSERT_EQ(logged.size(), c.logged);
        if (c.logged > 0) {
            ASSERT_FALSE(logged[0].empty());
            EXPECT_EQ(logged[0][0].name, "Cs-137");
            EXPECT_GT(logged[0][0].primaryNetCpm, 0);
        }
        // In every case the operator got no message and no window was asked for.
        EXPECT_EQ(station.t.op.messages().size(), messages);
        EXPECT_EQ(station.frontEnd.windowsShown.size(), windows);
    }
}

}  // namespace
}  // namespace mca
