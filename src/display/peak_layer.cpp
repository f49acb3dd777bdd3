// The peak session's chart layer and overlay curves.
#include "display/peak_layer.h"

#include "analysis/peak_labels.h"
#include "analysis/peak_search.h"

#include <algorithm>
#include <cstddef>
#include <functional>

namespace mca {

namespace {

// Both fullRun and the main trace stop at channel 4094.
constexpr int kPlottedChannels = 4095;   // channels 0 .. 4094, as the main trace

// A whole plot array as one run, every point drawn.
CurveSegments fullRun(const PeakArray& values, const std::function<double(int)>& xOf) {
    // Emits one point per channel 0 .. 4094 as a single unbroken segment, whatever the array holds
    // beyond that.
    std::vector<CurvePoint> run;
    run.reserve(static_cast<std::size_t>(kPlottedChannels));
    for (int k = 0; k < kPlottedChannels; ++k) run.push_back({xOf(k), values[static_cast<std::size_t>(k)]});
    return {run};
}

// Unlike fullRun, the run has as many points as the vector, with x taken from each point's index.
CurveSegments plotRun(const std::vector<double>& values, const std::function<double(int)>& xOf) {
    std::vector<CurvePoint> run;
    run.reserve(values.size());
    for (std::size_t k = 0; k < values.size(); ++k) run.push_back({xOf(static_cast<int>(k)), values[k]});
    return {run};
}

std::string joinedLines(const std::vector<std::string>& entries) {
    std::string text;
    // Entries are joined by newlines with none leading or trailing; an empty list gives "".
    for (const std::string& e : entries) text += (text.empty() ? "" : "\n") + e;
    return text;
}

}  // namespace

ChartLayerProvider peakChartLayer(const PeakSession& session) {
    ChartLayerProvider provider;
    provider.subsystem = "peak search";
    // The lambda runs on every refresh and always reports instrument 1.
    provider.peaks = [&session] {
        PeakLayer layer;
        layer.instrument = 1;
        layer.searchDone = session.peakSearchDone();
        layer.peaks = session.analysis().peaks;
        layer.view.peakPanelShown = session.panelShown();
        layer.view.allowEdit = session.switchOn(PeakSwitch::AllowEdit);
        // An edited region is set only while the panel is shown, editing is allowed and a peak is
        // selected; its edges are truncated to whole channels.
        if (layer.view.peakPanelShown && layer.view.allowEdit) {
            if (const std::optional<PeakEditFields> f = session.selectedPeakFields()) {
                layer.view.editedRegion =
                    ChannelSpan{static_cast<int>(f->leftChannel), static_cast<int>(f->rightChannel)};
            }
        }
        return layer;
    };
    return provider;
}

PeakOverlayContent peakOverlayContent(const PeakSession& session, std::span<const double> counts, XAxisMode mode,
                                      const EnergyCalibration& cal, bool hidden) {
    PeakOverlayContent content;
    const PeakAnalysis& state = session.analysis();
    // When hidden or when there are no peaks, every curve and label list stays empty even if its
    // switch is on.
    if (hidden || state.peaks.empty()) return content;
    const auto xOf = [mode, &cal](int channel) { return channelPosition(mode, cal, channel); };
    if (session.switchOn(PeakSwitch::GaussFit)) content.gaussFit = gaussFitPlot(state.fitCurves, xOf);
    if (session.switchOn(PeakSwitch::SecondDerivative)) {
        content.smoothed = fullRun(state.smoothedSpectrum, xOf);
        content.secondDerivative = plotRun(secondDerivativePlot(state), xOf);
    }
    if (session.switchOn(PeakSwitch::Expanded)) content.weighted = fullRun(state.weighted, xOf);
    if (session.switchOn(PeakSwitch::Labels) && !counts.empty()) {
        const int last = static_cast<int>(counts.size()) - 1;
        for (const FoundPeak& p : state.peaks) {
            if (!p.centroidChannel) continue;
            // The centroid is truncated, then clamped into the counts, so a centroid of 4200.7
            // with 4096 counts is labelled at channel 4095.
            const int channel = std::clamp(static_cast<int>(*p.centroidChannel), 0, last);
            content.labels.push_back(
                {xOf(channel), counts[static_cast<std::size_t>(channel)], joinedLines(labelEntries(p.label))});
        }
    }
    return content;
}

}  // namespace mca
