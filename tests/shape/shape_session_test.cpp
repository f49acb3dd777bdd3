// The shape calibration window's session: opening, capturing, "Shape Cal" with compaction and the
// files it writes, Clear, Cancel, the stored report, and the calibration in force.
#include "shape/shape_session.h"

#include "core/atomic_file.h"
#include "core/number_text.h"
#include "core/settings_store.h"
#include "library/library_reader.h"
#include "shape/shape_file.h"
#include "shape/shape_report.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace mca {
namespace {

using namespace shape_field;

// Each nuclide has two rows. The Use 11 row gives its half-life and unit; the Use 1 row gives its
// line energy and yield in percent.
constexpr const char* kLibrary =
    "Nuclide,Use,Comments,Energy,yield,Primary,Secondary\r\n"
    "Cs-137,11,30.09,years,Cesium,0,0\r\n"
    "Cs-137,1,\"\",661.657,84.99,1,1\r\n"
    "Mn-54,11,312.29,days,Manganese,0,0\r\n"
    "Mn-54,1,\"\",834.838,99.9746,1,1\r\n";

// Found peaks at channels 400, 1324 and 1670 (keV = 0.5 ch), each a Gaussian of sigma 6 + ch / 200
// channels in the counts and in the smoothed spectrum.
class ShapeWindow : public ::testing::Test {
protected:
    // A flat background of 10 counts in each of 4096 channels, with the peaks added on top.
    ShapeWindow() : counts(4096, 10.0), smoothed(std::make_unique<PeakArray>()) {
        w.state.edition = *editionFromTitle("TREL MCA");
        w.screen.elapsedTime = "600";
        energy.pointCount = 2;
        energy.k = 0.5;
        energy.linearQuality = 1;
        energy.linearValid = true;
        record[field::kName] = "NaI";
        record[field::kSerial] = "D-7";
        record[field::kChannelsCode] = "0";
        // Creates the folder "Shape Cal" writes its table and report into.
        std::filesystem::create_directories(w.folders.calFiles);
        for (double c : {400.0, 1324.0, 1670.0}) addPeak(c);
        // Copied only after the peaks are added, so the smoothed spectrum holds the same peaks.
        std::copy(counts.begin(), counts.end(), smoothed->begin());
    }

    void addPeak(double c) {
        // Sigma is 8, 12.62 and 14.35 channels for the three peaks.
        const double sigma = 6 + c / 200;
        for (int i = 0; i < 4096; ++i) {
            const double z = (i - c) / sigma;
            // A normalised Gaussian scaled to an area of 20000 counts.
            counts[static_cast<std::size_t>(i)] += 20000 / (sigma * std::sqrt(2 * std::numbers::pi)) * std::exp(-z * z / 2);
        }
        FoundPeak p;
        p.centroidKeV = c / 2;
        p.centroidChannel = p.firstCentroidChannel = c;
        // The region is ±3 sigma, truncated: 376–424, 1286–1361 and 1626–1713.
        p.leftChannel = p.baselineStartChannel = static_cast<int>(c - 3 * sigma);
        p.rightChannel = p.baselineEndChannel = static_cast<int>(c + 3 * sigma);
        p.regionStartKeV = p.leftChannel / 2.0;
        p.regionEndKeV = p.rightChannel / 2.0;
        p.baselineStartHeight = p.baselineEndHeight = 10;
        // So the peak at 1324 reports a net rate of 2324.
        p.netCpm = 1000 + c;
        peaks.push_back(p);
    }

    // Each source is a lambda over fixture members, so changes made after construction are seen by
    // the session, such as emptying peaks or making energy invalid.
    ShapeSessionSources sources() {
        ShapeSessionSources s;
        s.foundPeaks = [this]() -> const FoundPeakList& { return peaks; };
        s.capture = [this] { return CaptureInput{counts, {}, smoothed.get(), energy, 4096}; };
        s.detector = [this]() -> DetectorRecord& { return record; };
        s.header = [this] {
            ReportHeaderInputs h;
            h.edition = w.state.edition;
            return h;
        };
        s.countingTimes = [] { return CountingTimes{"600", ""}; };
        return s;
    }

    // Slot 1 gets Cs-137 at activity 100 and slot 2 gets Mn-54 at 50.
    void captureAll() {
        session.selectSlot(1);
        session.capture(401);
        session.setNuclide(1, "Cs-137");
        session.setCertifiedActivity(1, "100");
        session.selectSlot(2);
        session.capture(1324);
        session.setNuclide(2, "Mn-54");
        session.setCertifiedActivity(2, "50");
    }

    // Members are initialised in declaration order, and session must come last because it is built
    // from w, energy, library and sources().
    testing::TestWorkstation t;
    Workstation& w = *t;
    std::vector<double> counts;
    std::unique_ptr<PeakArray> smoothed;
    FoundPeakList peaks;
    EnergyCalibration energy;
    DetectorRecord record;
    // Library messages go to the scripted operator.
    NuclideLibrary library = NuclideLibrary::fromTable(readLibraryText(kLibrary), t.op);
    ShapeSession session{w, energy, library, sources()};
};

TEST_F(ShapeWindow, OpeningIsRefusedWithoutCalibrationOrPeaks) {
    // Each refusal is tested in turn, and each is told with its own message.
    energy.linearValid = false;
    EXPECT_FALSE(session.open());
    EXPECT_EQ(t.op.messages().back(), kShapeCalNeedsEnergyCal);
    energy.linearValid = true;
    const FoundPeakList found = peaks;
    peaks.clear();
    EXPECT_FALSE(session.open());
    EXPECT_EQ(t.op.messages().back(), kShapeCalNeedsPeakSearch);
    peaks = found;
    // Sources are fixed when a session is built, so this case needs a second session.
    ShapeSessionSources withEnergyCalOpen = sources();
    withEnergyCalOpen.energyCalWindowOpen = [] { return true; };
    ShapeSession refused{w, energy, library, withEnergyCalOpen};
    EXPECT_FALSE(refused.open());
    EXPECT_EQ(t.op.messages().back(), kShapeCalNeedsClosedEnergyCal);
    // Refused openings leave the window hidden.
    EXPECT_FALSE(session.shown());
    EXPECT_TRUE(session.open());
    EXPECT_TRUE(session.shown());
}

TEST_F(ShapeWindow, CaptureTakesThePeakWhoseRegionHoldsTheChannel) {
    ASSERT_TRUE(session.open());
    session.selectSlot(4);
    // Channel 900 lies in none of the three regions.
    EXPECT_FALSE(session.capture(900));
    EXPECT_EQ(t.op.messages().back(), kCaptureFoundNoPeak);
    // 1330 lies in the region 1286–1361.
    EXPECT_TRUE(session.capture(1330));
    EXPECT_EQ(session.working().cell(4, kChannel), "1324");
    EXPECT_EQ(session.working().cell(4, kNetCpm), "2324");
    ASSERT_TRUE(session.lastMeasurement());
    // 1324 × 0.5 keV = 662.
    EXPECT_EQ(session.lastMeasurement()->energyText, "Centroid energy = 662.000 keV");
    // sigma 12.62 channels: FWHM 29.7 channels, measured to the channel.
    EXPECT_NEAR(*parseFloat(session.working().cell(4, kFwhmKeV)), 0.5 * 12.62 * 2.3548, 0.6);
    // Capture reads the found peaks again each time, through the callback.
    peaks.clear();
    EXPECT_FALSE(session.capture(1330));
    EXPECT_EQ(t.op.messages().back(), kCaptureNeedsFoundPeaks);
}

TEST_F(ShapeWindow, ShapeCalMovesSlotsTwoAndFiveToOneAndTwoAndWritesTheFiles) {
    ASSERT_TRUE(session.open());
    session.selectSlot(2);
    session.capture(400);
    session.setNuclide(2, "Cs-137");
    session.setCertifiedActivity(2, "100");
    session.selectSlot(5);
    session.capture(1670);
    // Clearing another slot keeps the read-outs and marks of the capture into slot 5.
    session.selectSlot(3);
    // The answer is queued before the question is asked.
    t.op.answers.push_back(Answer::Yes);
    session.clearSelected();
    EXPECT_TRUE(session.lastMeasurement());
    EXPECT_TRUE(session.marks());
    // Empty slots are compacted: slot 2 moves to 1 and slot 5 moves to 2.
    ASSERT_TRUE(session.shapeCal());
    // Slot 5 moved up to 2: the capture's read-outs would now describe another slot.
    EXPECT_FALSE(session.lastMeasurement());
    EXPECT_FALSE(session.marks());
    const ShapeCalibration& cal = session.calibration();
    EXPECT_EQ(cal.cell(1, kChannel), "400");
    EXPECT_EQ(cal.cell(1, kNuclide), "Cs-137");
    // The line text comes from the library entry: 661.657 keV, shown as 661.7.
    EXPECT_EQ(cal.cell(1, kLine), "661.7 keV @ 84.99%");
    EXPECT_EQ(cal.cell(2, kChannel), "1670");
    EXPECT_TRUE(cal.cell(5, kChannel).empty());
    EXPECT_TRUE(session.valid());
    EXPECT_EQ(session.entry(1).nuclide, "Cs-137");
    EXPECT_FALSE(session.equations().empty());
    // The table and its report, named by the detector's key, in CalFiles/.
    const auto path = session.tablePath();
    ASSERT_TRUE(path);
    EXPECT_EQ(path->filename(), DetectorKey(record) + ".ush");
    // The file written holds exactly the calibration table.
    EXPECT_EQ(loadShapeCalibrationFile(*path), cal.table);
    EXPECT_TRUE(std::filesystem::exists(shapeReportPath(*path)));
    const auto report = session.storedReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->caption(), "TREL MCA: Shape and Efficiency Report");
    EXPECT_EQ(report->paragraphs().front().text, "TREL MCA:  Shape and Efficiency Calibration Report");
}

TEST_F(ShapeWindow, EfficienciesComeFromTheSourcesAndTheDivisionErrorChangesNothing) {
    session.open();
    captureAll();
    session.setUnits("Bq");
    // An activity of zero makes the efficiency division fail. The message names the peak and its
    // nuclide, and no table file is written.
    session.setCertifiedActivity(2, "0");
    EXPECT_FALSE(session.shapeCal());
    EXPECT_NE(t.op.messages().back().find("Peak #2 (Mn-54)"), std::string::npos);
    EXPECT_FALSE(session.valid());
    EXPECT_FALSE(std::filesystem::exists(*session.tablePath()));
    session.setCertifiedActivity(2, "50");
    ASSERT_TRUE(session.shapeCal());
    // Net rate over activity and yield: (1000 + 400) cpm / (100 Bq × 60 dpm) / 0.8499 = 0.2745.
    const double expected = (1000 + 400.0) / (100 * 60) / 0.8499;
    EXPECT_NEAR(EfficiencyAtChannel(session.calibration(), 400), expected, 1e-12);
    EXPECT_EQ(session.efficiencyRows().size(), 2u);
    const auto byEnergy = session.efficiencyByEnergy();
    ASSERT_TRUE(byEnergy);
    // With k = 0.5, 200 keV is channel 400, so the curve by energy gives the same efficiency.
    EXPECT_NEAR((*byEnergy)(200), expected, 1e-12);
}

TEST_F(ShapeWindow, ClearAskCancelAndClose) {
    session.open();
    captureAll();
    ASSERT_TRUE(session.shapeCal());
    session.close();
    ASSERT_TRUE(session.open());   // the backup is this opening's table
    session.selectSlot(2);
    // Answering No leaves slot 2 as it was.
    t.op.answers.push_back(Answer::No);
    session.clearSelected();
    EXPECT_EQ(t.op.questions().back(), "This will completely clear all data for peak #2.  Are you sure you want to do this?");
    EXPECT_EQ(session.working().cell(2, kChannel), "1324");
    t.op.answers.push_back(Answer::Yes);
    session.clearSelected();
    EXPECT_TRUE(session.working().cell(2, kChannel).empty());
    t.op.answers.push_back(Answer::Yes);
    session.clearAll();
    EXPECT_EQ(t.op.questions().back(), kShapeClearAllQuestion);
    EXPECT_TRUE(session.working().cell(1, kChannel).empty());
    // After Clear All the certificate date's time part, which starts after "YYYY-MM-DD ", is
    // midnight.
    EXPECT_EQ(session.entry(3).certificateDate.substr(11), "00:00:00");
    // Cancel discards the working copy, so the calibration from the last "Shape Cal" stays in
    // force.
    session.cancel();
    EXPECT_FALSE(session.shown());
    EXPECT_EQ(session.calibration().cell(2, kChannel), "1324");
    EXPECT_TRUE(session.valid());
}

TEST_F(ShapeWindow, TheDetectorsTableIsLoadedAndABadOneIsTold) {
    session.open();
    captureAll();
    ASSERT_TRUE(session.shapeCal());
    // A new session has no calibration until loadForDetector reads the detector's table file.
    ShapeSession fresh{w, energy, library, sources()};
    EXPECT_FALSE(fresh.valid());
    fresh.loadForDetector();
    EXPECT_TRUE(fresh.valid());
    EXPECT_EQ(fresh.calibration().table, session.calibration().table);
    EXPECT_TRUE(fresh.peakShapeModel().usable());
    // The peak-shape model built from the loaded table gives the same widths as the calibration it
    // was saved from.
    EXPECT_NEAR(fresh.peakShapeModel().fwhmAtChannel(1000), FwhmAtChannel(session.calibration(), 1000), 1e-12);

    // Three numbers in one row cannot be read as a shape table.
    writeFileAtomically(*session.tablePath(), "1,2,3\r\n");
    ShapeSession broken{w, energy, library, sources()};
    broken.loadForDetector();
    EXPECT_FALSE(broken.valid());
    EXPECT_NE(t.op.messages().back().find("not a shape calibration table"), std::string::npos);
}

TEST_F(ShapeWindow, WidthModelIsAStoredChoice) {
    session.setWidthModel(ShapeWidthModel::Energy);
    // The choice is stored as "1" under its settings key, and another session reads it back.
    EXPECT_EQ(readSetting(w, kShapeWidthsByEnergyKey, ""), "1");
    ShapeSession other{w, energy, library, sources()};
    other.readSettings();
    EXPECT_EQ(other.widthModel(), ShapeWidthModel::Energy);
}

TEST_F(ShapeWindow, AMissingReportIsTold) {
    // No "Shape Cal" has run, so no report file exists.
    EXPECT_FALSE(session.storedReport());
    EXPECT_EQ(t.op.messages().back(), kShapeReportMissing);
}

}  // namespace
}  // namespace mca
