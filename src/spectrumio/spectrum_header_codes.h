// The coded header cells of a spectrum file in both directions: the fine-gain factor of a
// position, the channel-count text of a record's code, and back.
#pragma once

#include <optional>
#include <string>

namespace mca {

// (p + 1) / 256 for the position in record field 9; 127 when the field is not an integer.
double fineGainFactor(const std::string& position);
// The position whose factor the text holds: round(256 x factor) - 1 within 0..255; none when the
// text is not a number. 256 rather than 255: multiplying back by 255 would lose a position above
// p = 127 to the factor's three decimals.
std::optional<int> fineGainPositionOf(const std::string& factorText);

// The coarse gain of a code as a number (0 for an unknown code).
double coarseGainValue(const std::string& code);

// Record field 5 holds the input code, or after an offline load the file's input text; the code
// either way (the text as it stands when it names no input).
std::string inputCode(const std::string& stored);

// Row 39's text for record field 12: codes 0..4 give "4096".."256"; a field that is not a whole
// number counts as 0; a whole number out of range gives an empty text.
std::string channelsText(const std::string& code);
// Record field 12 for row 39's text: "4096" "0" ... "256" "4"; any other text as it stands.
std::string channelsCodeOf(const std::string& text);
// The channel count row 39 states, or 4096 when it states none or another number.
int channelCountOf(const std::string& text);

}  // namespace mca
