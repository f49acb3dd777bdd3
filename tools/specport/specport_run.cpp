// The converter's command line.
#include "specport_run.h"

#include "core/atomic_file.h"
#include "core/date_time.h"
#include "core/errors.h"
#include "spectrumio/n42_writer.h"
#include "spectrumio/spectrum_file_writer.h"
#include "spectrumio/spectrum_import.h"
#include "spectrumio/spectrum_record_reader.h"

#include <filesystem>
#include <system_error>

namespace mca::specport {

namespace {

constexpr const char* kUsageLine =
    "usage: specport [--sum] FILE | specport --list FILE | specport --to-n42 FILE.usf OUT.n42";

// A caller may load PATH.usf after the converter has run without looking at its status: a file
// left from an earlier conversion would be loaded as if this one had worked, so a failure removes it.
int convert(const std::string& input, bool sum) {
    const auto output = convertedSpectrumPath(input);
    try {
        SpectrumRecord record = importSpectrumFile(input, ImportOptions{sum});
        record.saved = formatDateTimeText(localDateTimeNow());
        writeSpectrumFile(record, builtUsfLabels(), output);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(output, ignored);
        throw;
    }
    return 0;
}

int toN42(const std::string& input, const std::string& output) {
    const SpectrumRecord record = readSpectrumRecord(input);
    // Missing channels would be written as empty ones: a cut-short file is refused instead.
    if (!countsComplete(record, record.channelCount)) {
        throw SpectrumReadError(input + ": " + partialCountsMessage(record, record.channelCount));
    }
    writeN42File(record, output);
    return 0;
}

int list(const std::string& input, std::ostream& out) {
    std::string bytes;
    try {
        bytes = readFileBytes(input);
    } catch (const FileError&) {
        throw FileError("Cannot open file " + input);
    }
    out << spectrumFileListing(bytes, input);
    return 0;
}

// The workstation hands over the path in double quotes; a starter that passes them on as they
// stand must not change the path.
std::string unquoted(const std::string& arg) {
    if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"') return arg.substr(1, arg.size() - 2);
    return arg;
}

int dispatch(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() == 1 && args[0].rfind("--", 0) != 0) return convert(unquoted(args[0]), false);
    if (args.size() == 2 && args[0] == "--sum") return convert(args[1], true);
    if (args.size() == 2 && args[0] == "--list") return list(args[1], out);
    if (args.size() == 3 && args[0] == "--to-n42") return toN42(args[1], args[2]);
    return kUsage;
}

// One line, whatever the reason holds.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        const int status = dispatch(args, out);
        if (status == kUsage) err << kUsageLine << "\n";
        return status;
    } catch (const SpectrumReadError& e) {
        err << oneLine(e.what()) << "\n";
    } catch (const FileError& e) {
        err << oneLine(e.what()) << "\n";
    } catch (const std::exception& e) {
        err << "specport: " << oneLine(e.what()) << "\n";
    }
    return kFailed;
}

}  // namespace mca::specport
