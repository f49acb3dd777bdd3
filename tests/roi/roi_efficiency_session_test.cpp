// The efficiency table beside its set: read with the set for MCA 1's detector, moved by Kill ROI,
// emptied with the set, and the panel's edits (units, activity, unknown) gated by Allow Edit.
#include "roi/roi_efficiency_session.h"

#include "core/errors.h"
#include "core/number_text.h"
#include "roi/roi_file.h"
#include "roi_test_helpers.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace mca {
namespace {

namespace col = efficiency_column;

class RoiEfficiencySessionTest : public ::testing::Test {
protected:
    // Gives MCA 1's detector a name and serial, which form part of DetectorKey and so part of the
    // .EfR file name.
    RoiEfficiencySessionTest() {
        std::filesystem::create_directories(t->folders.calFiles);
        DetectorRecord& r = SelectedRecord(detectors, 1);
        r[field::kName] = "NaI";
        r[field::kSerial] = "D-7";
        // As the application wires them.
        rois.roiKilled.subscribe("efficiency", [this](int n) { efficiency.roiKilled(n); });
        rois.tablesEmptied.subscribe("efficiency", [this] { efficiency.emptyTable(); });
        rois.setLoaded.subscribe("efficiency", [this] { efficiency.loadStored(); });
    }

    // Three ROIs; the first two calibrated, in kBq.
    void writeSetAndEfficiencies() {
        RoiSet set;
        // With the 1.0 calibration, each channel equals its energy.
        set.slot(1) = {"1", "Cs", "600", "700", "600", "700", "", "650", "650"};
        set.slot(2) = {"2", "Co", "1100", "1200", "1100", "1200", "", "1150", "1150"};
        set.slot(3) = {"3", "K", "1400", "1500", "1400", "1500", "", "1450", "1450"};
        saveRoiSetFile(t->folders.calFiles / "Lab.roi", set);
        RoiEfficiencyTable table;
        // Record index s − 1 belongs to slot s, so slots 1 to 3 get efficiencies "0.01", "0.02"
        // and "0.03", and a "G" count marks each row.
        for (int s = 1; s <= 3; ++s) {
            RoiEfficiencyRecord& r = table[static_cast<std::size_t>(s - 1)];
            r[col::kNuclide] = "N" + std::to_string(s);
            r[col::kRoiEfficiency] = "0.0" + std::to_string(s);
            r[col::kUnits] = "5";
            r[col::kGross] = "G" + std::to_string(s);
        }
        // The efficiency file is named after the set and the current detector key, so changing the
        // detector hides it.
        saveRoiEfficiencyFile(t->folders.calFiles / ("Lab" + DetectorKey(SelectedRecord(detectors, 1)) + ".EfR"), table);
    }

    testing::TestWorkstation t;
    DetectorDatabases detectors;
    EnergyCalibration calibration = roi_test::linearCalibration(1.0);
    StartCloseSteps steps;
    RoiSession rois{*t, detectors, calibration, steps};
    std::vector<double> counts = std::vector<double>(4096, 0.0);
    // Members are built in declaration order, so counts exists before efficiency is constructed
    // from sources(); the spectrum lambda captures this and reads counts only when it is called.
    RoiEfficiencySession efficiency{*t, detectors, rois, steps, sources()};

    RoiEfficiencySources sources() {
        RoiEfficiencySources s;
        // Each call copies counts as they are at that moment, so a test can change the spectrum
        // after construction.
        s.spectrum = [this] {
            RoiAnalysisInput in;
            in.counts = counts;
            in.seconds = 60;
            in.channelCount = 4096;
            return in;
        };
        // Both absolute efficiencies equal channel / 1e5, so channel 1405 gives 0.01405.
        s.shapeEfficiency = [](double channel) -> std::optional<AbsoluteEfficiencies> {
            return AbsoluteEfficiencies{channel / 1e5, channel / 1e5};
        };
        // A fixed modification time becomes the archive stamp of a recalibration.
        s.modifiedText = [](const std::filesystem::path&) { return std::string("12/13/2026 1:05:09 PM"); };
        s.report = [] { return RoiEfficiencyReportInputs{}; };
        return s;
    }
};

TEST_F(RoiEfficiencySessionTest, ALoadedSetBringsItsEfficienciesForThisDetectorOnly) {
    writeSetAndEfficiencies();
    ASSERT_TRUE(rois.loadFile(t->folders.calFiles / "Lab.roi", RoiLoadOrigin::Script));
    EXPECT_TRUE(rois.set().efficiencyAvailable);
    // cell takes the one-based slot, while analysisEfficiencies is indexed from zero, so its [2]
    // is slot 3's "0.03".
    EXPECT_EQ(efficiency.cell(2, col::kNuclide), "N2");
    EXPECT_EQ(efficiency.analysisEfficiencies()[2].efficiency, "0.03");
    // Slot 1's 0.01 is shown as a percentage, 1%.
    EXPECT_EQ(efficiency.efficiencyText(1), "1%");
    EXPECT_EQ(efficiency.units(), 5);

    // Another detector has no file of its own: nothing is available.
    SelectedRecord(detectors, 1)[field::kSerial] = "D-8";
    ASSERT_TRUE(rois.loadFile(t->folders.calFiles / "Lab.roi", RoiLoadOrigin::Script));
    EXPECT_FALSE(rois.set().efficiencyAvailable);
    EXPECT_EQ(efficiency.cell(1, col::kNuclide), "");
    EXPECT_EQ(efficiency.units(), 0);
}

TEST_F(RoiEfficiencySessionTest, KillRoiMovesTheLaterRecordsWithTheirRois) {
    writeSetAndEfficiencies();
    rois.loadFile(t->folders.calFiles / "Lab.roi", RoiLoadOrigin::Script);
    rois.select(1);
    // Killing slot 1 moves slots 2 and 3 up one, and the efficiency records must move with them.
    rois.killSelected();
    EXPECT_EQ(rois.set().slot(1).name, "Co");
    EXPECT_EQ(efficiency.cell(1, col::kNuclide), "N2");
    EXPECT_EQ(efficiency.cell(2, col::kNuclide), "N3");
    EXPECT_EQ(efficiency.cell(2, col::kRoiEfficiency), "0.03");
    // The freed last slot is left empty.
    EXPECT_EQ(efficiency.cell(3, col::kNuclide), "");
    // The count columns are the last calibration's, rewritten by the next one.
    EXPECT_EQ(efficiency.cell(1, col::kGross), "G1");
}

TEST_F(RoiEfficiencySessionTest, AReplacedSetEmptiesTheTable) {
    writeSetAndEfficiencies();
    rois.loadFile(t->folders.calFiles / "Lab.roi", RoiLoadOrigin::Script);
    // Choosing a detector empties the set, and through tablesEmptied the table too.
    rois.detectorChosen();
    EXPECT_EQ(efficiency.cell(1, col::kNuclide), "");
    EXPECT_FALSE(rois.set().efficiencyAvailable);
}

TEST_F(RoiEfficiencySessionTest, UnitsActivityAndUnknownEditTheRecordsOnlyWhileEditingIsAllowed) {
    // Until editing is allowed every edit is refused and nothing is written.
    EXPECT_FALSE(efficiency.enterActivity(1, "2"));
    EXPECT_FALSE(efficiency.chooseUnits(5));
    EXPECT_EQ(efficiency.cell(1, col::kDpm), "");
    EXPECT_FALSE(efficiency.cancelEnabled());

    efficiency.setAllowEdit(true);
    ASSERT_TRUE(efficiency.chooseUnits(5));   // kBq
    EXPECT_TRUE(efficiency.cancelEnabled());
    ASSERT_TRUE(efficiency.enterActivity(1, "2"));
    EXPECT_EQ(efficiency.cell(1, col::kInputActivity), "2");
    // 2 kBq is 2000 decays per second × 60 = 120000 dpm.
    EXPECT_EQ(efficiency.cell(1, col::kDpm), "120000");
    EXPECT_FALSE(efficiency.enterActivity(1, "two"));
    // A non-numeric activity and units index 8 are both refused.
    EXPECT_FALSE(efficiency.chooseUnits(8));

    // New units re-derive every dpm value that has an input activity; all records take the index.
    ASSERT_TRUE(efficiency.chooseUnits(2));   // µCi
    // 2 µCi × 2.22E6 dpm per µCi = 4.44E6.
    EXPECT_EQ(efficiency.cell(1, col::kDpm), "4.44E6");   // general-6
    EXPECT_EQ(efficiency.cell(50, col::kUnits), "2");
    // Slot 50 takes the new units but has no input activity, so its dpm stays empty.
    EXPECT_EQ(efficiency.cell(50, col::kDpm), "");

    ASSERT_TRUE(efficiency.selectNuclide(1, "Cs-137"));
    ASSERT_TRUE(efficiency.selectLine(1, "661.7 keV @ 85.1%"));
    EXPECT_EQ(efficiency.cell(1, col::kLineCopy), "661.7 keV @ 85.1%");
    ASSERT_TRUE(efficiency.assignUnknown(1, true));
    EXPECT_EQ(efficiency.cell(1, col::kUnknown), "1");
    // Marking a ROI unknown clears its input activity.
    EXPECT_EQ(efficiency.cell(1, col::kInputActivity), "");
    EXPECT_FALSE(efficiency.enterActivity(1, "3"));   // the activity is disabled for an unknown
    ASSERT_TRUE(efficiency.assignUnknown(1, false));
    // Clearing the flag writes "0", not an empty field.
    EXPECT_EQ(efficiency.cell(1, col::kUnknown), "0");

    efficiency.setAllowEdit(false);
    EXPECT_FALSE(efficiency.cancelEnabled());
}

TEST_F(RoiEfficiencySessionTest, CancelReadsTheStoredFileAgain) {
    writeSetAndEfficiencies();
    rois.loadFile(t->folders.calFiles / "Lab.roi", RoiLoadOrigin::Script);
    efficiency.setAllowEdit(true);
    efficiency.selectNuclide(1, "Am-241");
    // Cancel discards the edit by reading the stored file again and turns Cancel off.
    efficiency.cancel();
    EXPECT_EQ(efficiency.cell(1, col::kNuclide), "N1");
    EXPECT_FALSE(efficiency.cancelEnabled());
    EXPECT_TRUE(rois.set().efficiencyAvailable);

    // Without a stored file nothing is in force: Cancel leaves the table empty.
    std::filesystem::remove(*efficiency.filePath());
    efficiency.selectNuclide(1, "Am-241");
    efficiency.cancel();
    EXPECT_EQ(efficiency.cell(1, col::kNuclide), "");
    EXPECT_FALSE(rois.set().efficiencyAvailable);
}

// A saved set whose ROIs were entered out of energy order: K, Cs, Co, with a flat spectrum of
// 10 counts per channel and 110 more in every ROI channel.
class RoiCalibrateTest : public RoiEfficiencySessionTest {
protected:
    RoiCalibrateTest() {
        RoiSet set;
        // The slots are entered in the order K, Cs, Co, against their energies, so the calibration
        // has to sort them.
        set.slot(1) = {"1", "K", "1400", "1410", "1400", "1410", "", "", ""};
        set.slot(2) = {"2", "Cs", "600", "610", "600", "610", "", "", ""};
        set.slot(3) = {"3", "Co", "1100", "1110", "1100", "1110", "", "", ""};
        saveRoiSetFile(t->folders.calFiles / "Lab.roi", set);
        rois.loadFile(t->folders.calFiles / "Lab.roi", RoiLoadOrigin::Script);
        std::fill(counts.begin(), counts.end(), 10.0);
        // Each ROI spans 11 channels, both ends included, at 120 counts, against 10 elsewhere.
        for (const auto& [s, e] : {std::pair{600, 610}, {1100, 1110}, {1400, 1410}}) {
            for (int ch = s; ch <= e; ++ch) counts[static_cast<std::size_t>(ch)] = 120.0;
        }
        efficiency.setAllowEdit(true);
        efficiency.chooseUnits(5);   // kBq
        for (int slot : {1, 2, 3}) {
            efficiency.selectNuclide(slot, "N" + std::to_string(slot));
            efficiency.selectLine(slot, "100 keV @ 50%");
            // Every slot gets units, a nuclide, a line at 50% and an activity, so the calibration
            // has complete data.
            efficiency.enterActivity(slot, "2");
        }
    }

    std::filesystem::path efr() const { return *efficiency.filePath(); }
};

TEST_F(RoiCalibrateTest, AFirstCalibrationSortsTheSetArchivesItAndStoresTheEfficiencies) {
    ASSERT_EQ(efficiency.calibrate(), RoiCalibrationOutcome::Calibrated);
    // A first calibration has no stored file to replace, so nothing is asked or shown.
    EXPECT_TRUE(t.op.transcript().empty());
    // Sorted by centre channel, the records with their ROIs; the set's file says so too.
    EXPECT_EQ(rois.set().slot(1).name, "Cs");
    EXPECT_EQ(efficiency.cell(1, col::kNuclide), "N2");
    EXPECT_EQ(efficiency.cell(1, col::kCentroid), "605");
    EXPECT_EQ(loadRoiSetFile(t->folders.calFiles / "Lab.roi").slot(3).name, "K");
    // A first calibration archives with an empty stamp, as "Lab .roi".
    EXPECT_TRUE(std::filesystem::exists(t->folders.archive / "Lab .roi"));
    // kBq 2 is 120000 dpm. In a minute: G = 11 x 120, C = (610 - 600) / 10 x 10 side channels of 10.
    EXPECT_EQ(efficiency.cell(1, col::kInputActivity), "2");
    EXPECT_EQ(efficiency.cell(1, col::kDpm), "120000");
    // 1320 gross cpm minus 100 background gives 1220 net cpm, and 1220 / 120000 is the ROI
    // efficiency.
    EXPECT_EQ(efficiency.cell(1, col::kNetCpm), "1220");
    EXPECT_EQ(efficiency.cell(1, col::kRoiEfficiency), formatFull(1220.0 / 120000.0));
    // The stored file holds exactly the table in memory.
    EXPECT_EQ(loadRoiEfficiencyTable(efr()), efficiency.table());
    const auto report = efficiency.storedReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->caption(), std::string(t->state.edition.productName) + ": Efficiency Report");
    EXPECT_EQ(report->paragraphs().front().text,
              std::string(t->state.edition.productName) + ":  Efficiency Calibration Report");
    EXPECT_TRUE(rois.set().efficiencyAvailable);
    // A finished calibration turns editing off and turns the report on.
    EXPECT_FALSE(efficiency.allowEdit());
    EXPECT_TRUE(efficiency.reportEnabled());

    // Kill ROI after the calibration moves the efficiency rows with the ROIs.
    rois.select(1);
    rois.killSelected();
    // After Cs is killed, Co's record N3 and its centroid 1105 move up to slot 1.
    EXPECT_EQ(efficiency.cell(1, col::kNuclide), "N3");
    EXPECT_EQ(efficiency.cell(1, col::kCentroid), "1105");
}

TEST_F(RoiCalibrateTest, IncompleteDataAbortsWithoutWritingTheEfficiencies) {
    // An activity of zero leaves the data incomplete, so the calibration aborts before anything is
    // stored.
    efficiency.enterActivity(3, "0");
    ASSERT_EQ(efficiency.calibrate(), RoiCalibrationOutcome::Aborted);
    ASSERT_GE(t.op.transcript().size(), 1u);
    EXPECT_EQ(t.op.transcript()[0].text, kEfficiencyDataIncomplete);
    EXPECT_FALSE(std::filesystem::exists(efr()));
    EXPECT_FALSE(efficiency.storedReport());
    // Asking for the report with no stored file shows its own message, after the incomplete-data
    // one.
    EXPECT_EQ(t.op.transcript().back().text, kRoiEfficiencyReportMissing);
    EXPECT_FALSE(rois.set().efficiencyAvailable);
    // The archive copy and the sorted set are written before the check.
    EXPECT_TRUE(std::filesystem::exists(t->folders.archive / "Lab .roi"));
    EXPECT_EQ(loadRoiSetFile(t->folders.calFiles / "Lab.roi").slot(1).name, "Cs");
}

TEST_F(RoiCalibrateTest, RecalibratingAsksBeforeReplacingAndNoKeepsTheStoredCalibration) {
    ASSERT_EQ(efficiency.calibrate(), RoiCalibrationOutcome::Calibrated);
    const RoiEfficiencyTable stored = loadRoiEfficiencyTable(efr());
    // The new spectrum would give different values if the calibration went ahead.
    std::fill(counts.begin(), counts.end(), 20.0);
    efficiency.setAllowEdit(true);
    t.op.answers = {Answer::No};
    // Answering No keeps the stored table unchanged, and the question is the only thing shown.
    EXPECT_EQ(efficiency.calibrate(), RoiCalibrationOutcome::Refused);
    ASSERT_EQ(t.op.transcript().size(), 1u);
    EXPECT_EQ(t.op.transcript()[0].text, kReplaceEfficiencyCalibration);
    EXPECT_EQ(loadRoiEfficiencyTable(efr()), stored);
    // The archive copy of a recalibration carries the replaced file's time.
    EXPECT_TRUE(std::filesystem::exists(t->folders.archive / "Lab 12-13-2026 1-05-09 PM.roi"));
}

TEST_F(RoiCalibrateTest, AnUnsavedSetOrAnEmptySpectrumChangesNothing) {
    // Renaming a ROI leaves the set unsaved, so calibration is refused before anything is archived
    // or written.
    rois.nameSelected("renamed");
    EXPECT_EQ(efficiency.calibrate(), RoiCalibrationOutcome::Refused);
    EXPECT_EQ(t.op.transcript().back().text, kSaveRoiSetBeforeCalibration);
    EXPECT_FALSE(std::filesystem::exists(t->folders.archive));

    rois.loadFile(t->folders.calFiles / "Lab.roi", RoiLoadOrigin::Script);
    efficiency.setAllowEdit(true);
    efficiency.chooseUnits(5);
    for (int slot : {1, 2, 3}) {
        efficiency.selectNuclide(slot, "N");
        efficiency.selectLine(slot, "100 keV @ 50%");
        efficiency.enterActivity(slot, "2");
    }
    // An all-zero spectrum aborts the calibration and writes no .EfR file.
    std::fill(counts.begin(), counts.end(), 0.0);
    EXPECT_EQ(efficiency.calibrate(), RoiCalibrationOutcome::Aborted);
    EXPECT_EQ(t.op.transcript().back().text, kEfficiencyCalibrationNeedsData);
    EXPECT_FALSE(std::filesystem::exists(efr()));
}

// Without a set name or a detector key to name the .EfR, Calibrate and Report say which is missing;
// the set stays as entered (unsorted) and nothing is written, the archive copy included.
TEST_F(RoiCalibrateTest, WithoutAFileNameCalibrateAndReportSaySoAndWriteNothing) {
    const DetectorRecord detector = SelectedRecord(detectors, 1);
    struct Case {
        const char* what;
        std::function<void()> unname;
        const char* message;
    };
    const Case cases[] = {
        {"no detector key", [this] { SelectedRecord(detectors, 1) = DetectorRecord(); }, kRoiEfficiencyNeedsDetectorKey},
        {"a separator in the key", [this] { SelectedRecord(detectors, 1)[field::kSerial] = "D/7"; },
         kRoiEfficiencyNeedsDetectorKey},
        // Choosing a detector empties the set and its name.
        {"no set name", [this] { rois.detectorChosen(); }, kRoiEfficiencyNeedsSetName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the detector before each case, so only that case's change is in force.
        SelectedRecord(detectors, 1) = detector;
        c.unname();
        efficiency.setAllowEdit(true);
        const RoiSet before = rois.set();
        const RoiEfficiencyTable table = efficiency.table();
        EXPECT_EQ(efficiency.calibrate(), RoiCalibrationOutcome::Refused);
        ASSERT_FALSE(t.op.transcript().empty());
        EXPECT_EQ(t.op.transcript().back().text, c.message);
        EXPECT_EQ(rois.set().rois, before.rois);
        EXPECT_EQ(efficiency.table(), table);
        EXPECT_FALSE(std::filesystem::exists(t->folders.archive));
        // Only the set's own file, as it was saved.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t->folders.calFiles), {}), 1);
        EXPECT_EQ(loadRoiSetFile(t->folders.calFiles / "Lab.roi").slot(1).name, "K");
        const std::size_t told = t.op.transcript().size();
        EXPECT_FALSE(efficiency.storedReport());
        // storedReport shows the same message once more and gives no report.
        ASSERT_EQ(t.op.transcript().size(), told + 1);
        EXPECT_EQ(t.op.transcript().back().text, c.message);
    }
}

TEST_F(RoiCalibrateTest, UnknownRoisTakeTheShapeCalibrationsEfficiency) {
    // Slot 1's K becomes slot 3 once sorted, since its centre 1405 is the highest.
    efficiency.assignUnknown(1, true);   // K, 1400..1410: middle channel 1405
    ASSERT_EQ(efficiency.calibrate(), RoiCalibrationOutcome::Calibrated);
    EXPECT_EQ(efficiency.cell(3, col::kUnknown), "1");
    // The absolute efficiency comes from the shape source at channel 1405, and the ROI value is
    // that times the line's 50%.
    EXPECT_EQ(efficiency.cell(3, col::kAbsEfficiency), formatFull(1405 / 1e5));
    EXPECT_EQ(efficiency.cell(3, col::kRoiEfficiency), formatFull(1405 / 1e5 * 0.5));
    // Zero-based index 2 in the stored file is slot 3.
    EXPECT_EQ(loadRoiEfficiencyTable(efr())[2][col::kRoiEfficiency], formatFull(1405 / 1e5 * 0.5));
}

}  // namespace
}  // namespace mca
