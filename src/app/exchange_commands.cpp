// The exchange commands: the dialogs, the acquisition paused around a write, and the converter
// runs around the exchange subsystem's sheets and files.
#include "app/exchange_commands.h"

#include "app/application.h"
#include "core/errors.h"
#include "exchange/binned_sheet.h"
#include "exchange/converter.h"
#include "exchange/export_files.h"
#include "exchange/export_sheets.h"
#include "exchange/file_association.h"
#include "exchange/posix_program.h"
#include "exchange/spectrum_column.h"
#include "spectrumio/n42_writer.h"
#include "spectrumio/spectrum_save_command.h"

#include <memory>

namespace mca {
namespace {

// The converter's result is read once the window has caught up with what happened meanwhile.
constexpr int kSettleMilliseconds = 250;

// Returns true when it refused: MCA 1's sum over the current channel count is exactly zero, and
// the operator is warned.
bool refusesEmpty(Workstation& w) {
    if (w.session(1).spectrum.sum(w.state.channelCount) != 0.0) return false;
    w.op().message(kEmptySpectrumMessage, {}, MessageKind::Warning);
    return true;
}

// Runs `write` with the acquisition stopped, restarting it afterwards even when the write failed.
void withAcquisitionPaused(Application& app, const std::function<void()>& write) {
    // Taken before write runs, so only an acquisition that was running is restarted.
    const bool wasAcquiring = app.workstation().state.acquiring;
    if (wasAcquiring) app.engine().stopAcquisition();
    try {
        write();
    } catch (...) {
        // Restarts on any exception and then rethrows, so the caller still sees the failure while
        // counting resumes.
        if (wasAcquiring) app.engine().startAcquisition();
        throw;
    }
    if (wasAcquiring) app.engine().startAcquisition();
}

// Reads the hardware values as the panel holds them now, for the sheets that print them.
ShownHardware shownHardware(Application& app) { return shownHardwareOf(app.hardware().panel().values()); }

// MCA 1's record as "Save Spectrum as File..." writes it, with the second instrument beside it in
// the two-instrument layout.
SpectrumRecord mca1Record(Application& app) {
    // The record is built from instrument 1's sources at call time; inside withAcquisitionPaused
    // that means the counts as they stood at the stop.
    SpectrumFileSources sources = app.sourcesFor(1);
    return spectrumRecordOf(sources);
}

void exportSpreadsheet(Application& app, bool energy) {
    Workstation& w = app.workstation();
    if (refusesEmpty(w)) return;
    const FileChoice choice{kSpreadsheetDialogTitle, w.folders.spectra.string(), kSpreadsheetDefaultName,
                            kSpreadsheetFilter, "csv"};
    const auto path = w.op().chooseSaveFile(choice);
    if (!path) return;
    withAcquisitionPaused(app, [&] {
        const SpectrumRecord record = mca1Record(app);
        const UsfLabels labels = usfLabelsOf(w);
        // The kev sheet also needs the shown hardware and the energy calibration; the plain sheet
        // uses only the record and the labels.
        writeSheetFile(*path, energy ? energySheet(record, labels, shownHardware(app), app.energyCalibration())
                                     : plainSheet(record, labels));
    });
    // Reached only when the write succeeded, since an exception from the paused block skips this.
    w.platform.desktop.openWithDefaultProgram(*path);
}

void exportBinnedWorkbook(Application& app) {
    Workstation& w = app.workstation();
    if (refusesEmpty(w)) return;
    const FileChoice choice{kWorkbookDialogTitle, w.folders.spectra.string(), {}, kWorkbookFilter, "xlsx"};
    const auto chosen = w.op().chooseSaveFile(choice);
    if (!chosen) return;
    // The file written and then shown as the spectrum's name is workbookPath's form of the choice,
    // not the chosen text itself.
    const std::filesystem::path path = workbookPath(*chosen);
    withAcquisitionPaused(app, [&] {
        const Grid sheet = binnedSheet(mca1Record(app), usfLabelsOf(w), shownHardware(app),
                                       app.energyCalibration());
        writeBinnedWorkbook(path, sheet);
    });
    // Unlike the spreadsheet and N42 exports, the workbook becomes MCA 1's file and clears the
    // unsaved mark.
    w.state.spectrumFromFile = true;
    w.screen.spectrumFileName = path.string();
    w.state.spectrumUnsaved = false;
}

void copySpectrumColumn(Workstation& w) {
    // No empty check here: MCA 1's first channelCount counts go to the clipboard even when they
    // are all zero.
    w.platform.desktop.setClipboardText(spectrumColumnText(w.session(1).spectrum.counts, w.state.channelCount));
}

bool completed(Workstation& w, const Conversion& conversion) {
    // Any status other than Done shows the conversion's message as an error and stops the import.
    if (conversion.status == ConversionStatus::Done) return true;
    w.op().message(conversionMessage(conversion), {}, MessageKind::Error);
    return false;
}

void importN42(Application& app, ProgramRunner& runner) {
    Workstation& w = app.workstation();
    const FileChoice choice{kImportDialogTitle, w.folders.spectra.string(), {}, kImportFilter, "N42"};
    const auto input = w.op().chooseOpenFile(choice);
    if (!input) return;
    // The converter is looked up beside the running program and run through the shared runner
    // before any acquisition is touched.
    const Conversion conversion = convertToSpectrumFile(runner, converterBeside(runningProgram()), *input);
    if (!completed(w, conversion)) return;
    // The wait comes before the stop, so a running acquisition keeps counting during it.
    w.platform.waiter.pause(kSettleMilliseconds);
    // The acquisition stops and stays stopped, as with LoadBackground.
    if (w.state.acquiring) app.engine().stopAcquisition();
    // Loads the file whose path convertedSpectrumPath derives from the chosen input, as MCA 1's
    // spectrum.
    app.loadSpectrum(1, convertedSpectrumPath(*input));
    w.moments.viewChanged();
}

void exportN42(Application& app) {
    Workstation& w = app.workstation();
    if (refusesEmpty(w)) return;
    const FileChoice choice{kN42ExportDialogTitle, w.folders.spectra.string(), {}, kN42ExportFilter, "n42"};
    const auto out = w.op().chooseSaveFile(choice);
    if (!out) return;
    withAcquisitionPaused(app, [&] {
        try {
            writeN42File(mca1Record(app), *out);
        } catch (const FileError& e) {
            w.op().message(e.what(), {}, MessageKind::Error);
        }
    });
}

}  // namespace

void registerExchangeCommands(Application& app) {
    Commands& commands = app.commands();
    Workstation& w = app.workstation();
    // The converter and the cache updates run while the window keeps handling events.
    auto runner = std::make_shared<PosixProgramRunner>([&w](int ms) { w.platform.waiter.pause(ms); });
    commands.addWithArgs("ExportSpreadsheet", [&app](const CommandArgs& a) {
        // Exactly one argument, plain or kev, and anything else throws; kev selects the energy
        // sheet.
        if (a.size() != 1 || (a[0] != "plain" && a[0] != "kev")) {
            throw CommandArgumentError("ExportSpreadsheet takes plain or kev");
        }
        exportSpreadsheet(app, a[0] == "kev");
    });
    commands.add("ExportBinnedWorkbook", [&app] { exportBinnedWorkbook(app); });
    commands.add("CopySpectrumColumn", [&w] { copySpectrumColumn(w); });
    commands.add("ImportN42", [&app, runner] { importN42(app, *runner); });
    commands.add("ExportN42", [&app] { exportN42(app); });
    commands.add("AssociateUsfFiles", [&w, runner] {
        // The association is installed under the user data folder for the running program and
        // named after the edition's product name.
        installAssociation(*runner, userDataHome(), runningProgram(), w.state.edition.productName);
    });
    // Removal uses the same runner and user data folder but needs no program or name.
    commands.add("UnassociateFileTypes", [runner] { removeAssociation(*runner, userDataHome()); });
}

}  // namespace mca
