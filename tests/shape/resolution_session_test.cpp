// The resolution window's session: showing and hiding with the stored options, "Shape Cal" into
// the detector record, the width buttons, and the report texts and clipboard copies.
#include "shape/resolution_session.h"

#include "core/number_text.h"
#include "core/settings_store.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace mca {
namespace {

// Fixture for the resolution session, with one spectrum, calibration, detector record and report
// header that the session reads through its sources.
class ResolutionWindow : public ::testing::Test {
protected:
    // A Gaussian of FWHM 30 channels and area 40000 at channel 1324, on 20 counts per channel; at
    // 0.5 keV per channel that is a 15 keV width at 662 keV.
    ResolutionWindow() : counts(4096, 20.0) {
        w.state.edition = *editionFromTitle("TREL MCA");
        const double sigma = 30 / 2.3548200450309493;
        for (int i = 0; i < 4096; ++i) {
            const double z = (i - 1324) / sigma;
            counts[static_cast<std::size_t>(i)] += 40000 / (sigma * std::sqrt(2 * std::numbers::pi)) * std::exp(-z * z / 2);
        }
        calibration.pointCount = 2;
        calibration.k = 0.5;
        calibration.linearQuality = 1;
        calibration.linearValid = true;
        record[field::kName] = "NaI";
        record[field::kSerial] = "D-7";
        record[field::kDescription] = "2x2";
        record[field::kCableLength] = "10";
        record[field::kCableUnits] = "ft.";
        record[field::kHighVoltage] = "800";
        record[field::kThreshold] = "20";
        // Coarse gain 15 and fine gain 1.25 give the header's overall gain of 18.750; 60.5 seconds
        // gives 60.5 / 60 = 1.008 minutes.
        header.edition = w.state.edition;
        header.instrumentSerial = "212345";
        header.operatingVoltage = "800";
        header.threshold = "20";
        header.coarseGainText = "15";
        header.fineGainFactor = 1.25;
        header.elapsedSecondsText = "60.5";
        header.elapsedSeconds = 60.5;
    }

    // Each lambda reads the fixture's members when called, not when built, so a test can change
    // counts or calibration after the session exists. The detector source returns a reference, so
    // the session's writes land in `record`. The fourth source is left empty here.
    ResolutionSources sources() {
        return {[this] {
                    ResolutionInput in;
                    in.counts = counts;
                    in.calibration = calibration;
                    return in;
                },
                [this]() -> DetectorRecord& { return record; }, [this] { return header; }, {}};
    }

    testing::TestWorkstation t;
    Workstation& w = *t;
    std::vector<double> counts;
    EnergyCalibration calibration;
    DetectorRecord record;
    ReportHeaderInputs header;
    // Declared last because members are built in declaration order: `w` and the members that
    // `sources()` captures must exist before the session takes them.
    ResolutionSession session{w, sources()};
};

TEST_F(ResolutionWindow, OpeningNeedsAnEnergyCalibration) {
    // Reaches the session through the input lambda at the time `open()` calls it.
    calibration.linearValid = false;
    EXPECT_FALSE(session.open());
    EXPECT_EQ(t.op.messages().back(), kResolutionNeedsEnergyCal);
    EXPECT_FALSE(session.shown());
    // The same sources plus a fourth one that returns true: `open()` refuses with a different
    // message even though the calibration is valid.
    ResolutionSession withEnergyCalOpen{w, {sources().input, sources().detector, sources().header, [] { return true; }}};
    EXPECT_FALSE(withEnergyCalOpen.open());
    EXPECT_EQ(t.op.messages().back(), kResolutionNeedsClosedEnergyCal);
}

TEST_F(ResolutionWindow, ShowingFillsEmptyMultipliersAndHidingKeepsTheOptions) {
    ASSERT_TRUE(session.open());
    // Opening writes the multipliers into the empty detector record: 1 and 3.5.
    EXPECT_EQ(record[field::kSqrtToFwhm], "1");
    EXPECT_EQ(record[field::kFwhmToPeak], "3.5");
    EXPECT_EQ(session.fwhmToPeakText(), "3.5");
    EXPECT_FALSE(session.controlsEnabled());
    ResolutionReportOptions options = session.options();
    EXPECT_EQ(options, ResolutionReportOptions{});
    options.sums = false;
    // A CRLF and a backslash check that the comment survives the trip through the settings store.
    options.commentText = "Line one\r\nLine \\two";
    session.setOptions(options);
    session.hide();
    EXPECT_EQ(readSetting(w, "chkSums", ""), "0");
    // A fresh session on the same workstation reads back the options that `hide()` stored.
    ResolutionSession again{w, sources()};
    again.show();
    EXPECT_EQ(again.options(), options);
}

TEST_F(ResolutionWindow, MeasuringEnablesTheControlsAndShapeCalStoresTheEntries) {
    session.open();
    session.doubleClicked(660, true);   // keV on an energy axis: channel 1320, climbing to 1324
    EXPECT_TRUE(session.controlsEnabled());
    EXPECT_EQ(session.state().centroid, 1324);
    ASSERT_TRUE(session.marks());
    session.shapeCal();
    EXPECT_EQ(record[field::kSqrtToFwhm], session.sqrtToFwhmText());
    // 15 keV / sqrt(662) ≈ 0.583; the tolerance covers the measured width's error.
    EXPECT_NEAR(*parseFloat(record[field::kSqrtToFwhm]), 15 / std::sqrt(662.0), 0.05);
    EXPECT_EQ(record[field::kFwhmToPeak], "3.5");
    EXPECT_TRUE(t.op.messages().empty());

    // When offline, `shapeCal()` gives its message, yet the record ends holding the typed 0.9.
    w.state.offline = true;
    session.setSqrtToFwhmText("0.9");
    session.shapeCal();
    EXPECT_EQ(t.op.messages().back(), kResolutionOffline);
    EXPECT_EQ(record[field::kSqrtToFwhm], "0.9");
    // Hiding clears the marks and disables the controls again, as before any measurement.
    session.hide();
    EXPECT_FALSE(session.marks());
    EXPECT_FALSE(session.controlsEnabled());
}

TEST_F(ResolutionWindow, WidthButtonsStepWithinTheRange) {
    session.open();
    session.measure(1324);
    struct Case {
        WidthStep step;
        const char* text;
    };
    // From 3.5, small steps move by 0.01 and large ones by 0.1: 3.5 → 3.51 → 3.61 → 3.51 → 3.5.
    for (const Case& c : {Case{WidthStep::WiderSmall, "3.51"}, Case{WidthStep::WiderLarge, "3.61"},
                          Case{WidthStep::NarrowerLarge, "3.51"}, Case{WidthStep::NarrowerSmall, "3.5"}}) {
        session.stepWidth(c.step);
        EXPECT_EQ(session.fwhmToPeakText(), c.text);
    }
    // The value is held within 0.001 .. 100: 500 becomes 100 and 0 becomes 0.001.
    session.setFwhmToPeak(500);
    EXPECT_EQ(session.fwhmToPeakText(), "100");
    session.setFwhmToPeak(0);
    EXPECT_EQ(session.fwhmToPeakText(), "0.001");
}

TEST_F(ResolutionWindow, ReportTextsFollowTheOptions) {
    session.open();
    session.measure(1324);
    const ResolutionState& s = session.state();
    const std::vector<std::string> headerLines{"TREL Resolution Report",
                                          "Model 415 S/N 212345",
                                          "Hardware Settings:",
                                          "\tOperating Voltage = 800V",
                                          "\tCoarse Gain = 15",
                                          "\tFine Gain = 1.250",
                                          "\tOverall Gain = 18.750",
                                          "\tThreshold = 20 mV",
                                          "\tAcquisition Time = 60.5 seconds = 1.008 minutes"};
    EXPECT_EQ(session.headerLines(), headerLines);
    const std::vector<std::string> footer{
        "Resolution = " + s.fwhmText + " keV (" + s.percentText + " %) at 662.00 keV",
        "Gross = " + std::to_string(std::llround(s.gross)) + " counts",
        "Net = " + std::to_string(std::llround(s.netSum)) + " counts",
        "Bkgd = " + std::to_string(std::llround(s.background)) + " counts",
        "Detector s/n D-7, NaI 2x2, 10 ft. cable",
        "Howdy"};
    // With the default options every block is on, and the footer ends with the default comment
    // line.
    EXPECT_EQ(session.footerLines(), footer);
    // Each of the 9 header and 6 footer lines adds 14 pixels to the 400-pixel plot;
    // `picture(true)` drops all of the texts.
    EXPECT_EQ(session.picture(false).heightPixels, 400 + 14 * 15);
    EXPECT_EQ(session.picture(true).heightPixels, 400);

    ResolutionReportOptions bare;
    bare.serial = bare.hardware = bare.sums = bare.detector = bare.comment = false;
    session.setOptions(bare);
    EXPECT_EQ(session.headerLines(), std::vector<std::string>{"TREL Resolution Report"});
    session.copyText();
    // With every block off, `copyText()` keeps only the title and the resolution line, joined by
    // CRLF.
    EXPECT_EQ(t.desktop.clipboardText, "TREL Resolution Report\r\n" + footer.front());
}

TEST_F(ResolutionWindow, PicturesAreCopiedOnlyThroughARenderer) {
    session.open();
    session.measure(1324);
    // Until a renderer is set, the session cannot copy a picture.
    EXPECT_FALSE(session.canCopyPicture());
    int lines = -1;
    session.setPictureRenderer([&lines](const ResolutionPicture& p) {
        lines = static_cast<int>(p.header.size() + p.footer.size());
        return std::string("PNG");
    });
    // Whatever string the renderer returns goes to the clipboard as the image; the picture without
    // texts carries 0 lines, the full one 15.
    session.copyPicture(true);
    EXPECT_EQ(lines, 0);
    EXPECT_EQ(t.desktop.clipboardImage, "PNG");
    session.copyPicture(false);
    EXPECT_EQ(lines, 15);
}

}  // namespace
}  // namespace mca
