// The ROI efficiency panel over an online application calibrated at one keV per channel with a
// two-ROI set loaded: it opens on ROI 1 with its choices locked until Allow Edit, lists the chosen
// nuclide's gamma lines, shows the activity's dpm value, locks the activity of an unknown ROI, and
// after "R&OI Eff. Cal!" shows the ROI's efficiency and offers the report. Everything it shows is
// read back from the efficiency session after each control's command.
#include "roi/roi_efficiency_panel.h"

#include "app/application.h"
#include "core/number_text.h"
#include "qtsupport/qt_test_application.h"
#include "roi/roi_file.h"
#include "support/simulated_application.h"
#include "support/synthetic_sources.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <filesystem>

namespace mca::gui {
namespace {

namespace col = efficiency_column;

// Listed as a base before SimulatedApplication, so qtTestApplication() runs before the simulated
// application and the panel widget are built, because base classes are constructed in declaration
// order.
struct QtApp {
    QtApp() { qtTestApplication(); }
};

class RoiEfficiencyPanelTest : public ::testing::Test, public QtApp, public testing::SimulatedApplication {
protected:
    // At one keV per channel the ROI energies are also their channels, so ROI 1 covers channels
    // 640 to 680 and ROI 2 covers 1150 to 1200.
    RoiEfficiencyPanelTest() : SimulatedApplication(testing::syntheticSourceLibrary()) {
        EXPECT_TRUE(startOnline());
        calibrateOneKeVPerChannel();
        RoiSet set;
        set.slot(1) = {"1", "Cs", "", "", "640", "680", "", "", ""};
        set.slot(2) = {"2", "Co", "", "", "1150", "1200", "", "", ""};
        const std::filesystem::path file = t.app() / "CalFiles" / "Lab.roi";
        saveRoiSetFile(file, set);
        // The set is loaded through the command the menu uses, so the ROI session holds it as a
        // named set before the panel opens.
        EXPECT_EQ(commands.run("LoadRoiFile", {file.string()}), CommandOutcome::Done);
        auto& counts = w().session(1).spectrum.counts;
        // A flat spectrum of one count per channel, with 100 in each of the 41 channels of ROI 1,
        // gives ROI 1 a clear peak above the background for the efficiency calibration.
        std::fill(counts.begin(), counts.end(), 1.0);
        for (int ch = 640; ch <= 680; ++ch) counts[static_cast<std::size_t>(ch)] = 100.0;
        w().state.realTime = 60;
        // ROI 2 is selected before the panel opens, so the test that expects the panel on ROI 1
        // shows that opening the panel moves the selection to ROI 1.
        commands.run("SelectRoi", {"2"});
        EXPECT_EQ(commands.run("RoiEfficiencyPanel"), CommandOutcome::Done);
        // The panel is refreshed after it is shown so its controls are read from the efficiency
        // session before any test inspects them.
        panel.show();
        panel.refresh();
    }

    // Reports a missing widget by its object name, so a renamed control shows up as a named
    // failure.
    template <typename T>
    T* find(const char* name) {
        T* widget = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // setCurrentIndex alone does not emit textActivated, which Qt emits only on user interaction,
    // so the signal is emitted by hand to reach the panel's handler as a real choice would.
    void choose(const char* name, const QString& item) {
        auto* combo = find<QComboBox>(name);
        const int at = combo->findText(item);
        ASSERT_GE(at, 0) << item.toStdString();
        combo->setCurrentIndex(at);
        emit combo->textActivated(item);
    }
    // setText does not emit editingFinished, so it is emitted by hand, as when the user leaves the
    // field, which is when the panel stores the value.
    void type(const char* name, const QString& value) {
        auto* edit = find<QLineEdit>(name);
        edit->setText(value);
        emit edit->editingFinished();
    }
    bool enabled(const char* name) { return find<QWidget>(name)->isEnabled(); }
    const RoiEfficiencySession& session() { return app.roiEfficiency(); }

    // Declared last, so it is built after the application in the base class that it reads.
    RoiEfficiencyPanel panel{app};
};

TEST_F(RoiEfficiencyPanelTest, OpensOnRoiOneWithItsChoicesLockedUntilAllowEdit) {
    EXPECT_EQ(find<QSpinBox>("intedtEffRoiNumber")->value(), 1);
    EXPECT_EQ(find<QLineEdit>("edtEffRoiName")->text(), QStringLiteral("Cs"));
    auto* units = find<QComboBox>("cmbEffUnits");
    ASSERT_EQ(units->count(), 8);
    EXPECT_EQ(units->itemText(2), QStringLiteral("µCi"));
    EXPECT_EQ(units->itemText(7), QStringLiteral("GBq"));
    EXPECT_EQ(find<QComboBox>("cmbEffNuclide")->count(), static_cast<int>(app.library().nuclideList().size()));
    const std::pair<const char*, const char*> captions[] = {
        {"btnEffCancel", "Cancel"}, {"btnRoiEffCal", "R&OI Eff. Cal!"}, {"btnEffReport", "Re&port..."}};
    for (const auto& [name, caption] : captions) EXPECT_EQ(find<QPushButton>(name)->text(), QString::fromUtf8(caption));

    // These are the controls that Allow Edit governs. Cancel waits for an edit and Report waits
    // for a calibration, so those two stay disabled after Allow Edit.
    const char* const locked[] = {"cmbEffNuclide", "cmbEffLine", "fltedtEffActivity", "cmbEffUnits", "chkEffUnknown",
                                  "btnRoiEffCal", "btnEffCancel", "btnEffReport"};
    for (const char* name : locked) EXPECT_FALSE(enabled(name)) << name;
    find<QCheckBox>("chkEffAllowEdit")->click();
    EXPECT_TRUE(session().allowEdit());
    for (const char* name : locked) {
        const bool stillLocked = std::string(name) == "btnEffCancel" || std::string(name) == "btnEffReport";
        EXPECT_EQ(enabled(name), !stillLocked) << name;
    }
    // A second click turns Allow Edit off again and locks the choices.
    find<QCheckBox>("chkEffAllowEdit")->click();
    EXPECT_FALSE(enabled("cmbEffNuclide"));
}

TEST_F(RoiEfficiencyPanelTest, ChoicesAndTheActivityGoToTheSelectedRoisRecord) {
    find<QCheckBox>("chkEffAllowEdit")->click();
    choose("cmbEffNuclide", QStringLiteral("Co-60"));
    EXPECT_EQ(session().cell(1, col::kNuclide), "Co-60");
    auto* lines = find<QComboBox>("cmbEffLine");
    ASSERT_EQ(lines->count(), 2);
    EXPECT_EQ(lines->itemText(0), QStringLiteral("1173 keV @ 99.85%"));
    // The current index is -1 so no line is stored until one is chosen.
    EXPECT_EQ(lines->currentIndex(), -1);   // a new nuclide's line is still to be chosen
    choose("cmbEffLine", QStringLiteral("1332 keV @ 99.98%"));
    EXPECT_EQ(session().cell(1, col::kLine), "1332 keV @ 99.98%");
    EXPECT_TRUE(enabled("btnEffCancel"));

    choose("cmbEffUnits", QStringLiteral("kBq"));
    type("fltedtEffActivity", QStringLiteral("2"));
    // 2 kBq is 2000 disintegrations per second, and times 60 that gives 120000 dpm.
    EXPECT_EQ(session().cell(1, col::kDpm), "120000");
    EXPECT_EQ(find<QLabel>("lblEffDpm")->text(), QStringLiteral("= 120000 dpm"));

    // ROI 2 shows its own, empty record.
    find<QSpinBox>("intedtEffRoiNumber")->setValue(2);
    EXPECT_EQ(app.rois().selected(), 2);
    EXPECT_EQ(find<QLineEdit>("edtEffRoiName")->text(), QStringLiteral("Co"));
    EXPECT_EQ(find<QComboBox>("cmbEffNuclide")->currentIndex(), -1);
    EXPECT_EQ(find<QLineEdit>("fltedtEffActivity")->text(), QString());
    EXPECT_EQ(find<QLabel>("lblEffDpm")->text(), QString());
    // Marking the ROI as unknown stores "1" and locks the activity and its unit, because an
    // unknown activity has no value to enter.
    find<QCheckBox>("chkEffUnknown")->click();
    EXPECT_EQ(session().cell(2, col::kUnknown), "1");
    EXPECT_FALSE(enabled("fltedtEffActivity"));
    EXPECT_FALSE(enabled("cmbEffUnits"));

    // Cancel re-reads the stored file: there is none yet, so every record empties.
    find<QPushButton>("btnEffCancel")->click();
    // With no efficiency file saved yet, Cancel re-reads nothing and clears the nuclide that was
    // chosen for ROI 1.
    EXPECT_EQ(session().cell(1, col::kNuclide), "");
    EXPECT_FALSE(find<QCheckBox>("chkEffUnknown")->isChecked());
    EXPECT_FALSE(enabled("btnEffCancel"));
}

TEST_F(RoiEfficiencyPanelTest, ACalibrationShowsTheEfficiencyAndOffersTheReport) {
    find<QCheckBox>("chkEffAllowEdit")->click();
    choose("cmbEffUnits", QStringLiteral("Bq"));
    // Each of the two ROIs gets its nuclide's first line and 1000 Bq, which is 60000 dpm, so the
    // calibration has a known activity for every ROI with counts.
    for (const auto& [slot, nuclide] : {std::pair{1, "Cs-137"}, {2, "Co-60"}}) {
        find<QSpinBox>("intedtEffRoiNumber")->setValue(slot);
        choose("cmbEffNuclide", QString::fromLatin1(nuclide));
        find<QComboBox>("cmbEffLine")->setCurrentIndex(0);
        emit find<QComboBox>("cmbEffLine")->textActivated(find<QComboBox>("cmbEffLine")->itemText(0));
        type("fltedtEffActivity", QStringLiteral("1000"));
    }
    find<QPushButton>("btnRoiEffCal")->click();
    // On failure, the last operator message is printed to show why no efficiency was produced.
    ASSERT_TRUE(app.rois().set().efficiencyAvailable) << (t.op.messages().empty() ? "" : t.op.messages().back());
    EXPECT_EQ(find<QSpinBox>("intedtEffRoiNumber")->value(), 1);
    const std::string shown = find<QLineEdit>("edtRoiEfficiency")->text().toStdString();
    EXPECT_EQ(shown, session().efficiencyText(1));
    ASSERT_TRUE(parseFloat(session().cell(1, col::kRoiEfficiency)));
    // The efficiency is stored as a fraction and shown as a percentage with six significant
    // digits, so a stored 0.05 shows as "5%".
    EXPECT_EQ(shown, formatGeneral(*parseFloat(session().cell(1, col::kRoiEfficiency)) * 100, 6) + "%");
    // A successful calibration turns Allow Edit off, so the choices are locked again.
    EXPECT_FALSE(find<QCheckBox>("chkEffAllowEdit")->isChecked());
    EXPECT_FALSE(enabled("cmbEffNuclide"));
    ASSERT_TRUE(enabled("btnEffReport"));
    find<QPushButton>("btnEffReport")->click();
    // The report opens through the front end, which records the name of each window it shows.
    EXPECT_EQ(frontEnd.windowsShown.back(), "RoiEfficiencyReport");
}

}  // namespace
}  // namespace mca::gui
