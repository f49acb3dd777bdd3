// Channel, center and slot arithmetic of the ROI set.
#include "roi/roi_edits.h"

#include "core/number_text.h"

#include <algorithm>
#include <utility>

namespace mca {

double roiEnergyOf(const std::string& text) {
    const auto value = parseFloat(text);
    // The message quotes the text that did not read, so the operator can find the bad cell.
    if (!value) throw RoiNumberError("'" + text + "' is not a valid floating point value");
    return *value;
}

long long roiChannelNumberOf(const std::string& text) {
    const auto value = parseInteger(text);
    if (!value) throw RoiNumberError("'" + text + "' is not a valid integer value");
    return *value;
}

namespace {

// These return references into the ROI, so callers write the chosen edge's text in place.
std::string& channelField(Roi& roi, RoiEdge edge) { return edge == RoiEdge::Start ? roi.startChannel : roi.endChannel; }
std::string& energyField(Roi& roi, RoiEdge edge) { return edge == RoiEdge::Start ? roi.startEnergy : roi.endEnergy; }

// Without an energy calibration no channel converts, and edge edits then leave the energy texts
// alone.
bool converts(const RoiConversion& c) { return energyCalibrationKind(c.calibration) != EnergyCalibrationKind::None; }

}  // namespace

long long roiChannelOf(const RoiConversion& c, double keV) {
    // Halves round to even: a computed channel of 100.5 gives 100, and 101.5 gives 102.
    return roundHalfEven(KeVToChannel(c.calibration, keV, c.channelCount));
}

std::string roiEnergyText(const RoiConversion& c, long long channel) {
    return formatGeneral(ChannelToKeV(c.calibration, static_cast<double>(channel)), 4);
}

void updateChannels(RoiSet& set, const RoiConversion& c) {
    for (Roi& roi : set.rois) {
        // Empty energies keep their channel; a non-number energy throws partway through, leaving
        // earlier slots already updated.
        if (!roi.startEnergy.empty()) roi.startChannel = std::to_string(roiChannelOf(c, roiEnergyOf(roi.startEnergy)));
        if (!roi.endEnergy.empty()) roi.endChannel = std::to_string(roiChannelOf(c, roiEnergyOf(roi.endEnergy)));
    }
}

void recomputeCenters(RoiSet& set, const RoiConversion& c) {
    for (Roi& roi : set.rois) {
        // Slots not in use keep their center texts untouched.
        if (!roi.inUse()) continue;
        // The sum is halved as a double, so the energy uses the exact middle: for example, start
        // 100 and end 103 give a middle of 101.5, a center channel of 102, and the energy at
        // 101.5.
        const long long sum = roiChannelNumberOf(roi.startChannel) + roiChannelNumberOf(roi.endChannel);
        const double middle = static_cast<double>(sum) / 2.0;
        roi.centerChannel = std::to_string(roundHalfEven(middle));
        roi.centerEnergy = formatFull(ChannelToKeV(c.calibration, middle));
    }
}

bool killRoi(RoiSet& set, int selected) {
    if (set.slot(selected).blank()) return false;
    // Each slot from the selected one to 49 takes the next slot's contents while keeping its own
    // number, so numbers stay in slot order.
    for (int s = selected; s < kRoiCount; ++s) {
        // The number is moved out before the copy overwrites it and is then put back.
        std::string number = std::move(set.slot(s).number);
        set.slot(s) = set.slot(s + 1);
        set.slot(s).number = std::move(number);
    }
    // Slot 50 has already been copied down into slot 49, so it is emptied.
    set.slot(kRoiCount) = Roi{};
    set.modified = true;
    return true;
}

void makeRoisFromPeaks(RoiSet& set, std::span<const FoundPeak> peaks, const RoiConversion& c) {
    // Emptying the table first leaves every slot beyond the peak count blank; peaks past the 50th
    // are ignored.
    set.emptyTable();
    const std::size_t count = std::min(peaks.size(), static_cast<std::size_t>(kRoiCount));
    for (std::size_t k = 0; k < count; ++k) {
        const FoundPeak& peak = peaks[k];
        Roi& roi = set.rois[k];
        roi.number = std::to_string(k + 1);
        roi.name = "Peak #" + roi.number;
        roi.startEnergy = formatFull(peak.regionStartKeV);
        roi.endEnergy = formatFull(peak.regionEndKeV);
        roi.startChannel = std::to_string(roiChannelOf(c, peak.regionStartKeV));
        roi.endChannel = std::to_string(roiChannelOf(c, peak.regionEndKeV));
    }
    // Centers are computed after all channels are written, because recomputeCenters reads the
    // channel texts.
    recomputeCenters(set, c);
}

void setRoiEdge(RoiSet& set, int slot, RoiEdge edge, long long channel, const RoiConversion& c) {
    Roi& roi = set.slot(slot);
    channelField(roi, edge) = std::to_string(channel);
    // Without a conversion, the old energy text stays beside the new channel.
    if (converts(c)) energyField(roi, edge) = roiEnergyText(c, channel);
    set.modified = true;
}

void nudgeRoiEdge(RoiSet& set, int slot, RoiEdge edge, int delta, const RoiConversion& c) {
    const long long now = roiChannelNumberOf(channelField(set.slot(slot), edge));
    // A non-number channel throws before anything changes; otherwise the edge is clamped, for
    // example 4094 moved by 5 with 4096 channels stops at 4095.
    const long long moved = std::clamp(now + delta, 0LL, static_cast<long long>(c.channelCount - 1));
    setRoiEdge(set, slot, edge, moved, c);
}

void swapReversedEdges(Roi& roi) {
    const auto start = parseFloat(roi.startEnergy);
    const auto end = parseFloat(roi.endEnergy);
    const auto startChannel = parseInteger(roi.startChannel);
    const auto endChannel = parseInteger(roi.endChannel);
    // If any of the four texts does not read as a number, the ROI is left as it is.
    if (!start || !end || !startChannel || !endChannel) return;
    // Both the energies and the channels must be reversed; a reversal in only one of them swaps
    // nothing.
    if (*start > *end && *endChannel < *startChannel) {
        std::swap(roi.startChannel, roi.endChannel);
        std::swap(roi.startEnergy, roi.endEnergy);
    }
}

void setRoiEnergy(RoiSet& set, int slot, RoiEdge edge, std::string text) {
    energyField(set.slot(slot), edge) = std::move(text);
    set.modified = true;
}

void nameRoi(RoiSet& set, int slot, const std::string& name) {
    Roi& roi = set.slot(slot);
    // substr keeps at most kRoiNameLength characters, and a shorter name is kept whole.
    roi.name = name.substr(0, kRoiNameLength);
    // The number is rewritten from the slot, so a slot that was blank gets its number when named.
    roi.number = std::to_string(slot);
    set.modified = true;
}

}  // namespace mca
