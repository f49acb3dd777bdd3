// Telling spectrum files apart by content.
#include "spectrumio/spectrum_sniffer.h"

#include "core/number_text.h"
#include "spectrumio/chn_reader.h"
#include "spectrumio/csv_spectrum_reader.h"

namespace mca {

namespace {

std::string_view withoutLead(std::string_view bytes) {
    // A UTF-8 byte-order mark is skipped before the leading blanks.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    const auto first = bytes.find_first_not_of(" \t\r\n");
    // An empty or all-blank input yields an empty view, which sniffSpectrumFormat reports as no
    // format.
    return first == std::string_view::npos ? std::string_view{} : bytes.substr(first);
}

bool looksLikeUsf(std::string_view text) {
    // Only the first line is tested: it must hold a comma and a number before the first comma, so
    // "12.5,x" passes and "Channel,Counts" does not.
    const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    const auto comma = line.find(',');
    return comma != std::string_view::npos && parseFloat(line.substr(0, comma)).has_value();
}

}  // namespace

std::optional<SpectrumFormat> sniffSpectrumFormat(std::string_view bytes) {
    // The binary .chn is tested on the raw bytes, before any mark or blanks are stripped.
    if (looksLikeChn(bytes)) return SpectrumFormat::Chn;
    const std::string_view text = withoutLead(bytes);
    if (text.empty()) return std::nullopt;
    if (text.front() == '<') return SpectrumFormat::N42;
    if (text.front() == '$') return SpectrumFormat::Spe;
    // Tested before .usf because a two-column line such as "0,12" would also pass the .usf test,
    // so this order decides between them.
    if (looksLikeTwoColumnCsv(text)) return SpectrumFormat::Csv;
    if (looksLikeUsf(text)) return SpectrumFormat::Usf;
    return std::nullopt;
}

std::string_view spectrumFormatName(SpectrumFormat format) {
    switch (format) {
    case SpectrumFormat::Usf: return ".usf";
    case SpectrumFormat::Spe: return ".spe";
    case SpectrumFormat::N42: return "N42";
    case SpectrumFormat::Chn: return "CHN";
    case SpectrumFormat::Csv: return "CSV";
    }
    // Reached only by a value outside the enum's named cases.
    return "";
}

}  // namespace mca
