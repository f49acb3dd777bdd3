// The ROI set as the spectrum charts see it: its slots for the ROI shading and the ROI being
// edited for the selected-ROI shading.
#pragma once

#include "display/chart_layers.h"
#include "roi/roi_session.h"

namespace mca {

// A slot's texts as the view's numbers; a text that is no number is absent.
RoiSlot roiSlotOf(const Roi& roi);

// Provides `roiSlots` and `selectedRoi` from the session, which must outlive the provider.
ChartLayerProvider roiChartLayer(const RoiSession& session);

}  // namespace mca
