// The shape calibration made from a synthetic spectrum whose peak width follows a known law of
// energy gives that width back: the peak search finds the sources' peaks, each is captured and
// measured, and the models are fitted. With a calibration offset the model fitted against channel
// is biased; the one fitted against energy is not.
#include "shape/shape_calibration.h"
#include "shape/shape_capture.h"

#include "analysis/peak_search.h"
#include "support/synthetic_sources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>

namespace mca {
namespace {

using testing::SyntheticSetup;

EnergyCalibration linear(const SyntheticSetup& s) {
    EnergyCalibration cal;
    cal.pointCount = 2;
    cal.k = s.keVPerChannel;
    cal.d = s.offsetKeV;
    cal.linearQuality = 1;
    cal.linearValid = true;
    return cal;
}

// The peak search on the spectrum, then one slot per source line: the found peak nearest it.
ShapeCalibration calibrateFrom(const SyntheticSetup& s) {
    const std::vector<double> counts = testing::syntheticSourceSpectrum(s);
    PeakAnalysisInput in;
    in.spectrum = counts;
    in.channelCount = 4096;
    in.realTimeSeconds = s.realTimeSeconds;
    in.calibration = linear(s);
    auto state = std::make_unique<PeakAnalysis>();
    FindPeaks(*state, in, PeakSearchSettings{});
    const CaptureInput capture{counts, {}, &state->smoothedSpectrum, in.calibration, 4096};
    ShapeCalibration cal;
    int slot = 0;
    for (const auto& line : testing::syntheticSourceLines()) {
        const FoundPeak* nearest = nullptr;
        for (const FoundPeak& p : state->peaks) {
            if (!nearest || std::abs(*p.centroidKeV - line.energyKeV) < std::abs(*nearest->centroidKeV - line.energyKeV)) {
                nearest = &p;
            }
        }
        if (nearest && std::abs(*nearest->centroidKeV - line.energyKeV) < 10) capturePeak(cal.table, ++slot, *nearest, capture);
    }
    EXPECT_EQ(slot, 5) << "every source line has its peak";
    ApplyShapeCalibration(cal);
    return cal;
}

// The relative errors of a width model over the calibrated range, every 10 channels.
template <typename Model>
std::vector<double> widthErrors(const SyntheticSetup& s, Model model) {
    std::vector<double> errors;
    const double first = s.channelOf(testing::syntheticSourceLines().front().energyKeV);
    const double last = s.channelOf(testing::syntheticSourceLines().back().energyKeV);
    for (double x = first; x <= last; x += 10) {
        const double truth = s.fwhmKeV(s.keVPerChannel * x + s.offsetKeV) / s.keVPerChannel;
        errors.push_back(std::abs(model(x) / truth - 1));
    }
    return errors;
}

double worst(const std::vector<double>& errors) { return *std::max_element(errors.begin(), errors.end()); }
double mean(const std::vector<double>& errors) {
    double sum = 0;
    for (double e : errors) sum += e;
    return sum / static_cast<double>(errors.size());
}

template <typename Model>
double worstError(const SyntheticSetup& s, Model model) {
    return worst(widthErrors(s, model));
}

// The exact spectra come back within 2 %. Counted (Poisson) spectra within 5 %: each width is
// read to the channel (28 channels at 60 keV, so one channel is 3.6 %) at half of the raw count of
// the top channel, whose own noise moves the half level.
TEST(ShapeWidths, KnownWidthComesBack) {
    struct Case {
        const char* name;
        double fwhmRootCoefficient;
        bool noise;
        unsigned seed;
        double tolerance;
    };
    const Case cases[] = {{"NaI-like, exact counts", 1.8, false, 1, 0.02},
                          {"broader, exact counts", 2.5, false, 1, 0.02},
                          {"NaI-like, counted", 1.8, true, 1, 0.05},
                          {"NaI-like, counted again", 1.8, true, 2, 0.05}};
    for (const Case& c : cases) {
        SyntheticSetup s;
        s.fwhmRootCoefficient = c.fwhmRootCoefficient;
        s.noise = c.noise;
        s.seed = c.seed;
        const ShapeCalibration cal = calibrateFrom(s);
        ASSERT_TRUE(cal.valid) << c.name;
        const double error = worstError(s, [&cal](double x) { return FwhmAtChannel(cal, x); });
        EXPECT_LT(error, c.tolerance) << c.name;
    }
}

// With keV = 0.5 ch + 15 the model against channel takes the width of E as if E were 0.5 ch: it
// is too narrow at low energies. The model against energy carries no such bias.
TEST(ShapeWidths, AnOffsetBiasesTheChannelModelButNotTheEnergyModel) {
    for (double offset : {15.0, -10.0}) {
        SyntheticSetup s;
        s.offsetKeV = offset;
        const ShapeCalibration cal = calibrateFrom(s);
        ASSERT_TRUE(cal.valid);
        const EnergyCalibration energy = linear(s);
        const std::vector<double> channelErrors = widthErrors(s, [&cal](double x) { return FwhmAtChannel(cal, x); });
        const std::vector<double> energyErrors =
            widthErrors(s, [&](double x) { return fwhmAtChannelByEnergy(cal, energy, x); });
        const double byChannel = worst(channelErrors);
        const double byEnergy = worst(energyErrors);
        std::cout << "offset " << offset << " keV, 60-1332 keV: width error against channel worst " << 100 * byChannel
                  << " %, mean " << 100 * mean(channelErrors) << " %; against energy worst " << 100 * byEnergy
                  << " %, mean " << 100 * mean(energyErrors) << " %\n";
        EXPECT_LT(byEnergy, 0.02) << offset;
        EXPECT_GT(byChannel, 2 * byEnergy) << offset;
    }
}

TEST(ShapeCapture, GaussianAreaStepsToTheHeight) {
    struct Case {
        double height;
        double sigma;
    };
    for (const Case& c : {Case{1000, 10}, Case{3.7, 2.5}, Case{25000, 40}}) {
        const double area = gaussianNetArea(c.height, c.sigma);
        const double perCount = 1 / (c.sigma * std::sqrt(2 * std::numbers::pi));
        // The last step (-0.01) stops at the first area whose height is not above the target.
        EXPECT_LE(area * perCount, c.height + 1e-9) << c.height;
        EXPECT_GT((area + 0.01) * perCount, c.height - 1e-9) << c.height;
    }
    EXPECT_EQ(gaussianNetArea(-5, 10), 0.0);
    EXPECT_EQ(gaussianNetArea(5, 0), 0.0);
}

// A peak region too narrow to hold its half maximum: the half points stop at its edges.
TEST(ShapeCapture, HalfMaximumNeverCrossedStopsAtTheEdges) {
    std::vector<double> counts(4096, 0.0);
    PeakArray smoothed{};
    for (int k = 480; k <= 520; ++k) smoothed[static_cast<std::size_t>(k)] = counts[static_cast<std::size_t>(k)] = 1000;
    FoundPeak p;
    p.centroidKeV = 250;
    p.firstCentroidChannel = 500;
    p.leftChannel = p.baselineStartChannel = 495;
    p.rightChannel = p.baselineEndChannel = 505;
    ShapeTable table;
    const PeakMeasurement m = capturePeak(table, 3, p, CaptureInput{counts, {}, &smoothed, linear({}), 4096});
    EXPECT_EQ(m.leftHalf, 495);
    EXPECT_EQ(m.rightHalf, 505);
    EXPECT_EQ(table[3][shape_field::kChannel], "500");
    EXPECT_EQ(table[3][shape_field::kCentreValue], "1000");
    EXPECT_EQ(table[3][shape_field::kFwhmKeV], "5");
    EXPECT_EQ(table[3][shape_field::kZero], "0");
}

}  // namespace
}  // namespace mca
