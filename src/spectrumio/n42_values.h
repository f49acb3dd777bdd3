// The value texts of N42 documents: ISO 8601 durations and date-times, lists of numbers, and
// channel data with its counted-zeroes compression. Pure functions from text to values.
#pragma once

#include "core/date_time.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mca {

// Seconds of an ISO 8601 duration ("PT595798.000S", "PT1H2M3.5S", "P1DT2H") or of a plain
// decimal number of seconds; none for anything else, a negative or a non-finite value.
std::optional<double> parseIsoDuration(std::string_view text);

// "PT12.5S": the duration text of a number of seconds, written in full.
std::string isoDurationText(double seconds);

// "2010-04-17T17:33:19.409Z", "2012-09-17T13:41:07.0", "2013-10-11T10:30:10+02:00", or a date
// with a blank for the "T". The zone is dropped: times stay on the clock they were written with,
// as every other time of a spectrum file is. None when the text is not such a date-time.
std::optional<DateTime> parseIsoDateTime(std::string_view text);

// "2013-10-11T10:30:10": the date-time text N42 documents are written with.
std::string isoDateTimeText(const DateTime& t);

// The numbers of a blank-separated list; none when any word is not a finite number.
std::optional<std::vector<double>> parseNumberList(std::string_view text);

// Channel data as counts. With `countedZeroes`, a 0 is followed by the number of zero channels it
// stands for. Throws SpectrumReadError for a word that is not a finite count of at least 0, a
// zero run that is not a whole number, or more than `maxChannels` channels.
std::vector<double> decodeChannelData(std::string_view text, bool countedZeroes, long long maxChannels);

}  // namespace mca
