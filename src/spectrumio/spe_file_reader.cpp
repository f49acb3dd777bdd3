// The .spe text parser.
#include "spectrumio/spe_file_reader.h"

#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>

namespace mca {

namespace {

using Sections = std::map<std::string, std::vector<std::string>>;

std::string_view trimmed(std::string_view s) {
    // Only blanks and tabs are trimmed, because line ends are already removed by splitLines.
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // A CR followed by LF ends a single line, so no empty line appears between them, while a
        // lone CR or LF each ends a line. For example, "a\r\nb\rc" gives "a", "b", "c".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A last line without a line end is kept. Text that ends in a line end adds no empty line
    // after it.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Runs of blanks and tabs separate words, and leading or trailing blanks yield no empty
        // words.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// "$KEY:" at the start of a line opens a section; the key is kept without "$" and ":".
Sections splitSections(std::string_view text) {
    Sections sections;
    // Lines before the first section header have no section and are dropped.
    std::vector<std::string>* current = nullptr;
    for (const std::string_view raw : splitLines(text)) {
        const std::string_view line = trimmed(raw);
        if (line.size() >= 2 && line.front() == '$' && line.back() == ':') {
            // A repeated key reopens the same entry, so its lines are appended to the earlier
            // ones. The pointer stays valid because inserting into a std::map moves no existing
            // element.
            current = &sections[std::string(line.substr(1, line.size() - 2))];
        } else if (current) {
            // Blank lines are kept as empty entries. joined skips them, but the $DATA reader meets
            // them as lines without words.
            current->emplace_back(line);
        }
    }
    return sections;
}

double number(std::string_view text, const std::string& where) {
    const auto value = parseFloat(text);
    // A text holding a comma is refused even where parseFloat would accept part of it. NaN and
    // infinities are refused too.
    if (!value || !std::isfinite(*value) || text.find(',') != std::string_view::npos) {
        throw SpeFormatError(where + " holds \"" + std::string(text) + "\", which is not a number.");
    }
    return *value;
}

void readTimes(const Sections& s, SpeSpectrum& spe) {
    const auto it = s.find("MEAS_TIM");
    // Without the section, or with it empty, both times stay 0. Only the first line is read, and
    // words after the second are ignored.
    if (it == s.end() || it->second.empty()) return;
    const auto w = words(it->second.front());
    if (w.size() < 2) throw SpeFormatError("The $MEAS_TIM: line is not \"live real\" in seconds.");
    spe.liveSeconds = number(w[0], "The live time of $MEAS_TIM:");
    spe.realSeconds = number(w[1], "The real time of $MEAS_TIM:");
    if (spe.liveSeconds < 0 || spe.realSeconds < 0) throw SpeFormatError("The $MEAS_TIM: times are negative.");
}

long long channelNumber(std::string_view text) {
    // Only digits pass, so "-1", "+3" or "1e3" are refused before parseInteger is asked.
    const bool digits = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const auto value = digits ? parseInteger(text) : std::nullopt;
    if (!value) {
        throw SpeFormatError("The $DATA: range holds \"" + std::string(text) + "\", which is not a channel number.");
    }
    return *value;
}

void readCounts(const Sections& s, SpeSpectrum& spe) {
    const auto it = s.find("DATA");
    if (it == s.end() || it->second.empty()) throw SpeFormatError("The file has no $DATA: section.");
    const auto range = words(it->second.front());
    if (range.size() < 2) throw SpeFormatError("The $DATA: section does not start with the first and last channel.");
    const long long first = channelNumber(range[0]);
    const long long last = channelNumber(range[1]);
    if (last < first) throw SpeFormatError("The $DATA: range ends before it starts.");
    // The limit on `last` caps the vector at kMaxSpeChannels entries, whatever the range's first
    // channel.
    if (last >= kMaxSpeChannels) {
        throw SpeFormatError("The $DATA: range holds more than " + std::to_string(kMaxSpeChannels) + " channels.");
    }
    // The vector is sized last + 1 so that the index is the channel number. Channels below `first`
    // stay 0.
    spe.counts.assign(static_cast<std::size_t>(last + 1), 0.0);
    long long ch = first;
    // Counts may spread over any number of lines, and lines without words are skipped. Reading
    // stops at `last`, and extra words are ignored. For example, "0 3" followed by "5 6" and "7 8"
    // gives channels 0..3 the counts 5, 6, 7, 8.
    for (std::size_t line = 1; line < it->second.size() && ch <= last; ++line) {
        for (const std::string_view w : words(it->second[line])) {
            if (ch > last) break;
            const double count = number(w, "Channel " + std::to_string(ch) + " of $DATA:");
            if (count < 0) throw SpeFormatError("Channel " + std::to_string(ch) + " of $DATA: is negative.");
            spe.counts[static_cast<std::size_t>(ch++)] = count;
        }
    }
    if (ch <= last) {
        // With the range "0 3" and only three counts, the message says it ends after 3 of 4
        // channels.
        throw SpeFormatError("The $DATA: section ends after " + std::to_string(ch - first) + " of " +
                             std::to_string(last - first + 1) + " channels.");
    }
}

// `count` coefficients from the words; a trailing unit word such as "keV" is allowed. A polynomial
// of higher order than quadratic has no place in our calibration and is not taken (nullopt).
std::optional<EnergyPolynomial> polynomialOf(const std::vector<std::string_view>& w, std::size_t count,
                                             const std::string& where) {
    // Words past `count` are ignored, which is how a trailing unit such as "keV" passes.
    if (w.size() < count) throw SpeFormatError(where + " has fewer coefficients than it announces.");
    std::array<double, 3> a{};
    bool higherOrder = false;
    for (std::size_t i = 0; i < count; ++i) {
        const double value = number(w[i], where);
        // Zero terms above ch^2 are accepted. A count of 4 with "1 2 0 0" gives {1, 2, 0}, while
        // "1 2 0 0.001" gives nullopt.
        if (i < a.size()) a[i] = value;
        else higherOrder = higherOrder || value != 0;
    }
    if (higherOrder) return std::nullopt;
    return EnergyPolynomial{a[0], a[1], a[2]};
}

std::optional<EnergyPolynomial> mcaCal(const Sections& s) {
    const auto it = s.find("MCA_CAL");
    // A section without both its count line and its coefficient line gives no polynomial and no
    // error.
    if (it == s.end() || it->second.size() < 2) return std::nullopt;
    const auto count = parseInteger(trimmed(it->second[0]));
    // A count of 1 reads a0 alone, leaving a1 = 0. parseSpeText then passes over it for want of a
    // slope.
    if (!count || *count < 1 || *count > 10) throw SpeFormatError("The $MCA_CAL: coefficient count does not read.");
    return polynomialOf(words(it->second[1]), static_cast<std::size_t>(*count), "$MCA_CAL:");
}

std::optional<EnergyPolynomial> shapeCal(const Sections& s) {
    const auto it = s.find("SHAPE_CAL");
    if (it == s.end() || it->second.size() < 2) return std::nullopt;
    const auto count = parseInteger(trimmed(it->second[0]));
    if (!count || *count < 1 || *count > 10) throw SpeFormatError("The $SHAPE_CAL: coefficient count does not read.");
    const std::optional<EnergyPolynomial> p =
        polynomialOf(words(it->second[1]), static_cast<std::size_t>(*count), "$SHAPE_CAL:");
    // A width that is not positive at channel 0 is no width; the file is still a spectrum.
    if (p && p->a0 > 0) return p;
    return std::nullopt;
}

std::optional<EnergyPolynomial> enerFit(const Sections& s) {
    const auto it = s.find("ENER_FIT");
    if (it == s.end() || it->second.empty()) return std::nullopt;
    // $ENER_FIT always reads two coefficients from its first line, so its a2 is 0.
    return polynomialOf(words(it->second[0]), 2, "$ENER_FIT:");
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        // Empty lines are skipped, and the rest are joined by a single blank.
        if (line.empty()) continue;
        if (!out.empty()) out += ' ';
        out += line;
    }
    return out;
}

}  // namespace

SpeSpectrum parseSpeText(std::string_view text) {
    const Sections s = splitSections(text);
    SpeSpectrum spe;
    if (const auto it = s.find("SPEC_ID"); it != s.end()) spe.specId = joined(it->second);
    if (const auto it = s.find("SPEC_REM"); it != s.end()) spe.remarks = it->second;
    // Only the first line of $DATE_MEA is kept, as it stands.
    if (const auto it = s.find("DATE_MEA"); it != s.end() && !it->second.empty()) spe.measuredDate = it->second.front();
    readTimes(s, spe);
    // Any throw from the readers leaves no result at all; no partly filled spectrum is returned.
    readCounts(s, spe);
    // The widths are read whether or not an energy calibration is found.
    spe.widths = shapeCal(s);
    // Both candidates are evaluated before the loop, so a malformed $ENER_FIT throws even when
    // $MCA_CAL is usable. $ENER_FIT is taken only when $MCA_CAL is missing, of higher order, or
    // has a zero slope.
    for (const auto& candidate : {mcaCal(s), enerFit(s)}) {
        if (candidate && candidate->a1 != 0) {
            spe.calibration = candidate;
            break;
        }
    }
    return spe;
}

bool isSpeFile(const std::filesystem::path& path) {
    // extension() is the part from the last dot, so "a.SPE" matches and "a.spe.txt" does not.
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".spe";
}

std::string speDetectorDescription(const SpeSpectrum& spe) {
    constexpr std::string_view kTag = "DETDESC# ";
    for (const std::string& remark : spe.remarks) {
        // The first remark that begins with the tag wins. rfind(kTag, 0) == 0 tests for the prefix
        // only, so the tag must start the remark with its one blank.
        if (remark.rfind(kTag, 0) == 0) return std::string(trimmed(std::string_view(remark).substr(kTag.size())));
    }
    return {};
}

}  // namespace mca
