// The resolution and shape calibration commands run by name with no window: a calibration made
// from one spectrum of known sources gives those activities back in the peak report of another,
// the shape table follows the detector, and the peak search uses the calibration's widths.
#include "app/application.h"

#include "core/commands.h"
#include "core/number_text.h"
#include "shape/shape_file.h"
#include "support/simulated_application.h"
#include "support/synthetic_source_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <map>

namespace mca {
namespace {

using testing::SyntheticSetup;

class ShapeCommandsTest : public ::testing::Test, public testing::SimulatedApplication {
protected:
    ShapeCommandsTest() : SimulatedApplication(testing::syntheticSourceLibrary()) {
        SyntheticSetup first;
        first.noise = true;
        first.seed = 11;
        testing::writeSyntheticSourceFile(calibrationFile, first);
        SyntheticSetup second;
        second.noise = true;
        second.seed = 12;
        second.realTimeSeconds = 1800;
        testing::writeSyntheticSourceFile(sampleFile, second);
    }

    CommandOutcome run(const std::string& name, const CommandArgs& args = {}) { return commands.run(name, args); }

    // The found peak nearest an energy.
    const FoundPeak& peakAt(double keV) {
        const FoundPeakList& peaks = app.peaks().analysis().peaks;
        const FoundPeak* best = &peaks.front();
        for (const FoundPeak& p : peaks) {
            if (std::abs(*p.centroidKeV - keV) < std::abs(*best->centroidKeV - keV)) best = &p;
        }
        return *best;
    }

    // The window filled from the current search: one slot per source line, activities in Bq.
    void captureSources() {
        ASSERT_EQ(run("AdvancedShapeCalibrate"), CommandOutcome::Done);
        t.op.answers = {Answer::Yes};
        run("ShapeClearAll");
        ASSERT_EQ(run("ShapeUnits", {"Bq"}), CommandOutcome::Done);
        int slot = 0;
        for (const auto& line : testing::syntheticSourceLines()) {
            const std::string s = std::to_string(++slot);
            run("ShapeSlot", {s});
            ASSERT_EQ(run("ShapeCapture", {formatFull(*peakAt(line.energyKeV).centroidChannel)}), CommandOutcome::Done);
            run("ShapeNuclide", {s, line.nuclide});
            run("ShapeLine", {s, formatGeneral(line.energyKeV, 4), "keV", "@", formatGeneral(line.yieldPercent, 4) + "%"});
            run("ShapeActivity", {s, formatFull(line.activityBq)});
        }
        ASSERT_EQ(run("ShapeCal"), CommandOutcome::Done);
    }

    // The activities, in Bq, of the peak report's "Calculated Activity = x dpm" lines, by nuclide.
    std::map<std::string, double> reportedActivities() {
        std::map<std::string, double> activities;
        std::string nuclide;
        const ReportBuilder report = app.peaks().report();
        for (const ReportParagraph& p : report.paragraphs()) {
            const std::string& text = p.text;
            if (text.starts_with("The peak at ")) nuclide = text.substr(text.rfind(' ') + 1);
            if (text.starts_with("Calculated Activity = ") && text.ends_with(" dpm")) {
                activities[nuclide] = *parseFloat(text.substr(22, text.size() - 26)) / 60;
            }
        }
        return activities;
    }

    std::filesystem::path calibrationFile = t.app() / "Spectra" / "sources-1.usf";
    std::filesystem::path sampleFile = t.app() / "Spectra" / "sources-2.usf";
};

TEST_F(ShapeCommandsTest, TheCalibrationGivesTheSourcesBackInAnotherSpectrum) {
    ASSERT_TRUE(app.start({"-Offline"}));
    ASSERT_TRUE(app.loadSpectrum(1, calibrationFile));
    ASSERT_EQ(run("FindPeaks"), CommandOutcome::Done);
    captureSources();
    ASSERT_TRUE(app.shape().valid());
    // Measured once more with the calibration's own widths, as every later search measures.
    ASSERT_EQ(run("FindPeaks"), CommandOutcome::Done);
    captureSources();
    ASSERT_TRUE(app.shape().valid());

    ASSERT_TRUE(app.loadSpectrum(1, sampleFile));
    ASSERT_TRUE(app.shape().valid());   // the detector's table, read again with the spectrum
    ASSERT_EQ(run("FindPeaks"), CommandOutcome::Done);
    const std::map<std::string, double> activities = reportedActivities();
    std::map<std::string, double> truth;
    for (const auto& line : testing::syntheticSourceLines()) truth[line.nuclide] = line.activityBq;
    ASSERT_EQ(activities.size(), truth.size());
    for (const auto& [nuclide, bq] : activities) {
        std::cout << nuclide << ": " << bq << " Bq of " << truth[nuclide] << " (" << 100 * (bq / truth[nuclide] - 1)
                  << " %)\n";
        EXPECT_NEAR(bq / truth[nuclide], 1.0, 0.05) << nuclide;
    }
}

TEST_F(ShapeCommandsTest, TheWindowsNeedTheirCalibrationsAndTheSearchTakesTheWidths) {
    ASSERT_TRUE(app.start({"-Offline"}));
    EXPECT_EQ(run("ShapeCalibrate"), CommandOutcome::Done);
    EXPECT_EQ(t.op.messages().back(), kResolutionNeedsEnergyCal);
    EXPECT_FALSE(app.resolution().shown());
    ASSERT_TRUE(app.loadSpectrum(1, calibrationFile));
    EXPECT_EQ(run("AdvancedShapeCalibrate"), CommandOutcome::Done);
    EXPECT_EQ(t.op.messages().back(), kShapeCalNeedsPeakSearch);
    EXPECT_EQ(run("ShapeCal"), CommandOutcome::Refused);

    ASSERT_EQ(run("ShapeCalibrate"), CommandOutcome::Done);
    EXPECT_TRUE(app.resolution().shown());
    EXPECT_EQ(frontEnd.windowsShown.back(), "ShapeCalibrate");
    ASSERT_EQ(run("MeasureResolution", {"1323"}), CommandOutcome::Done);
    ASSERT_EQ(run("ResolutionShapeCal"), CommandOutcome::Done);
    EXPECT_EQ(SelectedRecord(app.detectors(), 1)[field::kSqrtToFwhm], app.resolution().sqrtToFwhmText());

    ASSERT_EQ(run("FindPeaks"), CommandOutcome::Done);
    const double widthBefore = peakAt(661.657).fwhm;
    captureSources();
    ASSERT_EQ(run("FindPeaks"), CommandOutcome::Done);
    // The re-analysis now takes the calibration's width at the centroid (as a percentage of it).
    const FoundPeak& cs = peakAt(661.657);
    const double channel = std::round(*cs.centroidChannel);
    EXPECT_NEAR(cs.fwhm, app.shape().fwhmAtChannel(channel) * 100 / channel, 1e-9);
    EXPECT_NE(cs.fwhm, widthBefore);
    ASSERT_EQ(run("ShapeWidthModel", {"energy"}), CommandOutcome::Done);
    EXPECT_EQ(app.shape().widthModel(), ShapeWidthModel::Energy);
    EXPECT_TRUE(app.librarySession().efficiencyAvailable());
}

}  // namespace
}  // namespace mca
