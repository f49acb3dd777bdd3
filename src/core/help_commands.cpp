// The Help menu of mca.
#include "core/help_commands.h"

#include "core/startup.h"

#include <filesystem>

namespace mca {

std::filesystem::path helpFile(const Workstation& w) {
    const auto& app = w.folders.application;
    // An .HLP file in the application folder wins over any edition manual.
    if (std::filesystem::exists(app / "VORA-II_MCA.HLP")) return app / "VORA-II_MCA.HLP";
    const std::filesystem::path manual = app / std::string(w.state.edition.manualFile);
    // The field station falls back to OSKA_Manual.pdf only when its edition manual is missing;
    // other editions get the manual path even if that file does not exist.
    if (w.state.fieldStation && !std::filesystem::exists(manual)) return app / "OSKA_Manual.pdf";
    return manual;
}

void openHelp(Workstation& w) { w.platform.desktop.openWithDefaultProgram(helpFile(w).string()); }

AboutTexts aboutTexts(const Workstation& w) {
    // The firmware text always comes from instrument 1's session.
    return {std::string(w.state.edition.productName), "Interface Version " + w.state.programVersion,
            "Firmware Version " + w.session(1).firmwareText};
}

void showAbout(Workstation& w, StartCloseSteps& steps, const std::function<void(const AboutTexts&)>& showModal) {
    const bool wasAcquiring = w.state.acquiring;
    // The acquisition stops only after a Yes; any other answer returns without showing the box.
    if (wasAcquiring) {
        const Answer a = w.op().question(
            "Opening the About Box will force the current acquisition to stop.  Proceed?",
            std::string(w.state.edition.windowCaption), kYesNo);
        if (a != Answer::Yes) return;
        steps.stopAcquisition();
    }
    showModal(aboutTexts(w));
    // Acquisition restarts only after the modal box closes, and only if it was running when About
    // was chosen.
    if (wasAcquiring) steps.startAcquisition();
}

void showVersionInformation(Workstation& w) {
    w.op().message(versionInformationText(w.state.edition, fourPartVersion()));
}

}  // namespace mca
