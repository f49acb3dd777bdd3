// The nuclide-line overlay on the spectrum charts: the library session's lines as a chart layer,
// and where each bar stands on the bottom axis.
#pragma once

#include "display/chart_axes.h"
#include "display/chart_layers.h"
#include "library/library_session.h"

#include <span>
#include <string>
#include <vector>

namespace mca {

// The layer of `session` (which must outlive the provider).
ChartLayerProvider isotopeLinesChartLayer(const LibrarySession& session);

struct PlacedIsotopeLine {
    double x = 0;        // bottom-axis position
    double height = 0;   // on the overlay's 0 .. 100 scale
    std::string label;   // empty without labels

    bool operator==(const PlacedIsotopeLine&) const = default;
};

// Nothing without an energy calibration. Otherwise each line at its energy (both energy modes) or
// at KeVToChannel of it (channel mode); a line outside the energies of channels 0 .. R-1 has no
// bar, rather than one at the end of the spectrum.
std::vector<PlacedIsotopeLine> placeIsotopeLines(std::span<const IsotopeLineMark> lines, XAxisMode mode,
                                                 const EnergyCalibration& cal, int channelCount);

}  // namespace mca
