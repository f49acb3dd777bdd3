// The control commands and the chart layer of the stabilization target.
#include "app/control_commands.h"

#include "app/application.h"
#include "core/settings_store.h"

#include <algorithm>

namespace mca {

namespace {

// "once", "until" or "none": the three end-of-acquisition choices are one radio group.
void chooseEndSound(Settings& s, const CommandArgs& args) {
    // A missing argument becomes the empty string, which fails the check with the same message as
    // a wrong word.
    const std::string choice = args.empty() ? std::string() : args.front();
    if (choice != "once" && choice != "until" && choice != "none") {
        throw CommandArgumentError("The command needs \"once\", \"until\" or \"none\".");
    }
    // Exactly one of the three flags ends up true, because choice has already been narrowed to one
    // of the three words.
    s.ringOnce = choice == "once";
    s.ringUntil = choice == "until";
    s.noSound = choice == "none";
}

// Finds the argument's exact text in kSystemUpdateChoices and returns its index as the choice; for
// example "0.5" sits at index 3, so RefreshChoice 3 is returned, while "0.50" or "1.0" match
// nothing and throw.
RefreshChoice refreshArgument(const CommandArgs& args) {
    // With no argument the search is skipped and end() stands for not found, so it reaches the
    // same error.
    const auto* at = args.empty() ? kSystemUpdateChoices.end()
                                  : std::find(kSystemUpdateChoices.begin(), kSystemUpdateChoices.end(), args.front());
    if (at == kSystemUpdateChoices.end()) {
        throw CommandArgumentError("The command needs 3, 2, 1, 0.5 or 0.25 (seconds).");
    }
    return static_cast<RefreshChoice>(at - kSystemUpdateChoices.begin());
}

// The port toggles are written the moment they change: the next start reads them before any
// close could have saved them.
void addPortToggle(Workstation& w, const char* name, bool Settings::*member, const char* key) {
    // The lambda keeps w by reference and a pointer to the bool member, so one helper serves both
    // ports; w must outlive the command table.
    w.commands.addWithArgs(name, [&w, member, key](const CommandArgs& a) {
        const bool on = onOffArgument(a);
        // The stored key is written first and then the in-memory flag, so the store and the
        // running settings agree after the command.
        writeSetting(w, key, on ? "1" : "0");
        w.settings.*member = on;
    });
}

void registerSettingsCommands(Workstation& w) {
    Commands& commands = w.commands;
    commands.addWithArgs("AcquisitionEndSound", [&w](const CommandArgs& a) { chooseEndSound(w.settings, a); });
    // Kept and saved only: the acquisition tick runs every second whichever is chosen.
    commands.addWithArgs("SystemUpdates", [&w](const CommandArgs& a) { w.settings.refresh = refreshArgument(a); });
    // The command names and the stored keys are spelled differently ("ComPort" against "COMPort"),
    // and each toggle keeps its own pair.
    addPortToggle(w, "SpecifyComPort", &Settings::specifyComPort, "SpecifyCOMPort");
    addPortToggle(w, "SpecifySecondComPort", &Settings::specifyComPort2, "SpecifyCOMPort2");
    commands.addWithArgs("DigitalThreshold", [&w](const CommandArgs& a) {
        // Takes a value from 0 to kMaxDigitalThreshold (2048); viewChanged then redraws the charts
        // with the new threshold.
        w.settings.digitalThresh = integerArgument(a, 0, 0, kMaxDigitalThreshold);
        w.moments.viewChanged();
    });
}

void registerHardwareCommands(Application& app) {
    Workstation& w = app.workstation();
    Commands& commands = w.commands;
    HardwareControl& hardware = app.hardware();
    // The shared condition for the hardware commands below: each is available only while the
    // workstation is not offline.
    const auto online = [&w] { return !w.state.offline; };
    commands.addWithArgs("EventLog", [&app](const CommandArgs& a) { app.engine().setEventLog(onOffArgument(a)); },
                         online);
    commands.addWithArgs(
        "AllowEdit", [&hardware](const CommandArgs& a) { hardware.panelAccess().editAllowed = onOffArgument(a); },
        online);
    commands.addWithArgs(
        "AdcCorrections", [&hardware](const CommandArgs& a) { hardware.setAdcCorrections(onOffArgument(a)); }, online);
    commands.addWithArgs(
        "ResolutionMode", [&hardware](const CommandArgs& a) { hardware.setMode(integerArgument(a, 0, 1, kModeCount)); },
        online);
    commands.addWithArgs(
        "AdcSmoothing",
        [&hardware](const CommandArgs& a) { hardware.setAdcSmoothing(integerArgument(a, 0, 0, kMaxSmoothing)); },
        online);
}

void registerStabilizationTarget(Application& app) {
    Workstation& w = app.workstation();
    w.commands.addWithArgs("ShowStabilizationTarget", [&w](const CommandArgs& a) {
        // The channel must lie from 0 to kMaxChannels - 1; the chart layer below reads this same
        // field each time it draws, and viewChanged asks for that draw.
        w.screen.stabilizationTargetShown = integerArgument(a, 0, 0, kMaxChannels - 1);
        w.moments.viewChanged();
    });
    // The provider fills in only its subsystem name and the target getter, which reads the screen
    // state by reference at draw time.
    ChartLayerProvider provider;
    provider.subsystem = "gain stabilization";
    provider.stabilizationTarget = [&w] { return w.screen.stabilizationTargetShown; };
    app.chartLayers().add(std::move(provider));
}

}  // namespace

void registerControlCommands(Application& app, FrontEnd& frontEnd) {
    // Settings, hardware and the stabilization target register one after another; none of them
    // depends on another's commands.
    registerSettingsCommands(app.workstation());
    registerHardwareCommands(app);
    registerStabilizationTarget(app);
    // Only opens the sample panel by its window name through the front end and changes no core
    // state.
    app.commands().add("SampleDataPanel", [&frontEnd] { frontEnd.showWindow("SampleDataPanel"); });
}

}  // namespace mca
