// N42 documents of both editions: what is read from where, choosing and summing spectra, the
// errors of broken files, and the public sample files.
#include "spectrumio/n42_reader.h"
#include "spectrumio/n42_selection.h"
#include "spectrumio/spe_record.h"
#include "spectrumio/spectrum_import.h"

#include "core/atomic_file.h"
#include "support/shared_data.h"

#include <gtest/gtest.h>

#include <numeric>

namespace mca {
namespace {

// A 2011 document: a neutron spectrum first, then two gamma spectra of the given calibrations.
std::string document2011(const std::string& firstCal, const std::string& secondCal) {
    // Measurement m1 holds neutron spectrum n and gamma spectrum g1, both on calibration c1, while
    // m2 holds gamma spectrum g2 on c2. The two arguments therefore decide whether g1 and g2 share
    // a calibration.
    return R"(<?xml version="1.0"?>
<n42:RadInstrumentData xmlns:n42="http://physics.nist.gov/N42/2011/N42">
 <n42:RadInstrumentInformation id="i"><n42:RadInstrumentManufacturerName>Maker</n42:RadInstrumentManufacturerName>
  <n42:RadInstrumentModelName>M1</n42:RadInstrumentModelName></n42:RadInstrumentInformation>
 <n42:RadDetectorInformation id="N"><n42:RadDetectorCategoryCode>Neutron</n42:RadDetectorCategoryCode></n42:RadDetectorInformation>
 <n42:RadDetectorInformation id="G"><n42:RadDetectorCategoryCode>Gamma</n42:RadDetectorCategoryCode></n42:RadDetectorInformation>
 <n42:EnergyCalibration id="c1">)" + firstCal + R"(</n42:EnergyCalibration>
 <n42:EnergyCalibration id="c2">)" + secondCal + R"(</n42:EnergyCalibration>
 <n42:RadMeasurement id="m1">
  <n42:MeasurementClassCode>Foreground</n42:MeasurementClassCode>
  <n42:StartDateTime>2012-09-17T13:41:07.0</n42:StartDateTime>
  <n42:RealTimeDuration>PT10S</n42:RealTimeDuration>
  <n42:Spectrum id="n" radDetectorInformationReference="N" energyCalibrationReference="c1">
   <n42:LiveTimeDuration>PT9S</n42:LiveTimeDuration><n42:ChannelData>9 9</n42:ChannelData></n42:Spectrum>
  <n42:Spectrum id="g1" radDetectorInformationReference="G" energyCalibrationReference="c1">
   <n42:LiveTimeDuration>PT8S</n42:LiveTimeDuration>
   <n42:ChannelData compressionCode="CountedZeroes">1 0 2 4 5</n42:ChannelData></n42:Spectrum>
 </n42:RadMeasurement>
 <n42:RadMeasurement id="m2">
  <n42:MeasurementClassCode>Background</n42:MeasurementClassCode>
  <n42:StartDateTime>2012-09-17T13:40:00</n42:StartDateTime>
  <n42:RealTimeDuration>PT20S</n42:RealTimeDuration>
  <n42:Spectrum id="g2" radDetectorInformationReference="G" energyCalibrationReference="c2">
   <n42:LiveTimeDuration>PT18S</n42:LiveTimeDuration><n42:ChannelData>1 1 1 1 1</n42:ChannelData></n42:Spectrum>
 </n42:RadMeasurement>
</n42:RadInstrumentData>)";
}

// Five coefficients whose trailing zeros leave keV = 1 + 2 ch.
const std::string kLinear = "<n42:CoefficientValues>1 2 0 0 0</n42:CoefficientValues>";

TEST(N42Reader, Reads2011SpectraWithWhatAppliesToEach) {
    const N42Document doc = parseN42Text(document2011(kLinear, "<n42:EnergyBoundaryValues>0 1 2 3 4 5</n42:EnergyBoundaryValues>"));
    EXPECT_EQ(doc.edition, 2011);
    EXPECT_EQ(doc.instrument, "Maker, M1");
    // All three spectra are listed, the neutron one first and marked as not gamma.
    ASSERT_EQ(doc.spectra.size(), 3u);
    EXPECT_FALSE(doc.spectra[0].gamma);
    const N42Spectrum& g1 = doc.spectra[1];
    EXPECT_TRUE(g1.gamma);
    EXPECT_EQ(g1.measurement, "m1");
    EXPECT_EQ(g1.measurementClass, "Foreground");
    // Counted zeroes turn a 0 followed by n into n zero channels, so 1 0 2 4 5 becomes 1, 0, 0, 4,
    // 5.
    EXPECT_EQ(g1.spectrum.counts, (std::vector<double>{1, 0, 0, 4, 5}));
    // The live time comes from the spectrum, while the real time and the start come from its
    // measurement; the .0 fraction reads as 0 ms.
    EXPECT_EQ(g1.spectrum.liveSeconds, 8);
    EXPECT_EQ(g1.spectrum.realSeconds, 10);
    EXPECT_EQ(g1.spectrum.start, (DateTime{2012, 9, 17, 13, 41, 7, 0}));
    EXPECT_EQ(g1.spectrum.calibration, (EnergyPolynomial{1, 2, 0}));
    // Channel boundaries: the lower edge of channel i is its energy.
    const auto& c2 = doc.spectra[2].spectrum.calibration;
    ASSERT_TRUE(c2);
    EXPECT_NEAR(c2->a0, 0, 1e-9);
    EXPECT_NEAR(c2->a1, 1, 1e-9);
    EXPECT_NEAR(c2->a2, 0, 1e-9);
}

TEST(N42Reader, TakesTheFirstGammaSpectrumOrSumsThoseThatAgree) {
    // A slope of 2.1 against 2 keeps g2 out of the sum, so of the two gamma spectra only g1 is
    // summed.
    const N42Document differ = parseN42Text(document2011(kLinear, "<n42:CoefficientValues>1 2.1 0</n42:CoefficientValues>"));
    EXPECT_EQ(firstGammaSpectrum(differ).counts, (std::vector<double>{1, 0, 0, 4, 5}));
    const SummedSpectrum alone = summedGammaSpectra(differ);
    EXPECT_EQ(alone.summed, 1);
    EXPECT_EQ(alone.gamma, 2);
    EXPECT_EQ(alone.spectrum.counts, (std::vector<double>{1, 0, 0, 4, 5}));

    // Coefficients 1 2 0 and 1 2 0 0 0 agree as polynomials, so both gamma spectra are added.
    const N42Document agree = parseN42Text(document2011(kLinear, "<n42:CoefficientValues>1 2 0</n42:CoefficientValues>"));
    const SummedSpectrum both = summedGammaSpectra(agree);
    EXPECT_EQ(both.summed, 2);
    // Channel by channel, 1, 0, 0, 4, 5 plus 1, 1, 1, 1, 1. Live time is 8 + 18 = 26, real time is
    // 10 + 20 = 30, and the start is the earlier one, m2's 13:40:00.
    EXPECT_EQ(both.spectrum.counts, (std::vector<double>{2, 1, 1, 5, 6}));
    EXPECT_EQ(both.spectrum.liveSeconds, 26);
    EXPECT_EQ(both.spectrum.realSeconds, 30);
    EXPECT_EQ(both.spectrum.start, (DateTime{2012, 9, 17, 13, 40, 0, 0}));
}

TEST(N42Reader, Reads2006SpectraWithTheirOwnCalibrations) {
    // The energy coefficients are in MeV and sit beside a FWHM calibration that must not be taken
    // for energy; the second spectrum gives its calibration as two points.
    const std::string doc2006 = R"(<?xml version="1.0"?>
<N42InstrumentData xmlns="http://physics.nist.gov/Divisions/Div846/Gp4/ANSIN4242/2005/ANSIN4242">
<Measurement><InstrumentInformation><Manufacturer>Maker</Manufacturer><InstrumentModel>P</InstrumentModel>
<InstrumentID>7</InstrumentID></InstrumentInformation>
<DetectorData><StartTime>2010-04-17T17:33:19.409Z</StartTime><SampleRealTime>PT639.750S</SampleRealTime>
<DetectorMeasurement Detector="Portal" DetectorType="Other"><SpectrumMeasurement>
<Spectrum Detector="A1"><RealTime>PT639.920S</RealTime><LiveTime>PT629.170S</LiveTime>
<Calibration Type="FWHM"><Equation Model="Polynomial"><Coefficients>6 0.1 0</Coefficients></Equation></Calibration>
<Calibration Type="Energy" EnergyUnits="MeV"><Equation Model="Polynomial"><Coefficients>0.001 0.002</Coefficients></Equation></Calibration>
<ChannelData Compression="CountedZeroes">0 2 3</ChannelData></Spectrum>
<Spectrum Detector="A2"><LiveTime>PT600S</LiveTime>
<Calibration Type="Energy"><ArrayXY><PointXY><X>0</X><Y>5</Y></PointXY><PointXY><X>10</X><Y>25</Y></PointXY></ArrayXY></Calibration>
<ChannelData>1 2 3</ChannelData></Spectrum>
</SpectrumMeasurement></DetectorMeasurement></DetectorData></Measurement>
</N42InstrumentData>)";
    const N42Document doc = parseN42Text(doc2006);
    EXPECT_EQ(doc.edition, 2006);
    // The instrument text joins manufacturer, model and ID.
    EXPECT_EQ(doc.instrument, "Maker, P, 7");
    ASSERT_EQ(doc.spectra.size(), 2u);
    const ImportedSpectrum& a1 = doc.spectra[0].spectrum;
    EXPECT_EQ(doc.spectra[0].detector, "A1");
    // The measurement carries no id and is named 1.
    EXPECT_EQ(doc.spectra[0].measurement, "1");
    // 0 2 3 expands to two zero channels, then 3.
    EXPECT_EQ(a1.counts, (std::vector<double>{0, 0, 3}));
    // The spectrum's own real time wins over the measurement's 639.750, and the Z-suffixed start
    // keeps its 409 ms.
    EXPECT_EQ(a1.realSeconds, 639.92);
    EXPECT_EQ(a1.liveSeconds, 629.17);
    EXPECT_EQ(a1.start, (DateTime{2010, 4, 17, 17, 33, 19, 409}));
    ASSERT_TRUE(a1.calibration);
    // 0.001 MeV and 0.002 MeV per channel become 1 keV and 2 keV per channel.
    EXPECT_DOUBLE_EQ(a1.calibration->a0, 1);
    EXPECT_DOUBLE_EQ(a1.calibration->a1, 2);
    const ImportedSpectrum& a2 = doc.spectra[1].spectrum;
    EXPECT_EQ(a2.realSeconds, 639.75);   // the measurement's, when the spectrum states none
    ASSERT_TRUE(a2.calibration);
    // The line through (0, 5) and (10, 25) is 5 + 2 ch.
    EXPECT_NEAR(a2.calibration->a0, 5, 1e-9);
    EXPECT_NEAR(a2.calibration->a1, 2, 1e-9);
}

TEST(N42Reader, BrokenDocumentsSayWhy) {
    const std::string good = document2011(kLinear, kLinear);
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases{
        {good.substr(0, good.size() / 2), "line 12: the file is not well-formed XML"},
        {"", "line 1: the file is not well-formed XML"},
        {"<a><b></a>", "line 1: the file is not well-formed XML"},
        {"<RadInstrumentData/>", "the file holds no spectrum"},
        {"<R><Spectrum><ChannelData>1 x</ChannelData></Spectrum></R>",
         "spectrum 1: channel 1 holds \"x\", which is not a count"},
        {"<R><Spectrum><ChannelData> </ChannelData></Spectrum></R>", "spectrum 1 has no channels"},
        {"<R><Spectrum><LiveTime>soon</LiveTime><ChannelData>1</ChannelData></Spectrum></R>",
         "LiveTime holds \"soon\", which is not a duration"},
        {"<R><StartTime>today</StartTime><Spectrum><ChannelData>1</ChannelData></Spectrum></R>",
         "StartTime holds \"today\", which is not a date and time"},
        {"<R><EnergyCalibration id='c'><CoefficientValues>1 a</CoefficientValues></EnergyCalibration>"
         "<Spectrum energyCalibrationReference='c'><ChannelData>1</ChannelData></Spectrum></R>",
         "CoefficientValues holds \"1 a\", which is not a list of numbers"},
    };
    for (const Case& c : cases) {
        try {
            parseN42Text(c.text);
            ADD_FAILURE() << c.text;
        } catch (const N42FormatError& e) {
            // Only the start of the message is compared, so text after it may vary.
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << c.text;
        }
    }
    // A document whose only spectrum is neutron has no first gamma spectrum to give.
    EXPECT_THROW(firstGammaSpectrum(parseN42Text(
                     "<R><RadDetectorInformation id='n'><RadDetectorCategoryCode>Neutron</RadDetectorCategoryCode>"
                     "</RadDetectorInformation><Spectrum radDetectorInformationReference='n'><ChannelData>1"
                     "</ChannelData></Spectrum></R>")),
                 N42FormatError);
}

TEST(N42Reader, ListsWhatTheDocumentHolds) {
    // The listing has one heading line, then one line per spectrum numbered from 1. Starts are
    // shown to the second, and zero terms are left out of keV = 1 + 2 ch.
    const std::string listing = n42Listing(parseN42Text(document2011(kLinear, kLinear)));
    EXPECT_EQ(listing,
              "N42-2011, 3 spectra, instrument: Maker, M1\n"
              "1: measurement m1 (Foreground), detector N, neutron, 2 channels, live 9 s, real 10 s, start "
              "2012-09-17 13:41:07, keV = 1 + 2 ch\n"
              "2: measurement m1 (Foreground), detector G, gamma, 5 channels, live 8 s, real 10 s, start "
              "2012-09-17 13:41:07, keV = 1 + 2 ch\n"
              "3: measurement m2 (Background), detector G, gamma, 5 channels, live 18 s, real 20 s, start "
              "2012-09-17 13:40:00, keV = 1 + 2 ch\n");
}

// The same measured HPGe spectrum as .Spe and as N42-2011 (counted zeroes) reads the same.
TEST(N42Reader, MeasuredSpeAndN42ImportAlike) {
    const auto spe = testing::sharedDataFile("becquerel/Mendocino_07-10-13_Acq-10-10-13.Spe");
    const auto n42 = testing::sharedDataFile("becquerel/Mendocino_07-10-13_Acq-10-10-13.n42");
    // Skipped when the shared sample files are absent.
    if (!spe || !n42) GTEST_SKIP() << "the shared sample spectra are absent";
    const SpectrumRecord a = importSpectrumFile(*spe);
    const SpectrumRecord b = importSpectrumFile(*n42);
    EXPECT_EQ(a.source.format, SpectrumFormat::Spe);
    EXPECT_EQ(b.source.format, SpectrumFormat::N42);
    // The counts, channel count, times and calibration slope of the two readers must match.
    EXPECT_EQ(a.counts, b.counts);
    EXPECT_EQ(a.channelCount, b.channelCount);
    EXPECT_EQ(std::accumulate(b.counts.begin(), b.counts.end(), 0.0), 2279915);
    EXPECT_EQ(a.liveSeconds, b.liveSeconds);
    EXPECT_EQ(a.realSeconds, b.realSeconds);
    // The counting time is the live time, 595642 s.
    EXPECT_EQ(b.countingTime, "595642");
    EXPECT_EQ(a.started, b.started);
    EXPECT_EQ(a.stopped, b.stopped);
    EXPECT_EQ(b.started, "2013-10-11 10:30:10");
    EXPECT_DOUBLE_EQ(b.calibration.k, a.calibration.k);
    // Detector block empty, calibration points alike.
    EXPECT_EQ(a.detector, b.detector);
    EXPECT_TRUE(b.detector[field::kName].empty());
    EXPECT_FALSE(b.detector[field::kFirstChannel].empty());
}

// Every N42 sample imports, those that fail the schema included.
TEST(N42Reader, EverySampleImports) {
    struct Case {
        const char* file;
        std::size_t spectra;
        std::size_t channels;
        double live;
    };
    // found counts the sample files that are present; the test is skipped only when none is.
    int found = 0;
    for (const Case& c : {Case{"becquerel/Alcatraz14.n42", 1, 8192, 900},
                          Case{"becquerel/Mendocino_07-10-13_Acq-10-10-13.n42", 1, 8192, 595642},
                          Case{"interspec/ba133_source_640s_20100317.n42", 8, 16384, 629.17},
                          Case{"interspec/background_20100317.n42", 8, 16384, 0}}) {
        const auto path = testing::sharedDataFile(c.file);
        if (!path) continue;
        ++found;
        const N42Document doc = parseN42Text(readFileBytes(*path));
        ASSERT_EQ(doc.spectra.size(), c.spectra) << c.file;
        const ImportedSpectrum first = firstGammaSpectrum(doc);
        // The first gamma spectrum keeps the file's 8192 or 16384 channels.
        EXPECT_EQ(first.counts.size(), c.channels) << c.file;
        if (c.live > 0) {
            EXPECT_EQ(first.liveSeconds, c.live) << c.file;
        }
        EXPECT_TRUE(first.calibration) << c.file;
        EXPECT_TRUE(first.start) << c.file;
        const SpectrumRecord r = importSpectrumFile(*path);
        // Each listed file imports to 4096 channels, yet its total equals that of the first gamma
        // spectrum, so channels are summed down, not dropped.
        EXPECT_EQ(r.channelCount, 4096) << c.file;
        EXPECT_EQ(std::accumulate(r.counts.begin(), r.counts.end(), 0.0),
                  std::accumulate(first.counts.begin(), first.counts.end(), 0.0))
            << c.file;
    }
    if (found == 0) GTEST_SKIP() << "the shared sample spectra are absent";
}

// The portal's eight detectors have eight calibrations: summing leaves the others out.
TEST(N42Reader, PortalDetectorsWithTheirOwnCalibrationsAreNotSummed) {
    const auto path = testing::sharedDataFile("interspec/ba133_source_640s_20100317.n42");
    if (!path) GTEST_SKIP() << "the shared sample spectra are absent";
    // Of the portal's 8 gamma spectra only one is summed, and the sum keeps that spectrum's own
    // slope.
    const SummedSpectrum sum = summedGammaSpectra(parseN42Text(readFileBytes(*path)));
    EXPECT_EQ(sum.gamma, 8);
    EXPECT_EQ(sum.summed, 1);
    ASSERT_TRUE(sum.spectrum.calibration);
    EXPECT_NEAR(sum.spectrum.calibration->a1, 0.187422, 1e-9);
}

}  // namespace
}  // namespace mca
