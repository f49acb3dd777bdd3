// Calibrations of other programs' files as our polynomial: coefficient lists of any length and
// fits through points.
#include "spectrumio/imported_spectrum.h"

#include <gtest/gtest.h>

namespace mca {
namespace {

TEST(ImportedSpectrum, CoefficientListsOfAnyLength) {
    struct Case {
        std::vector<double> coefficients;
        std::optional<EnergyPolynomial> polynomial;
    };
    for (const Case& c : {Case{{1, 2}, EnergyPolynomial{1, 2, 0}}, Case{{0.5, 0.37, 3e-7, 0, 0}, EnergyPolynomial{0.5, 0.37, 3e-7}},
                          Case{{0, 0, 0}, std::nullopt}, Case{{5}, std::nullopt}, Case{{}, std::nullopt}}) {
        EXPECT_EQ(polynomialOfCoefficients(c.coefficients, 8192), c.polynomial);
    }
}

// A cubic term is not dropped: the parabola through the cubic's energies stays within a fraction of
// a keV of it over the spectrum, where dropping the term would be 8 keV off at the top.
TEST(ImportedSpectrum, HigherOrderTermsAreFittedNotDropped) {
    const std::vector<double> cubic{1, 0.5, 1e-6, 1.5e-11};
    const auto poly = polynomialOfCoefficients(cubic, 8192);
    ASSERT_TRUE(poly);
    for (const double ch : {0.0, 2000.0, 4000.0, 8000.0}) {
        const double exact = 1 + 0.5 * ch + 1e-6 * ch * ch + 1.5e-11 * ch * ch * ch;
        EXPECT_NEAR(poly->a0 + poly->a1 * ch + poly->a2 * ch * ch, exact, 0.5) << ch;
    }
}

TEST(ImportedSpectrum, FitsThroughPoints) {
    const auto line = polynomialThrough({{10, 25}, {110, 225}});
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->a0, 5, 1e-9);
    EXPECT_NEAR(line->a1, 2, 1e-9);
    EXPECT_EQ(line->a2, 0);
    const auto parabola = polynomialThrough({{0, 1}, {10, 31}, {20, 81}, {30, 151}});
    ASSERT_TRUE(parabola);
    EXPECT_NEAR(parabola->a2, 0.1, 1e-9);
    EXPECT_FALSE(polynomialThrough({{10, 25}, {10, 30}}));
    EXPECT_FALSE(polynomialThrough({{10, 25}, {20, 25}}));
    EXPECT_FALSE(polynomialThrough({}));
}

}  // namespace
}  // namespace mca
