// Applying a selected detector.
#include "calibration/detector_use.h"

#include "core/number_text.h"
#include "core/workstation.h"

namespace mca {

namespace {

// The valid codes are 0 to count-1; an out-of-range field keeps the base value.
constexpr int kInputCodes = 5;
constexpr int kCoarseGainCodes = static_cast<int>(kCoarseGains.size());
constexpr int kShapingCodes = 9;        // the eight times and "Shaped"
// The largest threshold accepted from a record, inclusive.
constexpr long long kMaxThreshold = 2498;

// The value of `text` when it is a whole number in first..last, else `fallback`.
int wholeOr(const std::string& text, long long first, long long last, int fallback) {
    const auto value = parseInteger(text);
    // An unparseable or out-of-range field gives the fallback; for example a shaping code of 9
    // falls back, since only 0..8 exist.
    return value && *value >= first && *value <= last ? static_cast<int>(*value) : fallback;
}

double voltsOr(const std::string& text, double fallback) {
    const auto value = parseFloat(text);
    // Zero volts is accepted; a negative or unparseable value keeps the fallback.
    return value && *value >= 0 ? *value : fallback;
}

void applyToPanel(Workstation& w, int n, DetectorUseHooks& hooks, const HardwareSettings& s) {
    hooks.showInstrumentDisplay(w, n);
    hooks.applyChannelCount(w, n, s.mode);
}

void followOnFirstInstrument(Workstation& w, DetectorUseHooks& hooks, const DetectorRecord& record) {
    w.screen.detectorSerial = record[field::kSerial];
    w.screen.detectorDescription = record[field::kDescription];
    // The energy calibration is reset before firstDetectorChosen fires, so its subscribers, such
    // as the shape table load, run while no calibration is set. The record's calibration is loaded
    // afterwards.
    w.state.energyCalibration = EnergyCalibrationKind::None;
    w.moments.firstDetectorChosen();
    hooks.loadEnergyCalibration(w, record);
}

}  // namespace

HardwareSettings hardwareSettingsOf(const DetectorRecord& r, const HardwareSettings& base) {
    // Each field falls back to its own base value, so a bad field does not affect the others.
    HardwareSettings s = base;
    s.inputIndex = wholeOr(r[field::kInput], 0, kInputCodes - 1, base.inputIndex);
    s.highVoltage = voltsOr(r[field::kHighVoltage], base.highVoltage);
    s.notToExceedVoltage = voltsOr(r[field::kNotToExceed], base.notToExceedVoltage);
    s.coarseGainIndex = wholeOr(r[field::kCoarseGain], 0, kCoarseGainCodes - 1, base.coarseGainIndex);
    s.fineGain = wholeOr(r[field::kFineGain], 0, kMaxFineGain, base.fineGain);
    s.shapingIndex = wholeOr(r[field::kShapingTime], 0, kShapingCodes - 1, base.shapingIndex);
    s.threshold = wholeOr(r[field::kThreshold], 0, kMaxThreshold, base.threshold);
    s.mode = detectorResolutionMode(r);
    return s;
}

void useSelectedDetector(Workstation& w, DetectorDatabases& databases, int n, DetectorUseHooks& hooks,
                         const DetectorUseOptions& options) {
    DetectorRecord& record = SelectedRecord(databases, n);
    // An unreadable field must not carry the previous detector's voltage over to this one.
    HardwareSettings base;
    // Only the offset is carried over from the session; every other unreadable field takes
    // HardwareSettings' default.
    base.offset = w.session(n).settings.offset;
    const HardwareSettings settings = hardwareSettingsOf(record, base);
    w.session(n).settings = settings;
    applyToPanel(w, n, hooks, settings);

    // This writes into the database's record, so the filled multipliers reach Dets.dat with the
    // next save.
    fillMultiplierDefaults(record);

    // Nothing is sent to the instrument while startup is in progress.
    if (!options.startupInProgress) {
        hooks.sendSettings(w, n);
        if (!options.afterSelectChange) hooks.sendHighVoltage(w, n);
    }
    if (n == 1) followOnFirstInstrument(w, hooks, record);
}

}  // namespace mca
