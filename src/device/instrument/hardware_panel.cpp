// The hardware panel's edits and their rules.
#include "device/instrument/hardware_panel.h"

#include "calibration/detector_entries.h"
#include "core/number_text.h"

#include <algorithm>
#include <cmath>

namespace mca {

namespace {

// `text` while it reads as `value`, else the value's own text.
std::string entryText(const std::string& text, double value) {
    const auto shown = parseFloat(text);
    // The match is exact: "800.0" stays for 800, while a value of 800.5 replaces it with its own
    // text.
    return shown && *shown == value ? text : formatFull(value);
}

}  // namespace

double highVoltageLimit(const InstrumentSession& session) {
    // A full scale not yet reported falls back to the default. For example, NTE 1500 with a 2000 V
    // unit gives 1500, NTE 2500 gives 2000, and NTE 0 gives 2000.
    const double unit = session.hvFullScale > 0 ? session.hvFullScale : kDefaultHvFullScale;
    const double nte = session.settings.notToExceedVoltage;
    return nte > 0 ? std::min(nte, unit) : unit;
}

void HardwarePanel::load(int instrument, const HardwareSettings& settings, double hvLimitVolts) {
    m_instrument = instrument;
    m_values = settings;
    m_hvLimit = hvLimitVolts;
    // A load drops all pending edits, the typed restore voltage and the old entry texts.
    // followValues then rebuilds the texts from the new values.
    m_pending.fill(false);
    m_typedRestore.reset();
    m_hvText.clear();
    m_thresholdText.clear();
    followValues();
}

void HardwarePanel::showEntryTexts(const std::string& highVoltage, const std::string& threshold) {
    m_hvText = highVoltage;
    m_thresholdText = threshold;
    // Given texts survive only where they parse to exactly the held values.
    followValues();
}

void HardwarePanel::followValues() {
    m_hvText = entryText(m_hvText, m_values.highVoltage);
    m_thresholdText = entryText(m_thresholdText, m_values.threshold);
}

std::optional<SetButton> HardwarePanel::firstPending() const {
    for (SetButton b : kPendingOrder) {
        if (pending(b)) return b;
    }
    return std::nullopt;
}

void HardwarePanel::editHighVoltage(double volts) {
    // Whole tenths divided by ten: 812.5 stays exact, where tenths times 0.1 would not.
    m_values.highVoltage = std::round(std::max(volts, 0.0) * kHvStepsPerVolt) / kHvStepsPerVolt;
    if (m_values.highVoltage > 0) m_typedRestore = m_values.highVoltage;
    setPending(SetButton::HighVoltage, true);
    followValues();
}

void HardwarePanel::stepHighVoltage(int volts) {
    // A negative limit is treated as 0. Stepping down from 0 stays at 0 and sets no restore
    // voltage.
    m_values.highVoltage = std::clamp(m_values.highVoltage + volts, 0.0, std::max(m_hvLimit, 0.0));
    if (m_values.highVoltage > 0) m_typedRestore = m_values.highVoltage;
    setPending(SetButton::HighVoltage, true);
    followValues();
}

void HardwarePanel::editThreshold(int threshold) {
    // For example, 3000 becomes 2047 and -5 becomes 0.
    m_values.threshold = std::clamp(threshold, 0, kMaxThresholdSetting);
    setPending(SetButton::Threshold, true);
    followValues();
}

// The step goes through editThreshold, so the same clamp applies.
void HardwarePanel::stepThreshold(int steps) { editThreshold(m_values.threshold + steps); }

void HardwarePanel::chooseInput(int index) {
    m_values.inputIndex = std::clamp(index, 0, kInputCount - 1);
    setPending(SetButton::Input, true);
    // The shaped input bypasses the shaping amplifier; any other input needs a real shaping time.
    if (m_values.inputIndex == kShapedInput) {
        // Choosing input 4 forces shaping 8. Leaving it while shaping is 8 moves shaping to 3, and
        // any other shaping time is kept.
        chooseShapingTime(kShapedShaping);
    } else if (m_values.shapingIndex == kShapedShaping) {
        chooseShapingTime(kShapingAfterShaped);
    }
}

void HardwarePanel::chooseCoarseGain(int index) {
    m_values.coarseGainIndex = std::clamp(index, 0, static_cast<int>(kCoarseGains.size()) - 1);
    setPending(SetButton::CoarseGain, true);
    // The instrument's fine gain is sent again after every coarse gain.
    setPending(SetButton::FineGain, true);
}

void HardwarePanel::editFineGain(int position) {
    // Steps go through here as well, so the position always stays within 0..kMaxFineGain.
    m_values.fineGain = std::clamp(position, 0, kMaxFineGain);
    setPending(SetButton::FineGain, true);
}

void HardwarePanel::stepFineGain(int steps) { editFineGain(m_values.fineGain + steps); }

void HardwarePanel::chooseShapingTime(int index) {
    m_values.shapingIndex = std::clamp(index, 0, kShapingCount - 1);
    setPending(SetButton::ShapingTime, true);
}

void HardwarePanel::showSent(SetButton button, const HardwareSettings& sent) {
    switch (button) {
    case SetButton::HighVoltage: m_values.highVoltage = sent.highVoltage; break;
    case SetButton::Threshold:
        m_values.threshold = sent.threshold;
        // A threshold command also reports the offset, so both fields follow it.
        m_values.offset = sent.offset;
        break;
    case SetButton::Input: m_values.inputIndex = sent.inputIndex; break;
    case SetButton::CoarseGain: m_values.coarseGainIndex = sent.coarseGainIndex; break;
    case SetButton::FineGain: m_values.fineGain = sent.fineGain; break;
    case SetButton::ShapingTime: m_values.shapingIndex = sent.shapingIndex; break;
    }
    // Only the button that was sent is cleared, and the entry texts are refreshed afterwards.
    setPending(button, false);
    followValues();
}

std::string HardwarePanel::fineGainText() const { return mca::fineGainText(m_values.fineGain); }

std::string HardwarePanel::overallGainText() const {
    return "Overall Gain = " + mca::overallGainText(m_values.coarseGainIndex, m_values.fineGain);
}

}  // namespace mca
