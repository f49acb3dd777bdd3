// The list of chart layer providers and the questions the charts ask it.
#include "display/chart_layers.h"

#include "core/moment.h"

namespace mca {

// Returns the first provider whose function for that kind is non-empty. Because add rejects
// duplicates, the first provider is the only one.
template <class Member>
const ChartLayerProvider* ChartLayers::providerOf(Member member) const {
    for (const ChartLayerProvider& p : m_providers) {
        if (p.*member) return &p;
    }
    return nullptr;
}

void ChartLayers::add(ChartLayerProvider provider) {
    // The generic lambda lets one check serve every member, since each member is a different
    // std::function type. A kind the new provider leaves empty is never checked.
    const auto clash = [&](auto member, const char* kind) {
        if (!(provider.*member)) return;
        if (const ChartLayerProvider* other = providerOf(member)) {
            throw WiringError(std::string("the chart layer '") + kind + "' is provided by " + other->subsystem +
                              " already, not by " + provider.subsystem);
        }
    };
    clash(&ChartLayerProvider::backgroundRate, "background rate");
    clash(&ChartLayerProvider::staticSpectrum, "static spectrum");
    clash(&ChartLayerProvider::roiSlots, "ROI set");
    clash(&ChartLayerProvider::selectedRoi, "selected ROI");
    clash(&ChartLayerProvider::peaks, "found peaks");
    clash(&ChartLayerProvider::isotopeLines, "isotope lines");
    clash(&ChartLayerProvider::stabilizationTarget, "stabilization target");
    // The provider is stored only after all seven checks pass, so a rejected provider adds none of
    // its kinds.
    m_providers.push_back(std::move(provider));
}

std::vector<std::string> ChartLayers::providers() const {
    std::vector<std::string> names;
    for (const ChartLayerProvider& p : m_providers) names.push_back(p.subsystem);
    return names;
}

const ChannelValues* ChartLayers::backgroundRate(int instrument) const {
    const ChartLayerProvider* p = providerOf(&ChartLayerProvider::backgroundRate);
    // The result is null both when no subsystem provides background rates and when the provider
    // returns null for this instrument.
    return p ? p->backgroundRate(instrument) : nullptr;
}

const StaticSpectrumData* ChartLayers::staticSpectrum() const {
    const ChartLayerProvider* p = providerOf(&ChartLayerProvider::staticSpectrum);
    return p ? p->staticSpectrum() : nullptr;
}

// With no provider, the charts get an empty span, a default view, an empty layer, no lines or no
// target, as each method below returns.
std::span<const RoiSlot> ChartLayers::roiSlots() const {
    const ChartLayerProvider* p = providerOf(&ChartLayerProvider::roiSlots);
    return p ? p->roiSlots() : std::span<const RoiSlot>{};
}

SelectedRoiView ChartLayers::selectedRoiView() const {
    const ChartLayerProvider* p = providerOf(&ChartLayerProvider::selectedRoi);
    return p ? p->selectedRoi() : SelectedRoiView{};
}

PeakLayer ChartLayers::peaks() const {
    const ChartLayerProvider* p = providerOf(&ChartLayerProvider::peaks);
    return p ? p->peaks() : PeakLayer{};
}

std::vector<IsotopeLineMark> ChartLayers::isotopeLines() const {
    const ChartLayerProvider* p = providerOf(&ChartLayerProvider::isotopeLines);
    return p ? p->isotopeLines() : std::vector<IsotopeLineMark>{};
}

std::optional<int> ChartLayers::stabilizationTarget() const {
    const ChartLayerProvider* p = providerOf(&ChartLayerProvider::stabilizationTarget);
    return p ? p->stabilizationTarget() : std::nullopt;
}

}  // namespace mca
