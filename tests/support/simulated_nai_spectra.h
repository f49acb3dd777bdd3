// A suite of simulated NaI(Tl) spectra with known lines, built from the simulated detector's
// physics (its resolution, photo fraction, Compton continuum and room background) as expected
// counts per channel and then drawn with Poisson noise. The peak-search comparison and its
// benchmark share it; every spectrum follows from its seed.
#pragma once

#include "sim/detector_response.h"
#include "sim/gamma_sources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace mca::testing {

struct KnownLine {
    double energyKeV = 0;
    double channel = 0;      // centroid channel (area-weighted for lines closer than one FWHM)
    double area = 0;         // expected full-energy counts
    double fwhmChannels = 0;
    double snr = 0;          // counts within +-1 FWHM over the square root of the continuum's there
    int components = 1;      // lines grouped into this one
};

struct SimulatedSpectrum {
    std::vector<double> counts;      // 4096 channels
    double keVPerChannel = 1;        // keV = keVPerChannel x channel
    double realTimeSeconds = 1800;
    std::vector<KnownLine> lines;    // every line group inside 3 % .. 97 % of the channels, ascending
};

namespace simulated_detail {

constexpr int kChannels = 4096;
constexpr double kFwhmPerSigma = 2.3548200450309493;

inline double normalCdf(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

// Deposited-energy density (per keV) of the continuum a line's Compton scatters make, before the
// blur: three quarters flat up to the edge, a quarter rising linearly to it.
inline double comptonDensity(double keV, double edge) {
    if (keV < 0 || keV > edge) return 0;
    return 0.75 / edge + 0.25 * 2 * keV / (edge * edge);
}

// Blurs a per-channel array with the detector's resolution at each channel's energy.
inline std::vector<double> blurred(const std::vector<double>& sharp, double keVPerChannel) {
    std::vector<double> out(sharp.size(), 0.0);
    for (int k = 0; k < kChannels; ++k) {
        const double v = sharp[static_cast<std::size_t>(k)];
        if (v == 0) continue;
        const double sigma = std::max(sim::fwhmKeV(k * keVPerChannel) / keVPerChannel / kFwhmPerSigma, 0.3);
        const int reach = static_cast<int>(std::ceil(4 * sigma)) + 1;
        for (int j = std::max(0, k - reach); j <= std::min(kChannels - 1, k + reach); ++j)
            out[static_cast<std::size_t>(j)] +=
                v * (normalCdf((j + 0.5 - k) / sigma) - normalCdf((j - 0.5 - k) / sigma));
    }
    return out;
}

}  // namespace simulated_detail

// One spectrum: 2-4 of the simulator's sources at random activities, 0.5-3.2 keV per channel,
// `realTimeSeconds` of counting, a room background of 40 counts per second.
inline SimulatedSpectrum simulatedNaiSpectrum(unsigned seed, double realTimeSeconds = 1800) {
    using namespace simulated_detail;
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    SimulatedSpectrum s;
    s.realTimeSeconds = realTimeSeconds;
    s.keVPerChannel = 0.5 + 2.7 * unit(random);
    const double g = s.keVPerChannel;

    std::vector<std::string> names = sim::knownSourceNames();
    std::shuffle(names.begin(), names.end(), random);
    names.resize(2 + static_cast<std::size_t>(unit(random) * 3));

    std::vector<double> continuum(kChannels, 0.0);   // before the blur
    const double roomCounts = 40.0 * realTimeSeconds;
    for (int k = 0; k < kChannels; ++k)
        continuum[static_cast<std::size_t>(k)] += roomCounts * (std::exp(-(k - 0.5) * g / sim::DetectorResponse::kBackgroundMeanKeV) -
                                                               std::exp(-(k + 0.5) * g / sim::DetectorResponse::kBackgroundMeanKeV));
    continuum[0] += roomCounts * (1 - std::exp(-0.5 * g / sim::DetectorResponse::kBackgroundMeanKeV));

    struct Raw {
        double energyKeV, area;
    };
    std::vector<Raw> raw;
    for (const std::string& name : names) {
        const double photonsPerSecond = 5.0 * std::pow(60.0, unit(random));   // 5 .. 300
        for (const sim::GammaLine& line : sim::findSource(name)->lines) {
            const double detected = photonsPerSecond * line.yield * realTimeSeconds;
            const double photo = sim::photoFraction(line.energyKeV);
            raw.push_back({line.energyKeV, detected * photo});
            const double edge = sim::comptonEdgeKeV(line.energyKeV);
            for (int k = 0; k < kChannels && k * g <= edge + g; ++k)
                continuum[static_cast<std::size_t>(k)] += detected * (1 - photo) * simulated_detail::comptonDensity(k * g, edge) * g;
        }
    }
    std::vector<double> expected = blurred(continuum, g);
    const std::vector<double> continuumOnly = expected;
    for (const Raw& r : raw) {
        const double mu = r.energyKeV / g;
        const double sigma = sim::fwhmKeV(r.energyKeV) / g / kFwhmPerSigma;
        const int reach = static_cast<int>(std::ceil(6 * sigma)) + 1;
        for (int j = std::max(0, static_cast<int>(mu) - reach); j <= std::min(kChannels - 1, static_cast<int>(mu) + reach); ++j)
            expected[static_cast<std::size_t>(j)] += r.area * (normalCdf((j + 0.5 - mu) / sigma) - normalCdf((j - 0.5 - mu) / sigma));
    }
    s.counts.resize(kChannels);
    for (int k = 0; k < kChannels; ++k)
        s.counts[static_cast<std::size_t>(k)] =
            static_cast<double>(std::poisson_distribution<long long>(expected[static_cast<std::size_t>(k)])(random));

    // Lines within one FWHM of a group's first line are one peak to any search: they are grouped.
    std::sort(raw.begin(), raw.end(), [](const Raw& a, const Raw& b) { return a.energyKeV < b.energyKeV; });
    std::vector<std::vector<Raw>> groups;
    for (const Raw& r : raw) {
        if (!groups.empty() && r.energyKeV - groups.back().front().energyKeV < sim::fwhmKeV(r.energyKeV))
            groups.back().push_back(r);
        else
            groups.push_back({r});
    }
    for (const auto& group : groups) {
        KnownLine line;
        for (const Raw& r : group) {
            line.area += r.area;
            line.energyKeV += r.area * r.energyKeV;
        }
        line.energyKeV /= line.area;
        line.components = static_cast<int>(group.size());
        line.channel = line.energyKeV / g;
        line.fwhmChannels = sim::fwhmKeV(line.energyKeV) / g;
        if (line.channel < 0.03 * kChannels || line.channel > 0.97 * kChannels) continue;
        double under = 0;
        for (int j = static_cast<int>(std::ceil(line.channel - line.fwhmChannels));
             j <= static_cast<int>(std::floor(line.channel + line.fwhmChannels)); ++j)
            under += continuumOnly[static_cast<std::size_t>(std::clamp(j, 0, kChannels - 1))];
        line.snr = 0.981 * line.area / std::sqrt(std::max(under, 1.0));
        s.lines.push_back(line);
    }
    return s;
}

}  // namespace mca::testing
