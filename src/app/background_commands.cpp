// The background and static spectra's commands: the dialogs and the acquisition around the
// background session's operations.
#include "app/background_commands.h"

#include "app/application.h"
#include "calibration/detector_databases.h"
#include "core/errors.h"
#include "spectrumio/spectrum_record_reader.h"
#include "spectrumio/spectrum_save_command.h"

#include <optional>
#include <string>

namespace mca {
namespace {

// An empty result means the operator chose no file; each caller here returns on it before stopping
// anything.
std::optional<std::string> chooseSpectrum(Workstation& w, const char* title) {
    return w.op().chooseOpenFile(FileChoice{title, w.folders.spectra.string(), {}, kSpectrumOpenFilter, "usf"});
}

// LoadBackground(n): a running acquisition stops and stays stopped.
void loadBackground(Application& app, int n) {
    Workstation& w = app.workstation();
    const auto path = chooseSpectrum(w, kBackgroundOpenTitle);
    // Cancelling returns before the stop below, so a cancelled load leaves a running acquisition
    // running.
    if (!path) return;
    // Nothing in this function restarts the acquisition, unlike loadStatic and
    // saveAndLoadBackground.
    if (w.state.acquiring) app.engine().stopAcquisition();
    const SpectrumRecord record = readSpectrumRecord(*path);
    // The background is matched to the detector selected for instrument n and to the panel texts
    // shown now; whether load took it is not checked here.
    app.backgrounds().load(n, record, SelectedRecord(app.detectors(), n), app.shownPanelTexts());
}

// Saves MCA 1's spectrum under a chosen name and takes that file as MCA 1's background; the
// acquisition restarts only when the background was taken.
void saveAndLoadBackground(Application& app) {
    Workstation& w = app.workstation();
    // The sum covers only the first channelCount channels of MCA 1; when it is exactly zero, a
    // warning is shown before any dialog opens and nothing is saved.
    if (w.session(1).spectrum.sum(w.state.channelCount) == 0.0) {
        w.op().message(kEmptySpectrumMessage, {}, MessageKind::Warning);
        return;
    }
    const FileChoice choice{saveDialogTitle(w, 1), w.folders.spectra.string(), {}, kSpectrumSaveFilter, "usf"};
    const auto path = w.op().chooseSaveFile(choice);
    if (!path) return;
    // Remembered before the stop, because the restart at the end depends on it.
    const bool wasAcquiring = w.state.acquiring;
    if (wasAcquiring) app.engine().stopAcquisition();
    app.saveSpectrum(1, *path);
    // After the save, MCA 1 counts as coming from that file and as saved, the same bookkeeping as
    // exportBinnedWorkbook.
    w.state.spectrumFromFile = true;
    w.screen.spectrumFileName = *path;
    w.state.spectrumUnsaved = false;
    // The file just written is read back, so the background is the saved file's content rather
    // than the counts in memory.
    const bool taken =
        app.backgrounds().load(1, readSpectrumRecord(*path), SelectedRecord(app.detectors(), 1), app.shownPanelTexts());
    // If load refuses the file, an acquisition that was running stays stopped.
    if (taken && wasAcquiring) app.engine().startAcquisition();
}

void loadStatic(Application& app) {
    Workstation& w = app.workstation();
    const auto path = chooseSpectrum(w, kStaticOpenTitle);
    if (!path) return;
    const bool wasAcquiring = w.state.acquiring;
    if (wasAcquiring) app.engine().stopAcquisition();
    // Any failure while reading or loading restarts a paused acquisition before the exception goes
    // on, the same pattern as withAcquisitionPaused in the exchange commands.
    try {
        app.backgrounds().loadStatic(readSpectrumRecord(*path));
    } catch (...) {
        if (wasAcquiring) app.engine().startAcquisition();
        throw;
    }
    if (wasAcquiring) app.engine().startAcquisition();
}

}  // namespace

void registerBackgroundCommands(Application& app) {
    Commands& commands = app.commands();
    BackgroundSession& backgrounds = app.backgrounds();
    commands.addWithArgs("LoadBackground", [&app](const CommandArgs& a) {
        // With no argument the background goes to instrument 1; otherwise the first argument must
        // be an instrument number from 1 to kInstrumentCount.
        loadBackground(app, a.empty() ? 1 : integerArgument(a, 0, 1, kInstrumentCount));
    });
    commands.add("SaveAndLoadBackground", [&app] { saveAndLoadBackground(app); });
    commands.add("ClearBackground", [&backgrounds] { backgrounds.clear(); });
    // Passed as the extra condition of ShowBackgroundSubtracted, so that command depends on a
    // background being loaded; ShowStatic gets no such condition.
    const auto loaded = [&backgrounds] { return backgrounds.loaded(); };
    commands.addWithArgs(
        "ShowBackgroundSubtracted",
        [&backgrounds](const CommandArgs& a) { backgrounds.setSubtractionShown(onOffArgument(a)); }, loaded);
    commands.addWithArgs("SmoothBackground", [&app, &backgrounds](const CommandArgs& a) {
        // The setting is stored before rederive, so the rederived background already uses the new
        // smoothing choice.
        app.workstation().settings.smoothBkgd = onOffArgument(a);
        backgrounds.rederive();
    });
    commands.add("CopyToStatic", [&backgrounds] { backgrounds.copyToStatic(); });
    // The static copy follows the save even when the save was cancelled.
    commands.add("SaveAndCopyToStatic", [&app, &backgrounds] {
        // Runs through the same command table this function fills, by name.
        app.commands().run("SaveSpectrumAs");
        backgrounds.copyToStatic();
    });
    commands.add("LoadStatic", [&app] { loadStatic(app); });
    commands.addWithArgs("ShowStatic",
                         [&backgrounds](const CommandArgs& a) { backgrounds.setStaticShown(onOffArgument(a)); });
}

}  // namespace mca
