// Analyse ROIs over 50 ROIs of a 4096-channel spectrum with a smoothed background, Compensated and
// Strip Compton on, half the ROIs with efficiencies: the results table the report and the
// activity panel read. Target: under 1 ms.
#include "background/background_rate.h"
#include "roi/roi_analysis.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <random>
#include <string>

namespace {

constexpr int kChannels = 4096;

// A falling continuum with a peak every 80 channels, with deterministic counting noise.
std::array<double, kChannels> peakedCounts(double scale, unsigned seed) {
    std::array<double, kChannels> counts{};
    std::mt19937 random(seed);
    for (int i = 1; i < kChannels; ++i) {
        const double z = ((i % 80) - 40) / 3.0;
        const double mean = scale * (30 + 300 * std::exp(-i / 700.0) + 500 * std::exp(-z * z / 2));
        std::poisson_distribution<int> poisson(mean);
        counts[static_cast<std::size_t>(i)] = poisson(random);
    }
    return counts;
}

// ROI q around the q-th peak, 31 channels wide, with energies at 0.75 keV per channel.
mca::RoiSet fiftyRois() {
    mca::RoiSet set;
    for (int q = 1; q <= mca::kRoiCount; ++q) {
        const int s = 80 * q + 25;
        const int e = s + 30;
        set.slot(q) = {std::to_string(q), "ROI " + std::to_string(q), std::to_string(s), std::to_string(e),
                       std::to_string(0.75 * s), std::to_string(0.75 * e), "", "", ""};
    }
    return set;
}

void BM_RoiAnalysis50Rois4096(benchmark::State& bench) {
    const auto counts = peakedCounts(1.0, 4096);
    mca::SpectrumRecord background;
    background.counts = peakedCounts(0.2, 1024);
    const double backgroundSeconds = 3600;
    const mca::ChannelValues raw = mca::rawBackgroundRate(background, backgroundSeconds, kChannels);
    const mca::ChannelValues rate =
        mca::smoothedBackgroundRate(raw, kChannels, mca::backgroundSmoothingWidth(kChannels, true));
    const mca::RoiSet set = fiftyRois();

    mca::RoiAnalysisInput in;
    in.counts = counts;
    in.backgroundRate = rate;
    in.backgroundSeconds = backgroundSeconds;
    in.seconds = 600;
    in.channelCount = kChannels;
    in.options = {true, true, false};
    for (std::size_t q = 0; q < in.efficiencies.size(); q += 2) in.efficiencies[q] = {"Cs-137", "661.7", "0.05", "0.07"};

    for (auto _ : bench) {
        const mca::RoiResultTable table = mca::analyseRoiSet(set, in);
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(BM_RoiAnalysis50Rois4096)->Unit(benchmark::kMicrosecond);

}  // namespace
