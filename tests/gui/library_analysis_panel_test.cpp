// The library-analysis panel in the main window: shown by its Analyze menu item with the session's
// settings, its fields and switches running their commands (a refused value shown back as it was),
// and its button refusing without a shape calibration and, with one, opening the library report
// in the report viewer and filling the terse table.
#include "window/main_window.h"
#include "main_window_support.h"

#include "report/report_viewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

#include <cmath>
#include <string>

namespace mca {
namespace {

// Each test starts the window with the caesium library; showPanel starts online and opens the
// panel by its Analyze item.
class LibraryAnalysisPanelTest : public ::testing::Test, public gui_test::MainWindowApplication {
protected:
    LibraryAnalysisPanelTest() : MainWindowApplication(testing::kCaesiumLibrary) {}

    void showPanel() {
        ASSERT_TRUE(startOnline());
        item({"Analyze", "Library-based Analysis Panel"})->trigger();
    }
    // setText alone does not emit editingFinished, so the helper emits it to run the field's
    // command as leaving the field would.
    void type(const char* name, const char* text) {
        auto* field = child<QLineEdit>(name);
        field->setText(QString::fromUtf8(text));
        emit field->editingFinished();
    }
    // The shape is marked valid with an FWHM that grows as the square root of the channel: at
    // channel 662 it is 0.07 × 662 = 46.34 channels.
    void giveShape() {
        app.libraryAnalysis().setShape([] {
            PeakShapeModel shape;
            shape.valid = true;
            shape.fwhmAtChannel = [](double channel) { return 0.07 * std::sqrt(662.0 * channel); };
            return shape;
        });
    }
};

TEST_F(LibraryAnalysisPanelTest, TheAnalyzeMenuShowsThePanelWithTheSessionsSettings) {
    ASSERT_TRUE(startOnline());
    auto* panel = child<QWidget>("pnlLibraryAnalysis");
    EXPECT_FALSE(panel->isVisible());
    item({"Analyze", "Library-based Analysis Panel"})->trigger();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(item({"Analyze", "Library-based Analysis Panel"})->isChecked());
    // These are the session's settings as the panel first shows them: factor 3, yield 50 %, peak
    // 0.2 and primary 0.6.
    EXPECT_EQ(child<QLineEdit>("fltedtLibFactor")->text(), "3");
    EXPECT_EQ(child<QLineEdit>("fltedtCC")->text(), "50");
    EXPECT_EQ(child<QLineEdit>("fltPeakCC")->text(), "0.2");
    EXPECT_EQ(child<QLineEdit>("fltPriCC")->text(), "0.6");
    EXPECT_FALSE(child<QCheckBox>("chkQIDLib")->isChecked());
    // The terse table stays hidden until the terse switch is on.
    EXPECT_FALSE(child<QTableWidget>("grdTerse")->isVisible()) << "shown with Terse Report only";
    item({"Analyze", "Library-based Analysis Panel"})->trigger();
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(LibraryAnalysisPanelTest, FieldsAndSwitchesRunTheirCommandsAndABadValueIsShownBack) {
    showPanel();
    type("fltedtCC", "80");
    EXPECT_DOUBLE_EQ(app.libraryAnalysis().settings().yieldFractionPercent, 80);
    const std::size_t before = t.op.messages().size();
    // 120 is refused with one message; the setting keeps 80 and the field is written back to 80.
    type("fltedtCC", "120");
    EXPECT_EQ(t.op.messages().size(), before + 1);
    EXPECT_DOUBLE_EQ(app.libraryAnalysis().settings().yieldFractionPercent, 80);
    EXPECT_EQ(child<QLineEdit>("fltedtCC")->text(), "80");
    type("fltedtLibFactor", "4.5");
    EXPECT_DOUBLE_EQ(app.libraryAnalysis().settings().criticalLevelFactor, 4.5);
    child<QCheckBox>("chkFullReport")->click();
    child<QCheckBox>("chkQIDLib")->click();
    EXPECT_TRUE(app.libraryAnalysis().settings().fullReport);
    EXPECT_TRUE(app.libraryAnalysis().settings().qualitativeOnly);
    child<QCheckBox>("chkTerseLibAnalysis")->click();
    EXPECT_TRUE(child<QTableWidget>("grdTerse")->isVisible());
}

TEST_F(LibraryAnalysisPanelTest, TheButtonAsksForTheShapeCalibrationAndWithItShowsTheReport) {
    showPanel();
    // Thirty seconds on the test clock give the spectrum its counts; a calibration is added, but
    // no shape yet.
    click("btnStart");
    t.clock.advance(30000);
    click("btnStop");
    calibrateOneKeVPerChannel();
    click("btnLibraryAnalysis");
    ASSERT_FALSE(t.op.messages().empty());
    // Without a shape calibration the button only shows this message.
    EXPECT_EQ(t.op.messages().back(), kLibraryNeedsShapeCalibration);

    giveShape();
    child<QCheckBox>("chkTerseLibAnalysis")->click();
    std::string shown;
    // The report viewer opens modal, so this zero-delay timer, queued before the click, runs
    // inside its event loop, reads the first paragraph and closes the viewer so the click returns.
    QTimer::singleShot(0, [&shown] {
        if (auto* viewer = qobject_cast<gui::ReportViewer*>(QApplication::activeModalWidget())) {
            shown = viewer->report().paragraphs().front().text;
            viewer->close();
        }
    });
    click("btnLibraryAnalysis");
    EXPECT_EQ(shown, "TREL MCA: Library-Based ID and Activity Report");
    auto* terse = child<QTableWidget>("grdTerse");
    // With the terse switch on, the table gets two rows of three columns; the nuclide name is in
    // the third column.
    ASSERT_EQ(terse->rowCount(), 2);
    ASSERT_EQ(terse->columnCount(), 3);
    EXPECT_EQ(terse->item(0, 2)->text(), "Cs-137");
    EXPECT_EQ(terse->item(1, 1)->text(), "cpm");   // no efficiency calibration
}

}  // namespace
}  // namespace mca
