// The calibration sources of the shape slots: line texts, decay correction, units and the
// efficiencies "Shape Cal" computes from them.
#include "shape/shape_sources.h"

#include "core/number_text.h"
#include "library/library_reader.h"
#include "support/scripted_operator.h"

#include <gtest/gtest.h>

namespace mca {
namespace {

using namespace shape_field;

// Xx-5 has a 5-day half-life, Zz-9 a 9-day one; Yy-1 is given in hours.
constexpr const char* kLibrary =
    "Nuclide,Use,Comments,Energy,yield,Primary,Secondary\r\n"
    "Xx-5,11,5,days,Xenium,0,0\r\n"
    "Xx-5,1,\"\",364.49,81.2,1,1\r\n"
    "Yy-1,11,48,hours,Yttrium,0,0\r\n"
    "Yy-1,1,\"\",1000,50,1,1\r\n"
    "Zz-9,11,9,days,Zirconium,0,0\r\n"
    "Zz-9,1,\"\",500,10,1,1\r\n";

// One library and a fixed count start time serve as the reference for every decay correction.
class ShapeSources : public ::testing::Test {
protected:
    testing::ScriptedOperator op;
    NuclideLibrary library = NuclideLibrary::fromTable(readLibraryText(kLibrary), op);
    const DateTime start{2026, 3, 20, 10, 0, 0, 0};
};

TEST_F(ShapeSources, LineTextsComeFromTheLibrary) {
    // 364.49 keV is shown to one decimal, with the yield given in percent.
    EXPECT_EQ(gammaLineTexts(library, "Xx-5"), std::vector<std::string>{"364.5 keV @ 81.2%"});
    // The energy part keeps the space that stood before "keV".
    EXPECT_EQ(lineEnergyText("364.5 keV @ 81.2%"), "364.5 ");
    EXPECT_DOUBLE_EQ(lineYieldFraction("364.5 keV @ 81.2%"), 0.812);
    // Without an "@" part the yield reads as 0.
    EXPECT_EQ(lineYieldFraction("364.5 keV"), 0.0);
}

TEST_F(ShapeSources, DecayCorrectionOverWholeDays) {
    struct Case {
        const char* name;
        const char* nuclide;
        bool decay;
        const char* certificate;
        const char* certified;
        const char* applied;
        const char* halfLifeDays;
    };
    // The applied values follow certified × 2^(−days / half-life) over whole days. Ten days of a
    // 5-day half-life gives 1000 / 4 = 250. Minus 5 days doubles 1000 to 2000. 48 hours is 2 days,
    // so 80 becomes 40.
    const Case cases[] = {
        {"two half-lives: a quarter", "Xx-5", true, "2026-03-10 10:00:00", "1000", "250", "5"},
        // Day 46091 is 2026-03-10: its evening rounds to the 11th, and so does its noon (to even).
        {"an evening rounds to the next day", "Zz-9", true, "2026-03-10 21:00:00", "1000", "500", "9"},
        {"noon rounds to the even day", "Zz-9", true, "2026-03-10 12:00:00", "1000", "500", "9"},
        {"noon of an even day stays", "Zz-9", true, "2026-03-11 12:00:00", "1000", "500", "9"},
        {"a certificate after the count grows", "Xx-5", true, "2026-03-25 10:00:00", "1000", "2000", "5"},
        {"hours become days", "Yy-1", true, "2026-03-18 10:00:00", "80", "40", "2"},
        {"unticked: the certified activity", "Xx-5", false, "2020-01-01 00:00:00", "1000", "1000", ""},
        {"no activity: unchanged", "Xx-5", true, "2026-03-10 10:00:00", "0", "7", "5"},
        {"no certificate date: unchanged", "Xx-5", true, "", "1000", "7", "5"},
    };
    for (const Case& c : cases) {
        SourceEntry e;
        e.nuclide = c.nuclide;
        e.decayCorrection = c.decay;
        e.certificateDate = c.certificate;
        e.certifiedActivity = c.certified;
        // Preset to 7 so the cases that must change nothing can show it.
        e.appliedActivity = "7";
        correctForDecay(e, library, start);
        EXPECT_EQ(e.appliedActivity, c.applied) << c.name;
        EXPECT_EQ(e.halfLifeDays, c.halfLifeDays) << c.name;
    }
    SourceEntry none;   // without a nuclide nothing happens
    none.appliedActivity = "7";
    correctForDecay(none, library, start);
    EXPECT_EQ(none.appliedActivity, "7");
}

TEST_F(ShapeSources, UnitsAndHalfLives) {
    // Disintegrations per minute per unit: a becquerel is 60 dpm.
    EXPECT_EQ(dpmPerShapeUnit("Bq"), 60.0);
    EXPECT_EQ(dpmPerShapeUnit("µCi"), 2.22e6);
    EXPECT_EQ(dpmPerShapeUnit("GBq"), 6e10);
    // A unit not handled gives no factor.
    EXPECT_FALSE(dpmPerShapeUnit("Ci"));
    EXPECT_DOUBLE_EQ(*halfLifeInDays(86400, "seconds"), 1.0);
    // 730.5 / 2 means a year is counted as 365.25 days.
    EXPECT_DOUBLE_EQ(*halfLifeInDays(2, "years"), 730.5);
    EXPECT_FALSE(halfLifeInDays(2, "fortnights"));
}

class ShapeEfficiencies : public ::testing::Test {
protected:
    ShapeEfficiencies() {
        // Table rows are indexed by slot, while entries[0] is slot 1's source.
        table[1][kChannel] = "729";
        table[1][kNetCpm] = "1218";
        table[2][kChannel] = "2000";
        table[2][kNetCpm] = "300";
        // An Xx-5 source of activity 100 with decay correction off, as the stored "0" shows.
        entries[0] = {"Xx-5", "364.5 keV @ 81.2%", "100", false, "", "100", ""};
        entries[1] = {};   // a peak without a source calibrates widths only
    }
    ShapeTable table;
    SourceEntries entries;
    const CountingTimes times{"600", ""};
};

TEST_F(ShapeEfficiencies, NetRateOverActivityAndYield) {
    storeSourcesAndEfficiencies(table, entries, "Bq", times);
    // 100 Bq × 60 = 6000 dpm.
    EXPECT_EQ(table[1][kAppliedDpm], "6000");
    EXPECT_EQ(table[1][kYield], "0.812");
    EXPECT_EQ(table[1][kLineEnergy], "364.5 ");
    EXPECT_EQ(table[1][kUnits], "Bq");
    EXPECT_EQ(table[1][kCountingSeconds], "600");
    EXPECT_EQ(table[1][kDecayOn], "0");
    // Peak efficiency 1218 / 6000 = 0.203, and dividing by the 0.812 yield gives 0.25 absolute.
    EXPECT_DOUBLE_EQ(*parseFloat(table[1][kPeakEfficiency]), 1218.0 / 6000);
    EXPECT_DOUBLE_EQ(*parseFloat(table[1][kAbsoluteEfficiency]), 1218.0 / 6000 / 0.812);
    // Slot 2 gets no efficiency, but its counting time is still stored.
    EXPECT_EQ(table[2][kAbsoluteEfficiency], "");
    EXPECT_EQ(table[2][kCountingSeconds], "600");
}

TEST_F(ShapeEfficiencies, ZeroActivityOrYieldStopsAndChangesNothing) {
    const ShapeTable before = table;
    // One entry has zero activity and the other has a line text without a yield.
    for (SourceEntry broken : {SourceEntry{"Xx-5", "364.5 keV @ 81.2%", "0", false, "", "0", ""},
                               SourceEntry{"Xx-5", "364.5 keV", "100", false, "", "100", ""}}) {
        entries[0] = broken;
        // The error leaves the table exactly as it was before the call.
        EXPECT_THROW(storeSourcesAndEfficiencies(table, entries, "Bq", times), EfficiencyDivisionError);
        EXPECT_EQ(table, before);
    }
}

}  // namespace
}  // namespace mca
