// The background session headless: the detector check keeps the old rates, the setting warnings,
// "Smooth Bkgd" on and off, the clear, and the static spectrum's length.
#include "background/background_session.h"

#include "background/background_rate.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace mca {
namespace {

using Strings = std::vector<std::string>;

// The argument goes into field 1, so records made with "A1" and "B7" differ only there, which the
// load treats as another detector.
DetectorRecord detector(const std::string& serial) {
    DetectorRecord d;
    d[field::kName] = "NaI 2x2";
    d[1] = serial;
    d[2] = "lab";
    d[3] = "6";
    d[field::kCableUnits] = "ft.";
    return d;
}

// A background of `channels` channels counted for 100 s: channel i holds 10 * (i % 7) + 1 counts.
SpectrumRecord backgroundFile(const std::string& serial, int channels = 4096) {
    SpectrumRecord r;
    r.source.path = "/spectra/" + serial + ".usf";
    r.detector = detector(serial);
    r.countingTime = "100";
    r.hardware.highVoltage = "900";
    r.hardware.coarseGain = "x4";
    r.hardware.threshold = "20";
    // With 100 s of counting, channel 8 holds 11 counts, giving 0.11 per second.
    for (int i = 0; i < channels; ++i) r.counts[static_cast<std::size_t>(i)] = 10.0 * (i % 7) + 1;
    r.countsRead = channels;
    // Its first member, channels + 1, is the line the short-file message reports (513 for 512
    // channels); the flag is set only for a full 4096-channel file.
    r.countsEnd = CountsEnd{channels + 1, {}, channels == 4096};
    return r;
}

// These match backgroundFile's hardware texts, so a load for MCA 1 with them gives no warning.
const PanelTexts kPanel{"900", "x4", "20"};

class BackgroundSessionTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the count of 1024 holds for every load and
    // rederive but not for the session's construction.
    BackgroundSessionTest() { t->state.channelCount = 1024; }

    testing::TestWorkstation t;
    ChartLayers layers;
    // The session refers to t and layers, so it must be declared after both, since members are
    // built in declaration order.
    BackgroundSession session{*t, layers};
    const DetectorRecord selected = detector("A1");
};

TEST_F(BackgroundSessionTest, ALoadGivesCountsPerSecondAndShowsItSubtracted) {
    ASSERT_TRUE(session.load(1, backgroundFile("A1"), selected, kPanel));
    ASSERT_NE(session.rate(1), nullptr);
    EXPECT_DOUBLE_EQ((*session.rate(1))[8], 0.11);
    // Channel 1024 lies above the 1024-channel count, so its rate is zero even though the file
    // holds counts there.
    EXPECT_EQ((*session.rate(1))[1024], 0.0);
    EXPECT_EQ(session.rate(2), nullptr);
    EXPECT_TRUE(layers.backgroundSubtracted());
    EXPECT_EQ(t->screen.backgroundPanel, "Bkgd Subtracted");
    EXPECT_EQ(session.path(), "/spectra/A1.usf");
    EXPECT_EQ(session.analysisRate().size(), kMaxChannels);
    EXPECT_TRUE(t.op.messages().empty());

    session.setSubtractionShown(false);
    EXPECT_EQ(t->screen.backgroundPanel, "Bkgd Loaded");
    // Hiding the subtraction changes only the panel text; the rate the analyses subtract stays.
    EXPECT_FALSE(session.analysisRate().empty());   // the analyses still take it off
}

TEST_F(BackgroundSessionTest, ABackgroundOfAnotherDetectorIsRefusedAndTheOldRatesKept) {
    ASSERT_TRUE(session.load(1, backgroundFile("A1"), selected, kPanel));
    const ChannelValues before = *session.rate(1);
    session.setSubtractionShown(false);

    SpectrumRecord other = backgroundFile("B7");
    // Counts of 5000 would show at once if the refused file reached the rates.
    other.counts.fill(5000);
    EXPECT_FALSE(session.load(1, other, selected, kPanel));
    EXPECT_EQ(t.op.messages(), Strings{"Spectrum taken using different detector.  Cannot be loaded as background."});
    EXPECT_EQ(*session.rate(1), before);
    EXPECT_EQ(session.path(), "/spectra/A1.usf");
    EXPECT_EQ(t->screen.backgroundPanel, "Bkgd Loaded");
    EXPECT_FALSE(layers.backgroundSubtracted());
    // Nor does the next spectrum load bring the refused file's counts in.
    session.rederive();
    EXPECT_EQ(*session.rate(1), before);
}

// The name becomes the test's suffix; the expected messages are compared in order.
struct WarningCase {
    std::string name;
    int instrument;
    PanelTexts panel;
    Strings expected;
};

class SettingWarnings : public BackgroundSessionTest, public ::testing::WithParamInterface<WarningCase> {};

// Each differing setting is one warning, and the background is taken all the same.
TEST_P(SettingWarnings, AreShownForMcaOneAndTheLoadGoesOn) {
    const WarningCase& c = GetParam();
    t->state.channelCount = 1024;
    EXPECT_TRUE(session.load(c.instrument, backgroundFile("A1"), selected, c.panel));
    EXPECT_EQ(t.op.messages(), c.expected);
    EXPECT_NE(session.rate(c.instrument), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingWarnings,
    ::testing::Values(
        WarningCase{"SameSettings", 1, {"900", "x4", "20"}, {}},
        WarningCase{"HighVoltage", 1, {"850", "x4", "20"}, {"Warning:  Spectrum taken using different high voltage."}},
        WarningCase{"AllThree", 1, {"850", "x8", "30"},
                    {"Warning:  Spectrum taken using different high voltage.",
                     "Warning:  Spectrum taken using different coarse gain.",
                     "Warning:  Spectrum taken using different threshold."}},
        WarningCase{"NotForMcaTwo", 2, {"850", "x8", "30"}, {}}),
    [](const ::testing::TestParamInfo<WarningCase>& c) { return c.param.name; });

TEST_F(BackgroundSessionTest, CheckingAndUncheckingSmoothBkgdReturnsTheLoadedRatesExactly) {
    ASSERT_TRUE(session.load(1, backgroundFile("A1"), selected, kPanel));
    const ChannelValues loaded = *session.rate(1);
    t->settings.smoothBkgd = true;
    session.rederive();
    EXPECT_NE(*session.rate(1), loaded);
    // At 1024 channels the smoothing width is 8.
    EXPECT_EQ(*session.rate(1), smoothedBackgroundRate(loaded, 1024, 8));
    t->settings.smoothBkgd = false;
    session.rederive();
    // The loaded rates are kept apart from the smoothed ones, so unchecking restores them bit for
    // bit.
    EXPECT_EQ(*session.rate(1), loaded);
}

TEST_F(BackgroundSessionTest, AFileShorterThanTheChannelCountOrWithoutTimeIsRefused) {
    ASSERT_TRUE(session.load(1, backgroundFile("A1"), selected, kPanel));
    const ChannelValues before = *session.rate(1);
    SpectrumRecord shortFile = backgroundFile("A1", 512);
    shortFile.source.path = "/spectra/short.usf";
    EXPECT_FALSE(session.load(1, shortFile, selected, kPanel));
    SpectrumRecord noTime = backgroundFile("A1");
    noTime.countingTime = "0";
    EXPECT_FALSE(session.load(1, noTime, selected, kPanel));
    ASSERT_EQ(t.op.messages().size(), 2u);
    // rfind at position 0 checks only that the message starts with the path and line.
    EXPECT_EQ(t.op.messages()[0].rfind("/spectra/short.usf: line 513", 0), 0u) << t.op.messages()[0];
    EXPECT_EQ(t.op.messages()[1], "The spectrum has no counting time.  Cannot be loaded as background.");
    EXPECT_EQ(*session.rate(1), before);
    EXPECT_EQ(session.path(), "/spectra/A1.usf");
}

TEST_F(BackgroundSessionTest, ClearingRemovesEveryInstrumentsBackgroundForGood) {
    ASSERT_TRUE(session.load(1, backgroundFile("A1"), selected, kPanel));
    ASSERT_TRUE(session.load(3, backgroundFile("A1"), selected, kPanel));
    session.clear();
    // Clearing covers every instrument, including 3, which was never shown in the panel.
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(session.rate(n), nullptr) << n;
    EXPECT_FALSE(session.loaded());
    EXPECT_FALSE(layers.backgroundSubtracted());
    EXPECT_EQ(t->screen.backgroundPanel, "");
    EXPECT_EQ(session.path(), "");
    EXPECT_TRUE(session.analysisRate().empty());
    // A later rederive does not bring back a cleared background.
    session.rederive();
    EXPECT_EQ(session.rate(1), nullptr);
}

TEST_F(BackgroundSessionTest, TheRateFollowsTheChannelCountWhenDerivedAgain) {
    ASSERT_TRUE(session.load(1, backgroundFile("A1"), selected, kPanel));
    t->state.channelCount = 2048;
    session.rederive();
    // The 4096-channel file was read in full, so raising the count makes channel 2000 appear: 2000
    // % 7 is 5, and (50 + 1) / 100 gives 0.51.
    EXPECT_DOUBLE_EQ((*session.rate(1))[2000], (10.0 * (2000 % 7) + 1) / 100);
}

TEST_F(BackgroundSessionTest, TheStaticLengthIsTheFirstChannelTheFileLacks) {
    EXPECT_EQ(session.staticSpectrum(), nullptr);
    session.loadStatic(backgroundFile("A1", 1024));
    ASSERT_NE(session.staticSpectrum(), nullptr);
    EXPECT_EQ(session.staticSpectrum()->length, 1024);
    // The file's channel 0 holds 1, yet the static stays at 0 there, while channel 8 carries its
    // 11 counts.
    EXPECT_EQ(session.staticSpectrum()->counts[0], 0.0);   // channel 0 is never read
    EXPECT_EQ(session.staticSpectrum()->counts[8], 11.0);
    EXPECT_TRUE(layers.staticShown());

    session.loadStatic(backgroundFile("A1", 4096));
    // A file flagged as full leaves the 1024 length from before.
    EXPECT_EQ(session.staticSpectrum()->length, 1024);      // a full file keeps the length

    t->session(1).spectrum.counts.fill(3);
    session.setStaticShown(false);
    // Copying turns the static layer back on and takes MCA 1's counts up to channel 1023 only.
    session.copyToStatic();
    EXPECT_TRUE(layers.staticShown());
    EXPECT_EQ(session.staticSpectrum()->counts[1023], 3.0);
    // 1024 % 7 is 2, so the 21 here is left from the 4096-channel file.
    EXPECT_EQ(session.staticSpectrum()->counts[1024], 21.0);   // above N the copy leaves it
    EXPECT_EQ(session.staticSpectrum()->length, 1024);
}

// An ordinary spectrum file loaded for MCA 1 sets the length from its channel count; another
// instrument's file does not, and the length set before any static exists is the one it draws.
TEST_F(BackgroundSessionTest, MCA1sLoadedSpectrumSetsTheStaticLength) {
    t->state.channelCount = 2048;
    session.spectrumLoaded(1);
    session.copyToStatic();
    // Copying before any static file exists uses the length MCA 1's load set, 2048.
    EXPECT_EQ(session.staticSpectrum()->length, 2048);
    session.loadStatic(backgroundFile("A1", 1024));
    t->state.channelCount = 4096;
    session.spectrumLoaded(2);
    // A load for MCA 2 leaves the length alone; only MCA 1's load sets it from the channel count.
    EXPECT_EQ(session.staticSpectrum()->length, 1024);
    session.spectrumLoaded(1);
    EXPECT_EQ(session.staticSpectrum()->length, 4096);
}

TEST_F(BackgroundSessionTest, AStaticFileWithACountThatIsNotANumberChangesNothing) {
    session.loadStatic(backgroundFile("A1", 1024));
    const StaticSpectrumData before = *session.staticSpectrum();
    SpectrumRecord damaged = backgroundFile("B7", 10);
    // Its second member holds text that is not a number, so the read throws.
    damaged.countsEnd = CountsEnd{11, "7x0", false};
    EXPECT_THROW(session.loadStatic(damaged), SpectrumReadError);
    // The throw leaves the earlier static's counts and length as they were.
    EXPECT_EQ(session.staticSpectrum()->counts, before.counts);
    EXPECT_EQ(session.staticSpectrum()->length, 1024);
}

}  // namespace
}  // namespace mca
