// The noise-aware search on spectra whose peaks are known exactly: the fit's centroids, areas and
// uncertainties, multiplets, the width taken from a wrong multiplier, and what is not a peak.
#include "analysis/peak_fit.h"
#include "analysis/snr_search.h"

#include "analysis/peak_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace mca {
namespace {

using peak_test::GaussianPeak;

// For a Gaussian, FWHM = 2·sqrt(2·ln 2)·sigma.
constexpr double kFwhmPerSigma = 2.3548200450309493;

// Each expected count is replaced by a Poisson draw with that mean. The fixed seed makes every
// spectrum repeatable, and the by-value parameter leaves the caller's vector unchanged.
std::vector<double> noisy(std::vector<double> expected, unsigned seed) {
    std::mt19937 random(seed);
    for (double& v : expected) v = static_cast<double>(std::poisson_distribution<long long>(v)(random));
    return expected;
}

SnrSearchResult search(const std::vector<double>& counts, double fwhm, SnrSearchOptions options = {}) {
    std::vector<double> variance(counts.size());
    // The variance is the count itself, floored at 1, so empty channels still carry a nonzero
    // variance.
    for (std::size_t k = 0; k < counts.size(); ++k) variance[k] = std::max(counts[k], 1.0);
    // The width function gives the same FWHM at every channel.
    return snrSearch(counts, variance, 4096, [fwhm](double) { return fwhm; }, options);
}

TEST(SnrSearch, FitsCentroidAndAreaOfIsolatedPeaksWithinTheirUncertainty) {
    struct Case {
        double centre, sigma, area, flat;
    };
    // The cases span widths from 1.2 to 20 channels and flat levels from 20 to 500 counts.
    const Case cases[] = {{1000.4, 10, 20000, 50}, {333.7, 3, 5000, 200}, {2500.25, 1.2, 3000, 20}, {3800.9, 20, 1e5, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre);
        const auto counts = noisy(peak_test::syntheticSpectrum(4096, c.flat, {{c.centre, c.sigma, c.area}}), 7);
        SnrSearchOptions trusted;
        trusted.widthTrusted = true;
        // widthTrusted marks the given FWHM (sigma × 2.355) as the true one.
        const SnrSearchResult r = search(counts, c.sigma * kFwhmPerSigma, trusted);
        ASSERT_EQ(r.peaks.size(), 1u);
        const FittedPeak& p = r.peaks[0].fit;
        EXPECT_NEAR(p.centroid, c.centre, 4 * p.centroidSigma + 0.05);
        EXPECT_NEAR(p.area, c.area, 4 * p.areaSigma);
        EXPECT_LT(p.areaSigma, 0.2 * c.area);
        // The region given for each peak must cover at least 2.5 sigma on both sides of the true
        // centre.
        EXPECT_LE(r.peaks[0].leftChannel, c.centre - 2.5 * c.sigma);
        EXPECT_GE(r.peaks[0].rightChannel, c.centre + 2.5 * c.sigma);
    }
}

TEST(SnrSearch, SeparatesADoubletCloserThanTwoFwhm) {
    // 16 channels / 9.42 channels of FWHM ≈ 1.7 FWHM.
    const double sigma = 4;   // FWHM 9.4; the lines are 1.7 FWHM apart
    const auto counts =
        noisy(peak_test::syntheticSpectrum(4096, 30, {{1500, sigma, 8000}, {1516, sigma, 4000}}), 3);
    const SnrSearchResult r = search(counts, sigma * kFwhmPerSigma);
    // The peaks are expected in channel order, so index 0 is the line at 1500.
    ASSERT_EQ(r.peaks.size(), 2u);
    EXPECT_NEAR(r.peaks[0].fit.centroid, 1500, 0.6);
    EXPECT_NEAR(r.peaks[1].fit.centroid, 1516, 0.8);
    EXPECT_NEAR(r.peaks[0].fit.area, 8000, 4 * r.peaks[0].fit.areaSigma);
    EXPECT_NEAR(r.peaks[1].fit.area, 4000, 4 * r.peaks[1].fit.areaSigma);
}

TEST(SnrSearch, MeasuresTheWidthWhenTheExpectedOneIsWrong) {
    // The expected width is 3 times too wide (the unset multiplier of a narrow detector), then
    // nearly half the true one (the unset multiplier of a NaI detector).
    const auto counts = noisy(peak_test::syntheticSpectrum(
                                  4096, 40, {{600, 3, 8000}, {1400, 4, 8000}, {2600, 5, 6000}, {3300, 5.5, 900}}),
                              11);
    // A factor of 3 expects a FWHM of 3 × 4 × 2.355 ≈ 28 channels, against true widths of 7 to 13.
    // A factor of 0.55 expects about 5.2.
    for (double wrong : {3.0, 0.55}) {
        SCOPED_TRACE(wrong);
        const SnrSearchResult r = search(counts, wrong * 4 * kFwhmPerSigma);
        ASSERT_EQ(r.peaks.size(), 4u);
        EXPECT_NEAR(r.peaks[1].fit.centroid, 1400, 0.5);
        EXPECT_NEAR(r.peaks[3].fit.area, 900, 4 * r.peaks[3].fit.areaSigma);
        // The measured scale must undo the factor relative to sigma 4. For example, a factor of 3
        // needs a widthScale near 1/3. The 0.3 margin allows for the lines' sigmas running from 3
        // to 5.5.
        EXPECT_NEAR(r.widthScale * wrong, 1.0, 0.3);
    }
}

TEST(SnrSearch, FindsNothingInPureNoiseOrOnAStraightSlope) {
    std::vector<double> slope(4096);
    // The slope falls from 2000 to 2000 − 0.4 × 4095 ≈ 362, so every Poisson mean stays positive.
    for (std::size_t k = 0; k < slope.size(); ++k) slope[k] = 2000.0 - 0.4 * static_cast<double>(k);
    for (unsigned seed = 1; seed <= 5; ++seed) {
        EXPECT_TRUE(search(noisy(slope, seed), 8).peaks.empty()) << seed;
        EXPECT_TRUE(search(noisy(std::vector<double>(4096, 3.0), seed), 3).peaks.empty()) << seed;
    }
    // A spectrum of all zeros, without noise, reaches the search only through the floored unit
    // variances.
    EXPECT_TRUE(search(std::vector<double>(4096, 0.0), 5).peaks.empty());
}

TEST(SnrSearch, KeepsPeaksInsideTheChannelLimits) {
    const auto counts =
        noisy(peak_test::syntheticSpectrum(4096, 20, {{6, 1.5, 5000}, {500, 3, 5000}, {4000, 3, 5000}}), 5);
    SnrSearchOptions options;
    // The limits exclude the lines at 6 and 4000, so only the line at 500 may be reported.
    options.firstChannel = 10;
    options.lastChannel = 3973;
    const SnrSearchResult r = search(counts, 3 * kFwhmPerSigma, options);
    ASSERT_EQ(r.peaks.size(), 1u);
    EXPECT_NEAR(r.peaks[0].fit.centroid, 500, 0.3);
}

TEST(SnrSearch, FindsAWeakPeakInAStrongOnesFilterWings) {
    // 1.6 FWHM from a peak 25 times stronger: the strong peak's negative filter wings cancel the
    // weak one until its fit is taken away.
    const double sigma = 6;
    // 1.6 × 6 × 2.355 ≈ 22.6 channels; the areas 60000 and 2400 differ by a factor of 25.
    const double gap = 1.6 * sigma * kFwhmPerSigma;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        const auto counts =
            noisy(peak_test::syntheticSpectrum(4096, 50, {{1000, sigma, 60000}, {1000 + gap, sigma, 2400}}), seed);
        SnrSearchOptions trusted;
        trusted.widthTrusted = true;
        const SnrSearchResult r = search(counts, sigma * kFwhmPerSigma, trusted);
        ASSERT_EQ(r.peaks.size(), 2u);
        EXPECT_NEAR(r.peaks[0].fit.area, 60000, 4 * r.peaks[0].fit.areaSigma);
        EXPECT_NEAR(r.peaks[1].fit.centroid, 1000 + gap, 2.0);
        EXPECT_NEAR(r.peaks[1].fit.area, 2400, 4 * r.peaks[1].fit.areaSigma);
    }
}

// A strong line at 1800 and its Compton continuum: flat up to the edge at 1200 and blurred there
// as the line is, and another line two sigma above the edge when asked.
constexpr double kLineSigma = 10;

// The step term, 300 × 0.5 × erfc(z/√2), is 300 counts well below the edge, 150 at it, and near 0
// a few sigma above. The optional second line sits at 1220, two sigma above the edge.
std::vector<double> lineWithItsEdge(double lineAboveEdge) {
    const double edge = 1200;
    std::vector<double> expected = peak_test::syntheticSpectrum(
        4096, 10, {{1800, kLineSigma, 100000}, {edge + 2 * kLineSigma, kLineSigma, lineAboveEdge}});
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const double z = (static_cast<double>(k) - edge) / kLineSigma;
        expected[k] += 300 * 0.5 * std::erfc(z / std::sqrt(2.0));
    }
    return expected;
}

TEST(SnrSearch, TakesAComptonEdgeForAnEdgeAndNotAPeakBesideIt) {
    SnrSearchOptions options;
    options.widthTrusted = true;
    // This mapping places the edge of the line at 1800 at 1800 × 2/3 = 1200, where the simulated
    // edge is.
    options.comptonEdgeChannel = [](double c) { return c * 2 / 3; };
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        const SnrSearchResult alone = search(noisy(lineWithItsEdge(0), seed), kLineSigma * kFwhmPerSigma, options);
        ASSERT_EQ(alone.peaks.size(), 1u);
        EXPECT_NEAR(alone.peaks[0].fit.centroid, 1800, 0.5);
        const SnrSearchResult beside = search(noisy(lineWithItsEdge(20000), seed), kLineSigma * kFwhmPerSigma, options);
        ASSERT_EQ(beside.peaks.size(), 2u);
        // With channel order, index 0 is the line at 1220 beside the edge; the edge itself must
        // not count as a peak.
        EXPECT_NEAR(beside.peaks[0].fit.centroid, 1220, 2);
    }
}

TEST(PeakFit, WeighsByThePoissonVarianceOnce) {
    // Over many noisy spectra the sum of squares per degree of freedom averages 1 and the area
    // comes out unbiased: weights from the counts alone would pull it low, and a variance
    // counted twice would halve the sum.
    const double area = 3000;
    double chi = 0;
    double areas = 0;
    const int runs = 40;
    for (int seed = 1; seed <= runs; ++seed) {
        const auto counts = noisy(peak_test::syntheticSpectrum(4096, 5, {{500, 4, area}}), static_cast<unsigned>(seed));
        PeakFitRequest request;
        request.firstChannel = 480;
        request.lastChannel = 520;
        // The fit starts one channel off the true centroid, 500.
        request.centroids = {501};
        request.expectedFwhm = [](double) { return 4 * kFwhmPerSigma; };
        const PeakFitResult fit = fitPeaks(counts, request);
        ASSERT_TRUE(fit.converged) << seed;
        chi += fit.reducedChiSquare;
        areas += fit.peaks[0].area;
    }
    // Averaged over 40 runs, the reduced chi-square must be within 0.12 of 1, and the mean area
    // within 1 % of 3000.
    EXPECT_NEAR(chi / runs, 1.0, 0.12);
    EXPECT_NEAR(areas / runs, area, 0.01 * area);
}

TEST(PeakFit, SharedWidthFitOfATripletOnASlope) {
    std::vector<double> expected = peak_test::syntheticSpectrum(4096, 0, {{800, 5, 6000}, {815, 5, 3000}, {828, 5, 9000}});
    // A linear background, 300 − 0.05·k, is added under the triplet.
    for (std::size_t k = 0; k < expected.size(); ++k) expected[k] += 300 - 0.05 * static_cast<double>(k);
    const auto counts = noisy(expected, 2);
    PeakFitRequest request;
    request.firstChannel = 775;
    request.lastChannel = 855;
    // Each starting centroid is one channel off its line.
    request.centroids = {801, 814, 829};
    request.expectedFwhm = [](double) { return 5 * kFwhmPerSigma; };
    // The fit starts 20 % narrow, and fitWidth lets it bring the shared width back near 1.
    request.widthScale = 0.8;
    request.fitWidth = true;
    const PeakFitResult fit = fitPeaks(counts, request);
    ASSERT_TRUE(fit.converged);
    ASSERT_EQ(fit.peaks.size(), 3u);
    EXPECT_NEAR(fit.widthScale, 1.0, 4 * fit.widthScaleSigma);
    const double areas[] = {6000, 3000, 9000};
    const double centres[] = {800, 815, 828};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(fit.peaks[i].area, areas[i], 4 * fit.peaks[i].areaSigma) << i;
        EXPECT_NEAR(fit.peaks[i].centroid, centres[i], 4 * fit.peaks[i].centroidSigma) << i;
    }
    // At channel 815 the true background is 300 − 40.75 = 259.25.
    EXPECT_NEAR(fit.baselineAt(815, 775, 855), 300 - 0.05 * 815, 8);
    EXPECT_LT(fit.reducedChiSquare, 1.5);
}

}  // namespace
}  // namespace mca
