// The sample panel's unit choice from the settings store.
#include "analysis/activity_units.h"

namespace mca {

std::optional<int> activityUnitIndex(std::string_view name) {
    for (std::size_t i = 0; i < kActivityUnits.size(); ++i) {
        if (kActivityUnits[i].text.substr(1) == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

ActivityUnitChoice activityUnitsFrom(const Settings& stored) {
    return {stored.useDpm, stored.usePCi, stored.useUCi, stored.useMCi,
            stored.useBq,  stored.useKBq, stored.useMBq, stored.useGBq};
}

}  // namespace mca
