// Synthetic spectra of calibration sources with a known truth: each gamma line a Gaussian whose
// area is activity x yield x efficiency(E) x counting time and whose FWHM follows a known law of
// energy, on a sloping continuum, optionally with Poisson noise; and a small library holding the
// same nuclides. Header-only: the shape, application and tool tests share it.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace mca::testing {

struct SyntheticLine {
    const char* nuclide;
    double energyKeV;
    double yieldPercent;
    double activityBq;
};

// Am-241, Cs-137, Mn-54 and Co-60 (both lines): four nuclides, five lines well apart.
inline const std::vector<SyntheticLine>& syntheticSourceLines() {
    static const std::vector<SyntheticLine> lines{{"Am-241", 59.5409, 35.78, 2000},
                                                  {"Cs-137", 661.657, 84.99, 3000},
                                                  {"Mn-54", 834.838, 99.9746, 3000},
                                                  {"Co-60", 1173.228, 99.85, 5000},
                                                  {"Co-60", 1332.492, 99.9826, 5000}};
    return lines;
}

// The library of those nuclides as a .lib file (CR LF, the title row first); Co-60's 1332 keV
// line is its primary, 1173 keV its secondary; the others' one line is both.
inline std::string syntheticSourceLibrary() {
    return "Nuclide,Use,Comments,Energy,yield,Primary,Secondary\r\n"
           "Am-241,11,432.6,years,Americium,0,0\r\n"
           "Am-241,1,\"\",59.5409,35.78,1,1\r\n"
           "Co-60,11,5.2711,years,Cobalt,0,0\r\n"
           "Co-60,1,\"\",1173.228,99.85,0,1\r\n"
           "Co-60,1,\"\",1332.492,99.9826,1,0\r\n"
           "Cs-137,11,30.090,years,Cesium,0,0\r\n"
           "Cs-137,1,\"\",661.657,84.99,1,1\r\n"
           "Mn-54,11,312.29,days,Manganese,0,0\r\n"
           "Mn-54,1,\"\",834.838,99.9746,1,1\r\n";
}

// The sources file of mca-analyze shape-cal for those lines, activities in Bq.
inline std::string syntheticSourcesCsv() {
    std::string text = "nuclide,energy_keV,yield_percent,activity,units\n";
    for (const SyntheticLine& l : syntheticSourceLines()) {
        text += std::string(l.nuclide) + "," + std::to_string(l.energyKeV) + "," + std::to_string(l.yieldPercent) + "," +
                std::to_string(l.activityBq) + ",Bq\n";
    }
    return text;
}

struct SyntheticSetup {
    double keVPerChannel = 0.5;    // keV = k ch + d
    double offsetKeV = 0.0;
    double fwhmRootCoefficient = 1.8;   // FWHM (keV) = c sqrt(E)
    double realTimeSeconds = 3600;
    double continuum = 40;         // counts per channel at channel 0, falling linearly to a quarter
    bool noise = false;
    unsigned seed = 1;

    double fwhmKeV(double keV) const { return fwhmRootCoefficient * std::sqrt(keV); }
    // Absolute full-energy-peak efficiency: 0.05 at 100 keV, falling as E^-0.8.
    static double efficiency(double keV) { return 0.05 * std::pow(keV / 100.0, -0.8); }
    double channelOf(double keV) const { return (keV - offsetKeV) / keVPerChannel; }
};

// The expected counts in each of 4096 channels (Poisson-drawn when `noise` is set).
inline std::vector<double> syntheticSourceSpectrum(const SyntheticSetup& s) {
    std::vector<double> counts(4096, 0.0);
    std::mt19937 random(s.seed);
    for (std::size_t i = 1; i < counts.size(); ++i) {
        const double x = static_cast<double>(i);
        double value = s.continuum * (1.0 - 0.75 * x / 4096.0);
        for (const SyntheticLine& l : syntheticSourceLines()) {
            const double area = l.activityBq * l.yieldPercent / 100.0 * SyntheticSetup::efficiency(l.energyKeV) *
                                s.realTimeSeconds;
            const double sigma = s.fwhmKeV(l.energyKeV) / s.keVPerChannel / 2.3548200450309493;
            const double z = (x - s.channelOf(l.energyKeV)) / sigma;
            value += area / (sigma * std::sqrt(2 * std::numbers::pi)) * std::exp(-z * z / 2);
        }
        counts[i] = s.noise ? static_cast<double>(std::poisson_distribution<long long>(value)(random)) : std::round(value);
    }
    return counts;
}

}  // namespace mca::testing
