// An offline application with the spectrum area on it, for the chart tests: the operator records
// the colour each colour dialog was preset to, a test layer provider hands out ROIs, and the
// application's background session takes a background rate and a static spectrum.
#pragma once

#include "app/application.h"
#include "chart/chart_area.h"
#include "chart/spectrum_chart.h"
#include "qtsupport/qt_test_application.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <vector>

namespace mca {

class PresetRecordingOperator : public testing::ScriptedOperator {
public:
    std::optional<ColourRef> chooseColour(ColourRef initial) override {
        presets.push_back(initial);
        return ScriptedOperator::chooseColour(initial);
    }
    std::vector<ColourRef> presets;
};

// What the ROI subsystem would give the charts.
struct FakeLayerData {
    std::vector<RoiSlot> rois;

    ChartLayerProvider provider() {
        ChartLayerProvider p;
        p.subsystem = "chart test";
        p.roiSlots = [this] { return std::span<const RoiSlot>(rois); };
        return p;
    }
};

class ChartFixture : public ::testing::Test {
protected:
    ChartFixture() {
        w().state.edition = *editionFromTitle("TREL MCA");   // as the start sequence fixes it
        app.chartLayers().add(sources.provider());
    }

    Workstation& w() { return app.workstation(); }
    SpectrumChart& chart(int k) { return *area.chart(k); }
    // keV = k * channel + d.
    void linearCalibration(double k, double d) {
        EnergyCalibration& c = app.energyCalibration();
        c = EnergyCalibration{};
        c.pointCount = 2;
        c.k = k;
        c.d = d;
        c.linearQuality = 1;
        c.linearValid = true;
    }
    // MCA 1's background as the background session takes a file counted for one second: `rate`
    // counts per second.
    void loadBackground(const ChannelValues& rate) {
        SpectrumRecord r;
        r.detector = SelectedRecord(app.detectors(), 1);
        r.countingTime = "1";
        r.counts = rate;
        r.countsRead = kMaxChannels;
        app.backgrounds().load(1, r, SelectedRecord(app.detectors(), 1), app.shownPanelTexts());
    }
    // A static spectrum file whose counts end after `data.length` channels.
    void loadStatic(const StaticSpectrumData& data) {
        SpectrumRecord r;
        r.counts = data.counts;
        r.countsRead = data.length;
        app.backgrounds().loadStatic(r);
    }
    // The main trace's height at channel i, as drawn.
    double drawn(int k, int channel) { return chart(k).layerPoints(ChartLayer::Main).at(channel).y(); }

    struct QtApp {
        QtApp() { qtTestApplication(); }
    } qt;
    testing::TestWorkstation t;
    PresetRecordingOperator op;
    HeadlessFrontEnd frontEnd;
    Application app{Platform{t.clock, t.clock, t.clock, op, t.desktop, t.ports}, "TREL MCA", t.app(), frontEnd};
    FakeLayerData sources;
    ChartArea area{app};
};

}  // namespace mca
