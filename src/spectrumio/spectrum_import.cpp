// Converting spectrum files of other programs into records.
#include "spectrumio/spectrum_import.h"

#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "core/text_encoding.h"
#include "spectrumio/chn_reader.h"
#include "spectrumio/csv_spectrum_reader.h"
#include "spectrumio/n42_reader.h"
#include "spectrumio/n42_selection.h"
#include "spectrumio/spe_record.h"
#include "spectrumio/spectrum_file_reader.h"
#include "spectrumio/spectrum_sniffer.h"

namespace mca {

namespace {

// Detection uses content only, never the extension. Bytes that sniff as no known format end the
// import with this error before any parsing.
SpectrumFormat formatOf(std::string_view bytes) {
    const auto format = sniffSpectrumFormat(bytes);
    if (!format) throw SpectrumReadError("the file is not a spectrum of a format we read (N42, .spe, .chn, CSV, .usf)");
    return *format;
}

SpectrumRecord recordOf(std::string_view bytes, SpectrumFormat format, const ImportOptions& options) {
    switch (format) {
    case SpectrumFormat::N42: {
        const N42Document doc = parseN42Text(bytes);
        // With sumGammaSpectra set, only the summed spectrum of the result is kept; otherwise the
        // document's first gamma spectrum is used.
        const ImportedSpectrum s = options.sumGammaSpectra ? summedGammaSpectra(doc).spectrum : firstGammaSpectrum(doc);
        return importedRecord(s, format);
    }
    // The .chn and CSV bytes reach their parsers undecoded. Only the text formats (.spe, .usf) go
    // through the Windows-1252 decoding.
    case SpectrumFormat::Chn: return importedRecord(parseChnBytes(bytes), format);
    case SpectrumFormat::Csv: return importedRecord(parseCsvSpectrum(bytes), format);
    case SpectrumFormat::Spe: {
        SpectrumRecord r = speRecord(parseSpeText(cp1252ToUtf8(bytes)));
        // The detector block stays empty whatever the format: a name taken from a remark would
        // become a detector record of its own when the workstation loads the file offline.
        r.detector[field::kName].clear();
        // Runs after the name is cleared, so whatever it finishes already sees an empty detector
        // name.
        finishImportedRecord(r);
        return r;
    }
    case SpectrumFormat::Usf: break;
    }
    // A .usf leaves the switch and is parsed as it stands, with none of the import fitting
    // applied; any value the switch does not name lands here too.
    return parseUsfText(cp1252ToUtf8(bytes));
}

// Each format listed this way holds exactly one spectrum, so its line is always numbered 1.
std::string importedLine(const ImportedSpectrum& s) { return "1: " + spectrumSummary(s) + "\n"; }

std::string recordLine(const SpectrumRecord& r) {
    return "1: " + std::to_string(r.channelCount) + " channels, live " + formatFull(r.liveSeconds) + " s, real " +
           formatFull(r.realSeconds) + " s" + (r.started.empty() ? "" : ", start " + r.started) + "\n";
}

// N42 builds its own listing because a document can hold several spectra. The .spe and .usf cases
// have no imported-spectrum form, so they are parsed to a full record and described with
// recordLine.
std::string listing(std::string_view bytes, SpectrumFormat format) {
    const std::string head = std::string(spectrumFormatName(format)) + ", 1 spectrum\n";
    switch (format) {
    case SpectrumFormat::N42: return n42Listing(parseN42Text(bytes));
    case SpectrumFormat::Chn: return head + importedLine(parseChnBytes(bytes));
    case SpectrumFormat::Csv: return head + importedLine(parseCsvSpectrum(bytes));
    case SpectrumFormat::Spe:
    case SpectrumFormat::Usf: break;
    }
    return head + recordLine(recordOf(bytes, format, {}));
}

template <typename Work>
auto naming(const std::filesystem::path& path, Work work) {
    try {
        return work();
    } catch (const SpectrumReadError& e) {
        throw SpectrumReadError(path.string() + ": " + e.what());
    }
}

}  // namespace

SpectrumRecord importSpectrumBytes(std::string_view bytes, const std::filesystem::path& path,
                                   const ImportOptions& options) {
    SpectrumRecord record = naming(path, [&] { return recordOf(bytes, formatOf(bytes), options); });
    // Set after conversion, so the record's source holds the full path as given, whichever reader
    // produced it.
    record.source.path = path.string();
    return record;
}

SpectrumRecord importSpectrumFile(const std::filesystem::path& path, const ImportOptions& options) {
    std::string bytes;
    try {
        bytes = readFileBytes(path);
    } catch (const FileError&) {
        // Any FileError from reading is replaced by this fixed text, so the underlying reason is
        // not passed on.
        throw FileError("Cannot open file " + path.string());
    }
    return importSpectrumBytes(bytes, path, options);
}

std::string spectrumFileListing(std::string_view bytes, const std::filesystem::path& path) {
    return naming(path, [&] { return listing(bytes, formatOf(bytes)); });
}

std::filesystem::path convertedSpectrumPath(const std::filesystem::path& input) {
    std::filesystem::path out = input;
    // Appends to the whole name instead of replacing the extension, so run1.N42 and run1.chn
    // convert to different files.
    out += ".usf";
    return out;
}

}  // namespace mca
