// The editing operations on an ROI set that need no operator: channels from energies, centers,
// Kill, a set from found peaks, edge and energy edits. Channels and energies are read from the
// slot's text where used; a text that does not read as a number ends the operation with
// RoiNumberError, leaving what was already written.
#pragma once

#include "analysis/found_peak.h"
#include "calibration/energy_calibration.h"
#include "roi/roi_set.h"

#include <span>
#include <stdexcept>
#include <string>

namespace mca {

// "'x' is not a valid floating point value" / "'x' is not a valid integer value".
class RoiNumberError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The calibration and the channel count the conversions use.
struct RoiConversion {
    const EnergyCalibration& calibration;
    int channelCount = 4096;
};

enum class RoiEdge { Start, End };

// A stored energy or channel as a number; RoiNumberError when the text is none.
double roiEnergyOf(const std::string& text);
long long roiChannelNumberOf(const std::string& text);

// Energy-to-channel rounded halves to even, as an ROI channel.
long long roiChannelOf(const RoiConversion& c, double keV);
// Channel-to-energy as edge edits write it: general format, 4 significant digits.
std::string roiEnergyText(const RoiConversion& c, long long channel);

// Every slot with a start energy takes its start channel from it; likewise for the end.
void updateChannels(RoiSet& set, const RoiConversion& c);
// Every slot in use: center channel = round-half-even((start + end) / 2), center energy =
// channel-to-energy of the exact mid-channel, 15 significant digits.
void recomputeCenters(RoiSet& set, const RoiConversion& c);

// Deletes slot `selected`: later slots move down one (all but their number), slot 50 empties.
// False, changing nothing, when the slot is blank.
bool killRoi(RoiSet& set, int selected);

// Empties the table and label and makes ROI k from found peak k (at most 50): number k,
// "Peak #k", the peak region's energies as the list holds them and their channels; then centers.
void makeRoisFromPeaks(RoiSet& set, std::span<const FoundPeak> peaks, const RoiConversion& c);

// Sets one edge's channel, and its energy when a calibration converts channels. Marks modified.
void setRoiEdge(RoiSet& set, int slot, RoiEdge edge, long long channel, const RoiConversion& c);
// The edge's channel moved by `delta`, kept within 0 .. channelCount - 1.
void nudgeRoiEdge(RoiSet& set, int slot, RoiEdge edge, int delta, const RoiConversion& c);
// After a drag: when the start energy exceeds the end energy and the end channel is below the
// start channel, the two edges (channel and energy) change places.
void swapReversedEdges(Roi& roi);
// An energy as typed, kept as text. Marks modified.
void setRoiEnergy(RoiSet& set, int slot, RoiEdge edge, std::string text);
// Names slot n (the first 24 characters) and writes its number. Marks modified.
void nameRoi(RoiSet& set, int slot, const std::string& name);

}  // namespace mca
