// The two searches measured on simulated NaI spectra with known lines: lines found, false peaks,
// centroid and area errors. The noise-aware search must keep its thresholds; the classic search's
// figures are printed beside them for the README's table and asserted nowhere. Lines closer than
// a FWHM are one group to any search; the centroid error is given for single lines and for
// groups (whose centroid is their area-weighted mean) apart.
#include "analysis/peak_search.h"
#include "analysis/snr_peak_list.h"

#include "analysis/peak_test_helpers.h"
#include "support/simulated_nai_spectra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace mca {
namespace {

using testing::KnownLine;
using testing::SimulatedSpectrum;

constexpr unsigned kSpectra = 64;
// A line counts as found when a peak lies within half its FWHM.
constexpr double kFoundWithinFwhm = 0.5;

struct Score {
    int lines = 0, found = 0;
    int strongLines = 0, strongFound = 0;     // signal-to-noise ratio 10 or more
    int falsePeaks = 0, spectra = 0, mostFalseInOne = 0;
    double centroidErrorSum = 0;              // channels, over found single lines
    int foundSingle = 0;
    double groupErrorSum = 0;                 // channels, over found groups of lines closer than a FWHM
    int foundGroups = 0;
    int isolatedStrong = 0;
    double areaErrorSum = 0, areaErrorMax = 0;   // relative, over isolated lines of SNR 30 or more

    double foundShare() const { return double(found) / lines; }
    double strongShare() const { return double(strongFound) / strongLines; }
    double meanCentroidError() const { return centroidErrorSum / foundSingle; }
    double meanGroupError() const { return groupErrorSum / foundGroups; }
    double falsePerSpectrum() const { return double(falsePeaks) / spectra; }
    double meanAreaError() const { return areaErrorSum / isolatedStrong; }
};

bool isolated(const SimulatedSpectrum& s, const KnownLine& line) {
    for (const KnownLine& other : s.lines) {
        if (&other != &line && std::abs(other.channel - line.channel) < 3 * (line.fwhmChannels + other.fwhmChannels) / 2)
            return false;
    }
    return true;
}

// Each found peak stands for one line at most: pairs within half the line's FWHM are matched
// closest first, so a line is not credited with a neighbour's peak.
std::vector<const FoundPeak*> matchedPeaks(const SimulatedSpectrum& s, const FoundPeakList& peaks) {
    struct Pair {
        double distance;
        std::size_t line, peak;
    };
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        for (std::size_t j = 0; j < peaks.size(); ++j) {
            const double d = std::abs(centroidOf(peaks[j]) - s.lines[i].channel);
            if (d <= kFoundWithinFwhm * s.lines[i].fwhmChannels) pairs.push_back({d, i, j});
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.distance < b.distance; });
    std::vector<const FoundPeak*> match(s.lines.size(), nullptr);
    std::vector<bool> used(peaks.size(), false);
    for (const Pair& p : pairs) {
        if (match[p.line] || used[p.peak]) continue;
        match[p.line] = &peaks[p.peak];
        used[p.peak] = true;
    }
    return match;
}

void score(const SimulatedSpectrum& s, const FoundPeakList& peaks, Score& out) {
    ++out.spectra;
    const std::vector<const FoundPeak*> match = matchedPeaks(s, peaks);
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        const KnownLine& line = s.lines[i];
        const FoundPeak* nearest = match[i];
        ++out.lines;
        out.strongLines += line.snr >= 10;
        if (!nearest) continue;
        ++out.found;
        out.strongFound += line.snr >= 10;
        const double centroidError = std::abs(centroidOf(*nearest) - line.channel);
        if (line.components == 1) {
            out.centroidErrorSum += centroidError;
            ++out.foundSingle;
        } else {
            out.groupErrorSum += centroidError;
            ++out.foundGroups;
        }
        if (line.snr >= 30 && isolated(s, line)) {
            const double error = std::abs(nearest->netCounts / line.area - 1);
            ++out.isolatedStrong;
            out.areaErrorSum += error;
            out.areaErrorMax = std::max(out.areaErrorMax, error);
        }
    }
    int falsePeaks = 0;
    for (const FoundPeak& p : peaks) {
        const double c = centroidOf(p);
        if (c < 0.03 * 4096) continue;
        bool real = false;
        for (const KnownLine& line : s.lines) real = real || std::abs(c - line.channel) <= line.fwhmChannels;
        falsePeaks += !real;
    }
    out.falsePeaks += falsePeaks;
    out.mostFalseInOne = std::max(out.mostFalseInOne, falsePeaks);
}

void print(const char* name, const Score& s) {
    std::printf("| %-11s | %5.1f %% | %5.1f %% | %4.2f (max %d) | %5.2f | %5.2f | %5.1f %% (max %5.1f %%) |\n", name,
                100 * s.strongShare(), 100 * s.foundShare(), s.falsePerSpectrum(), s.mostFalseInOne, s.meanCentroidError(),
                s.meanGroupError(), 100 * s.meanAreaError(), 100 * s.areaErrorMax);
}

TEST(PeakSearchComparison, NoiseAwareSearchKeepsItsFiguresOnSimulatedNaiSpectra) {
    Score classic, snr;
    auto state = std::make_unique<PeakAnalysis>();
    PeakSearchSettings settings;   // the fresh installation's: Sqrt-to-FWHM multiplier 1, no shape calibration
    for (unsigned seed = 1; seed <= kSpectra; ++seed) {
        const SimulatedSpectrum s = testing::simulatedNaiSpectrum(seed);
        PeakAnalysisInput input = peak_test::inputFor(s.counts, 4096, s.realTimeSeconds);
        input.calibration = peak_test::linearCalibration(s.keVPerChannel, 0.0);
        FindPeaks(*state, input, settings);
        score(s, state->peaks, classic);
        FindPeaksSnr(*state, input, settings);
        score(s, state->peaks, snr);
    }
    std::printf("| search      | SNR>=10 | all     | false/spectrum | centroid error (chn) | group centroid error (chn) | area error, isolated SNR>=30 |\n");
    print("classic", classic);
    print("noise-aware", snr);
    std::printf("%d lines (%d with SNR>=10, %d isolated with SNR>=30) in %d spectra\n", snr.lines, snr.strongLines,
                snr.isolatedStrong, snr.spectra);

    // What the search achieves now, with a small margin: a change that makes it worse fails here.
    // Most lines it misses are Eu-152's and Ba-133's weaker lines within two FWHM of a stronger
    // one; the worst area is a low-energy line among backscatter and edges.
    EXPECT_GE(snr.strongShare(), 0.86);
    EXPECT_GE(snr.foundShare(), 0.76);
    EXPECT_LE(snr.falsePerSpectrum(), 0.35);
    EXPECT_LE(snr.mostFalseInOne, 3);
    EXPECT_LE(snr.meanCentroidError(), 0.8);
    EXPECT_LE(snr.meanAreaError(), 0.04);
    EXPECT_LE(snr.areaErrorMax, 0.5);
}

}  // namespace
}  // namespace mca
