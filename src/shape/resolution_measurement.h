// Measuring the resolution of one peak of MCA 1's spectrum: the smoothing whose window widens with
// the channel, the peak top and half-maximum walks, the net peak over a straight baseline and its
// half width, and the refresh that turns the width into the detector's square-root model
// FWHM (keV) = m sqrt(keV) with the full peak width w x FWHM.
#pragma once

#include "calibration/energy_calibration.h"

#include <span>
#include <string>
#include <vector>

namespace mca {

inline constexpr int kResolutionChannels = 4096;
// The entries' initial values and the w entry's range.
inline constexpr double kInitialSqrtToFwhm = 1.0;
inline constexpr double kInitialFwhmToPeak = 3.5;
inline constexpr double kFwhmToPeakMin = 0.001;
inline constexpr double kFwhmToPeakMax = 100.0;

// SmoothForResolution: a running mean whose width v grows with the channel. For each channel i:
// b = round(sqrt(i) / 4), v = b when b is odd (an even b keeps v); h = trunc(v / 2); S[i] = sum of
// counts[max(0, i-h) .. min(N-2, i+h)] / v, the divisor staying v where the window is cut. S[N-1]
// = counts[N-1]. 4096 entries; channels from N on are 0.
std::vector<double> SmoothForResolution(std::span<const double> counts, int channelCount);

// What a measurement reads.
struct ResolutionInput {
    std::span<const double> counts;         // MCA 1
    std::span<const double> secondCounts;   // MCA 2 in the two-instrument layout; empty otherwise
    int channelCount = 4096;
    EnergyCalibration calibration;
    bool twoInstrumentLayout = false;       // the refresh only rebuilds the picture there
};

// The measurement state: one for the whole program.
struct ResolutionState {
    bool measured = false;
    int centroid = 0;               // c, the peak top
    double centroidKeV = 0;         // E = ChannelToKeV(c)
    double halfHeight = 0;
    int halfLeft = 0;               // hL
    int halfRight = 0;              // hR
    int regionLeft = 0;             // L
    int regionRight = 0;            // R
    double resolution = 0;          // FWHM / E as a fraction
    double fwhmKeV = 0;
    double sqrtToFwhm = kInitialSqrtToFwhm;   // m
    double fwhmToPeak = kInitialFwhmToPeak;   // w
    std::vector<double> smoothed;   // S: MCA 1 smoothed at the double-click
    std::vector<double> net;        // S minus the region's baseline, 0 outside it
    double gross = 0;               // sums over the region
    double netSum = 0;
    double background = 0;
    // The window's labels and the report's texts (the latter kept from the last refresh of the
    // one-instrument layout; empty before it).
    std::string centroidLabel;      // "Centroid energy = 661.700 keV"
    std::string resolutionLabel;    // "Resolution = 45.000 keV, 6.80%"
    std::string energyText;         // fixed, 2 decimals
    std::string fwhmText;           // fixed, 3 decimals
    std::string percentText;        // fixed, 2 decimals
};

// NetHalfWidth(L, R, c): Net over [max(L,2), min(R,4092)] against the straight line through S two
// channels outside each edge; the half points are the first channels from c outwards with Net
// below Net[c] / 2, each kept as it was when none is. Returns (E(hR) - E(hL)) / E(c) (0 when E(c)
// is 0).
double NetHalfWidth(ResolutionState& s, const ResolutionInput& in, int left, int right, int centroid);

// MeasureResolution at a channel with the entries' m and w: smooth, climb to the top within +-50
// channels, walk the raw counts to half height (m from that width), place the region, measure the
// net half width and refresh. Walks stop at the spectrum's ends.
void MeasureResolution(ResolutionState& s, const ResolutionInput& in, int channel);

// RefreshResolution: region from m and w, net half width, labels and report texts, m = FWHM /
// sqrt(E) (1 when E is 0), and the region's sums. In the two-instrument layout nothing of this
// runs.
void RefreshResolution(ResolutionState& s, const ResolutionInput& in);

// The region [L, R] of the square-root model around E: round(KeVToChannel(E -+ w m sqrt(E) / 2)).
std::pair<int, int> resolutionRegion(const ResolutionState& s, const ResolutionInput& in);

// What the spectrum view and the report picture draw: the region trace over L..R and three bars,
// at the centroid and at the two half points.
struct ResolutionMarks {
    std::vector<std::pair<int, double>> region;   // (channel, height)
    std::pair<int, double> centroidBar;
    std::pair<int, double> leftBar;
    std::pair<int, double> rightBar;
};

// The marks with net counts (`showNet`) or smoothed counts.
ResolutionMarks resolutionMarks(const ResolutionState& s, bool showNet);

}  // namespace mca
