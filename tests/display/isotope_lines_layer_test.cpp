// The nuclide lines on the charts: where each bar stands in each axis mode, none without an
// energy calibration or beyond the spectrum's energies, and the library session as the layer.
#include "display/isotope_lines_layer.h"

#include "display_test_helpers.h"

#include "core/moment.h"
#include "library/library_reader.h"
#include "support/scripted_operator.h"

#include <gtest/gtest.h>

namespace mca {
namespace {

// keV = 0.5 ch + 10: channels 0 .. 1023 hold 10 .. 521.5 keV.
const std::vector<IsotopeLineMark> kLines{{100.0, 50.0, "100¹"}, {5.0, 10.0, ""}, {600.0, 20.0, ""},
                                          {521.5, 70.0, ""}};

TEST(IsotopeLinesLayerTest, BarsStandAtTheLineEnergyOrItsChannelByAxisMode) {
    const EnergyCalibration cal = display_test::line();
    const std::vector<PlacedIsotopeLine> channels{{180.0, 50.0, "100¹"}, {1023.0, 70.0, ""}};
    EXPECT_EQ(placeIsotopeLines(kLines, XAxisMode::Channels, cal, 1024), channels);
    const std::vector<PlacedIsotopeLine> energies{{100.0, 50.0, "100¹"}, {521.5, 70.0, ""}};
    EXPECT_EQ(placeIsotopeLines(kLines, XAxisMode::KeV, cal, 1024), energies);
    EXPECT_EQ(placeIsotopeLines(kLines, XAxisMode::MeV, cal, 1024), energies);   // MeV keeps keV positions
}

TEST(IsotopeLinesLayerTest, NothingIsDrawnWithoutAnEnergyCalibration) {
    EXPECT_TRUE(placeIsotopeLines(kLines, XAxisMode::Channels, EnergyCalibration{}, 1024).empty());
}

TEST(IsotopeLinesLayerTest, TheLibrarySessionProvidesTheLayerOnce) {
    testing::ScriptedOperator op;
    NuclideLibrary library = NuclideLibrary::fromTable(
        readLibraryText("Nuclide,Use,Comments,Energy,yield,Primary,Secondary\r\n"
                        "Cs-137,11,30.090,years,Cesium,0,0\r\n"
                        "Cs-137,1,\"\",661.657,84.99,1,1\r\n"),
        op);
    LibrarySession session(library);
    ChartLayers layers;
    EXPECT_TRUE(layers.isotopeLines().empty());
    layers.add(isotopeLinesChartLayer(session));
    EXPECT_TRUE(layers.isotopeLines().empty());   // the overlay is off
    session.showLines(true);
    ASSERT_EQ(layers.isotopeLines().size(), 1u);
    EXPECT_DOUBLE_EQ(layers.isotopeLines()[0].energyKeV, 661.657);
    EXPECT_THROW(layers.add(isotopeLinesChartLayer(session)), WiringError);
}

}  // namespace
}  // namespace mca
