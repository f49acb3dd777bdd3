// Capturing a found peak into a slot of the shape calibration: the peak's values copied from the
// found-peak list, then its width measured against its baseline on the search's smoothed
// spectrum, and its Gaussian net area found by stepping.
#pragma once

#include "analysis/found_peak.h"
#include "analysis/peak_inputs.h"
#include "calibration/energy_calibration.h"
#include "shape/shape_calibration.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mca {

inline constexpr const char* kCaptureNeedsFoundPeaks = "No \"found peaks\" in spectrum! Perform peak search first.";
inline constexpr const char* kCaptureFoundNoPeak = "No valid peak found in region selected! Please try again.";

// What a capture reads: the spectrum the list was found in (MCA 1, with MCA 2's counts in the
// summed view), the search's SmoothedSpectrum and the energy calibration.
struct CaptureInput {
    std::span<const double> counts;
    std::span<const double> summedCounts;   // empty unless the two instruments are summed
    const PeakArray* smoothed = nullptr;
    EnergyCalibration calibration;
    int channelCount = 4096;
};

// The measured values of one capture, as the window shows and marks them.
struct PeakMeasurement {
    int centroidChannel = 0;         // c
    int leftEdge = 0;                // the region's first and last channels
    int rightEdge = 0;
    double baselineSlope = 0;        // s
    double baselineIntercept = 0;    // i: baseline(ch) = s ch + i
    double halfHeight = 0;           // half of H = centre value - baseline at the centroid
    int leftHalf = 0;                // L
    int rightHalf = 0;               // R
    double sigmaChannels = 0;
    double fwhmKeV = 0;
    double relativeFwhm = 0;
    double grossCounts = 0;          // counts from the left to the right edge
    double gaussianArea = 0;
    std::string energyText;          // "Centroid energy = 661.700 keV"
    std::string fwhmText;            // "FWHM = 45.000 keV, 6.80%"
};

// The index of the first found peak whose region holds channel t strictly inside:
// KeVToChannel(region start) < t < KeVToChannel(region end).
std::optional<std::size_t> foundPeakAt(const FoundPeakList& peaks, const EnergyCalibration& calibration,
                                       int channelCount, double t);

// The Gaussian net area N whose height N / (sigma sqrt(2 pi)) meets `height`, stepped from 0 by
// +10, -1, +0.1 and -0.01 as the window does. 0 for a height or sigma that is not positive.
double gaussianNetArea(double height, double sigmaChannels);

// Copies the peak into `slot` (1..9) of the table, measures it and writes the measured fields.
// Other fields of the slot (source data, efficiencies) are emptied.
PeakMeasurement capturePeak(ShapeTable& table, int slot, const FoundPeak& peak, const CaptureInput& input);

// The baseline and the +-3 sigma Gaussian outline of a captured peak, for the spectrum view:
// (channel, counts) pairs.
struct CaptureMarks {
    std::vector<std::pair<double, double>> baseline;
    std::vector<std::pair<double, double>> gaussian;
};
CaptureMarks captureMarks(const PeakMeasurement& m);

}  // namespace mca
