// Heights and labels of the nuclide-line overlay's bars.
#include "library/isotope_lines.h"

namespace mca {

double isotopeLineHeight(const IsotopeLineBar& bar, const IsotopeLineChoice& choice, const EfficiencyAt* efficiency) {
    switch (choice.height) {
        case IsotopeLineHeight::Full: return kFullIsotopeLineHeight;
        case IsotopeLineHeight::Efficiency:
            // Both the pointer and the function it holds must be set; if either is missing, the
            // case breaks out and the plain yield below is returned.
            if (efficiency && *efficiency) return bar.yieldPercent * (*efficiency)(bar.energyKeV) * choice.multiplier;
            break;
        case IsotopeLineHeight::Yield: break;
    }
    return bar.yieldPercent;
}

std::vector<IsotopeLineMark> isotopeLineMarks(const NuclideLibrary& library, std::string_view nuclide,
                                              const IsotopeLineChoice& choice, bool labels,
                                              const EfficiencyAt* efficiency) {
    std::vector<IsotopeLineMark> marks;
    // The bars are a temporary vector owned by the loop, so each label can be moved out rather
    // than copied; with labels off, the mark gets an empty string.
    for (IsotopeLineBar& bar : isotopeLineBars(library, nuclide)) {
        const double height = isotopeLineHeight(bar, choice, efficiency);
        marks.push_back({bar.energyKeV, height, labels ? std::move(bar.label) : std::string()});
    }
    return marks;
}

}  // namespace mca
