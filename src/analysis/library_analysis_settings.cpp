// Range checks and the smoothing width of library-based analysis.
#include "analysis/library_analysis_settings.h"

#include "core/number_text.h"

#include <algorithm>
#include <cmath>

namespace mca {

namespace {

// Both ends count as inside; NaN and infinities fail the std::isfinite test before any comparison
// is made.
bool within(double value, double low, double high) { return std::isfinite(value) && value >= low && value <= high; }

}  // namespace

// Checks run in a fixed order and only the first problem is returned; the two correlation
// thresholds are checked for being numbers but have no range.
std::string libraryAnalysisSettingsProblem(const LibraryAnalysisSettings& s) {
    if (!within(s.criticalLevelFactor, kMinLibraryFactor, kMaxLibraryFactor)) {
        return "The Critical Level factor must lie between 1 and 9999999.";
    }
    if (!within(s.yieldFractionPercent, kMinYieldFractionPercent, kMaxYieldFractionPercent)) {
        return "The Correlation Coefficient must lie between 0 and 100 %.";
    }
    if (!std::isfinite(s.peakCorrelation)) return "The Peak Corr. Coeff. must be a number.";
    if (!std::isfinite(s.primaryCorrelation)) return "The Primary Peak Corr. Coeff. must be a number.";
    return {};
}

// Example with a field of 14: 2048 channels give 7, 1024 give round(3.5) = 4, 512 ignore the field
// and give 4/4 = 1, 256 give round(1.75) = 2, and 4096 or any other count keep 14.
int librarySmoothingWidth(int fieldValue, int channelCount) {
    const double v = channelCount == 512 ? 4.0 : fieldValue;
    long long width = fieldValue;
    switch (channelCount) {
        case 2048: width = roundHalfEven(v / 2); break;
        case 1024:
        case 512: width = roundHalfEven(v / 4); break;
        case 256: width = roundHalfEven(v / 8); break;
        default: width = static_cast<long long>(v); break;
    }
    return static_cast<int>(std::max<long long>(width, 1));
}

}  // namespace mca
