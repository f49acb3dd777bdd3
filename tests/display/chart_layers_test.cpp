// The chart layer list: kinds nobody provides are "none", each kind has one provider, and the peak
// session's layer carries its list and the shading view of the panel and "&Allow Edit".
#include "display/chart_layers.h"
#include "display/peak_layer.h"

#include "display_test_helpers.h"

#include "core/moment.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

namespace mca {
namespace {

// With no provider added, each layer kind answers empty, null or false. The peak layer still
// defaults to instrument 1.
TEST(ChartLayersTest, KindsNobodyProvidesAreNone) {
    const ChartLayers layers;
    EXPECT_EQ(layers.backgroundRate(1), nullptr);
    EXPECT_EQ(layers.staticSpectrum(), nullptr);
    EXPECT_TRUE(layers.roiSlots().empty());
    EXPECT_FALSE(layers.selectedRoiView().editingPanelShown);
    const PeakLayer peaks = layers.peaks();
    EXPECT_FALSE(peaks.searchDone);
    EXPECT_TRUE(peaks.peaks.empty());
    EXPECT_EQ(peaks.instrument, 1);
    EXPECT_FALSE(layers.backgroundSubtracted());
    EXPECT_FALSE(layers.staticShown());
}

TEST(ChartLayersTest, EachKindComesFromItsOneProvider) {
    ChartLayers layers;
    ChannelValues background{};
    background[5] = 2.5;
    StaticSpectrumData frozen;
    frozen.length = 512;
    const std::vector<RoiSlot> rois{RoiSlot{"Cs-137", 100.0, 110.0, 650.0, 670.0}};

    // A provider fills in only the callbacks it has, and it leaves the other kinds to other
    // providers.
    ChartLayerProvider spectra;
    spectra.subsystem = "background and static spectra";
    // Only instrument 2 has a background here, so instrument 1 gets null from the same provider.
    spectra.backgroundRate = [&background](int n) { return n == 2 ? &background : nullptr; };
    spectra.staticSpectrum = [&frozen] { return &frozen; };
    ChartLayerProvider roi;
    roi.subsystem = "ROI sets";
    roi.roiSlots = [&rois] { return std::span<const RoiSlot>(rois); };
    layers.add(spectra);
    layers.add(roi);

    EXPECT_EQ(layers.providers(), (std::vector<std::string>{"background and static spectra", "ROI sets"}));
    EXPECT_EQ(layers.backgroundRate(1), nullptr);
    EXPECT_DOUBLE_EQ(layers.backgroundRate(2)->at(5), 2.5);
    EXPECT_EQ(layers.staticSpectrum()->length, 512);
    ASSERT_EQ(layers.roiSlots().size(), 1u);
    EXPECT_EQ(layers.roiSlots()[0].name, "Cs-137");

    ChartLayerProvider second;
    second.subsystem = "another ROI set";
    second.roiSlots = [] { return std::span<const RoiSlot>{}; };
    // A second provider of an already provided kind is rejected with a WiringError that names both
    // subsystems. It is not added, as the unchanged provider count shows.
    try {
        layers.add(second);
        FAIL() << "a second ROI provider was taken";
    } catch (const WiringError& e) {
        EXPECT_NE(std::string(e.what()).find("ROI sets"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("another ROI set"), std::string::npos) << e.what();
    }
    EXPECT_EQ(layers.providers().size(), 2u);
}

TEST(ChartLayersTest, ThePeakLayerShadesTheEditedPeakOnlyWithThePanelShownAndEditingAllowed) {
    testing::TestWorkstation t;
    // A flat spectrum of 10 counts per channel over 100 s of real time gives the session something
    // to place a peak on.
    t->session(1).spectrum.counts.fill(10);
    t->state.realTime = 100;
    DetectorDatabases detectors;
    const EnergyCalibration cal = display_test::line();
    const NuclideLibrary library;
    PeakSession session(*t, detectors, cal, library);
    ChartLayers layers;
    layers.add(peakChartLayer(session));

    // No peak has been searched for or added yet.
    EXPECT_FALSE(layers.peaks().searchDone);
    session.setPanelShown(true);
    session.setSwitch(PeakSwitch::AllowAdd, true);
    // With AllowAdd on, a double-click at channel 800 adds one peak. That is enough to mark the
    // search as done.
    session.doubleClicked(800, false);
    ASSERT_EQ(layers.peaks().peaks.size(), 1u);
    EXPECT_TRUE(layers.peaks().searchDone);

    struct Case {
        const char* name;
        bool shown;
        bool allowEdit;
        bool edited;
    };
    // Shading needs both the panel shown and Allow Edit on. Each case turns off one of them,
    // except the last.
    const Case cases[] = {{"hidden", false, true, false}, {"not editing", true, false, false}, {"editing", true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.setPanelShown(c.shown);
        session.setSwitch(PeakSwitch::AllowEdit, c.allowEdit);
        const PeakLayer layer = layers.peaks();
        EXPECT_EQ(layer.view.peakPanelShown, c.shown);
        EXPECT_EQ(layer.view.allowEdit, c.allowEdit);
        ASSERT_EQ(layer.view.editedRegion.has_value(), c.edited);
        if (c.edited) {
            const PeakEditFields f = *session.selectedPeakFields();
            // The shaded span is the selected peak's left and right channels, cut to int.
            EXPECT_EQ(*layer.view.editedRegion,
                      (ChannelSpan{static_cast<int>(f.leftChannel), static_cast<int>(f.rightChannel)}));
        }
    }
}

}  // namespace
}  // namespace mca
