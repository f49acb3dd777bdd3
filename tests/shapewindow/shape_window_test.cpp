// The "Shape and Efficiency Calibration" window on an offline application with a synthetic source
// spectrum searched for peaks: it shows the session after each command, its controls and buttons
// run their commands, a chart double-click captures only while it is shown, and the captured
// peaks and sources make a calibration the chart draws.
#include "shape/shape_window.h"

#include "app/application.h"
#include "chart/chart_area.h"
#include "core/number_text.h"
#include "qtsupport/qt_test_application.h"
#include "support/simulated_application.h"
#include "support/synthetic_source_file.h"

#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <cstdlib>

namespace mca::gui {
namespace {

struct QtApp {
    QtApp() { qtTestApplication(); }
};

class ShapeWindowTest : public ::testing::Test, public QtApp, public testing::SimulatedApplication {
protected:
    ShapeWindowTest() : SimulatedApplication(testing::syntheticSourceLibrary()) {
        testing::SyntheticSetup setup;
        setup.seed = 5;
        testing::writeSyntheticSourceFile(spectrumFile, setup);
        EXPECT_TRUE(app.start({"-Offline"}));
        EXPECT_TRUE(app.loadSpectrum(1, spectrumFile));
        EXPECT_EQ(commands.run("FindPeaks"), CommandOutcome::Done);
        charts.refreshAll();
    }

    template <typename T>
    T* find(const QString& name) {
        T* widget = window.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    void open() {
        ASSERT_EQ(commands.run("AdvancedShapeCalibrate"), CommandOutcome::Done);
        window.showWindow();
    }
    // The found peak nearest an energy, as the capture list offers it.
    int foundPeakIndex(double keV) {
        auto* list = find<QComboBox>("cmbFoundPeak");
        int best = 0;
        double distance = 1e9;
        for (int i = 0; i < list->count(); ++i) {
            const double at = list->itemText(i).section(' ', 0, 0).toDouble();
            if (std::abs(at - keV) < distance) {
                distance = std::abs(at - keV);
                best = i;
            }
        }
        return best;
    }
    void choose(QComboBox* combo, const QString& item) {
        const int at = combo->findText(item);
        ASSERT_GE(at, 0) << item.toStdString();
        combo->setCurrentIndex(at);
        emit combo->activated(at);
        emit combo->textActivated(item);
    }
    void type(const QString& name, const QString& value) {
        auto* edit = find<QLineEdit>(name);
        edit->setText(value);
        emit edit->editingFinished();
    }
    // Captures the peak nearest `keV` into `slot` through the capture list and names its source.
    void captureWithSource(int slot, double keV, const char* nuclide, const QString& activity) {
        choose(find<QComboBox>("cmbPeakNumber"), QString::number(slot));
        find<QComboBox>("cmbFoundPeak")->setCurrentIndex(foundPeakIndex(keV));
        find<QPushButton>("btnCapturePeak")->click();
        choose(find<QComboBox>(QStringLiteral("cmbNuclide%1").arg(slot)), QString::fromLatin1(nuclide));
        type(QStringLiteral("fltedtActivity%1").arg(slot), activity);
    }

    std::filesystem::path spectrumFile = t.app() / "Spectra" / "sources.usf";
    ChartArea charts{app};
    ShapeWindow window{app, charts};
};

TEST_F(ShapeWindowTest, OpensThroughItsCommandWithItsCaptionsAndSlotOne) {
    open();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Shape and Efficiency Calibration");
    const std::pair<const char*, const char*> buttons[] = {{"btnShapeCal", "Shape Cal"},   {"btnClearAll", "Clear All"},
                                                           {"btnClearSelected", "Clear Selected"}, {"btnCancel", "Cancel"},
                                                           {"btnClose", "Close"},           {"btnReport", "Report..."}};
    for (const auto& [name, caption] : buttons) EXPECT_EQ(find<QPushButton>(name)->text(), caption);
    EXPECT_EQ(find<QComboBox>("cmbPeakNumber")->currentText(), "1");
    EXPECT_EQ(find<QComboBox>("cmbUnits")->count(), 8);
    EXPECT_EQ(find<QComboBox>("cmbUnits")->toolTip().toStdString(), kShapeUnitsHint);
    EXPECT_EQ(find<QComboBox>("cmbNuclide1")->count(), static_cast<int>(app.library().nuclideList().size()));
    EXPECT_GT(find<QComboBox>("cmbFoundPeak")->count(), 3);
    const QStringList views{"FWHM", "Left", "Right", "SD", "Width"};
    auto* selector = find<QComboBox>("cmbFwhmView");
    for (int i = 0; i < views.size(); ++i) EXPECT_EQ(selector->itemText(i), views[i]);
    EXPECT_EQ(find<QRadioButton>("rbEff")->text(), "Eff");
}

TEST_F(ShapeWindowTest, ADoubleClickCapturesOnlyWhileTheWindowIsShown) {
    const FoundPeak& cs = app.peaks().analysis().peaks.front();
    window.chartDoubleClicked(*cs.centroidChannel);   // not shown: the command is refused
    EXPECT_FALSE(app.shape().working().slotUsed(1));
    open();
    window.chartDoubleClicked(*cs.centroidChannel);
    ASSERT_TRUE(app.shape().working().slotUsed(1));
    EXPECT_EQ(find<QLabel>("lblSlotField0")->text().toStdString(), app.shape().working().cell(1, shape_field::kChannel));
    EXPECT_TRUE(find<QLabel>("lblCentroidEnergy")->text().startsWith("Centroid energy = "));
    EXPECT_TRUE(find<QLabel>("lblFwhm")->text().startsWith("FWHM = "));
    // The capture's baseline and its Gaussian outline stand on chart 1.
    EXPECT_GT(window.spectrumMarks().tracePoints(), 5);
    EXPECT_GT(window.spectrumMarks().outlinePoints(), 5);
    if (const char* folder = std::getenv("MCA_SHAPE_PICTURES")) {
        charts.resize(1366, 600);
        charts.grab().save(QString::fromLocal8Bit(folder) + "/capture-marks.png");
    }

    // Between peaks nothing is found, and the operator hears so; the slot keeps its peak.
    window.chartDoubleClicked(1);
    EXPECT_EQ(t.op.messages().back(), kCaptureFoundNoPeak);
    EXPECT_TRUE(app.shape().working().slotUsed(1));

    // On an energy axis the position is an energy: the same peak, by its keV, into slot 2.
    ASSERT_EQ(commands.run("XAxis", {"keV"}), CommandOutcome::Done);
    choose(find<QComboBox>("cmbPeakNumber"), "2");
    window.chartDoubleClicked(*cs.centroidKeV);
    EXPECT_EQ(app.shape().working().cell(2, shape_field::kChannel), app.shape().working().cell(1, shape_field::kChannel));

    find<QPushButton>("btnClose")->click();
    EXPECT_FALSE(app.shape().shown());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.spectrumMarks().tracePoints(), 0);
    EXPECT_EQ(window.spectrumMarks().outlinePoints(), 0);
    // Hidden, another peak's position changes nothing.
    const ShapeTable before = app.shape().working().table;
    window.chartDoubleClicked(*app.peaks().analysis().peaks.back().centroidKeV);
    EXPECT_EQ(app.shape().working().table, before);
}

TEST_F(ShapeWindowTest, TheSourceControlsRunTheirCommands) {
    open();
    captureWithSource(1, 661.657, "Cs-137", "1000");
    const SourceEntry& e = app.shape().entry(1);
    EXPECT_EQ(e.nuclide, "Cs-137");
    EXPECT_EQ(e.certifiedActivity, "1000");
    EXPECT_EQ(find<QComboBox>("cmbLine1")->currentText().toStdString(), e.line);
    EXPECT_EQ(find<QLineEdit>("fltedtApplied1")->text(), "1000");   // no decay: the certified activity

    auto* date = find<QDateTimeEdit>("dtpCertDate1");
    date->setDateTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    emit date->editingFinished();
    EXPECT_EQ(app.shape().entry(1).certificateDate, "2020-01-02 03:04:05");
    find<QCheckBox>("chkDecay1")->click();
    EXPECT_TRUE(app.shape().entry(1).decayCorrection);
    EXPECT_FALSE(find<QLabel>("lblHalfLife1")->text().isEmpty());
    EXPECT_EQ(find<QLineEdit>("fltedtApplied1")->text().toStdString(), app.shape().entry(1).appliedActivity);
    type("fltedtApplied1", "900");
    EXPECT_EQ(app.shape().entry(1).appliedActivity, "900");

    choose(find<QComboBox>("cmbUnits"), "Bq");
    EXPECT_EQ(app.shape().units(), "Bq");
    choose(find<QComboBox>("cmbWidthModel"), "Energy");
    EXPECT_EQ(app.shape().widthModel(), ShapeWidthModel::Energy);
}

TEST_F(ShapeWindowTest, ShapeCalMakesACalibrationTheChartDraws) {
    open();
    find<QRadioButton>("rbEff")->click();
    t.op.answers = {Answer::Yes};
    find<QPushButton>("btnClearAll")->click();
    EXPECT_EQ(t.op.questions().back(), kShapeClearAllQuestion);
    choose(find<QComboBox>("cmbUnits"), "Bq");
    int slot = 0;
    for (const auto& line : testing::syntheticSourceLines()) {
        if (++slot > 3) break;
        captureWithSource(slot, line.energyKeV, line.nuclide, QString::fromStdString(formatFull(line.activityBq)));
    }
    EXPECT_FALSE(find<QLabel>("lblCentroidEnergy")->text().isEmpty());
    find<QPushButton>("btnShapeCal")->click();
    ASSERT_TRUE(app.shape().valid());
    // The slots were compacted: the read-outs of the last capture no longer name a slot's peak.
    EXPECT_TRUE(find<QLabel>("lblCentroidEnergy")->text().isEmpty());
    EXPECT_EQ(window.spectrumMarks().outlinePoints(), 0);
    EXPECT_TRUE(find<QLabel>("lblEquations")->text().contains("(red)"));
    auto* plot = find<QCustomPlot>("chtShapeCal");
    EXPECT_EQ(plot->graph(0)->dataCount(), 3);   // the three efficiencies
    EXPECT_GT(plot->graph(1)->dataCount(), 1000);
    EXPECT_EQ(plot->xAxis->label(), "Energy (keV)");
    find<QRadioButton>("rbFwhm")->click();
    EXPECT_EQ(plot->xAxis->label(), "Channel");

    if (const char* folder = std::getenv("MCA_SHAPE_PICTURES")) {
        window.resize(1340, 700);
        window.grab().save(QString::fromLocal8Bit(folder) + "/shape-window.png");
    }

    // "Clear Selected" asks about the selected slot and, answered No, keeps it.
    t.op.answers = {Answer::No};
    find<QPushButton>("btnClearSelected")->click();
    EXPECT_EQ(t.op.questions().back(), "This will completely clear all data for peak #3.  Are you sure you want to do this?");
    EXPECT_TRUE(app.shape().working().slotUsed(3));
    // "Cancel" brings back the table of the showing (the empty one) and closes.
    find<QPushButton>("btnCancel")->click();
    EXPECT_FALSE(app.shape().shown());
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(app.shape().working().slotUsed(1));
}

}  // namespace
}  // namespace mca::gui
