// The binary .chn reader.
#include "spectrumio/chn_reader.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace mca {

namespace {

constexpr std::size_t kHeaderBytes = 32;
constexpr double kTickSeconds = 0.02;

// Bytes are read little-endian with byte at+3 shifted in first, so 01 02 00 00 reads 513; the
// caller must ensure four bytes exist.
std::uint32_t u32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

std::uint16_t u16(std::string_view b, std::size_t at) {
    // Low byte first: 34 12 reads 0x1234.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Reinterprets the 16 bits, so FF FF reads -1.
std::int16_t i16(std::string_view b, std::size_t at) { return static_cast<std::int16_t>(u16(b, at)); }

// The IEEE bits are kept as they are, so NaN or infinity can come out; readTrailer checks for
// them.
float f32(std::string_view b, std::size_t at) { return std::bit_cast<float>(u32(b, at)); }

// An empty string gives 0 rather than nullopt; any non-digit, a space included, fails.
std::optional<int> digits(std::string_view s) {
    int v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::optional<int> monthOf(std::string_view name) {
    static constexpr std::array<std::string_view, 12> kMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    std::string upper(name);
    // Only ASCII letters are upper-cased, so "mar" matches "MAR".
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        if (kMonths[i] == upper) return static_cast<int>(i) + 1;
    }
    return std::nullopt;
}

std::optional<DateTime> startOf(std::string_view b) {
    const std::string_view seconds = b.substr(6, 2), date = b.substr(16, 8), time = b.substr(24, 4);
    // A date field of only NULs and spaces means there is no start, not an error.
    if (date.find_first_not_of(std::string_view("\0 ", 2)) == std::string_view::npos) return std::nullopt;
    const auto day = digits(date.substr(0, 2)), month = monthOf(date.substr(2, 3)), year = digits(date.substr(5, 2));
    const auto hour = digits(time.substr(0, 2)), minute = digits(time.substr(2, 2)), second = digits(seconds);
    if (!day || !month || !year || !hour || !minute || !second) throw ChnFormatError("the start date and time do not read");
    // date[7] is the century flag: '1' adds 2000 and any other character 1900, so "05MAR24" with
    // '1' gives 2024.
    const DateTime t{(date[7] == '1' ? 2000 : 1900) + *year, *month, *day, *hour, *minute, *second, 0};
    // Fields that read as digits can still name an impossible date, such as 31FEB, which is
    // refused here.
    if (!isValidDateTime(t)) throw ChnFormatError("the start date and time do not read");
    return t;
}

std::string description(std::string_view trailer, std::size_t at) {
    if (trailer.size() <= at) return {};
    // The length is capped at 63 and at the bytes left, so a cut-off trailer gives a shorter text
    // rather than an error.
    const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(trailer[at]), 63);
    std::string text(trailer.substr(at + 1, std::min(length, trailer.size() - at - 1)));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

void readTrailer(std::string_view trailer, ImportedSpectrum& s) {
    // The type word and three floats need 16 bytes; a shorter trailer or another type leaves no
    // calibration and no description.
    if (trailer.size() < 16) return;
    const std::int16_t type = i16(trailer, 0);
    if (type != -101 && type != -102) return;
    const double a0 = f32(trailer, 4), a1 = f32(trailer, 8), a2 = f32(trailer, 12);
    // The calibration is kept only when all three terms are finite and the slope is not zero.
    if (std::isfinite(a0) && std::isfinite(a1) && std::isfinite(a2) && a1 != 0) s.calibration = EnergyPolynomial{a0, a1, a2};
    s.description = description(trailer, 320);
}

}  // namespace

bool looksLikeChn(std::string_view bytes) { return bytes.size() >= 2 && i16(bytes, 0) == -1; }

ImportedSpectrum parseChnBytes(std::string_view b) {
    if (b.size() < kHeaderBytes) throw ChnFormatError("the file ends inside its 32-byte header");
    if (!looksLikeChn(b)) throw ChnFormatError("the file does not begin with the .chn file type");
    ImportedSpectrum s;
    // Times count 20 ms ticks, so 3000 ticks are 60 s.
    s.realSeconds = u32(b, 8) * kTickSeconds;
    s.liveSeconds = u32(b, 12) * kTickSeconds;
    s.start = startOf(b);
    const std::size_t channels = u16(b, 30);
    if (channels == 0) throw ChnFormatError("the header states no channels");
    // For example, 1024 channels need 32 + 4096 = 4128 bytes.
    if (b.size() < kHeaderBytes + 4 * channels) {
        throw ChnFormatError("the file ends after " + std::to_string((b.size() - kHeaderBytes) / 4) + " of " +
                             std::to_string(channels) + " channels");
    }
    // Counts begin at the first channel the header states; channels below it are empty.
    const std::size_t first = u16(b, 28);
    // With first channel 2 and 3 channels, counts holds 5 entries and the first two are 0.
    s.counts.resize(first + channels);
    for (std::size_t ch = 0; ch < channels; ++ch) s.counts[first + ch] = u32(b, kHeaderBytes + 4 * ch);
    // The trailer is whatever follows the counts and may be empty.
    readTrailer(b.substr(kHeaderBytes + 4 * channels), s);
    return s;
}

}  // namespace mca
