// The two-column CSV spectrum reader.
#include "spectrumio/csv_spectrum_reader.h"

#include "core/number_text.h"

#include <cmath>

namespace mca {

namespace {

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\"");
    if (first == std::string_view::npos) return {};
    // Spaces, tabs and double quotes are stripped only at the ends, so "\"12\"" reads as 12.
    return s.substr(first, s.find_last_not_of(" \t\"") - first + 1);
}

struct Line {
    int number = 0;           // 1-based
    std::string_view text;
};

template <typename Visit>
void forEachLine(std::string_view text, Visit visit) {
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        if (!visit(Line{number, text.substr(start, end - start)})) return;
        // A CR followed by LF counts as one break; a lone CR or LF is one break each, so blank
        // lines between them are visited too.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        // A trailing break ends the walk without an extra empty line.
        start = end + 1;
    }
}

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        // Reaching the end closes the last field, so "1,2" gives two fields and "1,,2" three.
        if (i == line.size() || line[i] == ',' || line[i] == ';' || line[i] == '\t') {
            out.push_back(trimmed(line.substr(start, i - start)));
            start = i + 1;
        }
    }
    while (out.size() > 1 && out.back().empty()) out.pop_back();
    return out;
}

std::optional<std::pair<double, double>> pairOf(std::string_view line) {
    const auto f = fields(line);
    if (f.size() != 2) return std::nullopt;
    const auto x = parseFloat(f[0]), y = parseFloat(f[1]);
    // Infinite or NaN values do not count as numbers.
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return std::nullopt;
    return std::pair{*x, *y};
}

bool blank(std::string_view line) { return trimmed(line).empty(); }

// The first channel number when the column counts up by one from 0 or 1.
std::optional<int> channelColumnStart(const std::vector<double>& x) {
    // 0 is tried first: 0,1,2 returns 0, 1,2,3 returns 1, and 0,2,4 returns neither, so that
    // column is read as energies.
    for (const int start : {0, 1}) {
        bool counting = true;
        for (std::size_t i = 0; i < x.size() && counting; ++i) counting = x[i] == start + static_cast<double>(i);
        if (counting) return start;
    }
    return std::nullopt;
}

}  // namespace

bool looksLikeTwoColumnCsv(std::string_view text) {
    int contentLines = 0;
    bool answer = false;
    forEachLine(text, [&](const Line& line) {
        if (blank(line.text)) return true;
        if (pairOf(line.text)) {
            answer = true;
            return false;
        }
        // Before the first numeric pair, at most one content line (a two-field heading) may come;
        // a second one, or a heading with another field count, ends the check as false.
        return ++contentLines < 2 && fields(line.text).size() == 2;
    });
    return answer;
}

ImportedSpectrum parseCsvSpectrum(std::string_view text) {
    std::vector<double> x;
    ImportedSpectrum s;
    forEachLine(text, [&](const Line& line) {
        if (blank(line.text)) return true;
        const auto pair = pairOf(line.text);
        if (!pair) {
            // Non-numeric lines are skipped only before the first pair; after it, they are errors.
            if (x.empty()) return true;   // a heading
            throw CsvSpectrumFormatError("line " + std::to_string(line.number) + ": \"" +
                                         std::string(line.text.substr(0, 40)) + "\" is not two numbers");
        }
        if (pair->second < 0) throw CsvSpectrumFormatError("line " + std::to_string(line.number) + ": the counts are negative");
        // The limit is checked before the push, so exactly kMaxCsvChannels lines are still
        // accepted.
        if (static_cast<long long>(x.size()) >= kMaxCsvChannels) {
            throw CsvSpectrumFormatError("the file holds more than " + std::to_string(kMaxCsvChannels) + " channels");
        }
        x.push_back(pair->first);
        s.counts.push_back(pair->second);
        return true;
    });
    if (s.counts.empty()) throw CsvSpectrumFormatError("the file holds no line of channel and counts");
    if (const auto start = channelColumnStart(x)) {
        // A column that starts at 1 puts a 0 in channel 0 and shifts every count up by one.
        s.counts.insert(s.counts.begin(), static_cast<std::size_t>(*start), 0.0);
    } else {
        std::vector<EnergyPoint> points;
        // Energies are fitted against line positions 0, 1, 2 ...; a single line gives no
        // calibration.
        for (std::size_t i = 0; i < x.size(); ++i) points.push_back(EnergyPoint{static_cast<double>(i), x[i]});
        s.calibration = polynomialThrough(points);
    }
    return s;
}

}  // namespace mca
