// The ROI count analysis of one spectrum.
#include "roi/roi_analysis.h"

#include "analysis/peak_inputs.h"
#include "analysis/peak_smoothing.h"
#include "core/number_text.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace mca {

namespace {

// The MDA's constants: 2.71 counts plus 3.29 standard deviations of the background.
constexpr double kMdaConstant = 2.7055315225;
constexpr double kMdaSigmas = 3.2897;
// The edge sums of the plain path take this many channels beside each edge.
constexpr long long kEdgeChannels = 5;

double valueAt(std::span<const double> values, long long k) {
    return k >= 0 && k < static_cast<long long>(values.size()) ? values[static_cast<std::size_t>(k)] : 0.0;
}

// The channels of a sum that can hold anything: no further than the working arrays reach.
long long firstChannel(long long s) { return std::max<long long>(s, 0); }
long long lastChannel(long long e) { return std::min<long long>(e, kPeakArraySize - 1); }

long long channelOf(const std::string& text) {
    const auto channel = parseInteger(text);
    if (!channel) throw RoiConversionError("'" + text + "' is not a valid integer value");
    return *channel;
}

double energyOf(const std::string& text) {
    const auto keV = parseFloat(text);
    if (!keV) throw RoiConversionError("'" + text + "' is not a valid floating point value");
    return *keV;
}

// The analysed counts at k: the analysed instrument's, or MCA 1's and MCA 2's together.
double countsAt(const RoiAnalysisInput& in, long long k) {
    return valueAt(in.counts, k) + (in.summed() ? valueAt(in.summedCounts, k) : 0.0);
}

double backgroundAt(const RoiAnalysisInput& in, long long k) { return valueAt(in.backgroundRate, k) * in.seconds; }

// The analysed instrument's spectrum less its background at time t, smoothed as the peak search
// smooths it.
std::unique_ptr<PeakArray> smoothedNet(const RoiAnalysisInput& in) {
    PeakAnalysisInput net;
    net.spectrum = in.counts;
    net.backgroundRate = in.backgroundRate;
    net.channelCount = in.channelCount;
    net.realTimeSeconds = in.seconds;
    auto smoothed = std::make_unique<PeakArray>();
    smoothed->fill(0);
    smoothingA(netSpectrum(net), *smoothed, in.channelCount);
    return smoothed;
}

struct Window {
    long long s = 0;
    long long e = 0;
};

double grossCounts(const RoiAnalysisInput& in, const PeakArray& smoothed, Window w) {
    const bool fromSmoothed = in.options.compensated && !in.summed();
    double g = 0;
    for (long long k = firstChannel(w.s); k <= lastChannel(w.e); ++k) {
        g += fromSmoothed ? peakValueAt(smoothed, k) : countsAt(in, k);
    }
    return g;
}

double backgroundCounts(const RoiAnalysisInput& in, Window w) {
    double b = 0;
    for (long long k = firstChannel(w.s); k <= lastChannel(w.e); ++k) b += backgroundAt(in, k);
    return b;
}

double plainEdgeSum(const RoiAnalysisInput& in, long long first) {
    double sum = 0;
    for (long long k = first; k < first + kEdgeChannels; ++k) sum += countsAt(in, k) - backgroundAt(in, k);
    return sum;
}

// The continuum under the window from the heights at its edges; the width is E - S, so a window
// of one channel has none.
double comptonCounts(const RoiAnalysisInput& in, const PeakArray& smoothed, Window w) {
    if (!in.options.stripCompton) return 0;
    const double width = static_cast<double>(w.e - w.s);
    if (in.options.compensated && !in.summed()) {
        return (peakValueAt(smoothed, w.s) + peakValueAt(smoothed, w.e)) / 2.0 * width;
    }
    const double l = plainEdgeSum(in, w.s - kEdgeChannels);
    const double r = plainEdgeSum(in, w.e + 1);
    return width / 10.0 * (l + r);
}

// Column 8: the ROI's efficiency in percent; "100" when it has none. An efficiency that is not
// above 0 counts as none, since the activity divides by it.
std::string efficiencyPercentText(const RoiEfficiency& record, bool stripCompton) {
    const auto fraction = parseFloat(stripCompton ? record.efficiency : record.ncEfficiency);
    if (!fraction || !(*fraction > 0)) return "100";
    return formatFull(*fraction * 100.0);
}

std::string nuclideAndLine(const RoiEfficiency& record) { return record.nuclide + ", " + record.line; }

double mda(const RoiAnalysisInput& in, double b, double e) {
    const double tm = in.seconds / 60.0;
    const double tbm = in.backgroundSeconds / 60.0;
    const double rb = std::max(b / in.backgroundSeconds * 60.0, 0.0);
    return (kMdaConstant + kMdaSigmas * std::sqrt(rb * tm * (tm / tbm + 1.0))) / (e * tm);
}

RoiResult analyseRoi(const Roi& roi, const RoiEfficiency& record, const RoiAnalysisInput& in, const PeakArray& smoothed) {
    using namespace roi_column;
    const Window w{channelOf(roi.startChannel), channelOf(roi.endChannel)};
    RoiResult row;
    row[kName] = roi.name;
    row[kNuclideAndLine] = nuclideAndLine(record);
    row[kEnergyRange] =
        formatGeneralC(energyOf(roi.startEnergy), 4) + " to " + formatGeneralC(energyOf(roi.endEnergy), 4);
    const double t = in.seconds;
    const double g = grossCounts(in, smoothed, w);
    const double b = backgroundCounts(in, w);
    const double c = comptonCounts(in, smoothed, w);
    row[kGross] = formatFull(g);
    row[kLiveTime] = formatGeneralC(t, 6);
    row[kBackground] = formatFull(b);
    row[kCompton] = formatFull(c);
    row[kNetCpm] = formatFull(g / (t / 60.0) - b / (t / 60.0) - c / (t / 60.0));
    row[kEfficiencyPercent] = efficiencyPercentText(record, in.options.stripCompton);
    const double e = storedValue(row[kEfficiencyPercent]) / 100.0;
    double activity = ((g / t - b / t - c / t) * 60.0) / e;
    if (activity < 0 && in.options.negativeAsZero) activity = 0;
    row[kActivity] = formatGeneralC(activity, 6);
    row[kMda] = in.backgroundLoaded() ? formatGeneralC(mda(in, b, e), 6) : "0";
    row[kUncertainty] = formatGeneralC(std::sqrt(std::max(g, 0.0)) / (t / 60.0) / e, 6);
    return row;
}

}  // namespace

double storedValue(const std::string& text) { return parseFloat(text).value_or(0.0); }

RoiResultTable analyseRoiSet(const RoiSet& set, const RoiAnalysisInput& in) {
    const auto smoothed = smoothedNet(in);
    RoiResultTable table;   // every text starts empty
    for (std::size_t q = 0; q < set.rois.size(); ++q) {
        if (set.rois[q].inUse()) table[q] = analyseRoi(set.rois[q], in.efficiencies[q], in, *smoothed);
    }
    return table;
}

}  // namespace mca
