// Peak-panel settings: the store link, the spin-button steps and the defaults button.
#include "analysis/peak_search_settings.h"

namespace mca {

// The comparison is exact and case-sensitive, so "Classic" or "SNR" gives nullopt just like
// unknown text.
std::optional<PeakSearchMethod> peakSearchMethodNamed(std::string_view name) {
    if (name == "classic") return PeakSearchMethod::Classic;
    if (name == "snr") return PeakSearchMethod::Snr;
    return std::nullopt;
}

PeakSearchSettings peakSearchSettingsFrom(const Settings& stored) {
    PeakSearchSettings panel;
    panel.sensitivity = stored.sensitivity;
    panel.minSignificance = stored.significance;
    // Only a stored 1 selects the noise-aware search; 0 and any other number fall back to the
    // classic one.
    panel.method = stored.peakSearchMethod == 1 ? PeakSearchMethod::Snr : PeakSearchMethod::Classic;
    panel.snrSignificance = stored.snrSignificance;
    panel.smoothWidth = stored.smooth;
    panel.lowCutoffChannel = stored.cutoffChannel;
    panel.idWindow.keVSpread = stored.keVOfCentroid;
    panel.idWindow.percentSpread = stored.percentOfCentroid;
    // The flags are tested in this order, so when several are set the first wins (keV before
    // percent, area, FWHM); with none set the rule keeps its default, KeV.
    if (stored.searchByKeV) {
        panel.idWindow.rule = IdWindowRule::KeV;
    } else if (stored.searchByPercent) {
        panel.idWindow.rule = IdWindowRule::Percent;
    } else if (stored.searchByArea) {
        panel.idWindow.rule = IdWindowRule::Area;
    } else if (stored.searchByFwhm) {
        panel.idWindow.rule = IdWindowRule::Fwhm;
    }
    return panel;
}

void storePeakSearchSettings(const PeakSearchSettings& panel, Settings& stored) {
    stored.sensitivity = panel.sensitivity;
    stored.significance = panel.minSignificance;
    stored.peakSearchMethod = panel.method == PeakSearchMethod::Snr ? 1 : 0;
    stored.snrSignificance = panel.snrSignificance;
    stored.smooth = panel.smoothWidth;
    stored.cutoffChannel = panel.lowCutoffChannel;
}

// Worked steps: 0.05 becomes 0.06, 0.5 becomes 0.6 (neither outer band applies), 1 becomes 2, and
// -2 becomes -1.
double sensitivityStepUp(double value) {
    if (value < 0.1 && value >= -1) return value + 0.01;
    if (value >= 1 || value < -1) return value + 1;
    return value + 0.1;
}

// The bands are shifted against the up step so that a step down retraces one up: 0.1 becomes 0.09,
// 1 becomes 0.9 and 2 becomes 1.
double sensitivityStepDown(double value) {
    if (value <= 0.1 && value > -1) return value - 0.01;
    if (value > 1 || value <= -1) return value - 1;
    return value - 0.1;
}

double significanceStepUp(double value) { return value + (value >= 1 ? 1.0 : 0.1); }

double significanceStepDown(double value) {
    // Examples: 1 becomes 0.9; 0.05 drops to -0.05 and is clamped to 0; 0 subtracts 1 and is
    // clamped to 0 again.
    const double result = value - (value > 1 || value <= 0 ? 1.0 : 0.1);
    return result > 0 ? result : 0.0;
}

// Only these three fields change; the method, both thresholds, the cut-off and the identification
// rule keep their values.
void applyPeakPanelDefaults(PeakSearchSettings& panel) {
    panel.smoothWidth = 14;
    panel.idWindow.keVSpread = 15.0;
    panel.idWindow.percentSpread = 3.0;
}

}  // namespace mca
