// The nuclide lines as the charts draw them.
#include "display/isotope_lines_layer.h"

#include <algorithm>

namespace mca {

ChartLayerProvider isotopeLinesChartLayer(const LibrarySession& session) {
    ChartLayerProvider provider;
    provider.subsystem = "library";
    // The lambda keeps a reference to the session and asks it for overlayMarks on every chart
    // refresh.
    provider.isotopeLines = [&session] { return session.overlayMarks(); };
    return provider;
}

std::vector<PlacedIsotopeLine> placeIsotopeLines(std::span<const IsotopeLineMark> lines, XAxisMode mode,
                                                 const EnergyCalibration& cal, int channelCount) {
    std::vector<PlacedIsotopeLine> placed;
    if (!energyAxisAvailable(cal) || channelCount < 1) return placed;
    const double first = ChannelToKeV(cal, 0);
    const double last = ChannelToKeV(cal, channelCount - 1);
    // Taking the min and max of the end energies keeps the range test correct even if the
    // calibration falls with channel number.
    const double lowest = std::min(first, last);
    const double highest = std::max(first, last);
    for (const IsotopeLineMark& line : lines) {
        if (line.energyKeV < lowest || line.energyKeV > highest) continue;
        const double x =
            mode == XAxisMode::Channels ? KeVToChannel(cal, line.energyKeV, channelCount) : line.energyKeV;
        placed.push_back({x, line.height, line.label});
    }
    return placed;
}

}  // namespace mca
