// The ROI efficiency calibration's commands by name, each a thin call into the efficiency session.
#include "app/roi_efficiency_commands.h"

#include "app/front_end.h"
#include "app/roi_commands.h"
#include "core/commands.h"
#include "roi/roi_efficiency_session.h"

#include <string>

namespace mca {

namespace {

// Registers the ROI efficiency calibration's commands, each passing a checked slot, text or switch
// to the efficiency session. Most edits take a slot from the first word and text from the rest,
// and are gated by the session's allowEdit, so they refuse while editing is off. The panel command
// opens the session before asking the front end for the window.
bool onOffArgument(const CommandArgs& a, std::size_t index) {
    if (a.size() > index && a[index] == "on") return true;
    if (a.size() > index && a[index] == "off") return false;
    throw CommandArgumentError("Expected on or off.");
}

int slotArgument(const CommandArgs& a) { return integerArgument(a, 0, 1, kRoiCount); }

// The words after the slot, joined by single spaces.
std::string textAfterSlot(const CommandArgs& a) {
    std::string text;
    // For example {"2", "661.7", "keV"} gives "661.7 keV"; a slot alone gives an empty string.
    for (std::size_t i = 1; i < a.size(); ++i) text += (text.empty() ? "" : " ") + a[i];
    return text;
}

}  // namespace

void registerRoiEfficiencyCommands(Commands& commands, RoiEfficiencySession& efficiency, FrontEnd& frontEnd) {
    RoiEfficiencySession& e = efficiency;
    commands.add(
        "RoiEfficiencyPanel",
        [&e, &frontEnd] {
            e.openPanel();
            frontEnd.showWindow("RoiEfficiencyPanel");
        },
        [&e] { return e.panelMayOpen(); }, [] { return std::string(kRoiEfficiencyPanelRefused); });
    commands.add(
        "RoiEfficiencyReport",
        [&e, &frontEnd] {
            // The viewer is asked for only when the stored report is found.
            if (e.storedReport()) frontEnd.showWindow("RoiEfficiencyReport");
        },
        [&e] { return e.reportEnabled(); });
    const auto editing = [&e] { return e.allowEdit(); };
    commands.addWithArgs("RoiEffAllowEdit", [&e](const CommandArgs& a) { e.setAllowEdit(onOffArgument(a, 0)); });
    commands.addWithArgs("RoiEffUnits", [&e](const CommandArgs& a) { e.chooseUnits(activityUnitsArgument(a)); }, editing);
    commands.addWithArgs(
        "RoiEffNuclide", [&e](const CommandArgs& a) { e.selectNuclide(slotArgument(a), textAfterSlot(a)); }, editing);
    commands.addWithArgs(
        "RoiEffLine", [&e](const CommandArgs& a) { e.selectLine(slotArgument(a), textAfterSlot(a)); }, editing);
    commands.addWithArgs(
        "RoiEffActivity",
        [&e](const CommandArgs& a) {
            // A false return becomes the argument error, so a rejected value fails the calling
            // script.
            if (!e.enterActivity(slotArgument(a), textAfterSlot(a))) {
                throw CommandArgumentError("Expected an activity for an ROI that is not unknown.");
            }
        },
        editing);
    commands.addWithArgs(
        "RoiEffUnknown", [&e](const CommandArgs& a) { e.assignUnknown(slotArgument(a), onOffArgument(a, 1)); },
        editing);
    commands.add("CancelRoiEfficiency", [&e] { e.cancel(); }, [&e] { return e.cancelEnabled(); });
    // Calibration uses the same allowEdit gate as the edits.
    commands.add("CalibrateRoiEfficiency", [&e] { e.calibrate(); }, [&e] { return e.allowEdit(); });
}

}  // namespace mca
