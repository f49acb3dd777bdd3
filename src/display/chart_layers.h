// What the spectrum charts draw besides the live counts, gathered from the subsystems that own it:
// the background rates, the static spectrum, the ROI set and the found peaks. A subsystem adds a
// provider (plain functions returning display values) to the application's list once; the charts
// ask the list on every refresh. Each kind of layer has at most one provider; a kind nobody
// provides is "none" and the charts draw only what exists.
#pragma once

#include "display/display_values.h"
#include "display/peak_overlay.h"
#include "display/roi_shading.h"
#include "library/isotope_lines.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mca {

// The frozen comparison spectrum of MCA 1.
struct StaticSpectrumData {
    ChannelValues counts{};
    int length = kMaxChannels;   // channels the static trace draws
};

// The found peaks as the charts see them: the instrument analysed, the list, and what decides
// their shading (Persist is the charts' own setting and is filled in by them).
struct PeakLayer {
    int instrument = 1;
    bool searchDone = false;
    std::span<const FoundPeak> peaks;
    PeakShadingView view;
};

// One subsystem's layers; a function left empty means the subsystem does not provide that kind.
struct ChartLayerProvider {
    std::string subsystem;
    // Background rate of instrument n (1..4), counts per second per channel; null without one.
    std::function<const ChannelValues*(int instrument)> backgroundRate;
    // The static spectrum; null while none has been loaded or copied.
    std::function<const StaticSpectrumData*()> staticSpectrum;
    // Slots 1..50 of the current ROI set, and what decides the selected ROI.
    std::function<std::span<const RoiSlot>()> roiSlots;
    std::function<SelectedRoiView()> selectedRoi;
    std::function<PeakLayer()> peaks;
    // The selected nuclide's lines while the overlay is on, positioned in keV.
    std::function<std::vector<IsotopeLineMark>()> isotopeLines;
    // The gain stabilization's target channel, marked by a line; none while not asked for.
    std::function<std::optional<int>()> stabilizationTarget;
};

class ChartLayers {
public:
    // Adds a provider. Throws WiringError when a kind it provides already has a provider.
    void add(ChartLayerProvider provider);
    // The subsystems that provide layers, in the order they were added.
    std::vector<std::string> providers() const;

    const ChannelValues* backgroundRate(int instrument) const;
    const StaticSpectrumData* staticSpectrum() const;
    std::span<const RoiSlot> roiSlots() const;
    SelectedRoiView selectedRoiView() const;
    PeakLayer peaks() const;

    // "Show &Background Subtracted" and "Sho&w Static Spectrum": what the charts make of the
    // layers, off at start.
    bool backgroundSubtracted() const { return m_backgroundSubtracted; }
    void setBackgroundSubtracted(bool on) { m_backgroundSubtracted = on; }
    bool staticShown() const { return m_staticShown; }
    void setStaticShown(bool on) { m_staticShown = on; }
    std::optional<int> stabilizationTarget() const;

    std::vector<IsotopeLineMark> isotopeLines() const;

private:
    template <class Member>
    const ChartLayerProvider* providerOf(Member member) const;

    std::vector<ChartLayerProvider> m_providers;
    bool m_backgroundSubtracted = false;
    bool m_staticShown = false;
};

}  // namespace mca
