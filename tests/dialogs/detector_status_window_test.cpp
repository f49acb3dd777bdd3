// Detector Status: the lines built from the application's state and the other windows' values,
// "&Update" rebuilding them, and closed() for the menu entry.
#include "dialogs/detector_status_window.h"

#include "dialog_test_fixture.h"

#include "roi/roi_file.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace mca {
namespace {

// The window is a member and is built before this constructor body runs. So refresh is needed for
// the text to show the added detectors and the library file.
class DetectorStatusWindowTest : public testing::ApplicationFixture {
protected:
    DetectorStatusWindowTest() {
        addDetectors();
        app.library().setFile(w().folders.library / "TREL.lib");
        window.refresh();
    }

    // Starts from the application's status and overrides the ROI set path. Tests can then name a
    // set without loading a file.
    DetectorStatusInput gather() {
        DetectorStatusInput input = gui::applicationStatusInput(app);
        input.roiSetPath = roiSet;
        return input;
    }

    std::string roiSet;
    // The window calls this lambda each time it rebuilds its text. roiSet is declared first, so it
    // already exists when the window is built.
    gui::DetectorStatusWindow window{[this] { return gather(); }};
};

TEST_F(DetectorStatusWindowTest, ShowsTheStatusLinesAndUpdatesThemOnRequest) {
    const QString library = QString::fromStdString((w().folders.library / "TREL.lib").string());
    EXPECT_EQ(window.windowTitle(), "Detector Status");
    EXPECT_EQ(window.text(), "Detector: Birch\nSerial #: B1\nDescription: 3x3 NaI\nCable Length: 6 ft.\n"
                             "NO ROI SET IS LOADED OR HAS NOT BEEN SAVED.\nCurrent Library File: " +
                                 library +
                                 "\nENERGY CALIBRATION HAS NOT BEEN PERFORMED.\nEFFICIENCY CALIBRATION NOT AVAILABLE.");

    // These changes are made after the last refresh, so they stay hidden until Update is clicked.
    selectDetectorRecord(w(), app.detectors(), 1, 0);
    roiSet = "/cal/Set.roi";
    w().state.energyCalibration = EnergyCalibrationKind::Linear;
    EXPECT_TRUE(window.text().startsWith("Detector: Birch")) << "the text waits for Update";
    QTest::mouseClick(testing::child<QPushButton>(window, "updateButton"), Qt::LeftButton);
    EXPECT_TRUE(window.text().startsWith("Detector: Alder"));
    EXPECT_TRUE(window.text().contains("\nCurrent ROI Set: /cal/Set.roi\n"));
    EXPECT_TRUE(window.text().contains("\nEnergy calibration has been performed.\n"));
}

TEST_F(DetectorStatusWindowTest, TheRoiSetAndItsUnsavedChangesAreNamed) {
    RoiSet set;
    set.slot(1) = {"1", "Cs", "600", "700", "", "", "", "", ""};
    saveRoiSetFile(w().folders.calFiles / "Lab.roi", set);
    // Loading the file and then renaming the selected ROI leaves the set with unsaved changes.
    app.rois().loadFile(w().folders.calFiles / "Lab.roi", RoiLoadOrigin::Script);
    app.rois().nameSelected("Caesium");
    const DetectorStatusInput input = gui::applicationStatusInput(app);
    EXPECT_EQ(input.roiSetPath, (w().folders.calFiles / "Lab.roi").string());
    EXPECT_TRUE(input.roiSetUnsaved);
}

TEST_F(DetectorStatusWindowTest, TwoInstrumentsAreShownByNumber) {
    // With a second instrument open, each line is prefixed with its MCA number.
    w().session(2).open = true;
    w().session(2).serialNumber = "212346";
    app.detectors().database(2).add(testing::testDetector("Osier", "O1"));
    window.refresh();
    EXPECT_TRUE(window.text().startsWith("MCA 1 s/n: 212345\nMCA 1 Detector: Birch\n"));
    EXPECT_TRUE(window.text().contains("\nMCA 2 s/n: 212346\nMCA 2 Detector: Osier\n"));
}

TEST_F(DetectorStatusWindowTest, CloseTellsTheMenu) {
    window.show();
    // The spy is attached before the click so the single emission is counted.
    QSignalSpy closed(&window, &gui::DetectorStatusWindow::closed);
    QTest::mouseClick(testing::child<QPushButton>(window, "closeButton"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(closed.count(), 1);
}

}  // namespace
}  // namespace mca
