// The preset panel's commands.
#include "device/engine/acquisition_presets.h"

#include <algorithm>

namespace mca {

void setPresetRealTime(AppState& state, int seconds) { state.presetRealTime = std::clamp(seconds, kMinPreset, kMaxPreset); }

// On a field station the real-time preset stays armed whatever `on` says, so "off" leaves it on
// there.
void setPresetRealTimeOn(AppState& state, bool on) { state.presetRealTimeOn = on || state.fieldStation; }

void setPresetCounts(AppState& state, int counts) { state.presetCounts = std::clamp(counts, kMinPreset, kMaxPreset); }

void setPresetCountsOn(AppState& state, bool on) { state.presetCountsOn = on; }

namespace {

// Registers one command that either arms its preset or sets its value. The lambda keeps a
// reference to `state`, so the state must live as long as the command table.
void addPresetCommand(Commands& commands, const char* name, AppState& state, void (*setValue)(AppState&, int),
                      void (*arm)(AppState&, bool)) {
    commands.addWithArgs(name, [&state, setValue, arm](const CommandArgs& a) {
        // Only the exact words "on" and "off" arm or disarm. Any other first argument, or none, is
        // read as a whole number within the preset range, and the setter clamps it again.
        if (!a.empty() && (a[0] == "on" || a[0] == "off")) arm(state, a[0] == "on");
        else setValue(state, integerArgument(a, 0, kMinPreset, kMaxPreset));
    });
}

}  // namespace

void registerPresetCommands(Commands& commands, AppState& state) {
    addPresetCommand(commands, "PresetRealTime", state, setPresetRealTime, setPresetRealTimeOn);
    addPresetCommand(commands, "PresetCounts", state, setPresetCounts, setPresetCountsOn);
}

}  // namespace mca
