// The efficiency table beside its set: read with the set for MCA 1's detector, moved by Kill ROI,
// emptied with the set, and the panel's edits (units, activity, unknown) gated by Allow Edit.
#include "roi/roi_efficiency_session.h"

#include "roi/roi_file.h"
#include "roi_test_helpers.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <string>

namespace mca {
namespace {

namespace col = efficiency_column;

class RoiEfficiencySessionTest : public ::testing::Test {
protected:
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
        set.slot(1) = {"1", "Cs", "600", "700", "600", "700", "", "650", "650"};
        set.slot(2) = {"2", "Co", "1100", "1200", "1100", "1200", "", "1150", "1150"};
        set.slot(3) = {"3", "K", "1400", "1500", "1400", "1500", "", "1450", "1450"};
        saveRoiSetFile(t->folders.calFiles / "Lab.roi", set);
        RoiEfficiencyTable table;
        for (int s = 1; s <= 3; ++s) {
            RoiEfficiencyRecord& r = table[static_cast<std::size_t>(s - 1)];
            r[col::kNuclide] = "N" + std::to_string(s);
            r[col::kRoiEfficiency] = "0.0" + std::to_string(s);
            r[col::kUnits] = "5";
            r[col::kGross] = "G" + std::to_string(s);
        }
        saveRoiEfficiencyFile(t->folders.calFiles / ("Lab" + DetectorKey(SelectedRecord(detectors, 1)) + ".EfR"), table);
    }

    testing::TestWorkstation t;
    DetectorDatabases detectors;
    EnergyCalibration calibration = roi_test::linearCalibration(1.0);
    StartCloseSteps steps;
    RoiSession rois{*t, detectors, calibration, steps};
    RoiEfficiencySession efficiency{*t, detectors, rois};
};

TEST_F(RoiEfficiencySessionTest, ALoadedSetBringsItsEfficienciesForThisDetectorOnly) {
    writeSetAndEfficiencies();
    ASSERT_TRUE(rois.loadFile(t->folders.calFiles / "Lab.roi", RoiLoadOrigin::Script));
    EXPECT_TRUE(rois.set().efficiencyAvailable);
    EXPECT_EQ(efficiency.cell(2, col::kNuclide), "N2");
    EXPECT_EQ(efficiency.analysisEfficiencies()[2].efficiency, "0.03");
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
    rois.killSelected();
    EXPECT_EQ(rois.set().slot(1).name, "Co");
    EXPECT_EQ(efficiency.cell(1, col::kNuclide), "N2");
    EXPECT_EQ(efficiency.cell(2, col::kNuclide), "N3");
    EXPECT_EQ(efficiency.cell(2, col::kRoiEfficiency), "0.03");
    EXPECT_EQ(efficiency.cell(3, col::kNuclide), "");
    // The count columns are the last calibration's, rewritten by the next one.
    EXPECT_EQ(efficiency.cell(1, col::kGross), "G1");
}

TEST_F(RoiEfficiencySessionTest, AReplacedSetEmptiesTheTable) {
    writeSetAndEfficiencies();
    rois.loadFile(t->folders.calFiles / "Lab.roi", RoiLoadOrigin::Script);
    rois.detectorChosen();
    EXPECT_EQ(efficiency.cell(1, col::kNuclide), "");
    EXPECT_FALSE(rois.set().efficiencyAvailable);
}

TEST_F(RoiEfficiencySessionTest, UnitsActivityAndUnknownEditTheRecordsOnlyWhileEditingIsAllowed) {
    EXPECT_FALSE(efficiency.enterActivity(1, "2"));
    EXPECT_FALSE(efficiency.chooseUnits(5));
    EXPECT_EQ(efficiency.cell(1, col::kDpm), "");
    EXPECT_FALSE(efficiency.cancelEnabled());

    efficiency.setAllowEdit(true);
    ASSERT_TRUE(efficiency.chooseUnits(5));   // kBq
    EXPECT_TRUE(efficiency.cancelEnabled());
    ASSERT_TRUE(efficiency.enterActivity(1, "2"));
    EXPECT_EQ(efficiency.cell(1, col::kInputActivity), "2");
    EXPECT_EQ(efficiency.cell(1, col::kDpm), "120000");
    EXPECT_FALSE(efficiency.enterActivity(1, "two"));
    EXPECT_FALSE(efficiency.chooseUnits(8));

    // New units re-derive every dpm value that has an input activity; all records take the index.
    ASSERT_TRUE(efficiency.chooseUnits(2));   // µCi
    EXPECT_EQ(efficiency.cell(1, col::kDpm), "4.44E6");   // general-6
    EXPECT_EQ(efficiency.cell(50, col::kUnits), "2");
    EXPECT_EQ(efficiency.cell(50, col::kDpm), "");

    ASSERT_TRUE(efficiency.selectNuclide(1, "Cs-137"));
    ASSERT_TRUE(efficiency.selectLine(1, "661.7 keV @ 85.1%"));
    EXPECT_EQ(efficiency.cell(1, col::kLineCopy), "661.7 keV @ 85.1%");
    ASSERT_TRUE(efficiency.assignUnknown(1, true));
    EXPECT_EQ(efficiency.cell(1, col::kUnknown), "1");
    EXPECT_EQ(efficiency.cell(1, col::kInputActivity), "");
    EXPECT_FALSE(efficiency.enterActivity(1, "3"));   // the activity is disabled for an unknown
    ASSERT_TRUE(efficiency.assignUnknown(1, false));
    EXPECT_EQ(efficiency.cell(1, col::kUnknown), "0");

    efficiency.setAllowEdit(false);
    EXPECT_FALSE(efficiency.cancelEnabled());
}

TEST_F(RoiEfficiencySessionTest, CancelReadsTheStoredFileAgain) {
    writeSetAndEfficiencies();
    rois.loadFile(t->folders.calFiles / "Lab.roi", RoiLoadOrigin::Script);
    efficiency.setAllowEdit(true);
    efficiency.selectNuclide(1, "Am-241");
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

}  // namespace
}  // namespace mca
