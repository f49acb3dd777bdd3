// The commands of the controls that sit beside the acquisition: the end-of-acquisition sound and
// the refresh choice, the event log, "Allo&w Edit" of the hardware panel, asking for the COM
// ports, the ADC corrections, resolution mode and smoothing, the digital threshold, the gain
// stabilization's target marker and the sample panel. Each keeps its state in the core, so a menu,
// a button, the terminal or a script reach the same thing.
#pragma once

#include <array>
#include <string_view>

namespace mca {

class Application;
class FrontEnd;

// The five refresh choices in menu order, by the argument of "SystemUpdates".
inline constexpr std::array<std::string_view, 5> kSystemUpdateChoices{"3", "2", "1", "0.5", "0.25"};
inline constexpr int kMaxDigitalThreshold = 2048;

void registerControlCommands(Application& app, FrontEnd& frontEnd);

}  // namespace mca
