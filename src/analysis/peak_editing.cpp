// Peak selection, centroid and edge moves, deletion and manual addition.
#include "analysis/peak_editing.h"

#include "analysis/peak_quantification.h"
#include "analysis/peak_reanalysis.h"
#include "analysis/snr_peak_list.h"
#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace mca {
namespace {

struct MoveText {
    std::string_view control;
    std::string_view hint;
};

// The twelve entries follow the declaration order of PeakMove, because peakMoveControl and
// peakMoveHint index this table by the enum's value; reordering either one mismatches control,
// hint and move.
constexpr std::array<MoveText, 12> kMoveTexts{{
    {"spdbtnCentroidUp", "Move the centroid right by 1 channel."},
    {"spdbtnCentroidUpUp", "Move the centroid right by 10 channels."},
    {"spdbtnCentroidDown", "Move the centroid left by 1 channel."},
    {"spdbtnCentroidDownDown", "Move the centroid left by 10 channels."},
    {"spdbtnLeftEdgeDown", "Lowers the peak's left edge by 1 channel."},
    {"spdbtnLeftEdgeDownDown", "Lowers the peak's left edge by 10 channels."},
    {"spdbtnLeftEdgeUp", "Increases the peak's left edge by 1 channel."},
    {"spdbtnLeftEdgeUpUp", "Increases the peak's left edge by 10 channels."},
    {"spdbtnRightEdgeDown", "Lowers the peak's right edge by 1 channel."},
    {"spdbtnRightEdgeDownDown", "Lowers the peak's right edge by 10 channels."},
    {"spdbtnRightEdgeUp", "Increases the peak's right edge by 1 channel."},
    {"spdbtnRightEdgeUpUp", "Increases the peak's right edge by 10 channels."},
}};

// Returns a pointer into state.peaks, or null on an empty list; selectedPeak is 1-based and
// clamped, so an out-of-range number picks the first or last peak. The pointer is invalid after
// any insertion or erase.
FoundPeak* selected(PeakAnalysis& state) {
    if (state.peaks.empty()) return nullptr;
    const int index = std::clamp(state.selectedPeak, 1, static_cast<int>(state.peaks.size())) - 1;
    return &state.peaks[static_cast<std::size_t>(index)];
}

// Converts a channel to keV through the calibration and holds it to kPeakEnergyDigits significant
// digits, as the region energies are stored.
double edgeEnergy(const PeakAnalysisInput& input, int channel) {
    return holdSignificant(ChannelToKeV(input.calibration, channel), kPeakEnergyDigits);
}

// Applies the move when its condition holds; returns whether it did.
bool applyMove(FoundPeak& peak, const PeakAnalysisInput& input, PeakMove move) {
    // The centroid bounds come from the region energies turned back into channels, not from
    // leftChannel and rightChannel, which can differ (AddPeakAt puts the edges at the
    // identification window).
    const double c = centroidOf(peak);
    const double startChannel = static_cast<double>(channelOfEnergy(input, peak.regionStartKeV));
    const double endChannel = static_cast<double>(channelOfEnergy(input, peak.regionEndKeV));
    const int last = input.channelCount - 1;   // N - 1
    const int l = peak.leftChannel;
    const int r = peak.rightChannel;
    // Each setter returns true, so every case below reads as condition && setter: it writes only
    // when the condition holds, and the result is the condition.
    auto moveCentroid = [&](double to) {
        peak.centroidChannel = to;
        peak.firstCentroidChannel = to;
        peak.centroidKeV = centroidEnergyKeV(input.calibration, to);
        return true;
    };
    auto moveLeft = [&](int to) {
        peak.leftChannel = to;
        peak.regionStartKeV = edgeEnergy(input, to);
        return true;
    };
    auto moveRight = [&](int to) {
        peak.rightChannel = to;
        peak.regionEndKeV = edgeEnergy(input, to);
        return true;
    };
    switch (move) {
        case PeakMove::CentroidUp: return c < endChannel && moveCentroid(c + 1);
        // With region end channel 120 and c = 115, the +10 move needs 125 < 120 and is refused,
        // while the +1 move goes to 116.
        case PeakMove::CentroidUpUp: return c + 10 < endChannel && moveCentroid(c + 10);
        case PeakMove::CentroidDown: return c >= startChannel && moveCentroid(c - 1);
        case PeakMove::CentroidDownDown: return c - 10 >= startChannel && moveCentroid(c - 10);
        case PeakMove::LeftEdgeDown: return l > 0 && moveLeft(l - 1);
        case PeakMove::LeftEdgeDownDown: return l > 10 && moveLeft(l - 10);
        // With c = 100 and l = 95, the +10 move needs 105 < 100 and is refused, while the +1 move
        // goes to 96.
        case PeakMove::LeftEdgeUp: return l < last && l < c && moveLeft(l + 1);
        case PeakMove::LeftEdgeUpUp: return l + 10 < last && l + 10 < c && moveLeft(l + 10);
        // With c = 100 and r = 105, the -10 move needs 110 < 105 and is refused, while the -1 move
        // goes to 104.
        case PeakMove::RightEdgeDown: return r > 0 && c + 1 < r && moveRight(r - 1);
        case PeakMove::RightEdgeDownDown: return r > 0 && c + 10 < r && moveRight(r - 10);
        case PeakMove::RightEdgeUp: return r < last && moveRight(r + 1);
        case PeakMove::RightEdgeUpUp: return r + 10 < last && moveRight(r + 10);
    }
    // Reached only for a value outside the twelve enumerators.
    return false;
}

struct IdWindow {
    double low = 0;
    double high = 0;
};

// Percent 5 with e = 662 gives 628.9 .. 695.1 keV; KeV spread 2 gives 660 .. 664. The Area rule
// copies the peak's region, so the region must be set before the call. An unknown rule yields 0 ..
// 0.
IdWindow idWindowOf(const IdWindowSettings& rule, double e, double f, const FoundPeak& peak) {
    switch (rule.rule) {
        case IdWindowRule::KeV: return {e - rule.keVSpread, e + rule.keVSpread};
        case IdWindowRule::Percent: return {(1 - rule.percentSpread / 100.0) * e, (1 + rule.percentSpread / 100.0) * e};
        case IdWindowRule::Area: return {peak.regionStartKeV, peak.regionEndKeV};
        case IdWindowRule::Fwhm: return {e - f / 2.0, e + f / 2.0};
    }
    return {};
}

// Reads centre-2 .. centre+2; the caller must keep those channels inside the spectrum.
double meanOfFive(const PeakAnalysisInput& input, long long centre) {
    double sum = 0;
    for (long long k = centre - 2; k <= centre + 2; ++k) sum += spectrumAt(input, k);
    return sum / 5.0;
}

// Region-sum quantities of one peak; false when a sum would read outside the spectrum.
bool quantifyByRegionSums(FoundPeak& peak, const PeakAnalysisInput& input) {
    const long long b = channelOfEnergy(input, peak.regionStartKeV);
    const long long e = channelOfEnergy(input, peak.regionEndKeV);
    const long long size = static_cast<long long>(input.spectrum.size());
    // Every five-channel mean and sum must stay inside the spectrum. For example, with 1024
    // channels, e = 1022 fails because e + 2 = 1024; b = 1 fails because b - 2 < 0. Nothing is
    // written on failure.
    if (b - 2 < 0 || e + 2 >= size || b > size - 1 || e < 0) return false;
    const double rt = input.realTimeSeconds;
    double gross = 0;
    for (long long k = b; k <= e; ++k) gross += spectrumAt(input, k);
    const double background = backgroundCountsIn(input, b, e);
    // This is a straight line under the peak: the average of the two edge means times the width.
    // Edge means of 10 and 6 with b = 100 and e = 119 give 8 × 20 = 160.
    const double compton = (meanOfFive(input, b) + meanOfFive(input, e)) / 2.0 * static_cast<double>(e - b + 1);
    // This is not clamped, so net counts and net cpm can be negative.
    const double net = gross - background - compton;
    peak.grossCounts = holdSignificant(gross, kPeakCountDigits);
    peak.grossCpm = holdSignificant(perMinute(gross, rt), kPeakCountDigits);
    peak.backgroundCounts = holdSignificant(background, kPeakCountDigits);
    peak.backgroundCpm = holdSignificant(perMinute(background, rt), kPeakCountDigits);
    peak.comptonCounts = holdSignificant(compton, kPeakCountDigits);
    peak.comptonCpm = holdSignificant(perMinute(compton, rt), kPeakCountDigits);
    peak.netCounts = holdSignificant(net, kPeakCountDigits);
    peak.netCpm = holdSignificant(perMinute(net, rt), kPeakCountDigits);
    return true;
}

}  // namespace

void selectPeak(PeakAnalysis& state, int number) {
    // The max(1, …) keeps the clamp's upper bound no lower than its lower bound on an empty list,
    // where the selection becomes 1.
    state.selectedPeak = std::clamp(number, 1, std::max(1, static_cast<int>(state.peaks.size())));
}

// The selection is clamped, not wrapped: next on the last peak stays on the last.
void selectNextPeak(PeakAnalysis& state) { selectPeak(state, state.selectedPeak + 1); }

void selectPreviousPeak(PeakAnalysis& state) { selectPeak(state, state.selectedPeak - 1); }

std::optional<PeakEditFields> selectedPeakFields(const PeakAnalysis& state, const PeakAnalysisInput& input) {
    if (state.peaks.empty()) return std::nullopt;
    const int index = std::clamp(state.selectedPeak, 1, static_cast<int>(state.peaks.size())) - 1;
    const FoundPeak& peak = state.peaks[static_cast<std::size_t>(index)];
    PeakEditFields fields;
    fields.centroidChannel = centroidOf(peak);
    // An unset centroid energy shows as 0.
    fields.centroidKeV = peak.centroidKeV.value_or(0.0);
    fields.leftKeV = peak.regionStartKeV;
    fields.rightKeV = peak.regionEndKeV;
    // The edge channels shown come from the region energies, not from leftChannel and
    // rightChannel.
    fields.leftChannel = channelOfEnergy(input, peak.regionStartKeV);
    fields.rightChannel = channelOfEnergy(input, peak.regionEndKeV);
    return fields;
}

std::string_view peakMoveControl(PeakMove move) { return kMoveTexts[static_cast<std::size_t>(move)].control; }

std::string_view peakMoveHint(PeakMove move) { return kMoveTexts[static_cast<std::size_t>(move)].hint; }

bool MovePeak(PeakAnalysis& state, const PeakAnalysisInput& input, const PeakSearchSettings& settings,
              PeakMove move) {
    FoundPeak* peak = selected(state);
    // Short-circuit: with no peak, applyMove is never called.
    const bool moved = peak != nullptr && applyMove(*peak, input, move);
    if (moved) {
        // Only the background is refreshed here; ReanalysePeaks then runs whether or not the move
        // was made.
        peak->backgroundCounts = backgroundCountsIn(input, channelOfEnergy(input, peak->regionStartKeV),
                                                    channelOfEnergy(input, peak->regionEndKeV));
        peak->backgroundCpm = perMinute(peak->backgroundCounts, input.realTimeSeconds);
    }
    ReanalysePeaks(state, input, settings);
    return moved;
}

std::optional<std::string> KillPeak(PeakAnalysis& state, const PeakAnalysisInput& input,
                                    const PeakSearchSettings& settings) {
    FoundPeak* peak = selected(state);
    if (peak == nullptr) return std::string("Nothing to delete!");
    // The offset of the selected pointer gives its position in the vector; the pointer is not used
    // after the erase.
    state.peaks.erase(state.peaks.begin() + (peak - state.peaks.data()));
    renumberPeaks(state.peaks);
    if (state.peaks.empty()) state.listCommandsEnabled = false;
    // This re-clamps the unchanged number. Deleting the last peak selects the new last peak;
    // deleting any other selects the peak that followed it.
    selectPeak(state, state.selectedPeak);
    ReanalysePeaks(state, input, settings);
    return std::nullopt;
}

std::optional<std::string> AddPeakAt(PeakAnalysis& state, const PeakAnalysisInput& input,
                                     const PeakSearchSettings& settings, double x) {
    FoundPeak peak;
    const double e = centroidEnergyKeV(input.calibration, x);
    peak.centroidKeV = e;
    // Halves round to even: 100.5 gives 100 and 101.5 gives 102. The energy above uses x
    // unrounded.
    peak.centroidChannel = static_cast<double>(roundHalfEven(x));
    peak.firstCentroidChannel = *peak.centroidChannel;
    // With e = 662 and Sqrt-to-FWHM 0.05, f ≈ 1.286 keV. With FWHM-to-peak 3, the region is 662 ∓
    // 1.929, held to 660.1 .. 663.9.
    const double f = std::sqrt(e) * input.multipliers.sqrtToFwhm;
    peak.regionStartKeV = holdSignificant(e - input.multipliers.fwhmToPeak * f / 2.0, kPeakEnergyDigits);
    peak.regionEndKeV = holdSignificant(e + input.multipliers.fwhmToPeak * f / 2.0, kPeakEnergyDigits);
    // This must come after the region is set, because the Area rule copies it.
    const IdWindow window = idWindowOf(settings.idWindow, e, f, peak);
    peak.idWindowLowKeV = window.low;
    peak.idWindowHighKeV = window.high;
    peak.leftChannel = static_cast<int>(channelOfEnergy(input, window.low));
    peak.rightChannel = static_cast<int>(channelOfEnergy(input, window.high));
    // The peak is appended at the end without sorting by energy; renumberPeaks then numbers the
    // list again.
    state.peaks.push_back(peak);
    renumberPeaks(state.peaks);
    // Noise-aware lists are refitted and skip the region sums, so their fitted areas are not
    // overwritten.
    if (state.noiseAware) {
        RefitPeaksSnr(state, input, settings);
        state.peaksPresent = true;
        return std::nullopt;
    }

    for (FoundPeak& each : state.peaks) {
        // Every peak is re-summed, not only the new one. On failure, the peaks before it keep
        // their new sums, the added peak stays in the list, and peaksPresent is left as it was.
        if (!quantifyByRegionSums(each, input)) return std::string("Peak must be within spectrum!");
    }
    state.peaksPresent = true;
    return std::nullopt;
}

}  // namespace mca
