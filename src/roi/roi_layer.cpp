// The ROI chart layer: the session's text slots converted for the charts on every refresh.
#include "roi/roi_layer.h"

#include "core/number_text.h"

#include <array>
#include <memory>

namespace mca {

RoiSlot roiSlotOf(const Roi& roi) {
    return RoiSlot{roi.name, parseFloat(roi.startChannel), parseFloat(roi.endChannel), parseFloat(roi.startEnergy),
                   parseFloat(roi.endEnergy)};
}

ChartLayerProvider roiChartLayer(const RoiSession& session) {
    ChartLayerProvider provider;
    provider.subsystem = "ROI set";
    // The span handed out stays valid until the next refresh asks again.
    auto cache = std::make_shared<std::array<RoiSlot, kRoiCount>>();
    provider.roiSlots = [&session, cache] {
        for (int s = 1; s <= kRoiCount; ++s) (*cache)[static_cast<std::size_t>(s - 1)] = roiSlotOf(session.set().slot(s));
        return std::span<const RoiSlot>(*cache);
    };
    provider.selectedRoi = [&session] {
        SelectedRoiView view;
        view.editingPanelShown = session.panelShown();
        view.edited = roiSlotOf(session.selectedRoi());
        return view;
    };
    return provider;
}

}  // namespace mca
