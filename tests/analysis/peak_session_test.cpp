// The peak session over a workstation: what the search reads (MCA 1, summed with MCA 2 only in the
// combined view of two open instruments), the refusal without an energy calibration, the rules of
// the double-click add, the list going with the spectrum, and the settings it stores.
#include "analysis/peak_session.h"
#include "analysis/peak_report.h"
#include "analysis/peak_session_inputs.h"

#include "peak_test_helpers.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mca {
namespace {

class PeakSessionTest : public ::testing::Test {
protected:
    PeakSessionTest() {
        w().state.edition = *editionFromTitle("TREL MCA");
        w().state.realTime = 300;
        // With 0.5 keV per channel and no offset, the synthetic peak at channel 1323.3 sits at
        // 661.65 keV, on the library's Cs-137 line, so the search can identify it.
        calibration = peak_test::linearCalibration(0.5, 0.0);
        // A flat level of 10 counts per channel under one Gaussian line centred at 1323.3 with
        // sigma 10 and area 20000.
        const std::vector<double> counts = peak_test::syntheticSpectrum(4096, 10, {{1323.3, 10, 20000}});
        // The session reads MCA 1's own buffer, so the peak is written there rather than handed to
        // it.
        std::copy(counts.begin(), counts.end(), w().session(1).spectrum.counts.begin());
        // The first row names the columns; the last gives Cs-137 one line at 661.657 keV with
        // yield 84.99. Messages from reading the table go to the test operator.
        library = NuclideLibrary::fromTable({{"Nuclide", "Use", "Comments", "Energy", "yield", "Primary", "Secondary"},
                                             {"Cs-137", "11", "30.17", "years", "Cesium", "0", "0"},
                                             {"Cs-137", "1", "", "661.657", "84.99", "1", "1"}},
                                            t.op);
    }

    Workstation& w() { return *t; }

    // Members are built in declaration order, so session comes last, after the workstation,
    // databases, calibration and library it is given.
    testing::TestWorkstation t;
    DetectorDatabases detectors;
    EnergyCalibration calibration;
    NuclideLibrary library;
    // The constructor body fills the calibration and MCA 1 only after session exists; later tests
    // replace calibration and expect the session to see the new value.
    PeakSession session{w(), detectors, calibration, library};
};

TEST_F(PeakSessionTest, TheInputSumsMcaTwoOnlyInTheCombinedViewOfTwoOpenInstruments) {
    struct Case {
        const char* name;
        bool secondOpen;
        TwoInstrumentView view;
        bool summed;
    };
    const Case cases[] = {
        {"one instrument", false, TwoInstrumentView::Combined, false},
        {"MCA #1 view", true, TwoInstrumentView::Mca1, false},
        {"MCA #2 view", true, TwoInstrumentView::Mca2, false},
        {"split view", true, TwoInstrumentView::Split, false},
        {"combined view", true, TwoInstrumentView::Combined, true},
    };
    // MCA 1 is always the searched spectrum; a summed spectrum is expected only in the last case,
    // where a second instrument is open and the view is Combined.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w().session(2).open = c.secondOpen;
        w().state.view.twoInstrumentView = c.view;
        const PeakAnalysisInput in = session.input();
        // Comparing data pointers checks that the input refers to the session's buffer, not that
        // the contents happen to match.
        EXPECT_EQ(in.spectrum.data(), w().session(1).spectrum.counts.data());
        EXPECT_EQ(in.summedSpectrum.data(), c.summed ? w().session(2).spectrum.counts.data() : nullptr);
        EXPECT_DOUBLE_EQ(in.realTimeSeconds, 300);
    }
}

TEST_F(PeakSessionTest, WithoutAnEnergyCalibrationTheSearchIsRefusedAndNothingChanges) {
    // A successful first search leaves a list behind, so the refused search can be seen to leave
    // that list alone.
    ASSERT_TRUE(session.findPeaks());
    const std::size_t found = session.analysis().peaks.size();
    ASSERT_GT(found, 0u);
    calibration = EnergyCalibration{};
    EXPECT_FALSE(session.findPeaks());
    // Exactly one message is expected: the refusal, with nothing else queued before it.
    EXPECT_EQ(t.op.messages(), std::vector<std::string>{kPeakSearchNeedsCalibration});
    EXPECT_EQ(session.analysis().peaks.size(), found);
}

TEST_F(PeakSessionTest, ADoubleClickAddsAPeakOnlyWithThePanelShownAndAddingAllowed) {
    struct Case {
        const char* name;
        bool shown;
        bool allowAdd;
        std::size_t peaks;
    };
    const Case cases[] = {
        {"panel hidden", false, true, 0}, {"adding not allowed", true, false, 0}, {"both", true, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is cleared in each case, so the expected count comes from this case's
        // double-click alone.
        session.clearPeaks();
        session.setPanelShown(c.shown);
        session.setSwitch(PeakSwitch::AllowAdd, c.allowAdd);
        // The false flag marks a channel axis, so 800 is read as a channel.
        session.doubleClicked(800, false);
        EXPECT_EQ(session.analysis().peaks.size(), c.peaks);
    }
    // On an energy axis the position is keV: 661.66 keV is Cs-137's channel.
    session.doubleClicked(661.66, true);
    ASSERT_EQ(session.analysis().peaks.size(), 2u);
    EXPECT_NEAR(centroidOf(session.analysis().peaks.back()), 1323.3, 0.5);
}

TEST_F(PeakSessionTest, TheListGoesWithTheSpectrumAndTheViewHearsOfIt) {
    int heard = 0;
    session.setChangeListener([&heard] { ++heard; });
    ASSERT_TRUE(session.findPeaks());
    // findPeaks does not call the listener; only spectrumChanged does, and exactly once.
    EXPECT_EQ(heard, 0) << "the caller of a command redraws itself";
    EXPECT_TRUE(session.peakSearchDone());
    EXPECT_TRUE(session.reportAvailable());
    session.spectrumChanged();
    EXPECT_TRUE(session.analysis().peaks.empty());
    EXPECT_FALSE(session.peakSearchDone());
    EXPECT_FALSE(session.reportAvailable());
    EXPECT_EQ(heard, 1);
}

TEST_F(PeakSessionTest, FieldsRuleAndDefaultsAreStored) {
    // In order: sensitivity, significance, cutoff channel, keV of centroid and percent spread.
    session.setFields({2.0, 3.0, 20, 40.0, 9.0});
    EXPECT_DOUBLE_EQ(w().settings.sensitivity, 2.0);
    EXPECT_DOUBLE_EQ(w().settings.significance, 3.0);
    EXPECT_EQ(w().settings.cutoffChannel, 20);
    EXPECT_DOUBLE_EQ(w().settings.keVOfCentroid, 40.0);
    EXPECT_DOUBLE_EQ(session.searchSettings().idWindow.percentSpread, 9.0);
    session.setRule(IdWindowRule::Area);
    EXPECT_TRUE(w().settings.searchByArea);
    // A multiplier of 9 is stored as kFwhmMultMax and also turns on the FWHM rule.
    session.setFwhmMult(9);
    EXPECT_DOUBLE_EQ(session.identificationSettings().fwhmMult, kFwhmMultMax);
    EXPECT_TRUE(w().settings.searchByFwhm);
    session.applyDefaults();
    EXPECT_DOUBLE_EQ(w().settings.keVOfCentroid, 15.0);
    EXPECT_DOUBLE_EQ(session.fields().percentSpread, 3.0);

    // Stored values are taken again, as after the settings file was read.
    w().settings.sensitivity = 4.0;
    w().settings.searchByArea = true;
    w().settings.searchByFwhm = false;
    session.readSettings();
    EXPECT_DOUBLE_EQ(session.fields().sensitivity, 4.0);
    EXPECT_EQ(session.identificationSettings().window.rule, IdWindowRule::Area);
}

TEST_F(PeakSessionTest, TheMethodChoosesTheSearchAndItsSignificanceAndIsStored) {
    EXPECT_EQ(session.method(), PeakSearchMethod::Classic);   // a fresh installation's
    // These fields set the classic significance to 2 before the method changes.
    session.setFields({1.0, 2.0, 10, 25.0, 3.0});
    session.setMethod(PeakSearchMethod::Snr);
    EXPECT_EQ(w().settings.peakSearchMethod, 1);
    // The Significance field now shows and sets the noise-aware threshold; the classic one stays.
    EXPECT_DOUBLE_EQ(session.fields().minSignificance, 5.0);
    session.setFields({1.0, 6.0, 10, 25.0, 3.0});
    EXPECT_DOUBLE_EQ(w().settings.snrSignificance, 6.0);
    EXPECT_DOUBLE_EQ(w().settings.significance, 2.0);

    ASSERT_TRUE(session.findPeaks());
    ASSERT_EQ(session.analysis().peaks.size(), 1u);
    const FoundPeak& peak = session.analysis().peaks.front();
    // A tolerance of 0.05 channel is only reachable by a fitted centroid.
    EXPECT_NEAR(centroidOf(peak), 1323.3, 0.05);   // the classic search gives a whole channel
    EXPECT_NEAR(peak.netCounts, 20000, 3 * peak.netCountsUncertainty);
    // rfind at position 0 tests that the label starts with "Cs-137".
    EXPECT_EQ(peak.label.rfind("Cs-137", 0), 0u) << peak.label;
    // The report names the search that made the list, even after the choice changed back.
    const auto namesNoiseAware = [](const ReportBuilder& report) {
        const auto& p = report.paragraphs();
        return std::any_of(p.begin(), p.end(), [](const ReportParagraph& q) { return q.text == kNoiseAwareSearchLine; });
    };

    // Changing the method does not change the report until a new search replaces the list.
    session.setMethod(PeakSearchMethod::Classic);
    EXPECT_TRUE(namesNoiseAware(session.report()));
    ASSERT_TRUE(session.findPeaks());
    EXPECT_FALSE(namesNoiseAware(session.report()));
    EXPECT_DOUBLE_EQ(session.fields().minSignificance, 2.0);
    // Stored value 1 means the noise-aware method, so reading it back brings its threshold, 6,
    // into the field.
    w().settings.peakSearchMethod = 1;
    session.readSettings();
    EXPECT_EQ(session.method(), PeakSearchMethod::Snr);
    EXPECT_DOUBLE_EQ(session.fields().minSignificance, 6.0);
}

TEST_F(PeakSessionTest, TheReportNamesTheIdentifiedNuclide) {
    ASSERT_TRUE(session.findPeaks());
    const ReportBuilder report = session.report();
    bool namesCs137 = false;
    for (const ReportParagraph& p : report.paragraphs()) {
        namesCs137 |= p.text.find("is probably Cs-137") != std::string::npos;
    }
    EXPECT_TRUE(namesCs137);
}

}  // namespace
}  // namespace mca
