// An offline application with the spectrum area on it, for the chart tests: the operator records
// the colour each colour dialog was preset to, the application's ROI session holds the ROIs, and
// its background session takes a background rate and a static spectrum.
#pragma once

#include "app/application.h"
#include "roi/roi_session.h"
#include "chart/chart_area.h"
#include "chart/spectrum_chart.h"
#include "qtsupport/qt_test_application.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <optional>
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

class ChartFixture : public ::testing::Test {
protected:
    ChartFixture() {
        w().state.edition = *editionFromTitle("TREL MCA");   // as the start sequence fixes it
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
    // Slot 1 of the application's ROI set: channels first .. last with their typed energies, named.
    void roiInSlotOne(const std::string& name, long long first, long long last, const std::string& firstKeV,
                      const std::string& lastKeV) {
        RoiSession& rois = app.rois();
        rois.select(1);
        rois.setEdge(RoiEdge::Start, first);
        rois.setEdge(RoiEdge::End, last);
        rois.typeEnergy(RoiEdge::Start, firstKeV);
        rois.typeEnergy(RoiEdge::End, lastKeV);
        rois.nameSelected(name);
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
    ChartArea area{app};
};

}  // namespace mca
