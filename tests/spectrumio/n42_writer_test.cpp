// Writing N42-2011: the round trip .usf -> N42 -> record, the document against the standard's
// schema, and what is written when the record lacks a calibration or a start.
#include "spectrumio/n42_writer.h"

#include "core/atomic_file.h"
#include "core/errors.h"
#include "spectrumio/n42_reader.h"
#include "spectrumio/n42_selection.h"
#include "spectrumio/spectrum_file_reader.h"
#include "spectrumio/spectrum_file_writer.h"
#include "spectrumio/spectrum_import.h"
#include "support/test_workstation.h"
#include "support/shared_data.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace mca {
namespace {

// A 1024-channel record as our own file carries it: dead-time corrected (fractional) counts, one
// counting time, a quadratic calibration, settings and a sample description with markup in it.
SpectrumRecord usfRecord() {
    // Channel 0 keeps its default value. Every thirteenth channel is zero and the others hold ch *
    // 1.25, so the counts are fractional.
    SpectrumRecord r;
    r.channelCount = 1024;
    r.countsRead = 1024;
    for (int ch = 1; ch < 1024; ++ch) r.counts[static_cast<std::size_t>(ch)] = ch % 13 == 0 ? 0 : ch * 1.25;
    r.countingTime = "300.5";
    r.realSeconds = r.liveSeconds = 300.5;
    r.started = "2026-12-09 13:02:03";
    r.stopped = "2026-12-09 13:07:03";
    r.saved = "2026-12-09 13:08:00";
    r.detector[field::kName] = "NaI 3x3";
    r.detector[field::kSerial] = "D-17";
    // The angle brackets and ampersand here, and in the sample description below, check the XML
    // escaping.
    r.detector[field::kDescription] = "well <type> & co";
    r.hardware.serialNumber = "4151";
    r.hardware.firmware = "v2.3";
    r.hardware.highVoltage = "650";
    r.hardware.coarseGain = "15";
    r.hardware.channels = "1024";
    // The test below shows the layout: the quadratic flag, the linear offset and slope (0.5, 2.9),
    // then the quadratic a0, a1, a2. With the flag set, the quadratic three are written.
    r.calibration = RecordedCalibration{true, 0.5, 2.9, 1.5, 2.75, 0.000125};
    r.sample.description = "Soil <4>";
    return r;
}

// Our file's text of a record, read back as our reader reads it.
SpectrumRecord throughUsf(const SpectrumRecord& r) {
    // Writing and reading a real .usf file gives the record in the form our reader yields, so
    // later comparisons are against that form.
    testing::TempFolder folder;
    const auto path = folder.path() / "a.usf";
    writeSpectrumFile(r, UsfLabels{false, "TREL MCA", "Model 415"}, path);
    return parseUsfText(readFileBytes(path));
}

TEST(N42Writer, RoundTripKeepsCountsTimesAndCalibration) {
    // The starting point is the .usf read-back, not usfRecord() itself, so counts and texts are
    // compared in the same form on both sides.
    const SpectrumRecord original = throughUsf(usfRecord());
    const std::string n42 = writeN42(original);
    const SpectrumRecord back = importSpectrumBytes(n42, "a.n42");
    EXPECT_EQ(back.channelCount, 1024);
    EXPECT_EQ(back.counts, original.counts);
    EXPECT_EQ(back.countingTime, "300.5");
    EXPECT_EQ(back.realSeconds, 300.5);
    // The N42 text holds "2026-12-09T13:02:03", and it reads back with a space in place of the T.
    EXPECT_EQ(back.started, "2026-12-09 13:02:03");
    EXPECT_TRUE(back.calibration.quadratic);
    EXPECT_DOUBLE_EQ(back.calibration.a0, 1.5);
    EXPECT_DOUBLE_EQ(back.calibration.a1, 2.75);
    EXPECT_DOUBLE_EQ(back.calibration.a2, 0.000125);
    // And on into our file again.
    const SpectrumRecord again = throughUsf(back);
    EXPECT_EQ(again.counts, original.counts);
    EXPECT_EQ(again.countingTime, original.countingTime);
    EXPECT_EQ(again.started, original.started);
    EXPECT_DOUBLE_EQ(again.calibration.a2, 0.000125);
}

TEST(N42Writer, CarriesTheInstrumentAndEscapesText) {
    const std::string n42 = writeN42(usfRecord());
    // Each element must appear verbatim. The detector serial is appended to its description after
    // " #". The sample description becomes a Remark prefixed "Sample: ". The counting time becomes
    // the duration PT300.5S, and the high voltage becomes a CharacteristicValue.
    for (const char* part : {"<RadInstrumentIdentifier>4151</RadInstrumentIdentifier>",
                             "<RadInstrumentComponentVersion>v2.3</RadInstrumentComponentVersion>",
                             "<CharacteristicValue>650</CharacteristicValue>",
                             "<RadDetectorName>NaI 3x3</RadDetectorName>",
                             "<RadDetectorDescription>well &lt;type&gt; &amp; co #D-17</RadDetectorDescription>",
                             "<Remark>Sample: Soil &lt;4&gt;</Remark>", "<StartDateTime>2026-12-09T13:02:03</StartDateTime>",
                             "<RealTimeDuration>PT300.5S</RealTimeDuration>", "<CoefficientValues>1.5 2.75 0.000125</CoefficientValues>"}) {
        EXPECT_NE(n42.find(part), std::string::npos) << part;
    }
}

TEST(N42Writer, LinearCalibrationPointsAndMissingValues) {
    SpectrumRecord linear = usfRecord();
    // Unflagged, the linear offset and slope are written with a zero quadratic term.
    linear.calibration = RecordedCalibration{false, 0.5, 2.9, 0, 0, 0};
    EXPECT_NE(writeN42(linear).find("<CoefficientValues>0.5 2.9 0</CoefficientValues>"), std::string::npos);

    // Only points: their fit.
    SpectrumRecord points = usfRecord();
    // With no recorded calibration, two detector points (100, 200) and (500, 1000) are fitted. The
    // slope is (1000 - 200) / (500 - 100) = 2 and the offset is 200 - 2 * 100 = 0, giving "0 2 0".
    // kFirstChannel + 1 indexes the second point.
    points.calibration = RecordedCalibration{};
    points.detector[field::kFirstChannel] = "100";
    points.detector[field::kFirstEnergy] = "200";
    points.detector[field::kFirstChannel + 1] = "500";
    points.detector[field::kFirstEnergy + 1] = "1000";
    EXPECT_NE(writeN42(points).find("<CoefficientValues>0 2 0</CoefficientValues>"), std::string::npos);

    // Nothing at all: no slope, which reads back as no calibration; no start: 1970 and a remark.
    SpectrumRecord bare = usfRecord();
    bare.calibration = RecordedCalibration{};
    bare.started.clear();
    bare.saved.clear();
    const std::string n42 = writeN42(bare);
    EXPECT_NE(n42.find("<CoefficientValues>0 0 0</CoefficientValues>"), std::string::npos);
    EXPECT_NE(n42.find("<StartDateTime>1970-01-01T00:00:00</StartDateTime>"), std::string::npos);
    EXPECT_NE(n42.find("The start of the measurement is unknown."), std::string::npos);
    // All-zero coefficients read back from the document as no calibration, while the placeholder
    // start still satisfies the element being written.
    EXPECT_FALSE(firstGammaSpectrum(parseN42Text(n42)).calibration);
}

// The document validates against the standard's schema (xmllint, when installed).
TEST(N42Writer, ValidatesAgainstTheSchema) {
    // The test skips, and so passes without checking, when the schema or xmllint is absent. The
    // "bare" record also drops the hardware and detector, to check that the smallest document
    // still validates.
    const auto schema = testing::sharedDataFile("n42-schema/n42.xsd");
    if (!schema) GTEST_SKIP() << "the N42 schema is absent";
    if (std::system("xmllint --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint is not installed";
    testing::TempFolder folder;
    SpectrumRecord bare = usfRecord();
    bare.calibration = RecordedCalibration{};
    bare.started.clear();
    bare.saved.clear();
    bare.hardware = HardwareHeader{};
    bare.detector = DetectorRecord{};
    for (const auto& [name, record] : {std::pair{"full.n42", usfRecord()}, std::pair{"bare.n42", bare}}) {
        const auto path = folder.path() / name;
        writeN42File(record, path);
        // The paths are single-quoted for the shell. xmllint exits with 0 only when the document
        // validates.
        const std::string command = "xmllint --noout --schema '" + schema->string() + "' '" + path.string() + "' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << name;
    }
}

TEST(N42Writer, AFileThatCannotBeWrittenSaysSo) {
    // The folder does not exist, so writeN42File must report the failure as a FileError.
    EXPECT_THROW(writeN42File(usfRecord(), "/nonexistent-folder/x.n42"), FileError);
}

}  // namespace
}  // namespace mca
