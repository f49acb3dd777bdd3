// The gain-stabilization setup between its window and the settings.
#include "device/instrument/gain_stabilization_setup.h"

#include <algorithm>

namespace mca {

// Copies the five settings in declaration order, unclamped; only storeInto brings values within
// range.
GainStabilizationSetup GainStabilizationSetup::fromSettings(const Settings& settings) {
    return {settings.gsTargetChannel, settings.gsPlusMinus, settings.gsTargetSum, settings.gsImbalance,
            settings.autoStab};
}

void GainStabilizationSetup::storeInto(Settings& settings) const {
    // A negative value becomes 0 and, for example, a target channel of 5000 becomes 4095; applied
    // is stored as it is.
    settings.gsTargetChannel = std::clamp(targetChannel, 0, kMaxStabilizationTargetChannel);
    settings.gsPlusMinus = std::clamp(plusMinus, 0, kMaxStabilizationPlusMinus);
    settings.gsTargetSum = std::clamp(targetSum, 0, kMaxStabilizationTargetSum);
    settings.gsImbalance = std::clamp(imbalance, 0, kMaxStabilizationImbalance);
    settings.autoStab = applied;
}

}  // namespace mca
