// mca-analyze export: load the spectrum offline, build the export's sheet from the record the
// program would save, and write it (--n42 through the same writer as specport --to-n42).
#include "export_command.h"

#include "command_failure.h"
#include "offline_session.h"

#include "core/errors.h"
#include "exchange/binned_sheet.h"
#include "exchange/export_files.h"
#include "exchange/export_sheets.h"
#include "spectrumio/n42_writer.h"

#include <iostream>

namespace mca::analyze {

namespace {

// There is one kind for each of the options --csv, --csv-kev, --xlsx512 and --n42.
enum class ExportKind { Csv, CsvKev, Xlsx512, N42 };

struct ExportOptions {
    std::string spectrum;
    std::string out;
    std::optional<ExportKind> kind;
};

std::optional<ExportKind> kindOf(const std::string& option) {
    if (option == "--csv") return ExportKind::Csv;
    if (option == "--csv-kev") return ExportKind::CsvKev;
    if (option == "--xlsx512") return ExportKind::Xlsx512;
    if (option == "--n42") return ExportKind::N42;
    return std::nullopt;
}

// Options and files may come in any order: the first file is the spectrum and the second is the
// output. Throws BadInput for a second export option (even the same one repeated), an unknown
// option, no export chosen, or anything other than two files.
ExportOptions parseOptions(const std::vector<std::string>& args) {
    ExportOptions o;
    std::vector<std::string> files;
    for (const std::string& a : args) {
        if (const auto kind = kindOf(a)) {
            if (o.kind) throw BadInput("one of --csv, --csv-kev, --xlsx512, --n42 only");
            o.kind = kind;
        } else if (a.starts_with("-")) {
            throw BadInput("unknown option '" + a + "'");
        } else {
            files.push_back(a);
        }
    }
    if (!o.kind) throw BadInput("no export chosen (--csv, --csv-kev, --xlsx512 or --n42)");
    if (files.size() != 2) throw BadInput("a spectrum file and an output file are needed");
    o.spectrum = files[0];
    o.out = files[1];
    return o;
}

// Builds the record the program would save for the loaded spectrum from the session's workstation,
// record, calibration, ROI set and efficiency calibration file.
SpectrumRecord recordOf(OfflineSession& session) {
    SpectrumFileSources sources{session.workstation(), 1, session.record(), nullptr, session.calibration(),
                                session.record()[field::kRoiSet], session.spectrumRecord().effCalFile, {}, {}};
    return spectrumRecordOf(sources);
}

int writeExport(const ExportOptions& o) {
    OfflineSession session;
    // A spectrum that cannot be loaded ends the command with the bad-input status.
    if (!session.load(o.spectrum)) return kBadInputStatus;
    const Workstation& w = session.workstation();
    // The hardware as shown is worked out once for the sheets that need it.
    const ShownHardware shown = shownHardwareOf(session.spectrumRecord().hardware);
    try {
        // Each case builds the record itself, so only the chosen export builds it.
        switch (*o.kind) {
            case ExportKind::Csv: writeSheetFile(o.out, plainSheet(recordOf(session), usfLabelsOf(w))); break;
            case ExportKind::CsvKev:
                writeSheetFile(o.out, energySheet(recordOf(session), usfLabelsOf(w), shown, session.calibration()));
                break;
            case ExportKind::Xlsx512:
                writeBinnedWorkbook(o.out,
                                    binnedSheet(recordOf(session), usfLabelsOf(w), shown, session.calibration()));
                break;
            case ExportKind::N42: writeN42File(recordOf(session), o.out); break;
        }
    } catch (const FileError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int exportCommand(const std::vector<std::string>& args) {
    // parseOptions runs inside reportingBadInput, so an argument error prints one line and returns
    // 2.
    return reportingBadInput("export", [&] { return writeExport(parseOptions(args)); });
}

}  // namespace mca::analyze
