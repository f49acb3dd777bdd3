// The ROI-based analysis panel's session: the two refusals that keep it shut, the displayed ROI
// and its read-outs, the display unit (which leaves the calibration's units alone), and the
// ROI-Based Activity Report run after the analysis and its questions.
#include "roi/roi_based_session.h"

#include "roi/roi_file.h"
#include "roi_test_helpers.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mca {
namespace {

namespace col = efficiency_column;
using Strings = std::vector<std::string>;

// A set of two ROIs, ROI 1 calibrated at 2 % (not Compton stripped) with its source in kBq, and a
// minute of 10 counts per channel over channels 550..750.
class RoiBasedSessionTest : public ::testing::Test {
protected:
    // Wires the three sessions together. Emptying the ROI tables empties the efficiency table and
    // the analysis results, and loading a set loads the stored efficiencies. The analysis asks the
    // efficiency session for its efficiencies each time it runs. Stopping acquisition is answered
    // by clearing the acquiring flag.
    RoiBasedSessionTest() {
        std::filesystem::create_directories(t->folders.calFiles);
        // The selected detector record is the one that loadCalibratedSet passes to DetectorKey
        // when it names the efficiency file.
        DetectorRecord& r = SelectedRecord(detectors, 1);
        r[field::kName] = "NaI";
        r[field::kSerial] = "D-7";
        rois.tablesEmptied.subscribe("efficiency", [this] { efficiency.emptyTable(); });
        rois.setLoaded.subscribe("efficiency", [this] { efficiency.loadStored(); });
        rois.tablesEmptied.subscribe("analysis", [this] { analysis.emptyResults(); });
        analysis.setEfficiencySource([this] { return efficiency.analysisEfficiencies(); });
        steps.stopAcquisition.answer("test", [this] { t->state.acquiring = false; });
        // These are 201 channels of 10 counts over 60 s. ROI 1 (channels 600..700) holds 101 × 10
        // = 1010 counts, which is 1010 per minute.
        for (std::size_t k = 550; k <= 750; ++k) t->session(1).spectrum.counts[k] = 10;
        t->state.realTime = 60;
        analysis.setOptions({false, false, false});
    }

    // Writes Lab.roi and its efficiency file into the calibration folder, then loads the set. ROI
    // 2 (720..729) also lies in the counted channels, but only the first record carries a nuclide
    // and efficiencies. The assertion that efficiencies are available shows the load found the
    // file named from the set and the detector key.
    void loadCalibratedSet() {
        RoiSet set;
        set.slot(1) = {"1", "Cs", "600", "700", "600", "700", "", "650", "650"};
        set.slot(2) = {"2", "Flat", "720", "729", "720", "729", "", "724.5", "724"};
        saveRoiSetFile(t->folders.calFiles / "Lab.roi", set);
        RoiEfficiencyTable table;
        RoiEfficiencyRecord& cs = table[0];
        cs[col::kNuclide] = "Cs-137";
        cs[col::kLine] = "661.7 keV @ 85.1%";
        cs[col::kRoiEfficiency] = "0.01";
        cs[col::kRoiNcEfficiency] = "0.02";
        // Every record's unit is 5, which the session later reports as its display unit and the
        // tests read as kBq.
        for (RoiEfficiencyRecord& record : table) record[col::kUnits] = "5";
        saveRoiEfficiencyFile(t->folders.calFiles / ("Lab" + DetectorKey(SelectedRecord(detectors, 1)) + ".EfR"), table);
        ASSERT_TRUE(rois.loadFile(t->folders.calFiles / "Lab.roi", RoiLoadOrigin::Script));
        ASSERT_TRUE(rois.set().efficiencyAvailable);
    }

    // The analysis reads session 1's spectrum and the real time when it runs, so it sees the
    // counts set in the constructor. Its count report inputs are empty.
    RoiAnalysisSources analysisSources() {
        return {[this] {
                    RoiAnalysisInput in;
                    in.counts = t->session(1).spectrum.counts;
                    in.seconds = t->state.realTime;
                    return in;
                },
                [] { return RoiCountReportInputs{}; }};
    }

    // All the efficiency sources return empty values, so the efficiencies these tests use come
    // from the file loadCalibratedSet writes.
    RoiEfficiencySources efficiencySources() {
        RoiEfficiencySources s;
        s.spectrum = [] { return RoiAnalysisInput{}; };
        s.shapeEfficiency = [](double) { return std::optional<AbsoluteEfficiencies>{}; };
        s.modifiedText = [](const std::filesystem::path&) { return std::string(); };
        s.report = [] { return RoiEfficiencyReportInputs{}; };
        return s;
    }

    // The activity report inputs carry only the real time, 60 s.
    RoiBasedSources basedSources() {
        return {[this] {
            RoiActivityReportInputs in;
            in.seconds = t->state.realTime;
            return in;
        }};
    }

    // Dereferences the stored report, so call it only after buildReport has produced one.
    // reportHas matches whole paragraph texts, not parts of them.
    const std::vector<ReportParagraph>& reportLines() const { return session.report()->paragraphs(); }
    bool reportHas(const std::string& text) const {
        for (const ReportParagraph& p : reportLines()) {
            if (p.text == text) return true;
        }
        return false;
    }

    // Members are built in declaration order, and each session takes references to the ones above
    // it. The constructor's subscriptions run only after all of them exist.
    testing::TestWorkstation t;
    DetectorDatabases detectors;
    // One keV per channel, so each ROI's energies equal its channels, as the read-out's 600 to 700
    // shows.
    EnergyCalibration calibration = roi_test::linearCalibration(1.0);
    StartCloseSteps steps;
    RoiSession rois{*t, detectors, calibration, steps};
    RoiEfficiencySession efficiency{*t, detectors, rois, steps, efficiencySources()};
    RoiAnalysisSession analysis{*t, steps, rois, analysisSources()};
    RoiBasedSession session{rois, analysis, efficiency, basedSources()};
};

// Without an energy calibration the refusal is the same whatever the efficiency. With it, a
// missing efficiency calibration gives its own refusal. With both, the refusal is empty.
TEST_F(RoiBasedSessionTest, ThePanelNeedsTheEnergyAndTheEfficiencyCalibration) {
    struct Case {
        bool energy;
        bool efficiency;
        std::string refusal;
    };
    const Case cases[] = {
        {false, false, kQuantitativeNeedsCalibrations},
        {false, true, kQuantitativeNeedsCalibrations},
        {true, false, kQuantitativeNeedsEfficiency},
        {true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        // A default EnergyCalibration counts as no energy calibration.
        calibration = c.energy ? roi_test::linearCalibration(1.0) : EnergyCalibration{};
        rois.setEfficiencyAvailable(c.efficiency);
        EXPECT_EQ(session.openRefusal(), c.refusal);
        // mayOpen agrees with an empty refusal in every case.
        EXPECT_EQ(session.mayOpen(), c.refusal.empty());
    }
}

TEST_F(RoiBasedSessionTest, TheReadoutsShowTheDisplayedRowInTheEfficiencyPanelsUnit) {
    loadCalibratedSet();
    EXPECT_EQ(session.readout().name, "");   // no results before an analysis
    ASSERT_EQ(analysis.analyse(), RoiAnalysisOutcome::Analysed);
    RoiReadout r = session.readout();
    EXPECT_EQ(r.name, "Cs");
    EXPECT_EQ(r.energyRange, "600 to 700");
    EXPECT_EQ(r.nuclideAndLine, "Cs-137, 661.7 keV @ 85.1%");
    EXPECT_EQ(r.netCpm, "1010");
    // The efficiency shown is the 0.02 not-stripped efficiency, written as a percentage.
    EXPECT_EQ(r.efficiency, "2");
    // 1010 cpm / 0.02 = 50500 dpm.
    EXPECT_EQ(r.activityDpm, "50500");
    EXPECT_EQ(session.displayUnits(), 5);
    // 50500 dpm / 60 = 841.667 Bq, which is 0.841667 in kBq.
    EXPECT_EQ(r.activityInUnits, "0.841667");   // kBq

    // Slot 3 is empty, so every read-out is blank.
    session.select(3);
    r = session.readout();
    EXPECT_EQ(r.name, "");
    EXPECT_EQ(r.netCpm, "");
    EXPECT_EQ(r.activityInUnits, "");
}

// Choosing a unit to read a result in changes only the reading: the efficiency panel's unit, which
// the next calibration would apply to every entered source activity, stays as it was.
TEST_F(RoiBasedSessionTest, ADisplayUnitChosenHereLeavesTheCalibrationsUnitsAlone) {
    loadCalibratedSet();
    analysis.analyse();
    EXPECT_TRUE(session.chooseDisplayUnits(1));
    // 50500 dpm / 2.22 dpm per pCi = 22747.7 pCi.
    EXPECT_EQ(session.readout().activityInUnits, "22747.7");   // pCi
    EXPECT_EQ(efficiency.units(), 5);
    EXPECT_EQ(efficiency.cell(1, col::kUnits), "5");
    // Units outside the accepted set are refused, and the display unit stays at the last accepted
    // one, 1.
    EXPECT_FALSE(session.chooseDisplayUnits(8));
    EXPECT_FALSE(session.chooseDisplayUnits(-1));
    EXPECT_EQ(session.displayUnits(), 1);
}

TEST_F(RoiBasedSessionTest, TheDisplayedRoiStaysWithinTheSetAndEveryAnalysisShowsRoi1) {
    loadCalibratedSet();
    // Slot 50 is the last, so Next leaves it there. Previous from slot 1 likewise stays put.
    session.select(50);
    session.selectNext();
    EXPECT_EQ(session.selected(), 50);
    session.select(1);
    session.selectPrevious();
    EXPECT_EQ(session.selected(), 1);
    session.select(2);
    EXPECT_EQ(session.selected(), 2);
    // An analysis resets the displayed ROI to 1, whatever was selected before.
    analysis.analyse();
    EXPECT_EQ(session.selected(), 1);
}

TEST_F(RoiBasedSessionTest, TheReportFollowsAnAnalysisAndStoresItsUncertainties) {
    loadCalibratedSet();
    // The report is disabled until one is built. No analyse call comes first, so buildReport runs
    // the analysis itself.
    EXPECT_FALSE(session.reportEnabled());
    ASSERT_TRUE(session.buildReport().has_value());
    EXPECT_TRUE(session.reportEnabled());
    EXPECT_TRUE(reportHas("ROI #1 Cs"));
    // The activity is the 50500 dpm of the read-outs, and the ± figure is the stored uncertainty.
    EXPECT_TRUE(reportHas("Calculated Activity = 50500 dpm ±31.7805"));
    EXPECT_TRUE(reportHas(kNoBackgroundNoMda));
    // sqrt(1010) = 31.7805.
    EXPECT_EQ(analysis.results()[0][roi_column::kUncertainty], "31.7805");   // sqrt(1010) counts
}

TEST_F(RoiBasedSessionTest, NoToTheChangedRoisGivesNoReport) {
    loadCalibratedSet();
    // Moving ROI 1's end marks the ROIs as changed since the calibration, so building the report
    // first asks the operator. A No stops the build and leaves no report.
    rois.setEdge(RoiEdge::End, 699);
    t.op.answers = {Answer::No};
    EXPECT_FALSE(session.buildReport().has_value());
    EXPECT_FALSE(session.report().has_value());
    // Exactly one question is asked.
    EXPECT_EQ(t.op.questions(), (Strings{kRoisChangedSinceCalibration}));
}

// An analysis that did not complete (the count left running) leaves the changed-ROI flag set: the
// report warns that its results may not match the efficiencies.
TEST_F(RoiBasedSessionTest, ChangedRoisLeftUnanalysedAreWarnedOfInTheReport) {
    loadCalibratedSet();
    rois.setEdge(RoiEdge::End, 699);
    // With the count running and these options, the analysis does not complete: the count stays on
    // and the changed flag stays set.
    t->state.acquiring = true;
    ASSERT_TRUE(session.buildReport({true, false}).has_value());
    EXPECT_TRUE(t->state.acquiring);
    EXPECT_TRUE(reportHas(kRoisChangedReportWarning));
    EXPECT_FALSE(reportHas("ROI #1 Cs"));   // the table as it was: empty
}

}  // namespace
}  // namespace mca
