// The rules of letting a spectrum record into a session.
#include "spectrumio/spectrum_commit_policy.h"

#include "core/hardware_codes.h"
#include "core/number_text.h"
#include "core/settings_store.h"
#include "spectrumio/spectrum_header_codes.h"

#include <vector>

namespace mca {

namespace {

constexpr int kDefaultShapingCode = 2;   // "1.0 µS"
constexpr int kDefaultThreshold = 20;

// True when any of the kCalibrationPointCount energy or channel slots holds text, so
// deriveCalibrationPoints leaves a record with even one half-filled point untouched.
bool hasAnyPoint(const DetectorRecord& d) {
    for (int k = 0; k < kCalibrationPointCount; ++k) {
        if (!d[field::kFirstEnergy + k].empty() || !d[field::kFirstChannel + k].empty()) return true;
    }
    return false;
}

}  // namespace

// Walks the field range kName..kCableUnits and stops at the first text that differs; the
// comparison is on whole strings, so a trailing space or a change of case counts as another
// detector.
bool sameDetector(const DetectorRecord& fromFile, const DetectorRecord& selected) {
    for (int f = field::kName; f <= field::kCableUnits; ++f) {
        if (fromFile[f] != selected[f]) return false;
    }
    return true;
}

// The three checks are independent string comparisons, so "1000" against "1000.0" raises a
// warning, and one file can raise up to three messages.
void warnOnDifferentSettings(Operator& op, const HardwareHeader& fromFile, const PanelTexts& panel) {
    if (fromFile.highVoltage != panel.highVoltage) op.message(kDifferentHvWarning);
    if (fromFile.coarseGain != panel.coarseGain) op.message(kDifferentCoarseGainWarning);
    if (fromFile.threshold != panel.threshold) op.message(kDifferentThresholdWarning);
}

// E.g. a file stating 1024 channels loaded live into a 4096-channel session still needs all 4096
// counts; offline it needs only its own 1024.
int channelsNeeded(const SpectrumRecord& record, bool offline, int sessionChannels) {
    return offline ? record.channelCount : sessionChannels;
}

// A complete read always passes; otherwise only offline, only when reading stopped at end of file
// rather than at an unreadable cell, and only when the number read is itself a valid channel
// count. A file whose counts stop at a bad cell is refused even if that count is valid.
bool countsSufficient(const SpectrumRecord& record, bool offline, int needed) {
    if (countsComplete(record, needed)) return true;
    return offline && record.countsEnd.endOfFile && isValidChannelCount(record.countsRead);
}

// The current settings arrive by value, so the caller's copy changes only when it assigns the
// result.
HardwareSettings offlineSettingsOf(const SpectrumRecord& record, HardwareSettings s) {
    const HardwareHeader& h = record.hardware;
    s.inputIndex = codeOfText(kInputTexts, h.input).value_or(0);
    s.highVoltage = parseFloat(h.highVoltage).value_or(0.0);
    s.coarseGainIndex = codeOfText(kCoarseGainTexts, h.coarseGain).value_or(0);
    // The fallback looks up "1.0" through the same table and dereferences it without a check, so
    // that table must always know "1.0".
    s.fineGain = fineGainPositionOf(h.fineGain).value_or(*fineGainPositionOf("1.0"));
    s.shapingIndex = codeOfText(kShapingTimeTexts, h.shapingTime).value_or(kDefaultShapingCode);
    s.threshold = static_cast<int>(parseInteger(h.threshold).value_or(kDefaultThreshold));
    return s;
}

std::string offlineElapsedTime(const SpectrumRecord& record) {
    return record.countingTime.empty() ? "0" : record.countingTime;
}

// Builds a fresh record instead of editing the selected one, so any field not copied below stays
// as a default-constructed record holds it.
DetectorRecord offlineDetectorRecord(const SpectrumRecord& record, int instrument, const HardwareSettings& panel,
                                     int recordRow) {
    const DetectorRecord& file = record.detector;
    DetectorRecord r;
    for (int f = field::kName; f <= field::kNotToExceed; ++f) r[f] = file[f];
    // For MCA 1, the gain and shaping fields come from the panel settings just taken, and the
    // threshold and channels code come from the file; other instruments get none of these here.
    if (instrument == 1) {
        r[field::kCoarseGain] = std::to_string(panel.coarseGainIndex);
        r[field::kFineGain] = std::to_string(panel.fineGain);
        r[field::kShapingTime] = std::to_string(panel.shapingIndex);
        r[field::kThreshold] = file[field::kThreshold];
        r[field::kChannelsCode] = file[field::kChannelsCode];
    }
    for (int k = 0; k < kCalibrationPointCount; ++k) {
        for (const int f : {field::kFirstEnergy + k, field::kFirstChannel + k}) {
            if (file[f] != "0") r[f] = file[f];
        }
    }
    r[field::kSelectedIndex] = std::to_string(recordRow);
    for (const int f : {field::kSqrtToFwhm, field::kFwhmToPeak, field::kRampHv, field::kRampValue, field::kZeroHv,
                        field::kCalibrationOrder}) {
        r[f] = file[f];
    }
    // Multiplier defaults are filled first and derivation runs last, so it sees which file points
    // survived the "0" filter above.
    fillMultiplierDefaults(r);
    deriveCalibrationPoints(r, record.calibration, record.channelCount);
    return r;
}

// Points fill slots 0, 1 (and 2) in order, and a skipped point leaves no gap. E.g. 1024 channels,
// linear d=0, k=0.5: channels 102 and 921 give 51 and 460.5 keV.
void deriveCalibrationPoints(DetectorRecord& d, const RecordedCalibration& c, int channelCount) {
    if (hasAnyPoint(d) || !c.present()) return;
    std::vector<int> channels{channelCount / 10, channelCount * 9 / 10};
    // The midpoint goes between the two, so the channels stay ascending: 1024 channels give 102,
    // 512, 921.
    if (c.quadratic) channels.insert(channels.begin() + 1, channelCount / 2);
    int k = 0;
    for (const int ch : channels) {
        const double x = ch;
        const double keV = c.quadratic ? c.a0 + c.a1 * x + c.a2 * x * x : c.d + c.k * x;
        const std::string text = formatFull(keV);
        // The test is on the formatted text, the same text the record would hold.
        if (text == "0") continue;
        d[field::kFirstChannel + k] = std::to_string(ch);
        d[field::kFirstEnergy + k] = text;
        ++k;
    }
}

std::string offlineRoiSetName(const SpectrumRecord& record) { return cutStoredPath(record.roiFile); }

}  // namespace mca
