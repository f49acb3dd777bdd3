// Coded header cells of spectrum files.
#include "spectrumio/spectrum_header_codes.h"

#include "core/hardware_codes.h"
#include "core/hardware_settings.h"
#include "core/number_text.h"
#include "core/spectrum.h"

#include <algorithm>
#include <cstdint>

namespace mca {

// A position text that is not an integer, or lies outside the 32-bit range, counts as position
// 127; the factor is then (position + 1) / (kMaxFineGain + 1).
double fineGainFactor(const std::string& position) {
    const auto p = parseInteger(position);
    const long long value = p && *p >= INT32_MIN && *p <= INT32_MAX ? *p : 127;
    return static_cast<double>(value + 1) / (kMaxFineGain + 1);
}

std::optional<int> fineGainPositionOf(const std::string& factorText) {
    const auto factor = parseFloat(factorText);
    if (!factor) return std::nullopt;
    // Rounds half to even, then clamps to 0..kMaxFineGain. A factor of 0 gives round(0) - 1 = -1,
    // which is clamped to position 0, and a factor above 1 is clamped to the top position.
    return static_cast<int>(std::clamp<long long>(roundHalfEven((kMaxFineGain + 1.0) * *factor) - 1, 0, kMaxFineGain));
}

double coarseGainValue(const std::string& code) {
    const auto text = codeText(kCoarseGainTexts, code);
    // Both an unknown code and a code whose text does not parse as a number give 0, which makes
    // the written overall gain 0.
    return text ? parseFloat(*text).value_or(0.0) : 0.0;
}

std::string inputCode(const std::string& stored) {
    // Input text that codeOfText recognises becomes its code as a decimal string. A stored code,
    // or text naming no input, is returned unchanged.
    if (const auto code = codeOfText(kInputTexts, stored)) return std::to_string(*code);
    return stored;
}

std::string channelsText(const std::string& code) {
    const auto n = parseInteger(code);
    // A field that is not a whole number, such as an empty one, reads as code 0, the first table
    // entry. A whole number outside the table gives an empty text.
    if (!n) return std::to_string(kChannelCountByCode[0]);
    if (*n < 0 || *n >= static_cast<long long>(kChannelCountByCode.size())) return {};
    return std::to_string(kChannelCountByCode[static_cast<std::size_t>(*n)]);
}

std::string channelsCodeOf(const std::string& text) {
    // The first table entry whose decimal text equals the input exactly gives its index. So for
    // any code in range, channelsCodeOf(channelsText(code)) returns the code again.
    for (std::size_t i = 0; i < kChannelCountByCode.size(); ++i) {
        if (text == std::to_string(kChannelCountByCode[i])) return std::to_string(i);
    }
    return text;
}

int channelCountOf(const std::string& text) {
    const auto n = parseInteger(text);
    // The range is checked before the cast to int, so a huge parsed value cannot overflow. Any
    // count that isValidChannelCount rejects also falls back to kMaxChannels.
    return n && *n > 0 && *n <= kMaxChannels && isValidChannelCount(static_cast<int>(*n)) ? static_cast<int>(*n)
                                                                                    : kMaxChannels;
}

}  // namespace mca
