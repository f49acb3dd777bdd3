// The library analysis session over a workstation: the entry checks and their exact messages (none
// unattended), what a refusal leaves alone, the terse report's exemption from the empty-spectrum
// check, the summed spectrum of the combined view, the seams, and the unattended output list.
#include "analysis/library_analysis_session.h"

#include "library_test_helpers.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace mca {
namespace {

class LibraryAnalysisSessionTest : public ::testing::Test {
protected:
    // Sets up the default fixture state. It is a 600 s real time on MCA 1, with 10 counts per
    // channel and a 50 000-count Gaussian at channel 662. It also sets a one keV-per-channel
    // calibration, a valid shape of fixed width, and a library where Co-60 has two lines and
    // Cs-137 has one. With this state, analyse() succeeds and only Cs-137 is found.
    LibraryAnalysisSessionTest() {
        w().state.edition = *editionFromTitle("TREL MCA");
        w().state.realTime = 600;
        fillSpectrum(1, peak_test::syntheticSpectrum(4096, 10, {{662, 10, 50000}}));
        library = NuclideLibrary::fromTable({{"Nuclide", "Use", "Comments", "Energy", "yield", "Primary", "Secondary"},
                                             {"Co-60", "11", "5.27", "years", "Cobalt", "0", "0"},
                                             {"Co-60", "1", "", "1173.228", "99.85", "0", "1"},
                                             {"Co-60", "1", "", "1332.492", "99.9826", "1", "0"},
                                             {"Cs-137", "11", "30.17", "years", "Cesium", "0", "0"},
                                             {"Cs-137", "1", "", "661.657", "84.99", "1", "1"}},
                                            t.op);
        calibration = peak_test::linearCalibration(1.0, 0.0);
        // The session reads the shape through this callable on each analysis, so later edits to
        // shape.valid take effect without another setShape call.
        session.setShape([this] { return shape; });
        shape.valid = true;
        shape.fwhmAtChannel = [](double) { return library_test::kFwhm; };
    }

    Workstation& w() { return *t; }
    void fillSpectrum(int n, const std::vector<double>& counts) {
        std::copy(counts.begin(), counts.end(), w().session(n).spectrum.counts.begin());
    }
    // The messages shown since `before` of them were.
    std::vector<std::string> messagesSince(std::size_t before) const {
        const std::vector<std::string> all = t.op.messages();
        // before must not exceed the current message count; the result is only the messages added
        // after that point.
        return {all.begin() + static_cast<long>(before), all.end()};
    }
    const NuclideResult& nuclide(const std::string& name) {
        const auto& all = session.result()->nuclides;
        // Returns the first result with that name; callers must ask only for a nuclide the library
        // holds, since the end iterator is dereferenced unchecked.
        return *std::find_if(all.begin(), all.end(), [&](const NuclideResult& n) { return n.name == name; });
    }

    testing::TestWorkstation t;
    DetectorDatabases detectors;
    EnergyCalibration calibration;
    NuclideLibrary library;
    PeakShapeModel shape;
    // Declared after t, detectors, calibration and library, so all four exist when the session is
    // built. The refusal cases depend on the session seeing later assignments to calibration.
    LibraryAnalysisSession session{w(), detectors, calibration, library};
};

TEST_F(LibraryAnalysisSessionTest, EachMissingInputRefusesWithItsMessageAndChangesNothing) {
    struct Case {
        const char* name;
        bool energy;
        bool shapeValid;
        bool counts;
        double seconds;
        const char* message;
    };
    const Case cases[] = {
        {"neither calibration", false, false, true, 600, kLibraryNeedsBothCalibrations},
        {"no shape calibration", true, false, true, 600, kLibraryNeedsShapeCalibration},
        {"no energy calibration", false, true, true, 600, kLibraryNeedsEnergyCalibration},
        {"an empty spectrum", true, true, false, 600, kLibraryNeedsData},
        {"no counting time", true, true, true, 0, kLibraryNeedsTime},
    };
    // A successful run first, so every refusal can be checked against an existing report that it
    // must leave untouched.
    ASSERT_EQ(session.analyse(), LibraryAnalysisOutcome::Analysed);
    const std::vector<std::string> reportBefore = [&] {
        std::vector<std::string> lines;
        for (const auto& p : session.report()->paragraphs()) lines.push_back(p.text);
        return lines;
    }();
    // A copy of the fixture's counts, so each case can refill MCA 1 after zeroing it.
    const std::vector<double> held(w().session(1).spectrum.counts.begin(), w().session(1).spectrum.counts.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t before = t.op.messages().size();
        // A default-constructed EnergyCalibration counts as no energy calibration.
        calibration = c.energy ? peak_test::linearCalibration(1.0, 0.0) : EnergyCalibration{};
        shape.valid = c.shapeValid;
        // Zeroed on every pass, so the empty-spectrum case really sees zeros and the other cases
        // get the counts back on the next line.
        std::fill(w().session(1).spectrum.counts.begin(), w().session(1).spectrum.counts.end(), 0.0);
        if (c.counts) fillSpectrum(1, held);
        w().state.realTime = c.seconds;
        // refusal() reports the same message analyse() would show, without running anything.
        EXPECT_EQ(session.refusal(), c.message);
        EXPECT_EQ(session.analyse(), LibraryAnalysisOutcome::Refused);
        // Each refused attended run adds exactly one message, namely its own.
        EXPECT_EQ(messagesSince(before), std::vector<std::string>{c.message});
        ASSERT_TRUE(session.report().has_value());
        EXPECT_EQ(session.report()->paragraphs().size(), reportBefore.size());
        EXPECT_EQ(session.report()->paragraphs()[0].text, reportBefore[0]);
        // Unattended the same checks hold, silently.
        before = t.op.messages().size();
        EXPECT_FALSE(session.analyseUnattended());
        EXPECT_TRUE(messagesSince(before).empty());
    }
}

// A terse report skips the empty-spectrum check. The run succeeds on an all-zero spectrum with no
// message, finds nothing, and the terse table still carries the report title.
TEST_F(LibraryAnalysisSessionTest, WithTerseReportAnEmptySpectrumIsAnalysed) {
    std::fill(w().session(1).spectrum.counts.begin(), w().session(1).spectrum.counts.end(), 0.0);
    LibraryAnalysisSettings settings;
    settings.terseReport = true;
    // An empty string from setSettings means the settings were accepted.
    ASSERT_EQ(session.setSettings(settings), "");
    EXPECT_EQ(session.analyse(), LibraryAnalysisOutcome::Analysed);
    EXPECT_TRUE(t.op.messages().empty());
    EXPECT_FALSE(nuclide("Cs-137").found);
    EXPECT_EQ(session.terseTable().text, "TREL MCA: Library-Based ID and Activity Report");
}

// The accepted ranges are a critical-level factor from 1 to 9999999, a yield fraction from 0 to
// 100 %, and a peak correlation that is a number.
TEST_F(LibraryAnalysisSessionTest, SettingsOutsideTheirRangesAreRefusedAndKept) {
    struct Case {
        const char* name;
        void (*change)(LibraryAnalysisSettings&);
    };
    const Case cases[] = {
        {"factor below 1", [](LibraryAnalysisSettings& s) { s.criticalLevelFactor = 0.5; }},
        {"factor above 9999999", [](LibraryAnalysisSettings& s) { s.criticalLevelFactor = 1e7; }},
        {"yield fraction below 0", [](LibraryAnalysisSettings& s) { s.yieldFractionPercent = -1; }},
        {"yield fraction above 100", [](LibraryAnalysisSettings& s) { s.yieldFractionPercent = 100.5; }},
        {"peak correlation not a number", [](LibraryAnalysisSettings& s) { s.peakCorrelation = std::nan(""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryAnalysisSettings settings = session.settings();
        // fullReport is changed as well, so the check shows the whole settings object is rejected,
        // not just the bad field.
        settings.fullReport = true;
        c.change(settings);
        EXPECT_NE(session.setSettings(settings), "");
        // A rejected call keeps the settings the session already had, here the defaults.
        EXPECT_EQ(session.settings(), LibraryAnalysisSettings{});
    }
}

TEST_F(LibraryAnalysisSessionTest, TheCombinedViewAnalysesTheSumOfBothSpectra) {
    // Half the peak in each instrument: the sum holds the peak MCA 1 holds alone in the fixture.
    const std::vector<double> half = peak_test::syntheticSpectrum(4096, 5, {{662, 10, 25000}});
    ASSERT_EQ(session.analyse(), LibraryAnalysisOutcome::Analysed);
    const double whole = nuclide("Cs-137").primaryNetCpm;
    fillSpectrum(1, half);
    fillSpectrum(2, half);
    // Combining needs MCA 2 to be open and the view set to Combined. The sum of the two halves
    // then gives 10 per channel and 50 000 in the peak, the same as the fixture's MCA 1.
    w().session(2).open = true;
    w().state.view.twoInstrumentView = TwoInstrumentView::Combined;
    ASSERT_EQ(session.analyse(), LibraryAnalysisOutcome::Analysed);
    EXPECT_NEAR(nuclide("Cs-137").primaryNetCpm, whole, 1e-9 * whole);
    // The batch table takes MCA 1 alone.
    ASSERT_EQ(session.analyseBatchTerse("cpm"), LibraryAnalysisOutcome::Analysed);
    // The batch analysis ignores the combined view and reads MCA 1 alone, which holds about half
    // the rate. The tolerance is 1 % of the whole.
    EXPECT_NEAR(nuclide("Cs-137").primaryNetCpm, whole / 2, 0.01 * whole);
}

TEST_F(LibraryAnalysisSessionTest, TheSeamsGiveBackgroundSmoothingAndEfficiency) {
    std::vector<double> rate(4096, 0.0);
    // The background callable returns a span over rate itself, so refilling rate below changes the
    // next analysis without another setBackground call.
    session.setBackground({[&rate] { return std::span<const double>(rate); }, [] { return std::string("/b/room.usf"); }});
    session.setSmoothingField([] { return 7; });
    session.setEfficiency([](double) { return std::optional<double>(0.05); });
    ASSERT_EQ(session.analyse(), LibraryAnalysisOutcome::Analysed);
    // At 4096 channels the smoothing field passes through unchanged as the width.
    EXPECT_EQ(session.result()->smoothingWidth, 7);
    ASSERT_TRUE(nuclide("Cs-137").activityDpm.has_value());
    // The activity divides the primary net rate by the efficiency times the yield as a fraction.
    // For Cs-137 that is 0.05 × 0.8499.
    EXPECT_DOUBLE_EQ(*nuclide("Cs-137").activityDpm, nuclide("Cs-137").primaryNetCpm / (0.05 * 0.8499));
    const double without = nuclide("Cs-137").lines[0].criticalLevel;
    std::fill(rate.begin(), rate.end(), 1.0);   // 600 counts per channel in 600 s
    ASSERT_EQ(session.analyse(), LibraryAnalysisOutcome::Analysed);
    // A non-zero background raises the critical level even though the net peak is unchanged.
    EXPECT_GT(nuclide("Cs-137").lines[0].criticalLevel, without);
    const auto& lines = session.report()->paragraphs();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const ReportParagraph& p) {
        return p.text == "Background File: /b/room.usf";
    }));
}

TEST_F(LibraryAnalysisSessionTest, UnattendedTheFoundNuclidesAreListedAndAnnounced) {
    std::vector<std::vector<LibraryFinding>> announced;
    session.analysedUnattended.subscribe("test", [&](const std::vector<LibraryFinding>& f) { announced.push_back(f); });
    // An unattended run returns true when it analysed. Only Cs-137 is found because the spectrum
    // has no peak at Co-60's energies.
    EXPECT_TRUE(session.analyseUnattended());
    ASSERT_EQ(session.findings().size(), 1u);
    EXPECT_EQ(session.findings()[0].name, "Cs-137");
    // The listed rate is the primary net rate rounded half to even.
    EXPECT_EQ(session.findings()[0].primaryNetCpm, roundHalfEven(nuclide("Cs-137").primaryNetCpm));
    // Exactly one announcement, carrying the same list as findings().
    EXPECT_EQ(announced, std::vector<std::vector<LibraryFinding>>{session.findings()});
    EXPECT_FALSE(session.report().has_value()) << "no report unattended";
    EXPECT_TRUE(t.op.messages().empty());

    // A refused run clears the flag and announces nothing.
    shape.valid = false;
    EXPECT_FALSE(session.analyseUnattended());
    // The refused run resets foundSomething and does not fire the event again.
    EXPECT_FALSE(session.foundSomething());
    EXPECT_EQ(announced.size(), 1u);
}

}  // namespace
}  // namespace mca
