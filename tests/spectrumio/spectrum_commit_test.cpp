// The commit step: a damaged or refused record changes nothing in the session and says why; a
// committed one fires the spectrum-loaded moment; and the lenient rules that fill what a file
// leaves out.
#include "spectrumio/spectrum_commit.h"
#include "spectrumio/spectrum_commit_policy.h"
#include "spectrumio/spectrum_file_loader.h"
#include "spectrumio/spectrum_file_writer.h"

#include "core/atomic_file.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <memory>

namespace mca {
namespace {

using testing::TestWorkstation;

// Builds a detector record with fixed values: channels code "2" and two calibration points,
// channel 100 at 200 keV and channel 900 at 1800 keV. The same builder serves as the saved file's
// detector and as the selected live detector, so a test can make the two names match or differ.
DetectorRecord detector(const std::string& name) {
    DetectorRecord r;
    r[field::kName] = name;
    r[field::kInput] = "1";
    r[field::kHighVoltage] = "850";
    r[field::kCoarseGain] = "2";
    r[field::kThreshold] = "50";
    r[field::kChannelsCode] = "2";
    r[field::kFirstChannel] = "100";
    r[field::kFirstEnergy] = "200";
    r[field::kFirstChannel + 1] = "900";
    r[field::kFirstEnergy + 1] = "1800";
    return r;
}

// Everything a load may change, to compare before and after.
struct Snapshot {
    // Holds the whole kMaxChannels array, so channels beyond channelCount are compared as well.
    std::array<double, kMaxChannels> counts;
    int channels;
    double realTime;
    std::string elapsed, start, stop, fileName, description, units, indicator, statusCounts;
    HardwareSettings settings;
    DetectorRecord record;
    double calibrationK;
    bool controlsEnabled;

    // The brace list fills the fields in their declared order, so a new field needs its value at
    // the same position here. The detector record and calibration are passed in because they
    // belong to the fixture, not to the workstation.
    static Snapshot of(Workstation& w, const DetectorRecord& r, const EnergyCalibration& c) {
        return {w.session(1).spectrum.counts, w.state.channelCount, w.state.realTime, w.screen.elapsedTime,
                w.state.startDateText, w.state.stopDateText, w.screen.spectrumFileName, w.sample.description,
                w.settings.sampleUnits, w.screen.indicator, w.screen.instrumentStatus[0].counts, w.session(1).settings,
                r, c.k, w.screen.hardwareControlsEnabled};
    }
    // Of the settings, only high voltage and coarse gain index are compared; other
    // HardwareSettings fields are not checked.
    void expectSame(const Snapshot& o) const {
        EXPECT_EQ(counts, o.counts);
        EXPECT_EQ(channels, o.channels);
        EXPECT_EQ(realTime, o.realTime);
        EXPECT_EQ(elapsed, o.elapsed);
        EXPECT_EQ(start, o.start);
        EXPECT_EQ(stop, o.stop);
        EXPECT_EQ(fileName, o.fileName);
        EXPECT_EQ(description, o.description);
        EXPECT_EQ(units, o.units);
        EXPECT_EQ(indicator, o.indicator);
        EXPECT_EQ(statusCounts, o.statusCounts);
        EXPECT_EQ(settings.highVoltage, o.settings.highVoltage);
        EXPECT_EQ(settings.coarseGainIndex, o.settings.coarseGainIndex);
        EXPECT_EQ(record, o.record);
        EXPECT_EQ(calibrationK, o.calibrationK);
        EXPECT_EQ(controlsEnabled, o.controlsEnabled);
    }
};

// A 1024-channel file saved from one session, and a second session that has loaded a good file
// already and is then offered damaged copies of it.
class CommitTest : public ::testing::Test {
protected:
    // Saves one 1024-channel spectrum to good.usf with counts i % 50 (channel 49 holds 49, channel
    // 50 holds 0). It keeps the file's bytes in text for damaged() to edit, and records every
    // integer the spectrum-loaded moment passes, so a test can count commits.
    CommitTest() {
        std::filesystem::create_directories(w.folders.spectra);
        w.state.channelCount = 1024;
        for (std::size_t i = 0; i < 1024; ++i) w.session(1).spectrum.counts[i] = static_cast<double>(i % 50);
        w.screen.elapsedTime = "60";
        w.sample.description = "Good";
        DetectorRecord source = detector("Good NaI");
        EnergyCalibration cal;
        RecomputeEnergyCalibration(cal, source);
        SpectrumFileSources sources{w, 1, source, nullptr, cal, {}, {}, {}, {}};
        SaveSpectrumFile(sources, good);
        text = readFileBytes(good);
        w.moments.spectrumLoaded.subscribe("test", [this](int n) { loadedMoments.push_back(n); });
    }

    // Loads into session 1 with `selected` as the detector record and `calibration` as the
    // calibration; live or offline follows w.state.offline as each test sets it.
    bool load(const std::filesystem::path& path) {
        // The hardware panel shows the good file's settings.
        SpectrumLoadTarget target{w, 1, selected, 0, {}, calibration, PanelTexts{"850", "15", "50"}};
        return LoadSpectrumFile(target, path);
    }

    // The good file with line `line` (1-based) replaced, or the file cut after it when `cut`.
    std::filesystem::path damaged(int line, const std::string& replacement, bool cut = false) {
        std::size_t at = 0;
        for (int i = 1; i < line; ++i) at = text.find("\r\n", at) + 2;
        const std::size_t end = text.find("\r\n", at);
        // With `cut`, the file keeps only the line - 1 complete lines before `line`. Otherwise the
        // replacement takes the line's bytes, and text.substr(end) still begins with the line's
        // own "\r\n".
        const std::string bytes = cut ? text.substr(0, at) : text.substr(0, at) + replacement + text.substr(end);
        const auto path = w.folders.spectra / "damaged.usf";
        // Every call writes the same damaged.usf, replacing the previous case's file.
        writeFileAtomically(path, bytes);
        return path;
    }

    // Returns only the operator messages added after `seen`, so each case checks its own message
    // although earlier cases left theirs behind.
    std::vector<std::string> messagesSince(std::size_t seen) const {
        const std::vector<std::string> all = t.op.messages();
        return {all.begin() + static_cast<std::ptrdiff_t>(seen), all.end()};
    }

    TestWorkstation t;
    Workstation& w = *t;
    std::filesystem::path good = w.folders.spectra / "good.usf";
    std::string text;
    // Starts empty; the live test sets it before loading, and the offline load fills it from the
    // file.
    DetectorRecord selected;
    EnergyCalibration calibration;
    // One entry per firing of the spectrum-loaded moment; {1} after a single good load.
    std::vector<int> loadedMoments;
};

TEST_F(CommitTest, ADamagedFileLoadedOfflineChangesNothingAndNamesTheLine) {
    w.state.offline = true;
    // The good offline load comes first, so there is committed state for the damaged loads to
    // leave alone.
    ASSERT_TRUE(load(good));
    ASSERT_EQ(loadedMoments, std::vector<int>{1});
    w.state.realTime = 61;   // something the good file did not set, to be sure nothing resets it
    struct Case {
        const char* name;
        int line;
        std::string replacement;
        bool cut;
        std::string message;
    };
    const Case cases[] = {
        {"bad count", 601, "6x0.0000,\"\",\"\"", false, ": line 601: '6x0.0000' is not a valid floating point value"},
        {"cut short", 800, "", true, ": line 799: the file ends before channel 799 of 1024"},
        {"not a spectrum", 1, "Detectors,\"\",\"\"", false, ": line 1: 'Detectors' is not a valid floating point value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t seen = t.op.messages().size();
        // The snapshot is taken per case, so each case compares against the state after the
        // previous failure, which must itself have changed nothing.
        const Snapshot before = Snapshot::of(w, selected, calibration);
        const auto path = damaged(c.line, c.replacement, c.cut);
        EXPECT_FALSE(load(path));
        // The loader prefixes the path to the reader's "line N: ..." text.
        EXPECT_EQ(messagesSince(seen), std::vector<std::string>{path.string() + c.message});
        Snapshot::of(w, selected, calibration).expectSame(before);
        // Still the single firing from the good load; no failed load fires the moment.
        EXPECT_EQ(loadedMoments, std::vector<int>{1});
    }
}

TEST_F(CommitTest, ARefusedLiveLoadChangesNothing) {
    selected = detector("Good NaI");
    RecomputeEnergyCalibration(calibration, selected);
    // Counts of 3 everywhere, unlike anything in the good file, so any partial copy would show in
    // the snapshot.
    w.session(1).spectrum.counts.fill(3);
    struct Case {
        const char* name;
        std::string detectorName;
        std::filesystem::path file;
        std::string message;
    };
    const Case cases[] = {
        {"other detector", "Other NaI", good, kDifferentDetectorMessage},
        {"bad count", "Good NaI", damaged(11, "x,\"\",\"\""),
         (w.folders.spectra / "damaged.usf").string() + ": line 11: 'x' is not a valid floating point value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t seen = t.op.messages().size();
        // Only the name changes between cases; "Other NaI" against the file's "Good NaI" is enough
        // for the different-detector refusal.
        selected[field::kName] = c.detectorName;
        const Snapshot before = Snapshot::of(w, selected, calibration);
        EXPECT_FALSE(load(c.file));
        EXPECT_EQ(messagesSince(seen), std::vector<std::string>{c.message});
        Snapshot::of(w, selected, calibration).expectSame(before);
    }
    // Neither refusal fired the moment.
    EXPECT_TRUE(loadedMoments.empty());
    selected[field::kName] = "Good NaI";
    // With the name matching again, the same good file loads, and counts go from all 3 back to i %
    // 50: channel 0 gives 0 and channel 49 gives 49.
    ASSERT_TRUE(load(good));
    EXPECT_EQ(loadedMoments, std::vector<int>{1});
    EXPECT_DOUBLE_EQ(w.session(1).spectrum.counts[0], 0.0);
    EXPECT_DOUBLE_EQ(w.session(1).spectrum.counts[49], 49.0);
}

// An offline load takes the file's 850 V both as the session's current high voltage and as the
// last applied value in hvApplied.
TEST_F(CommitTest, OfflineLoadRecordsTheSettingsAsLastApplied) {
    w.state.offline = true;
    ASSERT_TRUE(load(good));
    EXPECT_DOUBLE_EQ(w.session(1).settings.highVoltage, 850);
    EXPECT_DOUBLE_EQ(w.session(1).hvApplied, 850);
}

// offlineSettingsOf turns header texts into hardware settings. The full header gives input 2,
// coarse index 3 for "35", fine gain 63 for "0.250", shaping index 4 for "4.0 µS", threshold 33
// and 712.5 V. Empty or unknown texts all fall back to 0, 0, 255, 2, 20 and 0 V.
TEST(CommitPolicy, OfflineSettingsStandInForWhatTheFileLeavesOut) {
    struct Case {
        const char* name;
        HardwareHeader header;
        int input, coarse, fine, shaping, threshold;
        double hv;
    };
    HardwareHeader full;
    full.input = "Input 2, Negative Polarity";
    full.highVoltage = "712.5";
    full.coarseGain = "35";
    full.fineGain = "0.250";
    full.shapingTime = "4.0 µS";
    full.threshold = "33";
    HardwareHeader odd = full;
    // A bare "2" is not a text the input table accepts, so it falls back just as an empty input
    // does.
    odd.input = "2";
    odd.highVoltage = "high";
    odd.coarseGain = "36";
    odd.fineGain = "x";
    odd.shapingTime = "Shaped";
    odd.threshold = "";
    const Case cases[] = {
        {"as the file says", full, 2, 3, 63, 4, 33, 712.5},
        {"empty header", HardwareHeader{}, 0, 0, 255, 2, 20, 0},
        {"texts no table knows", odd, 0, 0, 255, 2, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpectrumRecord r;
        r.hardware = c.header;
        HardwareSettings current;
        // Offset has no header row; 77 must come through from `current` unchanged in every case.
        current.offset = 77;
        const HardwareSettings s = offlineSettingsOf(r, current);
        EXPECT_EQ(s.inputIndex, c.input);
        EXPECT_EQ(s.coarseGainIndex, c.coarse);
        EXPECT_EQ(s.fineGain, c.fine);
        EXPECT_EQ(s.shapingIndex, c.shaping);
        EXPECT_EQ(s.threshold, c.threshold);
        EXPECT_DOUBLE_EQ(s.highVoltage, c.hv);
        EXPECT_EQ(s.offset, 77);
    }
}

TEST(CommitPolicy, OfflineDetectorRecordRules) {
    const auto r = std::make_unique<SpectrumRecord>();
    r->detector[field::kName] = "NaI";
    r->detector[field::kThreshold] = "40";
    r->detector[field::kChannelsCode] = "1";
    r->detector[field::kFirstChannel] = "0";     // a "0" point is taken as empty
    r->detector[field::kFirstEnergy] = "0";
    r->detector[field::kFirstChannel + 1] = "300";
    r->detector[field::kFirstEnergy + 1] = "662";
    HardwareSettings panel;
    panel.coarseGainIndex = 4;
    // With 1 as the second argument, the coarse gain the file leaves empty takes the panel's index
    // 4. Threshold and channels code stay as the file says, and the "0" point is cleared. Index 5
    // becomes the selected index, and the FWHM multipliers get their defaults, 1 and 2.35.
    const DetectorRecord first = offlineDetectorRecord(*r, 1, panel, 5);
    EXPECT_EQ(first[field::kCoarseGain], "4");
    EXPECT_EQ(first[field::kThreshold], "40");
    EXPECT_EQ(first[field::kChannelsCode], "1");
    EXPECT_EQ(first[field::kFirstChannel], "");
    EXPECT_EQ(first[field::kFirstEnergy + 1], "662");
    EXPECT_EQ(first[field::kSelectedIndex], "5");
    EXPECT_EQ(first[field::kSqrtToFwhm], "1");
    EXPECT_EQ(first[field::kFwhmToPeak], "2.35");
    // With 3, every hardware field stays empty, even the threshold and channels code the file
    // carries.
    const DetectorRecord other = offlineDetectorRecord(*r, 3, panel, 0);
    for (int f : {field::kCoarseGain, field::kFineGain, field::kShapingTime, field::kThreshold, field::kChannelsCode}) {
        EXPECT_EQ(other[f], "") << "field " << f;   // MCA 1's alone
    }
}

// Points are written only when the record holds none. Linear 1 and 0.5 give 1 + 0.5 × 102 = 52 keV
// and 1 + 0.5 × 921 = 461.5. Quadratic 0, 1, 0.001 give 102 + 0.001 × 102² = 112.404 keV at 102,
// 774.144 at 512 and 1769.241 at 921.
TEST(CommitPolicy, CalibrationPointsAreDerivedFromCoefficientsOnly) {
    struct Case {
        const char* name;
        RecordedCalibration calibration;
        bool hasPoint;
        std::vector<std::pair<std::string, std::string>> points;   // channel, keV
    };
    const Case cases[] = {
        {"linear", {false, 1, 0.5, 0, 0, 0}, false, {{"102", "52"}, {"921", "461.5"}}},
        {"quadratic", {true, 0, 0, 0, 1, 0.001}, false, {{"102", "112.404"}, {"512", "774.144"}, {"921", "1769.241"}}},
        {"none", {}, false, {}},
        {"points already there", {false, 1, 0.5, 0, 0, 0}, true, {{"7", "9"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DetectorRecord d;
        if (c.hasPoint) {
            d[field::kFirstChannel] = "7";
            d[field::kFirstEnergy] = "9";
        }
        deriveCalibrationPoints(d, c.calibration, 1024);
        // Every slot past the expected points must be empty, so an extra derived point would fail
        // here.
        for (int k = 0; k < kCalibrationPointCount; ++k) {
            const auto i = static_cast<std::size_t>(k);
            const bool used = i < c.points.size();
            EXPECT_EQ(d[field::kFirstChannel + k], used ? c.points[i].first : "") << k;
            EXPECT_EQ(d[field::kFirstEnergy + k], used ? c.points[i].second : "") << k;
        }
    }
}

TEST(CommitPolicy, ChannelsNeededLiveAndOffline) {
    const auto r = std::make_unique<SpectrumRecord>();
    r->channelCount = 512;
    // Live takes the file's stated 512; offline returns the third argument, 4096.
    EXPECT_EQ(channelsNeeded(*r, true, 4096), 512);
    EXPECT_EQ(channelsNeeded(*r, false, 4096), 4096);
}

// Counts that run to the end of a file of 256 lines stating 4096 channels are a short layout
// (taken offline); 300 lines were cut short; a bad cell is never taken.
TEST(CommitPolicy, ShortLayoutIsTakenOfflineOnly) {
    struct Case {
        const char* name;
        int read;
        bool endOfFile;
        bool offline;
        bool taken;
    };
    for (const Case& c : {Case{"complete", 4096, true, false, true}, Case{"short layout", 256, true, true, true},
                          Case{"short layout live", 256, true, false, false}, Case{"cut short", 300, true, true, false},
                          Case{"bad cell", 256, false, true, false}}) {
        const auto r = std::make_unique<SpectrumRecord>();
        r->countsRead = c.read;
        // countsEnd points at the line after the last count read. An empty cell with end of file
        // means the file ran out, while "x" without end of file is a bad cell.
        r->countsEnd = CountsEnd{c.read + 1, c.endOfFile ? "" : "x", c.endOfFile};
        EXPECT_EQ(countsSufficient(*r, c.offline, 4096), c.taken) << c.name;
    }
}

}  // namespace
}  // namespace mca
