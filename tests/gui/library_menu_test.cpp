// The Library menu, the nuclide panel and the "Nuclide Data" window in the main window: the menu's
// items, the selected nuclide's lines drawn over an energy-calibrated spectrum (at the channel or
// the energy by axis mode, labelled on request), and the data window following the selection.
#include "window/main_window.h"
#include "main_window_support.h"

#include "chart/chart_area.h"
#include "chart/spectrum_chart.h"
#include "library/nuclide_data_window.h"


#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mca {
namespace {

// The library the workstation ships for this edition.
std::string shippedLibrary() {
    // The path is taken relative to this source file; the file is read as bytes, and a file that
    // cannot be opened gives an empty string.
    const auto path = std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "data" / "Library" / "TREL.lib";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LibraryMenuTest : public ::testing::Test, public gui_test::MainWindowApplication {
protected:
    // The window is built over the shipped library instead of a test library, so its nuclides and
    // lines are the real ones.
    LibraryMenuTest() : MainWindowApplication(shippedLibrary()) {}

    // setCurrentIndex alone does not emit textActivated, so the helper emits it to run the
    // selection as a click in the list would.
    void chooseNuclide(const char* name) {
        auto* combo = child<QComboBox>("cmbNuclide");
        const int index = combo->findText(QString::fromUtf8(name));
        ASSERT_GE(index, 0) << name;
        combo->setCurrentIndex(index);
        emit combo->textActivated(combo->currentText());
    }
    // The points of chart 1's isotope-line layer, one per line that is drawn.
    QVector<QPointF> lines() { return window.charts().chart(1)->layerPoints(ChartLayer::IsotopeLines); }
};

TEST_F(LibraryMenuTest, TheLibraryMenuOffersItsCommandsInOrder) {
    QAction* menu = item({"&Library"});
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    // Separators are skipped and the captions keep their "&" marks, so both order and mnemonics
    // are checked.
    for (QAction* a : menu->menu()->actions()) {
        if (!a->isSeparator()) captions << a->text();
    }
    EXPECT_EQ(captions, (QStringList{"&Load Library...", "Refresh Library", "&Open Library Editor...", "Nuclide Data",
                                     "Show Isotope &Lines"}));
    EXPECT_TRUE(item({"Library", "Show Isotope Lines"})->isCheckable());
    EXPECT_NE(item({"Colors", "Isotope Lines Color..."}), nullptr);
}

TEST_F(LibraryMenuTest, TheSelectedNuclidesLinesStandOverTheCalibratedSpectrum) {
    acquireTwentySeconds();
    // Before any choice the combo shows the session's first nuclide.
    EXPECT_EQ(child<QComboBox>("cmbNuclide")->currentText().toStdString(), app.librarySession().nuclides().front());
    chooseNuclide("Cs-137");
    auto* show = child<QPushButton>("btnShowLines");
    EXPECT_EQ(show->text(), "Show");
    show->click();
    EXPECT_EQ(show->text(), "Hide");
    EXPECT_TRUE(item({"Library", "Show Isotope Lines"})->isChecked());
    EXPECT_TRUE(lines().isEmpty());   // no energy calibration yet

    // After the caesium calibration Cs-137 gives one line, placed at the channel of 661.657 keV
    // for the current channel count, with its height checked as given.
    gui_test::calibrateOnTheCaesiumLines(window);
    window.refreshView();
    ASSERT_EQ(lines().size(), 1);
    const EnergyCalibration& cal = app.energyCalibration();
    EXPECT_NEAR(lines()[0].x(), KeVToChannel(cal, 661.657, app.workstation().state.channelCount), 1e-9);
    EXPECT_NEAR(lines()[0].y(), 84.99, 1e-9);
    // The isotope lines are drawn in red.
    EXPECT_EQ(window.charts().chart(1)->layerColour(ChartLayer::IsotopeLines), QColor(255, 0, 0));

    // With labels on and the axis in keV, the line's x becomes the energy itself and its label is
    // the energy text shown in the list.
    child<QCheckBox>("chkLabels")->click();
    trigger({"Display", "Show X Axis as Energy (keV)"});
    ASSERT_EQ(lines().size(), 1);
    EXPECT_NEAR(lines()[0].x(), 661.657, 1e-9);
    EXPECT_EQ(window.charts().chart(1)->isotopeLineLabels(), QStringList{QStringLiteral("661.657³")});

    // A screenshot is kept only when MCA_SCREENSHOT_DIR is set.
    if (const char* dir = std::getenv("MCA_SCREENSHOT_DIR")) {
        QTest::qWait(50);
        window.grab().save(QString::fromUtf8(dir) + "/isotope_lines.png");
    }

    // The menu item and the Show button share one state: unchecking the item removes the lines and
    // sets the button back to "Show".
    trigger({"Library", "Show Isotope Lines"});
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(show->text(), "Show");
}

TEST_F(LibraryMenuTest, TheNuclideDataWindowFollowsTheSelection) {
    acquireTwentySeconds();
    chooseNuclide("Co-60");
    trigger({"Library", "Nuclide Data"});
    auto* data = window.findChild<gui::NuclideDataWindow*>();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->isVisible());
    EXPECT_EQ(data->windowTitle(), "Nuclide Data");
    EXPECT_EQ(child<QLabel>("lblNuclide")->text(), "Co-60");
    // The half-life label is filled from the selected nuclide's library entry.
    EXPECT_EQ(child<QLabel>("lblHalfLife")->text(), QString::fromUtf8("T½: 5.2711 years"));
    auto* grid = child<QTableWidget>("grdLines");
    // Co-60 gives two rows, listed in ascending energy order.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Energy (keV)");
    EXPECT_EQ(grid->item(0, 0)->text(), QString::fromUtf8("1173.228²"));
    EXPECT_EQ(grid->item(1, 0)->text(), QString::fromUtf8("1332.492¹"));

    // Choosing another nuclide updates the open window in place: name and rows follow without
    // reopening it.
    chooseNuclide("Cs-137");
    EXPECT_EQ(child<QLabel>("lblNuclide")->text(), "Cs-137");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), QString::fromUtf8("661.657³"));

    if (const char* dir = std::getenv("MCA_SCREENSHOT_DIR")) {
        QTest::qWait(50);
        data->grab().save(QString::fromUtf8(dir) + "/nuclide_data.png");
    }
}

}  // namespace
}  // namespace mca
