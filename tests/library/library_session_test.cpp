// The library session: the selected nuclide, the overlay's switches and bar heights, "Eff x" only
// with an efficiency calibration, the data window's texts, and a load that keeps the switches.
#include "library/library_session.h"

#include "library/library_reader.h"
#include "library/library_samples.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

namespace mca {
namespace {

using testing::kSmallLibrary;

// One parameter row: the height mode, the multiplier, whether an efficiency curve is passed, and
// the expected bar height. name becomes the test case's name through caseName.
struct HeightCase {
    const char* name;
    IsotopeLineHeight height;
    int multiplier;
    bool withEfficiency;
    double expected;
};

class IsotopeLineHeights : public ::testing::TestWithParam<HeightCase> {};

// A bar of 84.99 % at 661.657 keV; the efficiency curve gives 0.02 there.
TEST_P(IsotopeLineHeights, FollowTheChoice) {
    const HeightCase& c = GetParam();
    const IsotopeLineBar bar{661.657, 84.99, "661.657³"};
    // The curve gives 0.02 only between 600 and 700 keV, which covers the bar at 661.657.
    const EfficiencyAt efficiency = [](double keV) { return keV > 600 && keV < 700 ? 0.02 : 0.0; };
    // Without the curve a null pointer is passed, which the last case expects to fall back to the
    // yield.
    const double height = isotopeLineHeight(bar, {c.height, c.multiplier}, c.withEfficiency ? &efficiency : nullptr);
    EXPECT_NEAR(height, c.expected, 1e-9);
}

// Only the Efficiency mode uses the multiplier: 84.99 × 0.02 × 7 = 11.8986. Yield gives 84.99 and
// Full gives 100, whatever the multiplier.
INSTANTIATE_TEST_SUITE_P(
    Library, IsotopeLineHeights,
    ::testing::Values(HeightCase{"Yield", IsotopeLineHeight::Yield, 7, true, 84.99},
                      HeightCase{"Full", IsotopeLineHeight::Full, 7, true, 100.0},
                      HeightCase{"EffTimesMultiplier", IsotopeLineHeight::Efficiency, 7, true, 84.99 * 0.02 * 7},
                      HeightCase{"EffWithoutCurveIsYield", IsotopeLineHeight::Efficiency, 7, false, 84.99}),
    testing::caseName<HeightCase>);

class LibrarySessionTest : public ::testing::Test {
protected:
    // Each change notification adds one to changes, so tests can count how many notifications a
    // sequence of calls caused.
    LibrarySessionTest() { session.changed.subscribe("test", [this] { ++changes; }); }

    testing::ScriptedOperator op;
    // Members are built in declaration order: op before library, which reports to it, and library
    // before session, which works on it.
    NuclideLibrary library = NuclideLibrary::fromTable(readLibraryText(kSmallLibrary), op);
    LibrarySession session{library};
    int changes = 0;
};

TEST_F(LibrarySessionTest, TheOverlayDrawsTheSelectedNuclidesLinesOnlyWhileOn) {
    EXPECT_EQ(session.selectedNuclide(), "Co-60");
    EXPECT_TRUE(session.overlayMarks().empty());
    EXPECT_EQ(session.linesButtonCaption(), "Show");

    // The overlay is empty until lines are shown. Then each of Co-60's two lines appears at its
    // yield, with an empty label because labels are still off.
    session.showLines(true);
    EXPECT_EQ(session.linesButtonCaption(), "Hide");
    const std::vector<IsotopeLineMark> yields{{1173.228, 99.85, ""}, {1332.492, 99.9826, ""}};
    EXPECT_EQ(session.overlayMarks(), yields);

    // With labels on and the Full height, each bar rises to 100 and carries its energy text.
    session.setLabels(true);
    ASSERT_TRUE(session.setLineHeight(IsotopeLineHeight::Full));
    const std::vector<IsotopeLineMark> full{{1173.228, 100, "1173.228²"}, {1332.492, 100, "1332.492¹"}};
    EXPECT_EQ(session.overlayMarks(), full);

    ASSERT_TRUE(session.selectNuclide("Cs-137"));
    EXPECT_EQ(session.overlayMarks(), (std::vector<IsotopeLineMark>{{661.657, 100, "661.657³"}}));
    // showLines, setLabels, setLineHeight and selectNuclide each notify exactly once.
    EXPECT_EQ(changes, 4);
}

// Both names are refused, the selection stays on Co-60, and no notification is sent.
TEST_F(LibrarySessionTest, AnUnknownOrDisabledNuclideChangesNothing) {
    EXPECT_FALSE(session.selectNuclide("K-40"));
    EXPECT_FALSE(session.selectNuclide("Xx-1"));
    EXPECT_EQ(session.selectedNuclide(), "Co-60");
    EXPECT_EQ(changes, 0);
}

// Before any efficiency provider is set, "Eff x" is refused, the height stays Yield, and no
// notification goes out.
TEST_F(LibrarySessionTest, EffXIsOfferedOnlyWithAnEfficiencyCalibration) {
    EXPECT_FALSE(session.efficiencyAvailable());
    EXPECT_FALSE(session.setLineHeight(IsotopeLineHeight::Efficiency));
    EXPECT_EQ(session.lineHeight(), IsotopeLineHeight::Yield);
    EXPECT_EQ(changes, 0);

    bool calibrated = true;
    // The provider is asked again on each use. Returning nullopt once calibrated is cleared takes
    // effect without another setter call.
    session.setEfficiencyProvider([&calibrated]() -> std::optional<EfficiencyAt> {
        if (!calibrated) return std::nullopt;
        return EfficiencyAt([](double) { return 0.5; });
    });
    ASSERT_TRUE(session.setLineHeight(IsotopeLineHeight::Efficiency));
    session.setMultiplier(3);
    session.showLines(true);
    ASSERT_EQ(session.overlayMarks().size(), 2u);
    // The efficiency mode gives 99.85 × 0.5 × 3 = 149.775 for Co-60's first line.
    EXPECT_DOUBLE_EQ(session.overlayMarks()[0].height, 99.85 * 0.5 * 3);

    // The calibration goes (another detector): the bars fall back to the yield.
    calibrated = false;
    EXPECT_EQ(session.lineHeight(), IsotopeLineHeight::Yield);
    EXPECT_DOUBLE_EQ(session.overlayMarks()[0].height, 99.85);
}

TEST_F(LibrarySessionTest, TheMultiplierStaysWithinTheSpinFieldsRange) {
    // Out-of-range values are clamped: 0 becomes the minimum and one above the maximum becomes the
    // maximum.
    session.setMultiplier(0);
    EXPECT_EQ(session.multiplier(), kMinIsotopeLineMultiplier);
    session.setMultiplier(kMaxIsotopeLineMultiplier + 1);
    EXPECT_EQ(session.multiplier(), kMaxIsotopeLineMultiplier);
}

TEST_F(LibrarySessionTest, TheDataWindowFollowsTheSelection) {
    EXPECT_EQ(session.nuclideData().name, "Co-60");
    ASSERT_TRUE(session.selectNuclide("Cs-137"));
    const NuclideDataView view = session.nuclideData();
    EXPECT_EQ(view.name, "Cs-137");
    EXPECT_EQ(view.rows.size(), 1u);
}

// A load selects the new library's first nuclide and keeps the overlay's switches; a failed one
// keeps everything, selection included.
TEST(LibrarySessionLoad, ALoadSelectsTheFirstNuclideAndAFailedOneKeepsEverything) {
    // Other.lib holds only Mn-54, so after loading it the first nuclide, and the only one, is
    // Mn-54.
    testing::TestWorkstation t;
    t.writeAppFile("Library/TREL.lib", kSmallLibrary);
    t.writeAppFile("Library/Other.lib",
                   "Nuclide,Use,Comments,Energy,yield,Primary,Secondary\r\n"
                   "Mn-54,11,312.29,days,Manganese,0,0\r\n"
                   "Mn-54,1,\"\",834.838,99.9746,1,1\r\n");
    NuclideLibrary library;
    LibrarySession session(library);
    ASSERT_TRUE(session.loadAtStart(*t, t.app() / "Library" / "TREL.lib"));
    ASSERT_TRUE(session.selectNuclide("Cs-137"));
    session.showLines(true);

    // The scripted file choice answers the open dialog with the file's name.
    t.op.fileChoices = {std::string("Other.lib")};
    ASSERT_TRUE(session.load(*t, true));
    EXPECT_EQ(session.libraryName(), "Other.lib");
    EXPECT_EQ(session.selectedNuclide(), "Mn-54");
    EXPECT_TRUE(session.linesShown());

    // With the file removed, the load fails. The library name, the nuclide list and the overlay
    // stay as they were, and the message names the full path.
    std::filesystem::remove(t.app() / "Library" / "Other.lib");
    EXPECT_FALSE(session.load(*t, false));
    EXPECT_EQ(session.libraryName(), "Other.lib");
    EXPECT_EQ(session.nuclides(), (std::vector<std::string>{"Mn-54"}));
    EXPECT_EQ(t.op.messages().back(), "Cannot open file " + (t.app() / "Library" / "Other.lib").string());
}

}  // namespace
}  // namespace mca
