// "Save Spectrum as File..." and automatic file names.
#include "spectrumio/spectrum_save_command.h"

#include "core/errors.h"

namespace mca {

namespace {

double shownTotal(const Workstation& w) {
    // A single layout counts only instrument 1 over the current channel count. The quad layout
    // adds up every open session over that same count.
    if (!w.state.quadLayout) return w.session(1).spectrum.sum(w.state.channelCount);
    double total = 0;
    for (const InstrumentSession& s : w.sessions) total += s.open ? s.spectrum.sum(w.state.channelCount) : 0.0;
    return total;
}

// Asks for a path and saves instrument n; returns the path saved, or empty.
std::string askAndSave(Workstation& w, const SaveAsActions& actions, int n) {
    FileChoice choice{saveDialogTitle(w, n), w.folders.spectra.string(), {}, kSpectrumSaveFilter, "usf"};
    const auto path = w.op().chooseSaveFile(choice);
    // Returns empty when the dialog is cancelled, and the caller then leaves the state as it was.
    if (!path) return {};
    try {
        actions.save(n, *path);
    } catch (const FileError& e) {
        // A FileError is shown as an error and counted as not saved; other exceptions propagate to
        // the caller.
        w.op().message(e.what(), {}, MessageKind::Error);
        return {};
    }
    return *path;
}

}  // namespace

std::string saveDialogTitle(const Workstation& w, int instrument) {
    if (!w.state.quadLayout) return "Save Spectrum";
    const std::string& alias = w.session(instrument).alias;
    std::string title = "Save Spectrum for MCA " + std::to_string(instrument);
    return alias.empty() ? title : title + " (" + alias + ")";
}

std::string loadDialogTitle(int instrument) {
    return instrument == 1 ? "Load Spectrum to Live" : "Load Spectrum" + std::to_string(instrument) + " to Live";
}

void saveSpectrumAsFile(Workstation& w, const SaveAsActions& actions) {
    // An empty display gets a warning and returns before any acquisition is stopped or any dialog
    // opens.
    if (shownTotal(w) == 0.0) {
        w.op().message(kEmptySpectrumMessage, {}, MessageKind::Warning);
        return;
    }
    const bool wasAcquiring = w.state.acquiring;
    // Stop and restart each run only when acquisition was on and that action was supplied.
    if (wasAcquiring && actions.stopAcquisition) actions.stopAcquisition();
    std::string last;
    for (int n = 1; n <= kInstrumentCount; ++n) {
        // The single layout saves instrument 1 alone; the quad layout asks once per open
        // instrument.
        if (n > 1 && !w.state.quadLayout) break;
        if (w.state.quadLayout && !w.session(n).open) continue;
        // Keeps the last path that saved; a later cancel or failure does not clear an earlier
        // success.
        if (std::string saved = askAndSave(w, actions, n); !saved.empty()) last = std::move(saved);
    }
    // Marked before a restart: the restarted acquisition adds to the spectrum, so it no longer is the file.
    if (!last.empty()) w.state.spectrumFromFile = true;
    if (wasAcquiring && actions.startAcquisition) actions.startAcquisition();
    if (!last.empty()) {
        // The displayed name and the unsaved flag change only when at least one instrument was
        // saved.
        w.screen.spectrumFileName = last;
        w.state.spectrumUnsaved = false;
    }
}

std::filesystem::path endOfAcquisitionFile(const AppFolders& folders, const DateTime& stopped) {
    // The end-of-acquisition and field-station names share the spaced stamp of the stop time but
    // go to different folders.
    return folders.spectra / (formatStamp(stopped, kStampSpaced) + ".usf");
}

std::filesystem::path fieldStationFile(const AppFolders& folders, const DateTime& stopped) {
    return folders.talvoSpectra / (formatStamp(stopped, kStampSpaced) + ".usf");
}

std::filesystem::path scriptFile(const AppFolders& folders, const DateTime& saved) {
    // Script saves use the compact stamp of the save time.
    return folders.spectra / (formatStamp(saved, kStampCompact) + ".usf");
}

std::filesystem::path sequentialFile(const AppFolders& folders, const std::string& prefix, const std::string& item) {
    // Named prefix_item.usf, for example prefix "run" and item "3" give run_3.usf.
    return folders.spectra / (prefix + "_" + item + ".usf");
}

}  // namespace mca
