// The value texts of N42 documents: durations, date-times and channel data.
#include "spectrumio/n42_values.h"

#include "spectrumio/spectrum_record.h"

#include <gtest/gtest.h>

namespace mca {
namespace {

// Each text is paired with the seconds parseIsoDuration must return, or nullopt where it must
// refuse. Surrounding spaces are allowed, and a bare number is read as seconds. "P1DT2H" gives
// 86400 + 7200 = 93600. Refused are a designator with no number, a number with no designator
// ("PT5"), seconds before the T ("P5S"), a sign and an empty text.
TEST(N42Values, Durations) {
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    for (const Case& c : {Case{"PT595798.000S", 595798}, Case{" PT1H2M3.5S ", 3723.5}, Case{"P1DT2H", 93600},
                          Case{"PT0S", 0}, Case{"639.75", 639.75}, Case{"PT", std::nullopt}, Case{"P", std::nullopt},
                          Case{"PT5", std::nullopt}, Case{"PT1H2", std::nullopt}, Case{"P5S", std::nullopt},
                          Case{"-5", std::nullopt}, Case{"PTxS", std::nullopt}, Case{"", std::nullopt}}) {
        EXPECT_EQ(parseIsoDuration(c.text), c.seconds) << c.text;
    }
    // Whole seconds are written with no fraction. 0.125 is exact in binary, so its write-and-read
    // round trip can be compared with EXPECT_EQ.
    EXPECT_EQ(isoDurationText(595642), "PT595642S");
    EXPECT_EQ(parseIsoDuration(isoDurationText(0.125)), 0.125);
}

// A zone suffix ("Z", "+02:00") is dropped, not applied: 10:30:10+02:00 stays 10:30:10. A space
// may stand for the T. The fraction becomes the last field in milliseconds (".409" gives 409). A
// day that does not exist, missing seconds, trailing text and slash dates give nullopt.
TEST(N42Values, DateTimesDropTheirZone) {
    struct Case {
        const char* text;
        std::optional<DateTime> t;
    };
    for (const Case& c : {Case{"2013-10-11T10:30:10", DateTime{2013, 10, 11, 10, 30, 10, 0}},
                          Case{"2010-04-17T17:33:19.409Z", DateTime{2010, 4, 17, 17, 33, 19, 409}},
                          Case{"2012-09-17T13:41:07.0", DateTime{2012, 9, 17, 13, 41, 7, 0}},
                          Case{"2013-10-11T10:30:10+02:00", DateTime{2013, 10, 11, 10, 30, 10, 0}},
                          Case{"2013-10-11 10:30:10", DateTime{2013, 10, 11, 10, 30, 10, 0}},
                          Case{"2013-02-30T10:30:10", std::nullopt}, Case{"2013-10-11T10:30", std::nullopt},
                          Case{"2013-10-11T10:30:10 junk", std::nullopt}, Case{"11/10/2013", std::nullopt}}) {
        EXPECT_EQ(parseIsoDateTime(c.text), c.t) << c.text;
    }
    // Milliseconds are written as three digits, and the fraction is left out when they are zero.
    EXPECT_EQ(isoDateTimeText(DateTime{2010, 4, 17, 17, 33, 19, 409}), "2010-04-17T17:33:19.409");
    EXPECT_EQ(isoDateTimeText(DateTime{2013, 10, 11, 10, 30, 10, 0}), "2013-10-11T10:30:10");
}

// With the second argument true, a 0 followed by n stands for n empty channels, so " 5 0 3\n7 0 1
// " becomes 5, three zeros, 7, one zero. With false, the same numbers are taken literally. The
// third argument is the channel limit.
TEST(N42Values, ChannelData) {
    EXPECT_EQ(decodeChannelData(" 5 0 3\n7 0 1 ", true, 100), (std::vector<double>{5, 0, 0, 0, 7, 0}));
    EXPECT_EQ(decodeChannelData("5 0 3 7", false, 100), (std::vector<double>{5, 0, 3, 7}));
    // "0.0" also opens a run, so "1.5 0.0 2" gives 1.5 and then two empty channels.
    EXPECT_EQ(decodeChannelData("1.5 0.0 2", true, 100), (std::vector<double>{1.5, 0, 0}));
    EXPECT_TRUE(decodeChannelData("", true, 100).empty());
}

// Each text must throw SpectrumReadError with exactly this message, and channel numbers in the
// message count from zero. A run length must be whole and present, and must keep the total within
// the limit, so "0 1e18" is refused by the limit. nan is not a count.
TEST(N42Values, ChannelDataThatDoNotRead) {
    struct Case {
        const char* text;
        bool counted;
        const char* message;
    };
    for (const Case& c : {Case{"1 2 x", false, "channel 2 holds \"x\", which is not a count"},
                          Case{"1 -2", false, "channel 1 holds \"-2\", which is not a count"},
                          Case{"1 0 2.5", true, "the run of empty channels at channel 1 is not a whole number"},
                          Case{"1 0", true, "the channel data end inside a run of empty channels"},
                          Case{"0 1e18", true, "the channel data hold more than 100 channels"},
                          Case{"1 nan", false, "channel 1 holds \"nan\", which is not a count"}}) {
        try {
            decodeChannelData(c.text, c.counted, 100);
            // Reached only when decodeChannelData returns instead of throwing.
            ADD_FAILURE() << c.text;
        } catch (const SpectrumReadError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
    // 101 literal counts against a limit of 100 must also throw.
    std::string tooMany;
    for (int i = 0; i < 101; ++i) tooMany += "1 ";
    EXPECT_THROW(decodeChannelData(tooMany, false, 100), SpectrumReadError);
}

}  // namespace
}  // namespace mca
