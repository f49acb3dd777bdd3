// The resolution measurement's arithmetic.
#include "shape/resolution_measurement.h"

#include "core/number_text.h"

#include <algorithm>
#include <cmath>

namespace mca {

namespace {

constexpr int kTopSearch = 50;        // the peak top is looked for within +-50 channels
constexpr int kBaselineLow = 2;       // NetHalfWidth's limits of the region
constexpr int kBaselineHigh = 4092;

// Reads outside the vector give 0. An empty secondCounts therefore adds nothing, and baselines and
// walks near the ends read zeros instead of failing.
double at(std::span<const double> v, long long i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0.0;
}

double at(const std::vector<double>& v, long long i) { return at(std::span<const double>(v), i); }

double keV(const ResolutionInput& in, double channel) { return ChannelToKeV(in.calibration, channel); }

// The raw counts the first walk reads: MCA 1's, with MCA 2's added in the two-instrument layout.
double walkCount(const ResolutionInput& in, long long i) { return at(in.counts, i) + at(in.secondCounts, i); }

// Starts at the clicked channel and moves only to a strictly higher smoothed value. If the clicked
// channel holds the maximum it stays; otherwise the lowest channel holding the maximum wins.
int peakTop(const std::vector<double>& smoothed, int channel, int channelCount) {
    int c = channel;
    const int from = std::max(0, channel - kTopSearch);
    const int to = std::min(channelCount - 1, channel + kTopSearch);
    for (int k = from; k <= to; ++k) {
        if (at(smoothed, k) > at(smoothed, c)) c = k;
    }
    return c;
}

// The first walk on the raw counts: half = counts[c] / 2; hL = k + 2 for the first k below c - 1
// with counts[k] <= half, hR = k - 2 likewise above; the walks stop at the spectrum's ends.
void rawHalfPoints(ResolutionState& s, const ResolutionInput& in) {
    const int last = in.channelCount - 1;
    const double half = walkCount(in, s.centroid) / 2;
    s.halfHeight = half;
    // Example: c = 500 with 1000 counts gives half = 500. If channel 490 is the first from 498
    // downwards at or below 500, then hL = 492. The +-2 pulls each point back towards the top.
    int k = std::max(0, s.centroid - 2);
    while (k > 0 && walkCount(in, k) > half) --k;
    // The min and max keep both points inside 0 .. last when a walk starts or stops at an end of
    // the spectrum.
    s.halfLeft = std::min(k + 2, last);
    k = std::min(last, s.centroid + 2);
    while (k < last && walkCount(in, k) > half) ++k;
    s.halfRight = std::max(k - 2, 0);
}

std::string resolutionLabel(double fwhmKeV, double resolution) {
    return "Resolution = " + formatFixed(fwhmKeV, 3, 6) + " keV, " + formatFixed(resolution * 100, 2, 6) + "%";
}

}  // namespace

std::vector<double> SmoothForResolution(std::span<const double> counts, int channelCount) {
    std::vector<double> smoothed(kResolutionChannels, 0.0);
    // n is clamped so that a zero or oversized channelCount still gives a valid last index n-1
    // into the 4096 entries.
    const int n = std::clamp(channelCount, 1, kResolutionChannels);
    long long v = 1;
    for (int i = 0; i < kResolutionChannels; ++i) {
        // Example: i = 100 gives 10 / 4 = 2.5, which rounds half to even to 2, so v stays 1. i =
        // 101 gives 3, so v = 3 and h = 1, and channels 100..102 are summed and divided by 3.
        const long long b = roundHalfEven(std::sqrt(static_cast<double>(i)) / 4);
        if (b % 2 == 1) v = b;
        const long long h = v / 2;
        const long long lo = std::max<long long>(0, i - h);
        // The window stops at n-2. The last channel is set on its own afterwards, and channels
        // from n on keep 0.
        const long long hi = std::min<long long>(n - 2, i + h);
        double sum = 0;
        for (long long k = lo; k <= hi; ++k) sum += at(counts, k);
        smoothed[static_cast<std::size_t>(i)] = sum / static_cast<double>(v);
    }
    smoothed[static_cast<std::size_t>(n - 1)] = at(counts, n - 1);
    return smoothed;
}

double NetHalfWidth(ResolutionState& s, const ResolutionInput& in, int left, int right, int centroid) {
    s.net.assign(kResolutionChannels, 0.0);
    const int l = std::max(left, kBaselineLow);
    const int r = std::min(right, kBaselineHigh);
    const double low = at(s.smoothed, l - 2);
    const double high = at(s.smoothed, r + 2);
    for (int i = l; i <= r; ++i) {
        // The line runs through S[l-2] at i = l-2 and S[r+2] at i = r+2. Example: l = 100, r =
        // 110, low 10, high 24 give a baseline at i = 100 of 10 + 14 x 2 / 14 = 12.
        const double baseline = low + (high - low) * (i - l + 2) / (r - l + 4);
        s.net[static_cast<std::size_t>(i)] = at(s.smoothed, i) - baseline;
    }
    const double half = at(s.net, centroid) / 2;
    // Half points are whole channels, not interpolated. A walk that finds no channel below half
    // leaves the earlier hL or hR in place.
    for (int i = centroid; i >= l; --i) {
        if (at(s.net, i) < half) {
            s.halfLeft = i;
            break;
        }
    }
    for (int i = centroid; i <= r; ++i) {
        if (at(s.net, i) < half) {
            s.halfRight = i;
            break;
        }
    }
    const double e = keV(in, centroid);
    return e != 0 ? (keV(in, s.halfRight) - keV(in, s.halfLeft)) / e : 0.0;
}

std::pair<int, int> resolutionRegion(const ResolutionState& s, const ResolutionInput& in) {
    const double e = s.centroidKeV;
    // Example: E = 400 keV, m = 2 and w = 3.5 give FWHM = 2 x 20 = 40 keV and a half width of 70
    // keV, so the region is 330 .. 470 keV in channels. A negative E counts as 0 and gives no
    // width.
    const double halfWidth = s.fwhmToPeak * s.sqrtToFwhm * std::sqrt(std::max(e, 0.0)) / 2;
    return {static_cast<int>(roundHalfEven(KeVToChannel(in.calibration, e - halfWidth, in.channelCount))),
            static_cast<int>(roundHalfEven(KeVToChannel(in.calibration, e + halfWidth, in.channelCount)))};
}

void MeasureResolution(ResolutionState& s, const ResolutionInput& in, int channel) {
    s.smoothed = SmoothForResolution(in.counts, in.channelCount);
    s.centroid = peakTop(s.smoothed, std::clamp(channel, 0, in.channelCount - 1), in.channelCount);
    s.centroidKeV = keV(in, s.centroid);
    s.centroidLabel = "Centroid energy = " + formatFixed(s.centroidKeV, 3, 6) + " keV";
    rawHalfPoints(s, in);
    const double rootE = std::sqrt(s.centroidKeV);
    // m here comes from the raw-count half points, so the region placed next follows this peak's
    // own width.
    s.sqrtToFwhm = rootE > 0 ? (keV(in, s.halfRight) - keV(in, s.halfLeft)) / rootE : kInitialSqrtToFwhm;
    const auto [left, right] = resolutionRegion(s, in);
    // Stored unclamped. The refresh that follows stores them clamped to 2 .. 4092, except in the
    // two-instrument layout.
    s.regionLeft = left;
    s.regionRight = right;
    s.resolution = NetHalfWidth(s, in, left, right, s.centroid);
    s.fwhmKeV = keV(in, s.halfRight) - keV(in, s.halfLeft);
    s.resolutionLabel = resolutionLabel(s.fwhmKeV, s.resolution);
    s.measured = true;
    // In the two-instrument layout the refresh returns at once, so the values above stand and the
    // report texts and sums keep their earlier values.
    RefreshResolution(s, in);
}

void RefreshResolution(ResolutionState& s, const ResolutionInput& in) {
    if (!s.measured || in.twoInstrumentLayout) return;
    const auto [left, right] = resolutionRegion(s, in);
    // Clamped as NetHalfWidth clamps, so the sums and marks cover exactly the channels whose net
    // was computed.
    s.regionLeft = std::max(left, kBaselineLow);
    s.regionRight = std::min(right, kBaselineHigh);
    s.resolution = NetHalfWidth(s, in, left, right, s.centroid);
    s.fwhmKeV = keV(in, s.halfRight) - keV(in, s.halfLeft);
    s.resolutionLabel = resolutionLabel(s.fwhmKeV, s.resolution);
    s.energyText = formatFixed(s.centroidKeV, 2, 6);
    s.fwhmText = formatFixed(s.fwhmKeV, 3, 6);
    s.percentText = formatFixed(s.resolution * 100, 2, 6);
    // A centroid at 0 keV has no square-root model: the multiplier falls back to 1.
    const double rootE = std::sqrt(s.centroidKeV);
    // m becomes the measured FWHM over sqrt(E), replacing the m that placed the region above.
    s.sqrtToFwhm = rootE > 0 ? s.fwhmKeV / rootE : kInitialSqrtToFwhm;
    s.gross = 0;
    s.netSum = 0;
    for (int i = s.regionLeft; i <= s.regionRight; ++i) {
        s.gross += at(s.smoothed, i);
        s.netSum += at(s.net, i);
    }
    // Since net = smoothed - baseline inside the region, this difference is the summed baseline
    // under the peak.
    s.background = s.gross - s.netSum;
}

ResolutionMarks resolutionMarks(const ResolutionState& s, bool showNet) {
    ResolutionMarks marks;
    if (!s.measured) return marks;
    for (int i = s.regionLeft; i <= s.regionRight; ++i) {
        marks.region.emplace_back(i, showNet ? at(s.net, i) : at(s.smoothed, i));
    }
    const double top = at(s.net, s.centroid);
    if (showNet) {
        marks.centroidBar = {s.centroid, top};
        marks.leftBar = {s.halfLeft, top / 2};
        marks.rightBar = {s.halfRight, top / 2};
    } else {
        // In smoothed mode the centroid bar stands at the mean of the region's two edge heights
        // plus the net top, which is roughly the baseline under the peak plus the peak.
        marks.centroidBar = {s.centroid, (at(s.smoothed, s.regionLeft) + at(s.smoothed, s.regionRight)) / 2 + top};
        marks.leftBar = {s.halfLeft, at(s.smoothed, s.halfLeft)};
        marks.rightBar = {s.halfRight, at(s.smoothed, s.halfRight)};
    }
    return marks;
}

}  // namespace mca
