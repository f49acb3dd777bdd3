// The value texts of N42 documents.
#include "spectrumio/n42_values.h"

#include "core/number_text.h"
#include "spectrumio/spectrum_record.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace mca {

namespace {

// Converts N42 value texts into numbers, times and counts, and writes durations and date-times
// back. forEachWord splits on blanks and finiteNumber reads each word, refusing infinite and NaN
// values. Dates are checked at fixed character positions by digitsAt, and milliseconds and isZone
// read what follows the seconds. Durations accept a plain number or the P…T…S form.
// decodeChannelData expands counted-zero pairs and checks the channel limit before the counts
// grow.
std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    // " 12 \n" gives "12", and a text of blanks only gives an empty view.
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

template <typename Visit>
void forEachWord(std::string_view text, Visit visit) {
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        // Runs of several blanks produce no empty words.
        if (i > start) visit(text.substr(start, i - start));
    }
}

std::optional<double> finiteNumber(std::string_view text) {
    const auto value = parseFloat(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// A whole number of exactly `digits` digits at `pos`.
std::optional<int> digitsAt(std::string_view s, std::size_t pos, std::size_t digits) {
    // A position past the end fails instead of reading beyond the text, so a short date text is
    // refused.
    if (pos + digits > s.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = pos; i < pos + digits; ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        value = value * 10 + (s[i] - '0');
    }
    return value;
}

// The fraction of a second after the point at `pos`, as milliseconds; `pos` moves past it.
int milliseconds(std::string_view s, std::size_t& pos) {
    if (pos >= s.size() || s[pos] != '.') return 0;
    ++pos;
    // The first digit counts hundreds of milliseconds, and the cast truncates the rest: ".4096"
    // sums to 409.6 and gives 409.
    double scale = 100;
    double ms = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        ms += (s[pos] - '0') * scale;
        scale /= 10;
        ++pos;
    }
    return static_cast<int>(ms);
}

bool isZone(std::string_view rest) {
    // The zone may be absent, "Z" or ±hh:mm; only its digits are checked, and its value is not
    // used.
    if (rest.empty() || rest == "Z") return true;
    if (rest.size() != 6 || (rest[0] != '+' && rest[0] != '-') || rest[3] != ':') return false;
    return digitsAt(rest, 1, 2) && digitsAt(rest, 4, 2);
}

}  // namespace

std::optional<double> parseIsoDuration(std::string_view text) {
    const std::string_view s = trimmed(text);
    if (s.empty()) return std::nullopt;
    if (s.front() != 'P') {
        const auto plain = finiteNumber(s);
        // A plain number must be finite and at least 0: "12.5" gives 12.5, "-1" gives none.
        return plain && *plain >= 0 ? plain : std::nullopt;
    }
    double seconds = 0;
    bool inTime = false;
    bool any = false;
    std::size_t i = 1;
    while (i < s.size()) {
        // Only the first T switches to time units; a second T fails in the number scan.
        if (s[i] == 'T' && !inTime) {
            inTime = true;
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
        // A number without a unit after it fails, and so does a unit without a number.
        if (j == i || j == s.size()) return std::nullopt;
        const auto value = finiteNumber(s.substr(i, j - i));
        if (!value) return std::nullopt;
        const char unit = s[j];
        double scale = 0;
        // Only D before T, and H, M and S after it, are accepted, so M means minutes and never
        // months; "PT1H2M3.5S" gives 3600 + 120 + 3.5 = 3723.5.
        if (!inTime && unit == 'D') scale = 86400;
        else if (inTime && unit == 'H') scale = 3600;
        else if (inTime && unit == 'M') scale = 60;
        else if (inTime && unit == 'S') scale = 1;
        else return std::nullopt;
        seconds += *value * scale;
        any = true;
        i = j + 1;
    }
    // A bare "P" or "PT" has no parts and is refused.
    if (!any || !std::isfinite(seconds)) return std::nullopt;
    return seconds;
}

std::string isoDurationText(double seconds) { return "PT" + formatFull(seconds) + "S"; }

std::optional<DateTime> parseIsoDateTime(std::string_view text) {
    const std::string_view s = trimmed(text);
    DateTime t;
    // The layout is yyyy-mm-ddThh:mm:ss, with dashes at 4 and 7, T or a blank at 10, and colons at
    // 13 and 16.
    const auto year = digitsAt(s, 0, 4), month = digitsAt(s, 5, 2), day = digitsAt(s, 8, 2);
    const auto hour = digitsAt(s, 11, 2), minute = digitsAt(s, 14, 2), second = digitsAt(s, 17, 2);
    // Once all six numbers read, s holds at least 19 characters, so the separator positions below
    // are in range.
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != ' ') || s[13] != ':' || s[16] != ':') {
        return std::nullopt;
    }
    t = DateTime{*year, *month, *day, *hour, *minute, *second, 0};
    std::size_t pos = 19;
    t.millisecond = milliseconds(s, pos);
    // Whatever follows the seconds and their fraction must be a zone; isValidDateTime then refuses
    // impossible dates.
    if (!isZone(s.substr(pos)) || !isValidDateTime(t)) return std::nullopt;
    return t;
}

std::string isoDateTimeText(const DateTime& t) {
    std::string text = formatStamp(t, "yyyy-mm-dd") + "T" + formatStamp(t, "hh:nn:ss");
    // Milliseconds are written only when nonzero, as three digits with leading zeros: 7 gives
    // ".007".
    if (t.millisecond != 0) {
        char ms[8];
        std::snprintf(ms, sizeof ms, ".%03d", t.millisecond);
        text += ms;
    }
    return text;
}

std::optional<std::vector<double>> parseNumberList(std::string_view text) {
    std::vector<double> values;
    bool ok = true;
    forEachWord(text, [&](std::string_view word) {
        // After the first bad word, the rest are not read and the whole list fails.
        const auto value = ok ? finiteNumber(word) : std::nullopt;
        if (!value) ok = false;
        else values.push_back(*value);
    });
    if (!ok) return std::nullopt;
    return values;
}

std::vector<double> decodeChannelData(std::string_view text, bool countedZeroes, long long maxChannels) {
    std::vector<double> counts;
    bool zeroRunNext = false;
    forEachWord(text, [&](std::string_view word) {
        const auto value = finiteNumber(word);
        // Every word, zero-run lengths included, must be a finite number of at least 0.
        if (!value || *value < 0) {
            throw SpectrumReadError("channel " + std::to_string(counts.size()) + " holds \"" + std::string(word) +
                                    "\", which is not a count");
        }
        if (zeroRunNext) {
            zeroRunNext = false;
            if (*value != std::floor(*value)) {
                throw SpectrumReadError("the run of empty channels at channel " + std::to_string(counts.size()) +
                                        " is not a whole number");
            }
            // The run length is checked against the channels still allowed before resizing: with
            // maxChannels 8 and 5 counts read, "0 3" fills to 8 but "0 4" throws.
            if (*value > static_cast<double>(maxChannels - static_cast<long long>(counts.size()))) {
                throw SpectrumReadError("the channel data hold more than " + std::to_string(maxChannels) + " channels");
            }
            counts.resize(counts.size() + static_cast<std::size_t>(*value), 0.0);
            return;
        }
        // This check also covers the 0 that opens a run, so a run marker at the limit throws even
        // if its run would be empty.
        if (static_cast<long long>(counts.size()) >= maxChannels) {
            throw SpectrumReadError("the channel data hold more than " + std::to_string(maxChannels) + " channels");
        }
        // Without countedZeroes, a 0 is an ordinary empty channel.
        if (countedZeroes && *value == 0) zeroRunNext = true;
        else counts.push_back(*value);
    });
    // A trailing 0 with no run length after it is refused.
    if (zeroRunNext) throw SpectrumReadError("the channel data end inside a run of empty channels");
    return counts;
}

}  // namespace mca
