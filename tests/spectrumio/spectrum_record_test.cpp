// Spectrum records: what the .usf reader decodes, where it stops reading counts and what it
// refuses, the writer's round trip from a file's record back to the same bytes, and the choice of
// format by name or content.
#include "spectrumio/spectrum_file_reader.h"
#include "spectrumio/spectrum_file_writer.h"
#include "spectrumio/spectrum_record_reader.h"

#include "core/atomic_file.h"
#include "core/csv_grid.h"
#include "core/errors.h"
#include "core/text_encoding.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <memory>

namespace mca {
namespace {

using testing::TestWorkstation;

// A session with a detector and counts; saving it gives the file text the tests read.
class RecordTest : public ::testing::Test {
protected:
    // 512 channels with counts (i × 13) % 97, so channel 5 holds 65. Input code 3, coarse 4 and
    // shaping 5 come back as "Input 2, Positive Polarity", "125" and "6.0 µS" in the tests below.
    RecordTest() {
        w.state.edition = *editionFromTitle("TREL MCA");
        w.state.channelCount = 512;
        w.session(1).serialNumber = "212345";
        w.session(1).firmwareText = "1.08";
        for (std::size_t i = 0; i < 512; ++i) w.session(1).spectrum.counts[i] = static_cast<double>((i * 13) % 97);
        w.screen.elapsedTime = "120";
        w.state.startDateText = "2026-12-11 09:00:00";
        w.state.stopDateText = "2026-12-11 09:02:00";
        w.sample.description = "Ash, \"B\"";
        record[field::kName] = "NaI";
        record[field::kSerial] = "N-7";
        record[field::kInput] = "3";
        record[field::kHighVoltage] = "700";
        record[field::kCoarseGain] = "4";
        record[field::kFineGain] = "200";
        record[field::kShapingTime] = "5";
        record[field::kThreshold] = "30";
        record[field::kChannelsCode] = "3";
        record[field::kFirstChannel] = "50";
        record[field::kFirstEnergy] = "100";
        record[field::kFirstChannel + 1] = "400";
        record[field::kFirstEnergy + 1] = "800";
        record[field::kCalibrationOrder] = "1";
        RecomputeEnergyCalibration(calibration, record);
    }

    // Builds the file's text in memory, with no file on disk. `network` and `weather` are empty
    // unless a case sets them.
    std::string fileText() {
        SpectrumFileSources sources{w, 1, record, nullptr, calibration, "C:\\Cal\\Ash.roi", "Ash", network, weather};
        return writeGridText(buildSpectrumGrid(sources));
    }

    TestWorkstation t;
    Workstation& w = *t;
    DetectorRecord record;
    EnergyCalibration calibration;
    std::optional<NetworkFileBlock> network;
    std::optional<WeatherFileBlock> weather;
};

// The detector keeps coarse gain, fine gain and shaping as codes but input as its text, while
// `hardware` holds the displayed texts. A counting time of 120 gives both real and live seconds.
TEST_F(RecordTest, UsfReaderDecodesEveryPartOfTheHeader) {
    const auto r = std::make_unique<SpectrumRecord>(parseUsfText(fileText()));
    EXPECT_EQ(r->channelCount, 512);
    EXPECT_EQ(r->countsRead, 512);
    EXPECT_DOUBLE_EQ(r->counts[5], 65);
    EXPECT_EQ(r->countingTime, "120");
    EXPECT_DOUBLE_EQ(r->realSeconds, 120);
    EXPECT_DOUBLE_EQ(r->liveSeconds, 120);
    EXPECT_EQ(r->started, "2026-12-11 09:00:00");
    EXPECT_EQ(r->stopped, "2026-12-11 09:02:00");
    EXPECT_EQ(r->detector[field::kName], "NaI");
    EXPECT_EQ(r->detector[field::kInput], "Input 2, Positive Polarity");   // the text as it stands
    EXPECT_EQ(r->detector[field::kCoarseGain], "4");
    EXPECT_EQ(r->detector[field::kFineGain], "200");
    EXPECT_EQ(r->detector[field::kShapingTime], "5");
    EXPECT_EQ(r->detector[field::kChannelsCode], "3");
    EXPECT_EQ(r->detector[field::kFirstChannel + 1], "400");
    EXPECT_EQ(r->detector[field::kSqrtToFwhm], "1");
    EXPECT_EQ(r->hardware.coarseGain, "125");
    EXPECT_EQ(r->hardware.shapingTime, "6.0 µS");
    EXPECT_EQ(r->hardware.firmware, "1.08");
    EXPECT_EQ(r->hardware.serialNumber, "212345");
    EXPECT_FALSE(r->calibration.quadratic);
    EXPECT_DOUBLE_EQ(r->calibration.k, calibration.k);
    EXPECT_DOUBLE_EQ(r->calibration.d, calibration.d);
    EXPECT_EQ(r->sample.description, "Ash, \"B\"");
    EXPECT_EQ(r->sample.units, "g");
    EXPECT_EQ(r->roiFile, "C:\\Cal\\Ash.roi");
    EXPECT_EQ(r->effCalFile, "Ash");
    EXPECT_FALSE(r->network || r->second || r->weather);
}

// Reading a file we wrote and writing its record again gives the same bytes, in every layout.
TEST_F(RecordTest, RecordOfAFileWritesTheSameFile) {
    struct Case {
        const char* name;
        bool plain, network, weather, second;
    };
    // "-SEC" is the plain-header case.
    for (const Case& c : {Case{"labelled", false, false, false, false}, Case{"-SEC", true, false, false, false},
                          Case{"network and weather", false, true, true, false},
                          Case{"two instruments", false, false, false, true}}) {
        SCOPED_TRACE(c.name);
        w.state.plainFileHeader = c.plain;
        w.state.networkMode = c.network;
        w.state.fieldStation = c.weather;
        network = c.network ? std::optional<NetworkFileBlock>(NetworkFileBlock{120, 1.5, 7, 80, 2.25, 0.4, 0.6, 3, 9, 701})
                            : std::nullopt;
        weather.reset();
        if (c.weather) {
            weather.emplace();
            weather->start[0] = "101500";
            weather->end[17] = "2.5";
        }
        // Session 2's serial number and counts are set every time, but they reach the file only
        // when session 2 is open.
        w.session(2).open = c.second;
        w.session(2).serialNumber = "298765";
        w.session(2).spectrum.counts[3] = 4;
        const std::string text = fileText();
        const auto r = std::make_unique<SpectrumRecord>(parseUsfText(text));
        EXPECT_EQ(r->second.has_value(), c.second);
        // Rebuilding from the record with the workstation's labels must give byte-for-byte the
        // text that was parsed.
        EXPECT_EQ(writeGridText(spectrumFileGrid(*r, usfLabelsOf(w))), text);
    }
}

TEST(UsfReader, StopsAtTheFirstCellThatIsNoCount) {
    struct Case {
        const char* name;
        std::string text;
        int countsRead;
        const char* message;   // for 512 channels
    };
    // Reading stops at the first cell that is not a number, and countsRead is what came before it.
    // countsComplete holds for that many channels but not for 512. The short file names its last
    // line, 3, and the count read, 3.
    const Case cases[] = {
        {"bad cell", "0\r\n5\r\n7x\r\n9\r\n", 2, "line 3: '7x' is not a valid floating point value"},
        {"empty cell", "0\r\n5\r\n,a\r\n", 2, "line 3: '' is not a valid floating point value"},
        {"short file", "0\r\n5\r\n6\r\n", 3, "line 3: the file ends before channel 3 of 512"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = std::make_unique<SpectrumRecord>(parseUsfText(c.text));
        EXPECT_EQ(r->countsRead, c.countsRead);
        EXPECT_FALSE(countsComplete(*r, 512));
        EXPECT_TRUE(countsComplete(*r, c.countsRead));
        EXPECT_EQ(partialCountsMessage(*r, 512), c.message);
    }
}

TEST(UsfReader, AFileWithoutCountsIsNotASpectrum) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "line 1: the file holds no counts; it is not a spectrum"},
        {"text", "Hello, world\r\n1\r\n", "line 1: 'Hello' is not a valid floating point value"},
        {"junk bytes", cp1252ToUtf8(std::string("\xFF\xFE,\"\r\n\x01,,,,\"", 11)),
         "line 1: '\u00FF\u00FE' is not a valid floating point value"},
    };
    // parseUsfText has no path, so its messages start at "line N"; readSpectrumRecord adds the
    // path.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)parseUsfText(c.text);
            ADD_FAILURE() << "read as a spectrum";
        } catch (const SpectrumReadError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(SpectrumRecordReader, FormatByExtensionOrContent) {
    // The .SPE extension decides, whatever the content holds and whatever its case.
    EXPECT_EQ(spectrumFormatOf("a.SPE", "0,\"\",\"\""), SpectrumFormat::Spe);
    // With a .usf name, the content decides.
    EXPECT_EQ(spectrumFormatOf("a.usf", "\r\n $SPEC_ID:\r\n"), SpectrumFormat::Spe);
    EXPECT_EQ(spectrumFormatOf("a.usf", "0.0000,Spectrum Saved:,x"), SpectrumFormat::Usf);
    // No extension and no content fall back to Usf.
    EXPECT_EQ(spectrumFormatOf("a", ""), SpectrumFormat::Usf);
}

TEST(SpectrumRecordReader, ErrorsNameTheFileAndTheLine) {
    TestWorkstation t;
    std::filesystem::create_directories(t.app());
    const auto spe = t.app() / "x.usf";
    // A .usf name whose content starts with "$DATA:" is read as SPE, and the record keeps both the
    // format and the path.
    writeFileAtomically(spe, "$DATA:\r\n0 1\r\n3 4\r\n");
    const auto r = std::make_unique<SpectrumRecord>(readSpectrumRecord(spe));
    EXPECT_EQ(r->source.format, SpectrumFormat::Spe);
    EXPECT_EQ(r->source.path, spe.string());
    const auto bad = t.app() / "bad.usf";
    writeFileAtomically(bad, "abc\r\n");
    try {
        (void)readSpectrumRecord(bad);
        ADD_FAILURE() << "read";
    } catch (const SpectrumReadError& e) {
        EXPECT_EQ(std::string(e.what()), bad.string() + ": line 1: 'abc' is not a valid floating point value");
    }
    // A missing file throws FileError, not SpectrumReadError.
    EXPECT_THROW((void)readSpectrumRecord(t.app() / "none.usf"), FileError);
}

}  // namespace
}  // namespace mca
