// One chart's trace from the display layer.
#include "chart_trace.h"

#include "chart_layout.h"
#include "display/static_trace.h"
#include "display/subtracted_trace.h"
#include "display/trace_smoothing.h"

namespace mca {
namespace {

// The trace is the factor-1 trace shifted by the offset only when unsmoothed.
int effectiveOffset(int smoothFactor, int offset) { return smoothFactor == 1 ? offset : 0; }

}  // namespace

void buildChartTrace(const Workstation& w, const EnergyCalibration& cal, const ChartLayers& layers, int chart,
                     XAxisMode mode, ChartTrace& out) {
    // front() needs at least one instrument for the chart; a second one, if present, is summed in.
    const std::vector<int> instruments = chartInstruments(w, chart);
    // A single empty set of values stands for "no background rate", shared by every call.
    static const ChannelValues kNoBackground{};
    out.counts = w.session(instruments.front()).spectrum.counts;
    const ChannelValues* rate = layers.backgroundRate(instruments.front());
    // Copied, so the combined view can replace it with the sum below.
    ChannelValues background = rate ? *rate : kNoBackground;
    // Combined view: counts and backgrounds are summed channel by channel. A missing background on
    // either instrument counts as empty.
    if (instruments.size() == 2) {
        out.counts = channelSums(out.counts, w.session(instruments[1]).spectrum.counts);
        const ChannelValues* second = layers.backgroundRate(instruments[1]);
        background = channelSums(background, second ? *second : kNoBackground);
    }
    const int offset = w.screen.displayOffsetChannels;
    out.drawn = subtractedTrace(out.counts, background, w.state.realTime, layers.backgroundSubtracted(),
                                w.state.channelCount, w.settings.smoothFactor, offset);
    // A trace smoothed with any factor but 1 records no offset. For example, factor 3 with display
    // offset 5 stores 0, and factor 1 stores 5.
    out.offsetChannels = effectiveOffset(w.settings.smoothFactor, offset);
    out.points = mainTracePoints(out.drawn, w.settings.digitalThresh, mode, cal);
}

std::optional<TracePoints> staticTrace(const Workstation& w, const EnergyCalibration& cal,
                                       const ChartLayers& layers, XAxisMode mode) {
    const StaticSpectrumData* spectrum = layers.staticSpectrum();
    // The caller gets no points and no trace is drawn.
    if (!spectrum) return std::nullopt;
    const ChannelValues d =
        smoothStaticTrace(spectrum->counts, spectrum->length, w.settings.smoothFactor, w.screen.displayOffsetChannels);
    return staticTracePoints(d, spectrum->length, mode, cal);
}

CursorContext cursorContext(const Workstation& w, const EnergyCalibration& cal, const ChartLayers& layers,
                            int chart, XAxisMode mode, const ChartTrace& trace) {
    CursorContext c;
    // In MeV mode, charts 2 to 4 get the keV read-out, so MeV text appears on chart 1 only.
    c.mode = chart != 1 && mode == XAxisMode::MeV ? XAxisMode::KeV : mode;
    c.calibration = cal;
    c.channelCount = w.state.channelCount;
    c.smoothFactor = w.settings.smoothFactor;
    c.offsetChannels = trace.offsetChannels;
    c.showRois = w.settings.showRois;
    c.rois = layers.roiSlots();
    const PeakLayer peaks = layers.peaks();
    // Peaks are read out on chart 1 only, after a peak search, and while the peak panel is shown
    // or persist is on.
    c.showPeaks = chart == 1 && peaks.searchDone && (peaks.view.peakPanelShown || w.settings.persist);
    c.peaks = peaks.peaks;
    return c;
}

}  // namespace mca
