// The "FWHM and Shape Calibration" window on an offline application with one Cs-137-like peak:
// a double-click on the chart measures through the command, the controls follow the session, and
// every control runs its command; the report picture reaches the clipboard as PNG bytes.
#include "shape/resolution_window.h"

#include "app/application.h"
#include "chart/chart_area.h"
#include "chart/spectrum_chart.h"
#include "qtsupport/qt_test_application.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace mca::gui {
namespace {

// Each test gets a fresh offline application whose chart 1 holds one Gaussian peak on a sloping
// background, and whose energy calibration has k = 0.5, so channel 1323 reads as 661.5 keV.
class ResolutionWindowTest : public ::testing::Test {
protected:
    ResolutionWindowTest() {
        w().state.edition = *editionFromTitle("TREL MCA");
        w().state.realTime = 300;
        w().screen.elapsedTime = "300";
        // The centroid label and the keV axis both follow k = 0.5: 1323 × 0.5 = 661.5.
        EnergyCalibration& c = app.energyCalibration();
        c.pointCount = 2;
        c.k = 0.5;
        c.linearQuality = 1;
        c.linearValid = true;
        auto& counts = w().session(1).spectrum.counts;
        // Each channel holds a background that falls from 40 counts at channel 0 to 32 at channel
        // 1000, plus a Gaussian of area 40000 and sigma 19 channels centred at 1323.3, rounded to
        // whole counts. The Gaussian's top is 40000 / 47.6 ≈ 840 counts.
        for (std::size_t i = 0; i < counts.size(); ++i) {
            const double d = static_cast<double>(i) - 1323.3;
            counts[i] = std::round(40.0 * (1 - static_cast<double>(i) / 5000) +
                                   40000 / (19 * std::sqrt(2 * std::numbers::pi)) * std::exp(-d * d / (2 * 19.0 * 19.0)));
        }
        // The charts are refreshed once the counts are filled in, before any test opens the
        // window.
        charts.refreshAll();
    }

    Workstation& w() { return app.workstation(); }
    template <typename T>
    T* find(const char* name) {
        // Looks a child up by object name. EXPECT_NE records a failure that names the missing
        // widget, and unlike an ASSERT it can stand in a function that returns a value.
        T* widget = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void open() {
        // The ShapeCalibrate command opens the session and must report Done; only then is the
        // window shown.
        ASSERT_EQ(app.commands().run("ShapeCalibrate"), CommandOutcome::Done);
        window.showWindow();
    }

    // This member is declared first, so by member order the Qt test application exists before the
    // workstation, application, chart area and window are built.
    struct QtApp {
        QtApp() { qtTestApplication(); }
    } qt;
    testing::TestWorkstation t;
    HeadlessFrontEnd frontEnd;
    // The test workstation's clock, operator, desktop and ports back the application; the copy
    // buttons leave their clipboard text and images in t.desktop.
    Application app{Platform{t.clock, t.clock, t.clock, t.op, t.desktop, t.ports}, "TREL MCA", t.app(), frontEnd};
    ChartArea charts{app};
    ResolutionWindow window{app, charts};
};

TEST_F(ResolutionWindowTest, ADoubleClickMeasuresAndEnablesTheControls) {
    open();
    EXPECT_EQ(window.windowTitle(), "FWHM and Shape Calibration");
    // Before any measurement, Shape Cal and the sums box are disabled, while the sums box already
    // stands checked.
    EXPECT_FALSE(find<QPushButton>("btnShapeCal")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>("chkSums")->isEnabled());
    EXPECT_TRUE(find<QCheckBox>("chkSums")->isChecked());
    // A double-click three channels left of the peak still settles the centroid on 1323, the
    // channel that holds the synthetic centre 1323.3.
    window.chartDoubleClicked(1320);
    EXPECT_EQ(app.resolution().state().centroid, 1323);
    EXPECT_TRUE(find<QPushButton>("btnShapeCal")->isEnabled());
    EXPECT_TRUE(find<QLabel>("lblCentroid")->text().startsWith("Centroid energy = 661.500 keV"));
    EXPECT_TRUE(find<QLabel>("lblResolution")->text().startsWith("Resolution = "));
    EXPECT_EQ(find<QLineEdit>("fltedtSqrtToFwhm")->text().toStdString(), app.resolution().sqrtToFwhmText());

    // A picture of the window is saved only when MCA_SHAPE_PICTURES names a folder.
    if (const char* folder = std::getenv("MCA_SHAPE_PICTURES")) {
        window.resize(1366, 740);
        window.grab().save(QString::fromLocal8Bit(folder) + "/resolution-window.png");
    }
}

TEST_F(ResolutionWindowTest, EveryControlRunsItsCommand) {
    open();
    window.chartDoubleClicked(1323);
    // The edit mirrors the session after a spin button runs its command.
    find<QPushButton>("spdbtnWiderLarge")->click();
    EXPECT_EQ(find<QLineEdit>("fltedtFwhmToPeak")->text(), "3.6");
    // The small narrowing step takes 0.01 off the 3.6 shown above, so the session's own text reads
    // 3.59.
    find<QPushButton>("spdbtnNarrowerSmall")->click();
    EXPECT_EQ(app.resolution().fwhmToPeakText(), "3.59");
    // The sums box starts checked, so one click turns the session's sums option off.
    find<QCheckBox>("chkSums")->click();
    EXPECT_FALSE(app.resolution().options().sums);
    QLineEdit* w = find<QLineEdit>("fltedtFwhmToPeak");
    w->setText("4");
    // setText alone does not emit editingFinished, so the test emits it to commit the typed 4
    // through the command.
    emit w->editingFinished();
    EXPECT_EQ(app.resolution().fwhmToPeakText(), "4");
    // Shape Cal stores the session's FWHM-to-peak value in selected detector record 1.
    find<QPushButton>("btnShapeCal")->click();
    EXPECT_EQ(SelectedRecord(app.detectors(), 1)[field::kFwhmToPeak], "4");

    find<QPushButton>("btnCopyText")->click();
    // The text report begins with its title line, ended by CR LF.
    EXPECT_TRUE(t.desktop.clipboardText.starts_with("TREL Resolution Report\r\n")) << t.desktop.clipboardText;
    find<QPushButton>("btnCopyReport")->click();
    // Both pictures begin with the PNG signature. Their differing sizes show that the spectrum
    // copy replaced the report picture rather than repeating it.
    EXPECT_TRUE(t.desktop.clipboardImage.starts_with("\x89PNG")) << t.desktop.clipboardImage.size();
    const std::size_t report = t.desktop.clipboardImage.size();
    find<QPushButton>("btnCopySpectrum")->click();
    EXPECT_TRUE(t.desktop.clipboardImage.starts_with("\x89PNG"));
    EXPECT_NE(t.desktop.clipboardImage.size(), report);

    // Hiding the window clears the session's shown state and disables its controls.
    window.hide();
    EXPECT_FALSE(app.resolution().shown());
    EXPECT_FALSE(app.resolution().controlsEnabled());
}

// The region trace and the three bars stand on chart 1 while the window shows a measurement, at
// channels or at energies as the axis reads, and go with the window.
TEST_F(ResolutionWindowTest, TheMeasurementIsMarkedOnTheSpectrumChart) {
    open();
    const SpectrumMarksOverlay& marks = window.spectrumMarks();
    EXPECT_EQ(marks.tracePoints(), 0);   // nothing measured yet
    window.chartDoubleClicked(1323);
    const ResolutionState& s = app.resolution().state();
    // The trace has one point per channel of the region, both ends included: a region from 1300 to
    // 1346 would give 47 points.
    EXPECT_EQ(marks.tracePoints(), s.regionRight - s.regionLeft + 1);
    EXPECT_EQ(marks.bars(), 3);
    QCustomPlot& plot = *charts.chart(1)->plot();
    const auto lastKey = [&plot] {
        // The bars are the last graph on chart 1's plot; constEnd() - 2 steps back to the
        // second-to-last point.
        const QCPGraph* bars = plot.graph(plot.graphCount() - 1);
        return (bars->data()->constEnd() - 2)->key;   // the centroid bar
    };
    EXPECT_DOUBLE_EQ(lastKey(), 1323);
    charts.showXAxisAsKeV();
    // After the axis switches to keV, the same bar stands at 1323 × 0.5 = 661.5.
    EXPECT_DOUBLE_EQ(lastKey(), 661.5);
    if (const char* folder = std::getenv("MCA_SHAPE_PICTURES")) {
        charts.resize(1366, 600);
        charts.grab().save(QString::fromLocal8Bit(folder) + "/resolution-marks.png");
    }

    // Hiding the window takes the trace and all three bars off the chart.
    window.hide();
    EXPECT_EQ(marks.tracePoints(), 0);
    EXPECT_EQ(marks.bars(), 0);
}

}  // namespace
}  // namespace mca::gui
