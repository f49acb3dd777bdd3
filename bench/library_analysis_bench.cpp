// Library-based analysis of a 4096-channel spectrum (with a background rate taken off) against the
// shipped library, as shipped and with all 26 nuclides enabled: smoothing, every line's window,
// Gaussian and correlation, the per-nuclide rules and the activities. Target: under 5 ms.
#include "analysis/library_analysis.h"
#include "core/quiet_platform.h"
#include "library/library_reader.h"
#include "library/nuclide_library.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

namespace {

constexpr int kChannels = 4096;

std::filesystem::path shippedLibrary() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "Library" / "TREL.lib";
}

// The shipped library's nuclides; with `enableAll` the disabled ones too.
std::vector<mca::LibraryNuclide> nuclides(bool enableAll) {
    mca::LibraryTable table = mca::readLibraryFile(shippedLibrary());
    if (enableAll) {
        for (mca::LibraryRow& row : table) {
            if (row[1] == "10") row[1] = "11";
        }
    }
    mca::QuietPlatform quiet;
    return mca::libraryNuclides(mca::NuclideLibrary::fromTable(table, quiet.platform().op));
}

// A falling continuum with Cs-137, Co-60 and K-40 peaks at 0.5 keV per channel, with counting noise.
std::vector<double> counts() {
    std::vector<double> c(kChannels, 0.0);
    std::mt19937 random(5);
    const auto peak = [](int i, double keV, double area) {
        const double centre = keV / 0.5;
        const double sigma = 0.07 * std::sqrt(662.0 * keV) / 2.355 / 0.5;
        const double z = (i - centre) / sigma;
        return area / (sigma * 2.5066) * std::exp(-z * z / 2);
    };
    for (int i = 1; i < kChannels; ++i) {
        const double mean = 40 + 400 * std::exp(-i / 600.0) + peak(i, 661.657, 40000) + peak(i, 1173.228, 9000) +
                            peak(i, 1332.492, 8000) + peak(i, 1460.822, 3000);
        std::poisson_distribution<int> poisson(mean);
        c[static_cast<std::size_t>(i)] = poisson(random);
    }
    return c;
}

void analyse(benchmark::State& bench, bool enableAll) {
    const std::vector<mca::LibraryNuclide> library = nuclides(enableAll);
    const std::vector<double> spectrum = counts();
    const std::vector<double> background(kChannels, 0.01);
    mca::LibraryAnalysisInput in;
    in.spectrum.spectrum = spectrum;
    in.spectrum.backgroundRate = background;
    in.spectrum.channelCount = kChannels;
    in.spectrum.realTimeSeconds = 600;
    in.spectrum.calibration.pointCount = 2;
    in.spectrum.calibration.k = 0.5;
    in.spectrum.calibration.linearQuality = 1;
    in.spectrum.calibration.linearValid = true;
    in.spectrum.shape.valid = true;
    in.spectrum.shape.fwhmAtChannel = [](double channel) { return 0.07 * std::sqrt(662.0 * 0.5 * channel) / 0.5; };
    in.efficiencyAtChannel = [](double channel) { return std::optional<double>(30.0 / (channel + 100)); };
    for (auto _ : bench) {
        const mca::LibraryAnalysisResult result = mca::analyseLibrary(library, in);
        benchmark::DoNotOptimize(result.nuclides.data());
    }
    bench.counters["nuclides"] = static_cast<double>(library.size());
}

void BM_LibraryAnalysisShippedLibrary4096(benchmark::State& bench) { analyse(bench, false); }
void BM_LibraryAnalysisAll26Nuclides4096(benchmark::State& bench) { analyse(bench, true); }
BENCHMARK(BM_LibraryAnalysisShippedLibrary4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibraryAnalysisAll26Nuclides4096)->Unit(benchmark::kMicrosecond);

}  // namespace
