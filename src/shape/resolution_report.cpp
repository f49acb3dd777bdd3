// The Resolution Report's texts and options.
#include "shape/resolution_report.h"

#include "core/number_text.h"
#include "core/settings_store.h"
#include "core/workstation.h"

#include <array>
#include <optional>

namespace mca {

namespace {

// Pointers in the order of kResolutionOptionKeys, so index i pairs each flag with its key for both
// reading and writing.
std::array<bool*, 6> flags(ResolutionReportOptions& o) {
    return {&o.showNet, &o.serial, &o.hardware, &o.sums, &o.detector, &o.comment};
}

// As the settings file keeps every flag: a whole number, not 0 for true.
bool readFlag(const Workstation& w, const char* key, bool fallback) {
    // Any whole number other than 0 reads as true, for example "2". Text that is not a whole
    // number falls back to the default.
    const std::optional<long long> v = parseInteger(readSetting(w, key, fallback ? "1" : "0"));
    return v ? *v != 0 : fallback;
}

// A settings value is one line: the comment's line breaks are kept as "\n", its backslashes doubled.
std::string encodeComment(const std::string& text) {
    std::string out;
    // Example: a\b CR LF c becomes a\\b\nc. A CR not followed by LF is copied unchanged.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') out += "\\\\";
        else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        else if (text[i] == '\n') out += "\\n";
        else out += text[i];
    }
    return out;
}

std::string decodeComment(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            out += text[i + 1] == 'n' ? "\r\n" : "\\";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The comment box's lines; the stored text keeps them apart with CR LF.
std::vector<std::string> commentLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The <= makes a trailing break yield a final empty line, and makes an empty text one empty
    // line; each of these adds a footer line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Strips the CR of a CR LF pair, so text split on LF alone gives the same lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Sums round half to even, so 2.5 counts shows as 2.
std::string rounded(double v) { return std::to_string(roundHalfEven(v)); }

}  // namespace

ResolutionReportOptions readResolutionReportOptions(const Workstation& w) {
    ResolutionReportOptions o;
    const auto f = flags(o);
    for (std::size_t i = 0; i < f.size(); ++i) *f[i] = readFlag(w, kResolutionOptionKeys[i], true);
    // The default comment is the fallback when the key is absent.
    o.commentText = decodeComment(readSetting(w, kResolutionCommentKey, o.commentText));
    return o;
}

void writeResolutionReportOptions(const Workstation& w, const ResolutionReportOptions& options) {
    // A copy, because flags() takes a non-const reference; the caller's options are untouched.
    ResolutionReportOptions o = options;
    const auto f = flags(o);
    for (std::size_t i = 0; i < f.size(); ++i) writeSetting(w, kResolutionOptionKeys[i], *f[i] ? "1" : "0");
    // The flags are written before the comment, so a FileError from an earlier write leaves the
    // later keys unwritten.
    writeSetting(w, kResolutionCommentKey, encodeComment(o.commentText));
}

std::vector<std::string> resolutionHeaderLines(const ReportHeaderInputs& in, const ResolutionReportOptions& o) {
    std::vector<std::string> lines{std::string(in.edition.shortName) + " Resolution Report"};
    if (o.serial) lines.push_back(std::string(in.edition.instrumentName) + " S/N " + in.instrumentSerial);
    if (o.hardware) {
        // An unreadable coarse gain counts as 0. The overall gain then shows 0, while the coarse
        // line still shows the raw text.
        const double coarse = parseFloat(in.coarseGainText).value_or(0.0);
        lines.push_back("Hardware Settings:");
        lines.push_back("\tOperating Voltage = " + in.operatingVoltage + "V");
        lines.push_back("\tCoarse Gain = " + in.coarseGainText);
        lines.push_back("\tFine Gain = " + formatFixed(in.fineGainFactor, 3, 6));
        lines.push_back("\tOverall Gain = " + formatFixed(coarse * in.fineGainFactor, 3, 6));
        lines.push_back("\tThreshold = " + in.threshold + " mV");
        // Example: 300 seconds is 5 minutes.
        lines.push_back("\tAcquisition Time = " + in.elapsedSecondsText + " seconds = " +
                        formatGeneral(in.elapsedSeconds / 60.0, 4) + " minutes");
    }
    return lines;
}

std::vector<std::string> resolutionFooterLines(const ResolutionState& s, const DetectorRecord& r,
                                               const ResolutionReportOptions& o) {
    // These texts are filled only by a refresh in the one-instrument layout and are empty before
    // the first one.
    std::vector<std::string> lines{"Resolution = " + s.fwhmText + " keV (" + s.percentText + " %) at " + s.energyText +
                                   " keV"};
    if (o.sums) {
        lines.push_back("Gross = " + rounded(s.gross) + " counts");
        lines.push_back("Net = " + rounded(s.netSum) + " counts");
        lines.push_back("Bkgd = " + rounded(s.background) + " counts");
    }
    if (o.detector) {
        lines.push_back("Detector s/n " + r[field::kSerial] + ", " + r[field::kName] + " " + r[field::kDescription] + ", " +
                        r[field::kCableLength] + " " + r[field::kCableUnits] + " cable");
    }
    if (o.comment) {
        for (std::string& line : commentLines(o.commentText)) lines.push_back(std::move(line));
    }
    return lines;
}

int resolutionPictureHeight(std::size_t lines) {
    // Example: 3 header lines and 4 footer lines give 400 + 14 x 7 = 498 pixels.
    return kResolutionPictureHeight + kResolutionLineHeight * static_cast<int>(lines);
}

std::string resolutionReportText(const std::vector<std::string>& header, const std::vector<std::string>& footer) {
    std::string text;
    bool first = true;
    for (const auto* block : {&header, &footer}) {
        for (const std::string& line : *block) {
            // CR LF goes only between lines and never after the last. The last header line and the
            // first footer line are joined like any other pair.
            text += (first ? "" : "\r\n") + line;
            first = false;
        }
    }
    return text;
}

}  // namespace mca
