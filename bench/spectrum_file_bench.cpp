// Saving and loading a 4096-channel spectrum file.
#include "spectrumio/spectrum_file_loader.h"
#include "spectrumio/spectrum_file_writer.h"
#include "support/test_workstation.h"

#include <benchmark/benchmark.h>

namespace {

using namespace mca;

// Each iteration saves session 1's spectrum to one file and loads it back into session 2 offline,
// so the timing covers one full write and one full read.
void BM_SaveAndLoadSpectrumFile4096(benchmark::State& state) {
    testing::TestWorkstation t;
    Workstation& w = *t;
    w.state.edition = *editionFromTitle("TREL MCA");
    // Channel i holds (i * 7919) mod 100000; for example, channel 13 holds 102947 mod 100000 =
    // 2947.
    for (std::size_t i = 0; i < kMaxChannels; ++i) w.session(1).spectrum.counts[i] = static_cast<double>((i * 7919) % 100000);
    DetectorRecord record;
    record[field::kName] = "NaI 2x2";
    record[field::kFirstEnergy] = "32.89";
    record[field::kFirstChannel] = "33";
    record[field::kFirstEnergy + 1] = "661.7";
    record[field::kFirstChannel + 1] = "662";
    EnergyCalibration calibration;
    // The calibration comes from the record's two energy and channel pairs before the loop, so
    // only saving and loading are timed.
    RecomputeEnergyCalibration(calibration, record);
    const auto path = t.app() / "bench.usf";

    Workstation& o = *t;   // loading offline into the same session is what a reload does
    for (auto _ : state) {
        SpectrumFileSources sources{w, 1, record, nullptr, calibration, {}, {}, {}, {}};
        SaveSpectrumFile(sources, path);
        // Set on every iteration so each load starts from the same offline state.
        o.state.offline = true;
        DetectorRecord loaded;
        EnergyCalibration loadedCalibration;
        // A fresh record and calibration on every iteration keep one load's results out of the
        // next.
        SpectrumLoadTarget target{o, 2, loaded, 0, {}, loadedCalibration, {}};
        benchmark::DoNotOptimize(LoadSpectrumFile(target, path));
    }
}
BENCHMARK(BM_SaveAndLoadSpectrumFile4096)->Unit(benchmark::kMillisecond);

}  // namespace
