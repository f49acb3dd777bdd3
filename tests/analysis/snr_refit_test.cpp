// Editing a noise-aware peak list: a kill, a move or an added peak refits the list instead of
// replacing its fitted areas with the classic re-analysis or region sums.
#include "analysis/peak_editing.h"
#include "analysis/peak_report.h"
#include "analysis/snr_peak_list.h"

#include "analysis/peak_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace mca {
namespace {

constexpr double kSigma = 4;

class SnrRefit : public ::testing::Test {
protected:
    SnrRefit() {
        counts = peak_test::syntheticSpectrum(4096, 40, {{1000, kSigma, 20000}, {1600, kSigma, 8000}});
        std::mt19937 random(5);
        for (double& v : counts) v = static_cast<double>(std::poisson_distribution<long long>(v)(random));
        input = peak_test::inputFor(counts, 4096);
        // keV = 0.5 ch + 5, so a multiplier of 0.5 keV^-1/2 expects FWHM ~ sqrt(500) ch: the
        // search measures the true width from the peaks.
        settings.allowPeakEdit = true;
        FindPeaksSnr(*state, input, settings);
    }

    double areaNear(double channel) const {
        for (const FoundPeak& p : state->peaks) {
            if (std::abs(centroidOf(p) - channel) < 3) return p.netCounts;
        }
        return -1;
    }

    std::vector<double> counts;   // the input reads them
    PeakAnalysisInput input;
    PeakSearchSettings settings;
    std::unique_ptr<PeakAnalysis> state = std::make_unique<PeakAnalysis>();
};

TEST_F(SnrRefit, KillingAPeakKeepsTheOthersFittedAreas) {
    ASSERT_EQ(state->peaks.size(), 2u);
    const double before = areaNear(1600);
    ASSERT_NEAR(before, 8000, 400);
    state->selectedPeak = 1;
    ASSERT_FALSE(KillPeak(*state, input, settings));
    ASSERT_EQ(state->peaks.size(), 1u);
    EXPECT_TRUE(state->noiseAware);
    EXPECT_NEAR(areaNear(1600), before, 0.01 * before);
    EXPECT_GT(state->peaks[0].netCountsUncertainty, 0);
}

TEST_F(SnrRefit, AMovedCentroidStaysWhereTheOperatorPutIt) {
    ASSERT_EQ(state->peaks.size(), 2u);
    state->selectedPeak = 1;
    const double centroid = centroidOf(state->peaks[0]);
    ASSERT_TRUE(MovePeak(*state, input, settings, PeakMove::CentroidUpUp));
    EXPECT_NEAR(centroidOf(state->peaks[0]), centroid + 10, 0.01);
    // A Gaussian held 2.5 sigma off the line takes far less of it.
    EXPECT_LT(state->peaks[0].netCounts, 0.5 * 20000);
    EXPECT_NEAR(areaNear(1600), 8000, 400);
}

TEST_F(SnrRefit, AnAddedPeakIsFittedAndTheOthersKeepTheirAreas) {
    ASSERT_EQ(state->peaks.size(), 2u);
    const double first = areaNear(1000);
    ASSERT_FALSE(AddPeakAt(*state, input, settings, 2500));
    ASSERT_EQ(state->peaks.size(), 3u);
    EXPECT_NEAR(areaNear(1000), first, 0.01 * first);
    // Nothing stands at 2500 but the flat 40 counts: the fitted area is noise about 0.
    EXPECT_LT(std::abs(areaNear(2500)), 4 * state->peaks[2].netCountsUncertainty + 1);
    EXPECT_EQ(state->peaks[2].number, 3);
}

}  // namespace
}  // namespace mca
