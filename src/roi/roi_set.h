// The current ROI set: up to 50 named energy windows on the spectrum, kept as the text cells its
// file holds, with the detector it was saved for and whether it differs from that file.
#pragma once

#include <array>
#include <string>

namespace mca {

inline constexpr int kRoiCount = 50;

// One slot. Every value is text exactly as the file holds it; an empty text is an empty field.
struct Roi {
    std::string number;          // written when named or made from a peak; never identifies the ROI
    std::string name;            // at most kRoiNameLength characters
    std::string startChannel;    // first channel of the window
    std::string endChannel;      // last channel, inclusive
    std::string startEnergy;     // keV
    std::string endEnergy;       // keV
    std::string detectorColumn;  // empty in a slot line; kept so a slot moves whole
    std::string centerEnergy;    // keV at (start + end) / 2, full precision
    std::string centerChannel;   // (start + end) / 2, halves to even

    // Consumers take a slot only when both its channels are present.
    bool inUse() const { return !startChannel.empty() && !endChannel.empty(); }
    // Nothing to delete: both channels and both energies are empty.
    bool blank() const {
        return startChannel.empty() && endChannel.empty() && startEnergy.empty() && endEnergy.empty();
    }
    bool operator==(const Roi&) const = default;
};

inline constexpr std::size_t kRoiNameLength = 24;

struct RoiSet {
    std::string name;            // bare file name with ".roi"; empty when no set is loaded
    std::string detectorLabel;   // detectorIdentityText of the detector the set was saved for
    std::array<Roi, kRoiCount> rois{};
    bool modified = false;       // edited since last loaded or saved: "Not Saved!"
    // An efficiency table for this set and the current detector is loaded; cleared whenever
    // the set is replaced or saved under another name.
    bool efficiencyAvailable = false;

    // Slot n, 1..50; std::out_of_range otherwise.
    Roi& slot(int n) { return rois.at(static_cast<std::size_t>(n - 1)); }
    const Roi& slot(int n) const { return rois.at(static_cast<std::size_t>(n - 1)); }
    // Every slot and the label emptied; the name and the flags stay.
    void emptyTable() {
        rois = {};
        detectorLabel.clear();
    }
};

}  // namespace mca
