// The shape calibration's models: validity, the width and efficiency fits, the efficiency curve
// through the slots and slot compaction.
#include "shape/shape_calibration.h"
#include "shape/shape_slots.h"

#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace mca {
namespace {

using namespace shape_field;

// A slot holding a peak at `channel` whose relative FWHM follows 0.02 + 1.5 / sqrt(channel).
void fillSlot(ShapeCalibration& cal, int slot, double channel, std::string efficiency = {}) {
    const double relative = 0.02 + 1.5 / std::sqrt(channel);
    const double fwhmChannels = channel * relative;
    cal.cell(slot, kChannel) = formatFull(channel);
    cal.cell(slot, kEnergy) = formatFull(channel * 0.5);
    cal.cell(slot, kRelativeFwhm) = formatFull(relative);
    cal.cell(slot, kSigma) = formatFull(fwhmChannels / 2.355);
    cal.cell(slot, kLeftEdge) = formatFull(channel - 3 * fwhmChannels / 2.355);
    cal.cell(slot, kRightEdge) = formatFull(channel + 3 * fwhmChannels / 2.355);
    cal.cell(slot, kBaselineStart) = cal.cell(slot, kLeftEdge);
    cal.cell(slot, kBaselineEnd) = cal.cell(slot, kRightEdge);
    cal.cell(slot, kAbsoluteEfficiency) = std::move(efficiency);
}

TEST(ShapeCalibration, ValidityFollowsTheSlots) {
    struct Case {
        const char* name;
        void (*fill)(ShapeCalibration&);
        bool valid;
    };
    const Case cases[] = {
        {"no peak", [](ShapeCalibration&) {}, false},
        {"one peak gives zero fits", [](ShapeCalibration& c) { fillSlot(c, 1, 400, "0.01"); }, false},
        {"two peaks", [](ShapeCalibration& c) { fillSlot(c, 1, 400, "0.01"); fillSlot(c, 2, 1600, "0.004"); }, true},
        {"widths without efficiencies", [](ShapeCalibration& c) { fillSlot(c, 1, 400); fillSlot(c, 2, 1600); }, true},
        {"two peaks on one channel", [](ShapeCalibration& c) { fillSlot(c, 1, 400); fillSlot(c, 2, 400); }, false},
        {"a field that is not a number",
         [](ShapeCalibration& c) {
             fillSlot(c, 1, 400);
             fillSlot(c, 2, 1600);
             c.cell(2, kSigma) = "wide";
         },
         false},
        {"an efficiency of 0",
         [](ShapeCalibration& c) { fillSlot(c, 1, 400, "0.01"); fillSlot(c, 2, 1600, "0"); }, false},
        {"a negative channel",
         [](ShapeCalibration& c) {
             fillSlot(c, 1, 400);
             fillSlot(c, 2, 1600);
             c.cell(2, kChannel) = "-3";
         },
         false},
        {"an empty slot between", [](ShapeCalibration& c) { fillSlot(c, 2, 400); fillSlot(c, 7, 1600); }, true},
    };
    for (const Case& c : cases) {
        ShapeCalibration cal;
        c.fill(cal);
        EXPECT_EQ(ApplyShapeCalibration(cal), c.valid) << c.name;
        EXPECT_EQ(cal.valid, c.valid) << c.name;
    }
}

TEST(ShapeCalibration, WidthModelsComeBackFromExactPoints) {
    ShapeCalibration cal;
    int slot = 1;
    for (double channel : {150.0, 400.0, 900.0, 1700.0, 2600.0}) fillSlot(cal, slot++, channel);
    ASSERT_TRUE(ApplyShapeCalibration(cal));
    EXPECT_NEAR(cal.models.fwhmLinear.d, 0.02, 1e-12);   // a
    EXPECT_NEAR(cal.models.fwhmLinear.k, 1.5, 1e-10);    // b
    EXPECT_NEAR(cal.models.fwhmLinear.q, 1.0, 1e-12);
    for (double x : {100.0, 1000.0, 3000.0}) {
        const double expected = x * (0.02 + 1.5 / std::sqrt(x));
        EXPECT_NEAR(FwhmAtChannel(cal, x), expected, 1e-8 * expected) << x;
    }
    // Sigma is a straight line through the slots' sigmas, close to them inside their range.
    for (double x : {400.0, 1700.0}) {
        const double sigma = x * (0.02 + 1.5 / std::sqrt(x)) / 2.355;
        EXPECT_NEAR(SigmaAtChannel(cal, x), sigma, 0.05 * sigma) << x;
    }
    EXPECT_EQ(FwhmAtChannel(cal, 0), 0.0);
    // Energies here are channel / 2: the width against energy is the same law in keV.
    ASSERT_TRUE(cal.models.fwhmByEnergy);
    EXPECT_NEAR(cal.models.fwhmByEnergy->d, 0.02, 1e-10);
    EXPECT_NEAR(cal.models.fwhmByEnergy->k, 1.5 / std::sqrt(2.0), 1e-10);
}

TEST(ShapeCalibration, EfficiencyModelsFitThePowerLaw) {
    ShapeCalibration cal;
    int slot = 1;
    for (double channel : {200.0, 700.0, 1500.0, 2600.0}) {
        fillSlot(cal, slot++, channel, formatFull(3.0 * std::pow(channel, -0.75)));
    }
    ASSERT_TRUE(ApplyShapeCalibration(cal));
    EXPECT_NEAR(cal.models.efficiencyPower.A, 3.0, 1e-9);
    EXPECT_NEAR(cal.models.efficiencyPower.B, -0.75, 1e-12);
    EXPECT_NEAR(cal.models.efficiencyPower.q, 1.0, 1e-12);
    EXPECT_GT(cal.models.efficiencyQuadratic.q, 0.9);
}

TEST(ShapeCalibration, EfficiencyAtChannelFollowsTheSlotsInOrder) {
    ShapeCalibration cal;
    fillSlot(cal, 1, 100, "0.04");
    fillSlot(cal, 2, 300, "0.02");
    fillSlot(cal, 3, 700, "0.01");
    fillSlot(cal, 5, 900, "0.5");   // after an empty slot: never read
    struct Case {
        double channel;
        double efficiency;
    };
    const Case cases[] = {
        {50, 0.04},                              // below the first point: the first
        {100, 0.04},
        {201, 0.04 - 0.02 * (200 - 100) / 200},  // between: the line at round(x - 1)
        {300, 0.04 - 0.02 * (299 - 100) / 200},
        {500, 0.02 - 0.01 * (499 - 300) / 400},
        {700, 0.01},                             // at or beyond the last: the last
        {4000, 0.01},
    };
    for (const Case& c : cases) EXPECT_NEAR(EfficiencyAtChannel(cal, c.channel), c.efficiency, 1e-15) << c.channel;
    EXPECT_EQ(efficiencyPointCount(cal), 3);

    ShapeCalibration single;
    fillSlot(single, 1, 500, "0.03");
    EXPECT_EQ(EfficiencyAtChannel(single, 10), 0.03);
    const ShapeCalibration none;   // default-initialised: clang 14's fuzz build fails on {} for tables of strings
    EXPECT_EQ(EfficiencyAtChannel(none, 500), 1e-17);
    ShapeCalibration stopsAtOnce;   // slot 1 without an efficiency: no point at all
    fillSlot(stopsAtOnce, 1, 500);
    fillSlot(stopsAtOnce, 2, 900, "0.02");
    EXPECT_EQ(EfficiencyAtChannel(stopsAtOnce, 900), 1e-17);
    ShapeCalibration negative;      // a line falling below 0 is floored
    fillSlot(negative, 1, 100, "0.01");
    fillSlot(negative, 2, 200, "-0.01");
    EXPECT_EQ(EfficiencyAtChannel(negative, 190), 1e-17);
}

TEST(ShapeSlots, CompactionKeepsTheOrderOfTheFilledSlots) {
    ShapeTable table;
    table[2][kChannel] = "400";
    table[2][kNuclide] = "Cs-137";
    table[5][kChannel] = "900";
    table[5][kNuclide] = "Co-60";
    table[7][kNuclide] = "Mn-54";   // a source without a peak is no calibration point
    compactSlots(table);
    EXPECT_EQ(table[1][kChannel], "400");
    EXPECT_EQ(table[1][kNuclide], "Cs-137");
    EXPECT_EQ(table[2][kChannel], "900");
    EXPECT_EQ(table[2][kNuclide], "Co-60");
    for (std::size_t s = 3; s < table.size(); ++s) {
        for (const std::string& cell : table[s]) EXPECT_TRUE(cell.empty()) << "slot " << s;
    }
    EXPECT_EQ(capturedSlotCount(table), 2);
}

}  // namespace
}  // namespace mca
