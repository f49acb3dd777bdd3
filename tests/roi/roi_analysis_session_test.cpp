// ROI analysis as the operator runs it: the changed-ROI and running-acquisition questions, answers
// given beforehand, the empty-spectrum refusal, and the report that follows (or does not).
#include "roi/roi_analysis_session.h"

#include "core/atomic_file.h"
#include "roi/roi_file.h"
#include "roi_test_helpers.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mca {
namespace {

using Strings = std::vector<std::string>;

class RoiAnalysisSessionTest : public ::testing::Test {
protected:
    // The answered stop step records "stop" and clears the acquiring flag. Slot 1 covers channels
    // 20 to 24 and is loaded from a saved file as a script would load it.
    RoiAnalysisSessionTest() {
        std::filesystem::create_directories(t->folders.calFiles);
        steps.stopAcquisition.answer("test", [this] {
            calls.push_back("stop");
            t->state.acquiring = false;
        });
        RoiSet set;
        set.slot(1) = {"1", "Peak", "20", "24", "20", "24", "", "22", "22"};
        saveRoiSetFile(t->folders.calFiles / "a.roi", set);
        rois.loadFile(t->folders.calFiles / "a.roi", RoiLoadOrigin::Script);
        // Twelve counts in each of the five channels give the gross of 60 that a completed
        // analysis shows.
        for (int k = 20; k <= 24; ++k) t->session(1).spectrum.counts[static_cast<std::size_t>(k)] = 12;
        t->state.realTime = 60;
        RoiAnalysisOptions plain = analysis.options();
        // Compensation is switched off so the plain path is taken.
        plain.compensated = false;
        analysis.setOptions(plain);
    }

    // Both sources run when the analysis asks for input, so they read counts and real time as the
    // test has left them.
    RoiAnalysisSources sources() {
        return {[this] {
                    RoiAnalysisInput in;
                    in.counts = t->session(1).spectrum.counts;
                    in.seconds = t->state.realTime;
                    return in;
                },
                [] { return RoiCountReportInputs{}; }};
    }

    std::string gross() const { return analysis.results()[0][roi_column::kGross]; }

    testing::TestWorkstation t;
    DetectorDatabases detectors;
    EnergyCalibration calibration = roi_test::linearCalibration(1.0);
    StartCloseSteps steps;
    // rois and analysis take earlier members by reference. analysis also gets sources(), which
    // captures this, so the declaration order is what makes those members exist first.
    RoiSession rois{*t, detectors, calibration, steps};
    RoiAnalysisSession analysis{*t, steps, rois, sources()};
    Strings calls;
};

TEST_F(RoiAnalysisSessionTest, NoToChangedRoisProducesNoReportAndKeepsTheTable) {
    // Moving the end edge marks the ROIs changed. Answering No means nothing is analysed, no
    // report follows and the flag stays set.
    rois.setEdge(RoiEdge::End, 23);
    t.op.answers = {Answer::No};
    EXPECT_FALSE(analysis.report().has_value());
    EXPECT_EQ(t.op.questions(), (Strings{kRoisChangedSinceCalibration}));
    EXPECT_EQ(gross(), "");
    EXPECT_TRUE(rois.edgesChanged());
}

TEST_F(RoiAnalysisSessionTest, AGivenAnswerIsNotAskedAndACompletedAnalysisClearsTheFlag) {
    rois.nudge(RoiEdge::End, 1);
    rois.nudge(RoiEdge::End, -1);
    // The first field answers the changed-ROI question in advance, so no question is shown. Once
    // analysed, the flag is cleared and a later analyse with no answers asks nothing.
    EXPECT_EQ(analysis.analyse({true, std::nullopt}), RoiAnalysisOutcome::Analysed);
    EXPECT_TRUE(t.op.questions().empty());
    EXPECT_EQ(gross(), "60");
    EXPECT_FALSE(rois.edgesChanged());
    EXPECT_TRUE(analysis.activityReportEnabled());
    EXPECT_EQ(analysis.analyse(), RoiAnalysisOutcome::Analysed);
    EXPECT_TRUE(t.op.questions().empty());
}

TEST_F(RoiAnalysisSessionTest, WhileAcquiringNoKeepsTheCountAndTheReportUsesTheOldTable) {
    t->state.acquiring = true;
    // No to stopping keeps the count running; the report still comes, built from the table as it
    // was, here still empty.
    t.op.answers = {Answer::No};
    const auto report = analysis.report();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(t.op.questions(), (Strings{kStopCountForRoiAnalysis}));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(gross(), "");
    // The second field answers the stop question in advance: the stop step runs, then the
    // analysis.
    EXPECT_EQ(analysis.analyse({std::nullopt, true}), RoiAnalysisOutcome::Analysed);
    EXPECT_EQ(calls, (Strings{"stop"}));
    EXPECT_EQ(gross(), "60");
}

TEST_F(RoiAnalysisSessionTest, AnEmptySpectrumIsRefusedAndTheReportStillFollows) {
    t->session(1).spectrum.counts.fill(0);
    t->state.acquiring = true;
    // Although the stop is answered Yes, the all-zero spectrum is refused first: the count is
    // never stopped, yet a report still follows.
    const auto report = analysis.report({std::nullopt, true});
    EXPECT_TRUE(report.has_value());
    EXPECT_EQ(t.op.messages(), (Strings{kRoiAnalysisNeedsData}));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(gross(), "");
}

// Counts with no time would make every rate infinite: nothing is computed and the operator is told.
TEST_F(RoiAnalysisSessionTest, CountsWithoutACountingTimeAreRefused) {
    t->state.realTime = 0;
    EXPECT_EQ(analysis.analyse(), RoiAnalysisOutcome::Kept);
    EXPECT_EQ(t.op.messages(), (Strings{kRoiAnalysisNeedsTime}));
    EXPECT_EQ(gross(), "");
}

// Strip Compton and negative-as-zero are the settings' values; Compensated is the session's own.
TEST_F(RoiAnalysisSessionTest, TheStandingChoicesLiveInTheSettings) {
    t->settings.stripCompton = true;
    EXPECT_TRUE(analysis.options().stripCompton);
    EXPECT_FALSE(analysis.options().compensated);
    // The fields read as compensated, Strip Compton, negative as zero; the last two go into the
    // settings and the first stays with the session.
    analysis.setOptions({true, false, true});
    EXPECT_FALSE(t->settings.stripCompton);
    EXPECT_TRUE(t->settings.reportNegAsZero);
    EXPECT_TRUE(analysis.options().compensated);
}

}  // namespace
}  // namespace mca
