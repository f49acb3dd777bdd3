// The nuclide-line overlay as the library sees it: the selected nuclide's enabled gamma lines as
// bars at their energies, as high as the operator's choice makes them. Where a bar lands on a
// chart (keV or channel) is the display's business.
#pragma once

#include "library/nuclide_data.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mca {

// The radio buttons "Yield", full height and "Eff x".
enum class IsotopeLineHeight { Yield, Full, Efficiency };

// Full height: the top of the overlay's 0 .. 100 scale.
inline constexpr double kFullIsotopeLineHeight = 100.0;

// The spin field beside "Eff x".
inline constexpr int kMinIsotopeLineMultiplier = 1;
inline constexpr int kMaxIsotopeLineMultiplier = 10000;

// The detector's efficiency (a fraction) at an energy in keV.
using EfficiencyAt = std::function<double(double keV)>;

struct IsotopeLineChoice {
    IsotopeLineHeight height = IsotopeLineHeight::Yield;
    int multiplier = 1;
};

// The bar's height: its yield in percent, 100, or yield x efficiency at its energy x multiplier.
// "Eff x" without an efficiency curve draws the yield, as the choice is not offered then.
double isotopeLineHeight(const IsotopeLineBar& bar, const IsotopeLineChoice& choice, const EfficiencyAt* efficiency);

struct IsotopeLineMark {
    double energyKeV = 0;
    double height = 0;
    std::string label;   // the energy text with its mark; empty while "labels" is off

    bool operator==(const IsotopeLineMark&) const = default;
};

// The marks of `nuclide`'s bars (see isotopeLineBars) by the choice, labelled when `labels` holds.
std::vector<IsotopeLineMark> isotopeLineMarks(const NuclideLibrary& library, std::string_view nuclide,
                                              const IsotopeLineChoice& choice, bool labels,
                                              const EfficiencyAt* efficiency);

}  // namespace mca
