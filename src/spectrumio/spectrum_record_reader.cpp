// Reading spectrum files of either format into a record.
#include "spectrumio/spectrum_record_reader.h"

#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/text_encoding.h"
#include "spectrumio/spe_file_reader.h"
#include "spectrumio/spe_record.h"
#include "spectrumio/spectrum_file_reader.h"

namespace mca {

SpectrumFormat spectrumFormatOf(const std::filesystem::path& path, std::string_view bytes) {
    // The extension wins; only when it does not mark a .spe is the content examined.
    if (isSpeFile(path)) return SpectrumFormat::Spe;
    const auto first = bytes.find_first_not_of(" \t\r\n");
    // Everything without a leading "$", including an empty or all-blank file, is handed to the
    // .usf parser.
    return first != std::string_view::npos && bytes[first] == '$' ? SpectrumFormat::Spe : SpectrumFormat::Usf;
}

SpectrumRecord parseSpectrumRecord(std::string_view bytes, const std::filesystem::path& path) {
    const SpectrumFormat format = spectrumFormatOf(path, bytes);
    // The bytes are decoded from Windows-1252 before either parser sees them.
    const std::string text = cp1252ToUtf8(bytes);
    SpectrumRecord record;
    try {
        record = format == SpectrumFormat::Spe ? speRecord(parseSpeText(text)) : parseUsfText(text);
    } catch (const SpectrumReadError& e) {
        throw SpectrumReadError(path.string() + ": " + e.what());
    }
    // Overwrites whatever source the parser set, recording both the path and the detected format.
    record.source = SpectrumSource{path.string(), format};
    return record;
}

SpectrumRecord readSpectrumRecord(const std::filesystem::path& path) {
    std::string bytes;
    try {
        bytes = readFileBytes(path);
    } catch (const FileError&) {
        // The underlying read reason is dropped for a fixed message naming the path.
        throw FileError("Cannot open file " + path.string());
    }
    return parseSpectrumRecord(bytes, path);
}

}  // namespace mca
