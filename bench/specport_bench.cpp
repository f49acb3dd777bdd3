// Converting a 16384-channel N42-2011 document (counted zeroes, a quadratic calibration) into our
// spectrum file, as specport does: read and parse the file, sum down to 4096 channels, write.
#include "core/atomic_file.h"
#include "spectrumio/spectrum_file_writer.h"
#include "spectrumio/spectrum_import.h"
#include "support/test_workstation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

using namespace mca;

// A background-like spectrum: a falling continuum, empty runs at the top, one peak.
std::string n42Document16384() {
    std::string data;
    int zeroes = 0;
    for (int ch = 0; ch < 16384; ++ch) {
        const double peak = 5000 * std::exp(-0.5 * std::pow((ch - 7000) / 6.0, 2));
        const long count = std::lround(40000.0 / (1 + ch / 300.0) * (ch > 14000 ? 0 : 1) + peak);
        if (count == 0) {
            ++zeroes;
            continue;
        }
        if (zeroes > 0) data += "0 " + std::to_string(zeroes) + " ";
        zeroes = 0;
        data += std::to_string(count) + " ";
    }
    if (zeroes > 0) data += "0 " + std::to_string(zeroes);
    return R"(<?xml version="1.0"?>
<RadInstrumentData xmlns="http://physics.nist.gov/N42/2011/N42">
 <EnergyCalibration id="c"><CoefficientValues>0.14 0.1874 -2.1e-09</CoefficientValues></EnergyCalibration>
 <RadMeasurement id="m"><MeasurementClassCode>Foreground</MeasurementClassCode>
  <StartDateTime>2010-04-17T17:33:19.409Z</StartDateTime><RealTimeDuration>PT639.92S</RealTimeDuration>
  <Spectrum id="s" energyCalibrationReference="c"><LiveTimeDuration>PT629.17S</LiveTimeDuration>
   <ChannelData compressionCode="CountedZeroes">)" +
           data + R"(</ChannelData></Spectrum></RadMeasurement></RadInstrumentData>)";
}

void BM_ConvertN42With16384ChannelsToUsf(benchmark::State& state) {
    testing::TempFolder folder;
    const auto input = folder.path() / "portal.n42";
    writeFileAtomically(input, n42Document16384());
    const UsfLabels labels{false, "TREL MCA", "Model 415"};
    for (auto _ : state) {
        const SpectrumRecord record = importSpectrumFile(input);
        writeSpectrumFile(record, labels, convertedSpectrumPath(input));
    }
}
BENCHMARK(BM_ConvertN42With16384ChannelsToUsf)->Unit(benchmark::kMillisecond);

}  // namespace
