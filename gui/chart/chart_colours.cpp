// Chart colours from the settings.
#include "chart_colours.h"

namespace mca {
namespace {

constexpr ColourRef kWhite = 16777215;
constexpr ColourRef kMagenta = 16711935;

}  // namespace

// Bits 0 to 7 are red, 8 to 15 green and 16 to 23 blue; anything above bit 23 is ignored, so
// 0x0000FF gives QColor(255, 0, 0).
QColor toQColor(ColourRef colour) {
    return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                  static_cast<int>((colour >> 16) & 0xFFu));
}

ColourRef toColourRef(const QColor& colour) {
    // The inverse of toQColor for those 24 bits; alpha is dropped, and the top byte is always
    // zero.
    return static_cast<ColourRef>(colour.red()) | (static_cast<ColourRef>(colour.green()) << 8) |
           (static_cast<ColourRef>(colour.blue()) << 16);
}

ChartColours chartColours(const Settings& s, int chart) {
    ChartColours c;
    // Only chart 1 takes the main-spectrum setting; every other chart's main trace is kWhite.
    c.mainTrace = toQColor(chart == 1 ? s.mainSpectrumColor : kWhite);
    c.staticTrace = toQColor(s.secondarySpectrumColor);
    c.background = toQColor(s.backgroundColor);
    c.roi = toQColor(s.roiColor);
    c.selectedRoi = toQColor(s.selectedRoiColor);
    c.foundPeaks = toQColor(s.foundPeaksColor);
    c.selectedPeak = toQColor(kMagenta);
    c.grid = toQColor(s.gridColor);
    c.labels = toQColor(s.chartLabelColor);
    c.isotopeLines = toQColor(s.isotopeLinesColor);
    return c;
}

ChartColours blackOnWhite() {
    const QColor black(Qt::black);
    // Aggregate order follows ChartColours' members, so only background, the third, is white.
    return {black, black, QColor(Qt::white), black, black, black, black, black, black, black};
}

}  // namespace mca
