// Copying a found peak into a shape slot and measuring it.
#include "shape/shape_capture.h"

#include "core/number_text.h"

#include <cmath>
#include <numbers>

namespace mca {

namespace {

using namespace shape_field;

std::string full(double v) { return formatFull(v); }

// Negative channels, and channels past the end of a span, read 0. MCA 2's counts are added only
// where the summed span covers the channel.
double countAt(const CaptureInput& in, long long k) {
    if (k < 0) return 0;
    const auto i = static_cast<std::size_t>(k);
    double v = i < in.counts.size() ? in.counts[i] : 0.0;
    if (i < in.summedCounts.size()) v += in.summedCounts[i];
    return v;
}

// Without a smoothed spectrum, every channel reads 0.
double smoothedAt(const CaptureInput& in, long long k) { return in.smoothed ? peakValueAt(*in.smoothed, k) : 0.0; }

// The centroid channel is rounded half-even. The energy is written as 0 when the peak has none.
// Edge and baseline channels are written as integers, heights as full-precision text.
void copyFoundPeak(ShapeRow& row, const FoundPeak& p, double centreValue) {
    const auto set = [&row](int f, std::string text) { row[static_cast<std::size_t>(f)] = std::move(text); };
    set(kChannel, std::to_string(roundHalfEven(p.firstCentroidChannel)));
    set(kEnergy, full(p.centroidKeV.value_or(0)));
    set(kCentreValue, full(centreValue));
    set(kLeftEdge, std::to_string(p.leftChannel));
    set(kLeftEdgeHeight, full(p.leftEdgeHeight));
    set(kRightEdge, std::to_string(p.rightChannel));
    set(kRightEdgeHeight, full(p.rightEdgeHeight));
    set(kBaselineStart, std::to_string(p.baselineStartChannel));
    set(kBaselineStartHeight, full(p.baselineStartHeight));
    set(kBaselineEnd, std::to_string(p.baselineEndChannel));
    set(kBaselineEndHeight, full(p.baselineEndHeight));
    // Pairs each count and rate field with its value, so the eight fields are written in one loop.
    const std::pair<int, double> counts[] = {{kGrossCounts, p.grossCounts},         {kGrossCpm, p.grossCpm},
                                             {kBackgroundCounts, p.backgroundCounts}, {kBackgroundCpm, p.backgroundCpm},
                                             {kComptonCounts, p.comptonCounts},     {kComptonCpm, p.comptonCpm},
                                             {kNetCounts, p.netCounts},             {kNetCpm, p.netCpm}};
    for (const auto& [f, v] : counts) set(f, full(v));
}

// The half-maximum walks include the region's edges; a walk that never crosses the half height
// stops at its edge.
int leftHalfMaximum(const CaptureInput& in, const PeakMeasurement& m, int c, int leftEdge) {
    // Walks outward from the centroid. The first channel whose smoothed count is at or below
    // baseline plus half height is returned.
    for (int j = c; j >= leftEdge; --j) {
        if (m.baselineSlope * j + m.baselineIntercept + m.halfHeight >= smoothedAt(in, j)) return j;
    }
    return leftEdge;
}

int rightHalfMaximum(const CaptureInput& in, const PeakMeasurement& m, int c, int rightEdge) {
    for (int j = c; j <= rightEdge; ++j) {
        // Returns the channel before the crossing, while the left walk returns the crossing
        // itself. For example, crossings at 95 and 106 give L = 95, R = 105 and a 10-channel FWHM.
        if (m.baselineSlope * j + m.baselineIntercept + m.halfHeight >= smoothedAt(in, j)) return j - 1;
    }
    return rightEdge;
}

}  // namespace

// The bounds are strict and the first match wins, so overlapping regions resolve to the lower
// index.
std::optional<std::size_t> foundPeakAt(const FoundPeakList& peaks, const EnergyCalibration& calibration,
                                       int channelCount, double t) {
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        const double start = KeVToChannel(calibration, peaks[i].regionStartKeV, channelCount);
        const double end = KeVToChannel(calibration, peaks[i].regionEndKeV, channelCount);
        if (start < t && t < end) return i;
    }
    return std::nullopt;
}

double gaussianNetArea(double height, double sigmaChannels) {
    if (!(height > 0) || !(sigmaChannels > 0)) return 0;
    // perCount is the peak height of a unit-area Gaussian. The steps narrow from 10 to 0.01 and
    // end at or just below height/perCount. For example, sigma 2 and height 100 step through 510,
    // 501 and 501.4 to about 501.32.
    const double perCount = 1.0 / (sigmaChannels * std::sqrt(2 * std::numbers::pi));
    double n = 0;
    while (height > n * perCount) n += 10;
    while (n * perCount > height && n * perCount > 0) n -= 1;
    while (height > n * perCount) n += 0.1;
    while (n * perCount > height && n * perCount > 0) n -= 0.01;
    return n;
}

PeakMeasurement capturePeak(ShapeTable& table, int slot, const FoundPeak& peak, const CaptureInput& in) {
    // at() throws for a slot outside the table. The row is emptied so that source and efficiency
    // fields from an earlier capture do not survive.
    ShapeRow& row = table.at(static_cast<std::size_t>(slot));
    row.fill(std::string());
    PeakMeasurement m;
    m.centroidChannel = static_cast<int>(roundHalfEven(peak.firstCentroidChannel));
    m.leftEdge = peak.leftChannel;
    m.rightEdge = peak.rightChannel;
    const int c = m.centroidChannel;
    // The centre value is the raw count (summed when two instruments are), while the half-maximum
    // walks read the smoothed spectrum.
    const double centreValue = countAt(in, c);
    copyFoundPeak(row, peak, centreValue);

    const double run = peak.baselineEndChannel - peak.baselineStartChannel;
    // The baseline is the line through the baseline start and end points. A zero run gives a flat
    // baseline at the start height.
    m.baselineSlope = run != 0 ? (peak.baselineEndHeight - peak.baselineStartHeight) / run : 0.0;
    m.baselineIntercept = peak.baselineStartHeight - m.baselineSlope * peak.baselineStartChannel;
    // For example, a centre value of 1200 over a baseline of 200 gives H = 1000 and a half height
    // of 500.
    const double height = centreValue - (m.baselineSlope * c + m.baselineIntercept);
    m.halfHeight = height / 2;
    m.leftHalf = leftHalfMaximum(in, m, c, peak.leftChannel);
    m.rightHalf = rightHalfMaximum(in, m, c, peak.rightChannel);
    const double fwhmChannels = m.rightHalf - m.leftHalf;
    // 2.355 is the FWHM-to-sigma ratio of a Gaussian, so a 10-channel FWHM gives sigma of about
    // 4.25.
    m.sigmaChannels = fwhmChannels / 2.355;
    // Converting both half points through the calibration respects a quadratic calibration instead
    // of using a fixed keV per channel.
    m.fwhmKeV = ChannelToKeV(in.calibration, m.rightHalf) - ChannelToKeV(in.calibration, m.leftHalf);
    const double energy = peak.centroidKeV.value_or(0);
    m.relativeFwhm = energy != 0 ? m.fwhmKeV / energy : 0.0;
    // Raw counts, plus summed counts where present, over the region with both edges included.
    for (int k = peak.leftChannel; k <= peak.rightChannel; ++k) m.grossCounts += countAt(in, k);
    m.gaussianArea = gaussianNetArea(height, m.sigmaChannels);

    const auto set = [&row](int f, std::string text) { row[static_cast<std::size_t>(f)] = std::move(text); };
    set(kBaselineSlope, full(m.baselineSlope));
    set(kBaselineIntercept, full(m.baselineIntercept));
    set(kZero, "0");
    set(kSigma, full(m.sigmaChannels));
    set(kFwhmKeV, full(m.fwhmKeV));
    set(kRelativeFwhm, full(m.relativeFwhm));
    set(kGaussianArea, full(m.gaussianArea));
    m.energyText = "Centroid energy = " + formatFixed(energy, 3) + " keV";
    m.fwhmText = "FWHM = " + formatFixed(m.fwhmKeV, 3) + " keV, " + formatFixed(m.relativeFwhm * 100, 2) + "%";
    return m;
}

CaptureMarks captureMarks(const PeakMeasurement& m) {
    CaptureMarks marks;
    const auto baseline = [&m](double ch) { return m.baselineSlope * ch + m.baselineIntercept; };
    for (int k = m.leftEdge; k <= m.rightEdge; ++k) marks.baseline.emplace_back(k, baseline(k));
    const double sigma = m.sigmaChannels;
    // With no positive sigma, only the baseline is returned.
    if (!(sigma > 0)) return marks;
    const double top = 2 * m.halfHeight;
    // The outline spans ceil(3 sigma) either side, peaking at baseline + H. For example, sigma
    // 4.25 gives 13, so c - 13 to c + 13 is 27 points.
    const int from = m.centroidChannel - static_cast<int>(std::ceil(3 * sigma));
    const int to = m.centroidChannel + static_cast<int>(std::ceil(3 * sigma));
    for (int k = from; k <= to; ++k) {
        const double z = (k - m.centroidChannel) / sigma;
        marks.gaussian.emplace_back(k, baseline(k) + top * std::exp(-z * z / 2));
    }
    return marks;
}

}  // namespace mca
