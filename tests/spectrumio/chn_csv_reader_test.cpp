// The binary .chn and two-column CSV readers, and telling every format apart by content.
#include "spectrumio/chn_reader.h"
#include "spectrumio/csv_spectrum_reader.h"
#include "spectrumio/spectrum_import.h"
#include "spectrumio/spectrum_sniffer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <numeric>

namespace mca {
namespace {

// Writes v little-endian, low byte first: 0x1234 puts 0x34 at `at` and 0x12 at `at + 1`.
void put16(std::string& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

// Writes v as four little-endian bytes, so 15000 (0x3A98) becomes 98 3A 00 00.
void put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i) & 0xFF);
}

// A .chn of `channels` counts (channel c holds c), real 300 s and live 296 s, started 11 Oct 2013
// 10:30:10, with a trailer of keV = 1.5 + 0.5 ch and the sample "Kelp".
std::string chnBytes(std::uint16_t channels, bool trailer = true) {
    // A 32-byte header comes first, then four bytes per channel; the trailer, when asked for, goes
    // after the counts.
    std::string b(32 + 4 * channels, '\0');
    // The opening word is the file type the reader checks; forty 'x' bytes fail on it below.
    put16(b, 0, 0xFFFF);
    put16(b, 2, 1);
    // Two ASCII digits at offset 6 give the start's seconds, which read back as 10:30:10 together
    // with the hours and minutes at offset 24.
    b.replace(6, 2, "10");
    // Real and live time are stored in units that read back as 300 s and 296 s: 15000 / 50 = 300
    // and 14800 / 50 = 296.
    put32(b, 8, 15000);
    put32(b, 12, 14800);
    // Eight ASCII bytes of date read back as 11 October 2013; the case below that swaps in an
    // unknown month fails on them.
    b.replace(16, 8, "11OCT131");
    b.replace(24, 4, "1030");
    // The channel count sits at offset 30, just before the counts start at 32.
    put16(b, 30, channels);
    for (std::uint32_t ch = 0; ch < channels; ++ch) put32(b, 32 + 4 * ch, ch);
    // Without the trailer the spectrum has no calibration, as the 16-channel case shows.
    if (!trailer) return b;
    std::string t(512, '\0');
    // The trailer opens with -101 stored as an unsigned 16-bit word, followed by the offset and
    // the slope as the bits of two 32-bit floats.
    put16(t, 0, static_cast<std::uint16_t>(-101));
    put32(t, 4, std::bit_cast<std::uint32_t>(1.5f));
    put32(t, 8, std::bit_cast<std::uint32_t>(0.5f));
    // The sample text is stored with a length byte: 4, then the four letters.
    t[320] = 4;
    t.replace(321, 4, "Kelp");
    return b + t;
}

TEST(ChnReader, ReadsHeaderCountsAndTrailer) {
    const ImportedSpectrum s = parseChnBytes(chnBytes(1024));
    ASSERT_EQ(s.counts.size(), 1024u);
    // Channel c holds c, so the last of 1024 channels holds 1023.
    EXPECT_EQ(s.counts[1023], 1023);
    EXPECT_DOUBLE_EQ(s.realSeconds, 300);
    EXPECT_DOUBLE_EQ(s.liveSeconds, 296);
    EXPECT_EQ(s.start, (DateTime{2013, 10, 11, 10, 30, 10, 0}));
    EXPECT_EQ(s.calibration, (EnergyPolynomial{1.5, 0.5, 0}));
    EXPECT_EQ(s.description, "Kelp");
    EXPECT_FALSE(parseChnBytes(chnBytes(16, false)).calibration);
}

TEST(ChnReader, BrokenFilesSayWhy) {
    std::string badDate = chnBytes(4);
    badDate.replace(16, 8, "11XYZ131");
    struct Case {
        std::string bytes;
        const char* message;
    };
    // Each case breaks at a known place: 20 bytes end inside the header, 40 bytes hold the header
    // and only 2 of 8 four-byte channels, and a count of zero states no channels.
    for (const Case& c : {Case{chnBytes(8).substr(0, 20), "the file ends inside its 32-byte header"},
                          Case{chnBytes(8, false).substr(0, 40), "the file ends after 2 of 8 channels"},
                          Case{chnBytes(0), "the header states no channels"},
                          Case{badDate, "the start date and time do not read"},
                          Case{std::string(40, 'x'), "the file does not begin with the .chn file type"}}) {
        try {
            parseChnBytes(c.bytes);
            // This line is reached only when nothing is thrown; otherwise the error text must
            // match the message exactly.
            ADD_FAILURE() << c.message;
        } catch (const ChnFormatError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(CsvSpectrumReader, ChannelOrEnergyInTheFirstColumn) {
    // The header line and the blank line are skipped, and channels numbered from 0 give three
    // counts and no calibration.
    const ImportedSpectrum channels = parseCsvSpectrum("Channel,Counts\r\n0,5\r\n1,6\r\n\r\n2,7\r\n");
    EXPECT_EQ(channels.counts, (std::vector<double>{5, 6, 7}));
    EXPECT_FALSE(channels.calibration);
    // From 1: each count sits in the channel its line names.
    EXPECT_EQ(parseCsvSpectrum("1;5\n2;6\n").counts, (std::vector<double>{0, 5, 6}));
    // With energies in the first column, 10.5, 12.5 and 14.5 rise by 2 per line, giving keV = 10.5
    // + 2 ch with no square term. A tab separates the columns here, where a semicolon does above.
    const ImportedSpectrum energies = parseCsvSpectrum("Energy\tCounts\n10.5\t1\n12.5\t2\n14.5\t3\n");
    EXPECT_EQ(energies.counts, (std::vector<double>{1, 2, 3}));
    ASSERT_TRUE(energies.calibration);
    EXPECT_NEAR(energies.calibration->a0, 10.5, 1e-9);
    EXPECT_NEAR(energies.calibration->a1, 2, 1e-9);
    EXPECT_NEAR(energies.calibration->a2, 0, 1e-9);
}

TEST(CsvSpectrumReader, BrokenFilesSayWhy) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Non-numbers, negative counts, a file with no data line and a three-column line are each
    // refused, with the line number where one applies.
    for (const Case& c : {Case{"0,1\n1,x\n", "line 2: \"1,x\" is not two numbers"},
                          Case{"0,1\n1,-3\n", "line 2: the counts are negative"},
                          Case{"a,b\n", "the file holds no line of channel and counts"},
                          Case{"0,1\n1,2,3\n", "line 2: \"1,2,3\" is not two numbers"}}) {
        try {
            parseCsvSpectrum(c.text);
            ADD_FAILURE() << c.text;
        } catch (const CsvSpectrumFormatError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(SpectrumSniffer, TellsFormatsApartByContent) {
    struct Case {
        std::string bytes;
        std::optional<SpectrumFormat> format;
    };
    // Each format is recognised from its bytes alone: a byte-order mark and spaces may come before
    // the XML, and CSV is found with or without its header line. Plain text, an empty file and
    // blank space match no format.
    for (const Case& c : {Case{chnBytes(4), SpectrumFormat::Chn},
                          Case{"\xEF\xBB\xBF  <?xml version=\"1.0\"?><RadInstrumentData/>", SpectrumFormat::N42},
                          Case{"\r\n$SPEC_ID:\r\n", SpectrumFormat::Spe}, Case{"Channel,Counts\n0,5\n", SpectrumFormat::Csv},
                          Case{"0,5\n", SpectrumFormat::Csv},
                          Case{"0.0000,Spectrum Saved:,2026-12-09 13:08:00\r\n", SpectrumFormat::Usf},
                          Case{"0.0000,\"\",\"2026-12-09 13:08:00\"\r\n", SpectrumFormat::Usf},
                          Case{"hello world\n", std::nullopt}, Case{"", std::nullopt}, Case{"  \n", std::nullopt}}) {
        EXPECT_EQ(sniffSpectrumFormat(c.bytes), c.format) << c.bytes;
    }
}

TEST(SpectrumImport, OtherFormatsBecomeRecordsWithCalibrationPoints) {
    // The .bin name does not stop the bytes from being read as .chn.
    const SpectrumRecord chn = importSpectrumBytes(chnBytes(1024), "x.bin");
    EXPECT_EQ(chn.source.format, SpectrumFormat::Chn);
    EXPECT_EQ(chn.channelCount, 1024);
    // The counting time is the live 296 s, and the stop is the start plus the real 300 s: 10:30:10
    // + 5 min = 10:35:10.
    EXPECT_EQ(chn.countingTime, "296");
    EXPECT_EQ(chn.started, "2013-10-11 10:30:10");
    EXPECT_EQ(chn.stopped, "2013-10-11 10:35:10");
    EXPECT_EQ(chn.sample.description, "Kelp");
    // Channels 0 to 1023 sum to 1023 × 1024 / 2 = 523776, shown with a thousands separator.
    EXPECT_EQ(chn.hardware.totalCounts, "523,776");
    EXPECT_TRUE(chn.detector[field::kName].empty());
    // Two points along the line, at a tenth and nine tenths of the channels.
    EXPECT_EQ(chn.detector[field::kFirstChannel], "102");
    // A tenth of 1024 is 102.4, taken as channel 102, at 1.5 + 0.5 × 102 = 52.5 keV. Nine tenths
    // is 921.6, taken as 921, at 1.5 + 0.5 × 921 = 462 keV.
    EXPECT_EQ(chn.detector[field::kFirstEnergy], "52.5");
    EXPECT_EQ(chn.detector[field::kFirstChannel + 1], "921");
    EXPECT_EQ(chn.detector[field::kFirstEnergy + 1], "462");
    EXPECT_TRUE(chn.detector[field::kFirstChannel + 2].empty());

    // 8192 lines are summed down to 4096 channels, as a long .spe is.
    std::string csv;
    for (int ch = 0; ch < 8192; ++ch) csv += std::to_string(ch) + "," + std::to_string(ch % 3) + "\n";
    const SpectrumRecord summed = importSpectrumBytes(csv, "x.txt");
    EXPECT_EQ(summed.channelCount, 4096);
    // Summing down keeps the total: 2730 full cycles of 0, 1, 2 give 8190, and the last two
    // channels add 0 and 1, making 8191.
    EXPECT_EQ(std::accumulate(summed.counts.begin(), summed.counts.end(), 0.0), 8191);

    // Every count reads, but their total, or the sum of channels summed down, does not.
    EXPECT_THROW(importSpectrumBytes("0,1e308\n1,1e308\n", "x.csv"), SpectrumReadError);
    std::string huge;
    // 8192 lines force the pairwise summing down to 4096 channels, and each pair reaches 2e308.
    for (int ch = 0; ch < 8192; ++ch) huge += std::to_string(ch) + ",1e308\n";
    EXPECT_THROW(importSpectrumBytes(huge, "x.csv"), SpectrumReadError);

    try {
        // Content that matches no format is refused even under an .n42 name, and the message
        // begins with the file name.
        importSpectrumBytes("hello", "x.n42");
        ADD_FAILURE();
    } catch (const SpectrumReadError& e) {
        EXPECT_STREQ(e.what(), "x.n42: the file is not a spectrum of a format we read (N42, .spe, .chn, CSV, .usf)");
    }
}

}  // namespace
}  // namespace mca
