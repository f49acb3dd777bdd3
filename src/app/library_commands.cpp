// The library commands: loading and refreshing the current library, the editor, the Nuclide Data
// window and the nuclide-line overlay's choices.
#include "app/library_commands.h"

#include "app/front_end.h"
#include "core/commands.h"
#include "core/start_close_steps.h"
#include "core/workstation.h"
#include "library/library_session.h"

#include <filesystem>
#include <string>

namespace mca {

namespace {

// Registers the library commands by name, each lambda calling into the library session, the front
// end or the helpers here. The helpers read the first argument as a line height or a nuclide name,
// throwing CommandArgumentError otherwise. They also start the editor program from the application
// folder and wrap the interactive load so that a running acquisition is stopped before it and
// started after it. Every lambda captures the workstation, session, steps or front end by
// reference, so these must outlive the registered commands.
IsotopeLineHeight heightArgument(const CommandArgs& args) {
    // A missing argument becomes an empty word, which matches no choice and so reaches the throw.
    const std::string word = args.empty() ? std::string() : args[0];
    if (word == "yield") return IsotopeLineHeight::Yield;
    if (word == "full") return IsotopeLineHeight::Full;
    if (word == "eff") return IsotopeLineHeight::Efficiency;
    throw CommandArgumentError("The command needs one of: yield, full, eff.");
}

std::string textArgument(const CommandArgs& args) {
    if (args.empty() || args[0].empty()) throw CommandArgumentError("The command needs a nuclide name.");
    return args[0];
}

// "&Load Library...": a running acquisition stops for the dialog and the load, and starts again
// afterwards whether the load succeeded or not. (Starting may fail on the wire, so it is not left
// to a destructor.)
void loadLibraryPausingAcquisition(Workstation& w, LibrarySession& session, StartCloseSteps& steps) {
    // Read before stopping, so the restarts below depend on the state at entry.
    const bool wasAcquiring = w.state.acquiring;
    if (wasAcquiring) steps.stopAcquisition();
    try {
        session.load(w, true);
    } catch (...) {
        if (wasAcquiring) steps.startAcquisition();
        // The failure is rethrown after the restart, so the caller still sees why the load failed.
        throw;
    }
    if (wasAcquiring) steps.startAcquisition();
}

void openLibraryEditor(Workstation& w) {
    const std::filesystem::path program = w.folders.application / std::string(w.state.edition.libraryEditorProgram);
    // A failed start is reported as an error message rather than thrown, so the command itself
    // completes.
    if (!w.platform.desktop.startProgram(program.string(), {})) {
        w.op().message("Cannot start " + program.string(), {}, MessageKind::Error);
    }
}

}  // namespace

void registerLibraryCommands(Commands& commands, Workstation& w, LibrarySession& session, StartCloseSteps& steps,
                             FrontEnd& frontEnd) {
    commands.add("LoadLibrary", [&w, &session, &steps] { loadLibraryPausingAcquisition(w, session, steps); });
    // Unlike LoadLibrary, this passes false to load and leaves any running acquisition alone.
    commands.add("RefreshLibrary", [&w, &session] { session.load(w, false); });
    commands.add("OpenLibraryEditor", [&w] { openLibraryEditor(w); });
    commands.add("NuclideData", [&frontEnd] { frontEnd.showWindow("NuclideData"); });
    commands.addWithArgs("IsotopeLines", [&session](const CommandArgs& a) { session.showLines(onOffArgument(a)); });
    commands.addWithArgs("SelectNuclide", [&session](const CommandArgs& a) {
        const std::string name = textArgument(a);
        if (!session.selectNuclide(name)) {
            throw CommandArgumentError("The current library has no enabled nuclide " + name + ".");
        }
    });
    commands.addWithArgs("IsotopeLineHeight", [&session](const CommandArgs& a) {
        if (!session.setLineHeight(heightArgument(a))) {
            throw CommandArgumentError("Eff x needs an efficiency calibration.");
        }
    });
    commands.addWithArgs("IsotopeLineMultiplier", [&session](const CommandArgs& a) {
        session.setMultiplier(integerArgument(a, 0, kMinIsotopeLineMultiplier, kMaxIsotopeLineMultiplier));
    });
    commands.addWithArgs("IsotopeLineLabels", [&session](const CommandArgs& a) { session.setLabels(onOffArgument(a)); });
}

}  // namespace mca
