// The background and static commands run by name against a started workstation: a spectrum saved
// and taken as background, shown and hidden, refused for another instrument's detector, cleared;
// the static copy and load; and MCA 1's background reaching the peak analyses.
#include "app/application.h"

#include "core/commands.h"
#include "support/simulated_application.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace mca {
namespace {

using Strings = std::vector<std::string>;

// Fixture whose body adds only file(); app, commands, t, ports and frontEnd all come from
// testing::SimulatedApplication.
class BackgroundCommandsTest : public ::testing::Test, public testing::SimulatedApplication {
protected:
    // One path inside the test workstation's folder, used both to save and to answer every file
    // dialog, so each test loads back exactly what it wrote.
    std::string file() const { return (t.folder.path() / "bkgd.usf").string(); }
};

TEST_F(BackgroundCommandsTest, ASavedSpectrumBecomesTheBackgroundOfTheChartsAndTheAnalyses) {
    startWithCounts();
    Workstation& w = app.workstation();
    EXPECT_FALSE(commands.enabled("ShowBackgroundSubtracted"));
    const std::size_t shownBefore = t.op.messages().size();
    // Only one file choice is queued, so the command must save to and load from that single dialog
    // answer.
    t.op.fileChoices = {file()};
    EXPECT_EQ(commands.run("SaveAndLoadBackground"), CommandOutcome::Done);
    EXPECT_TRUE(std::filesystem::exists(file()));
    EXPECT_EQ(t.op.messages().size(), shownBefore);   // same detector, same settings
    EXPECT_EQ(w.screen.spectrumFileName, file());
    EXPECT_EQ(w.screen.backgroundPanel, "Bkgd Subtracted");
    EXPECT_TRUE(app.chartLayers().backgroundSubtracted());
    ASSERT_NE(app.chartLayers().backgroundRate(1), nullptr);
    // The layer is a rate, counts divided by the background's counting time; for example, 300
    // counts at channel 662 over 60 s gives 5 per second.
    const double seconds = app.backgrounds().background(1).countingSeconds;
    ASSERT_GT(seconds, 0);
    EXPECT_DOUBLE_EQ((*app.chartLayers().backgroundRate(1))[662], w.session(1).spectrum.counts[662] / seconds);
    // Equal data() pointers show the peak analyses read the chart layer's own buffer rather than a
    // separate copy.
    EXPECT_EQ(app.peaks().input().backgroundRate.data(), app.chartLayers().backgroundRate(1)->data());

    // Switching subtraction off keeps the background loaded: the panel changes text and the peak
    // input still holds the rate.
    EXPECT_EQ(commands.run("ShowBackgroundSubtracted", {"off"}), CommandOutcome::Done);
    EXPECT_EQ(w.screen.backgroundPanel, "Bkgd Loaded");
    EXPECT_FALSE(app.chartLayers().backgroundSubtracted());
    EXPECT_FALSE(app.peaks().input().backgroundRate.empty());

    // Clearing removes the rate from both the charts and the peak input, which leaves nothing for
    // "on" to subtract.
    EXPECT_EQ(commands.run("ClearBackground"), CommandOutcome::Done);
    EXPECT_EQ(w.screen.backgroundPanel, "");
    EXPECT_EQ(app.chartLayers().backgroundRate(1), nullptr);
    EXPECT_TRUE(app.peaks().input().backgroundRate.empty());
    EXPECT_EQ(commands.run("ShowBackgroundSubtracted", {"on"}), CommandOutcome::Refused);
}

// The peak report and the ROI count report name the background they subtracted, and stop naming it
// once it is cleared.
TEST_F(BackgroundCommandsTest, TheReportsNameTheSubtractedBackground) {
    startWithCounts();
    // Keeps only the paragraphs that start "Background File", so the peak report and the ROI
    // report are compared the same way.
    const auto backgroundLines = [](const ReportBuilder& report) {
        Strings lines;
        for (const ReportParagraph& p : report.paragraphs()) {
            if (p.text.starts_with("Background File")) lines.push_back(p.text);
        }
        return lines;
    };
    t.op.fileChoices = {file()};
    ASSERT_EQ(commands.run("SaveAndLoadBackground"), CommandOutcome::Done);
    // The ROI report is optional; the assert guards the dereference inside the loop below.
    const auto roiReport = app.roiAnalysis().report({true, true});
    ASSERT_TRUE(roiReport.has_value());
    // Each report must carry two lines: the file name, and a saved line whose stamp varies, so
    // only its prefix is checked.
    for (const Strings& lines : {backgroundLines(app.peaks().report()), backgroundLines(*roiReport)}) {
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Background File: " + file());
        EXPECT_TRUE(lines[1].starts_with("Background File saved ")) << lines[1];
    }
    ASSERT_EQ(commands.run("ClearBackground"), CommandOutcome::Done);
    // Once the background is cleared, the peak report keeps a single line saying nothing was
    // subtracted.
    EXPECT_EQ(backgroundLines(app.peaks().report()), (Strings{"Background File: (no background was subtracted)"}));
}

TEST_F(BackgroundCommandsTest, LoadingABackgroundStopsTheAcquisitionAndChecksTheInstrumentsDetector) {
    startWithCounts();
    Workstation& w = app.workstation();
    // Saved straight through the application, not by command, so LoadBackground below only loads.
    app.saveSpectrum(1, file());
    ASSERT_EQ(commands.run("Start"), CommandOutcome::Done);
    t.op.fileChoices = {file()};
    EXPECT_EQ(commands.run("LoadBackground"), CommandOutcome::Done);
    EXPECT_FALSE(w.state.acquiring);
    EXPECT_NE(app.chartLayers().backgroundRate(1), nullptr);
    // The last thing the operator saw must be the open-file dialog carrying this title.
    EXPECT_EQ(t.op.transcript().back().kind, testing::ScriptedOperator::Shown::Kind::OpenFile);
    EXPECT_EQ(t.op.transcript().back().title, "Load Spectrum as Background");

    // MCA 2 has no detector of this file's.
    t.op.fileChoices = {file()};
    // A refused load still returns Done: the refusal reaches the operator as a message, and MCA 2
    // gets no rate.
    EXPECT_EQ(commands.run("LoadBackground", {"2"}), CommandOutcome::Done);
    EXPECT_EQ(t.op.messages().back(), "Spectrum taken using different detector.  Cannot be loaded as background.");
    EXPECT_EQ(app.chartLayers().backgroundRate(2), nullptr);

    // A cancelled dialog is also Done, and MCA 3 is left without a background.
    t.op.fileChoices = {std::nullopt};
    EXPECT_EQ(commands.run("LoadBackground", {"3"}), CommandOutcome::Done);
    EXPECT_EQ(app.chartLayers().backgroundRate(3), nullptr);
}

TEST_F(BackgroundCommandsTest, TheStaticSpectrumIsCopiedOrLoadedAndShown) {
    startWithCounts();
    Workstation& w = app.workstation();
    // Copying takes MCA 1's current counts and switches the static trace on in the same step.
    EXPECT_EQ(commands.run("CopyToStatic"), CommandOutcome::Done);
    ASSERT_NE(app.chartLayers().staticSpectrum(), nullptr);
    EXPECT_TRUE(app.chartLayers().staticShown());
    EXPECT_EQ(app.chartLayers().staticSpectrum()->counts[662], w.session(1).spectrum.counts[662]);

    EXPECT_EQ(commands.run("ShowStatic", {"off"}), CommandOutcome::Done);
    EXPECT_FALSE(app.chartLayers().staticShown());
    app.saveSpectrum(1, file());
    t.op.fileChoices = {file()};
    EXPECT_EQ(commands.run("LoadStatic"), CommandOutcome::Done);
    EXPECT_TRUE(app.chartLayers().staticShown());
    EXPECT_EQ(t.op.transcript().back().title, "Load Spectrum to Static");
    // The loaded static spectrum has the workstation's current channel count.
    EXPECT_EQ(app.chartLayers().staticSpectrum()->length, w.state.channelCount);

    // Smoothing the background only sets the settings flag checked here.
    EXPECT_EQ(commands.run("SmoothBackground", {"on"}), CommandOutcome::Done);
    EXPECT_TRUE(w.settings.smoothBkgd);
}

}  // namespace
}  // namespace mca
