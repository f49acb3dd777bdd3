// Compaction, validation and the counted columns of the ROI efficiency calibration.
#include "roi/roi_efficiency_calibration.h"

#include "core/number_text.h"
#include "roi/roi_edits.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace mca {

namespace {

namespace col = efficiency_column;

// Every numeric column is stored as text through formatFull, so the file and the report read back
// the value at full precision.
void put(RoiEfficiencyRecord& record, int column, double value) {
    record[static_cast<std::size_t>(column)] = formatFull(value);
}

// A channel past the end of the counts reads as zero. On a summed input, the summed counts at the
// same channel are added on top. Callers clamp channels to 0 or more before calling.
double countsAt(const RoiAnalysisInput& in, long long channel) {
    const auto c = static_cast<std::size_t>(channel);
    double counts = c < in.counts.size() ? in.counts[c] : 0.0;
    if (in.summed() && c < in.summedCounts.size()) counts += in.summedCounts[c];
    return counts;
}

// Converts the background rate at the channel into counts over the spectrum's live seconds. A
// channel with no rate gives zero.
double backgroundAt(const RoiAnalysisInput& in, long long channel) {
    const auto c = static_cast<std::size_t>(channel);
    return c < in.backgroundRate.size() ? in.seconds * in.backgroundRate[c] : 0.0;
}

// Sums counts minus background over from..to, keeping only channels from 0 to channelCount - 1.
// For example, from = -3 and to = 1 sums channels 0 and 1 only, and an empty range gives 0.
double netSide(const RoiAnalysisInput& in, long long from, long long to) {
    double sum = 0;
    for (long long ch = std::max(from, 0LL); ch <= to && ch < in.channelCount; ++ch) {
        sum += countsAt(in, ch) - backgroundAt(in, ch);
    }
    return sum;
}

}  // namespace

// Only the exact text "1" marks an unknown ROI; "0", an empty field or any other text counts as
// known.
bool isUnknown(const RoiEfficiencyRecord& record) { return record[col::kUnknown] == "1"; }

// Keeps the slots that are in use and have a centre, ordered by centre number, so "9" sorts before
// "10". The stable sort keeps equal centres in their old slot order. For example, in-use slots
// with centres "120", "" and "40" become slot 1 = old slot 3 and slot 2 = old slot 1.
void compactAndSortByCentre(RoiSet& set, RoiEfficiencyTable& table) {
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < set.rois.size(); ++i) {
        if (set.rois[i].inUse() && !set.rois[i].centerChannel.empty()) kept.push_back(i);
    }
    std::stable_sort(kept.begin(), kept.end(), [&set](std::size_t a, std::size_t b) {
        return roiChannelNumberOf(set.rois[a].centerChannel) < roiChannelNumberOf(set.rois[b].centerChannel);
    });
    // Fresh arrays mean every slot past the kept ones ends up as a default ROI with an empty
    // record, not a leftover.
    std::array<Roi, kRoiCount> rois{};
    RoiEfficiencyTable records;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        rois[k] = set.rois[kept[k]];
        records[k] = table[kept[k]];
        records[k][col::kCentroid] = rois[k].centerChannel;
    }
    set.rois = rois;
    table = records;
}

// The run of slots checked starts at ROI 1 and stops at the first unnamed slot after it. A named
// ROI beyond such a gap is never checked.
std::optional<int> firstIncompleteRoi(const RoiSet& set, const RoiEfficiencyTable& table) {
    int last = 1;
    while (last < kRoiCount && !set.slot(last + 1).name.empty()) ++last;
    for (int s = 1; s <= last; ++s) {
        const RoiEfficiencyRecord& r = table[static_cast<std::size_t>(s - 1)];
        // A dpm of "0" fails the check only as that exact text.
        const bool complete = !r[col::kNuclide].empty() && !r[col::kLine].empty() && !r[col::kDpm].empty() &&
                              r[col::kDpm] != "0" && !r[col::kUnits].empty();
        if (!complete && !isUnknown(r)) return s;
    }
    return std::nullopt;
}

// The start is clamped to 0 and the end to channelCount - 1. The Compton estimate is the
// background-net sum of five channels on each side, times (end - start) / 10. For example, start
// 100, end 120 and sides 50 give C = 2 × 50 = 100. With G = 1000 and Bk = 200, that gives N = 700
// and U = 800.
RoiCalibrationCounts calibrationCounts(const RoiAnalysisInput& in, long long start, long long end) {
    RoiCalibrationCounts c;
    for (long long ch = std::max(start, 0LL); ch <= end && ch < in.channelCount; ++ch) {
        c.gross += countsAt(in, ch);
        c.background += backgroundAt(in, ch);
    }
    const double sides = netSide(in, start - 5, start - 1) + netSide(in, end + 1, end + 5);
    c.compton = static_cast<double>(end - start) / 10.0 * sides;
    c.net = c.gross - c.background - c.compton;
    c.unstripped = c.net + c.compton;
    return c;
}

// For "661.7 keV @ 85.1%", the text starts two past "@ " and drops the final character whatever it
// is, giving "85.1" and so 0.851. At least one character must follow "@ ".
double lineYield(const std::string& lineText) {
    const auto at = lineText.find("@ ");
    if (at == std::string::npos || lineText.size() < at + 3) {
        throw std::invalid_argument("'" + lineText + "' is not a valid floating point value");
    }
    const std::string percent = lineText.substr(at + 2, lineText.size() - at - 3);
    const auto value = parseFloat(percent);
    if (!value) throw std::invalid_argument("'" + percent + "' is not a valid floating point value");
    return *value / 100.0;
}

// Minutes come from the spectrum's seconds, so every cpm is counts divided by seconds / 60. The
// centroid is the midpoint rounded half to even: start 100 and end 121 give 110.5, which becomes
// 110. This replaces the centre copied in by compactAndSortByCentre.
void fillCountedColumns(RoiEfficiencyRecord& r, const RoiCalibrationCounts& c, const CalibrationSpectrum& spectrum,
                        long long start, long long end) {
    const double minutes = spectrum.seconds / 60.0;
    put(r, col::kGrossCounts, c.gross);
    r[col::kLiveTime] = spectrum.elapsedText;
    put(r, col::kBackgroundCpm, c.background / minutes);
    put(r, col::kBackgroundTime, spectrum.backgroundSeconds);
    put(r, col::kComptonCounts, c.compton);
    put(r, col::kNetCpm, c.net / minutes);
    r[col::kCentroid] = std::to_string(roundHalfEven(static_cast<double>(start + end) / 2.0));
    // Each quantity goes into a pair of columns, counts then cpm: G in 21 and 22, Bk in 23 and 24,
    // C in 25 and 26, N in 27 and 28.
    const std::array<double, 4> counts{c.gross, c.background, c.compton, c.net};
    for (std::size_t k = 0; k < counts.size(); ++k) {
        put(r, col::kGross + 2 * static_cast<int>(k), counts[k]);
        put(r, col::kGross + 2 * static_cast<int>(k) + 1, counts[k] / minutes);
    }
    const auto dpm = parseFloat(r[col::kDpm]);
    // Unknown ROIs and a dpm that is unreadable or zero stop here. Their efficiency columns keep
    // whatever the record already held.
    if (isUnknown(r) || !dpm || *dpm == 0) return;
    // A yield that does not read throws after the count columns are written, so those stay in the
    // record.
    const double y = lineYield(r[col::kLine]);
    // For example, N = 700 over 600 s is 70 cpm; with 1000 dpm that is 0.07, and a yield of 0.851
    // gives an absolute efficiency of about 0.0823.
    const double roiEfficiency = c.net / minutes / *dpm;
    // Multiplying by 60 / seconds is the same as dividing by minutes, so this equals U cpm per
    // dpm.
    const double ncEfficiency = c.unstripped * 60.0 / spectrum.seconds / *dpm;
    put(r, col::kAbsEfficiency, roiEfficiency / y);
    put(r, col::kAbsNcEfficiency, c.unstripped / minutes / *dpm / y);
    put(r, col::kRoiEfficiency, roiEfficiency);
    put(r, col::kNetCpmPerDpm, roiEfficiency);
    put(r, col::kRoiNcEfficiency, ncEfficiency);
    put(r, col::kRoiNcEfficiencyCopy, ncEfficiency);
}

// The yield is read before anything is written, so a throw leaves the record unchanged. The ROI
// efficiency is the absolute efficiency times the yield; for example, 0.1 × 0.5 gives 0.05.
void fillUnknownColumns(RoiEfficiencyRecord& r, const AbsoluteEfficiencies& at) {
    const double y = lineYield(r[col::kLine]);
    put(r, col::kAbsEfficiency, at.stripped);
    put(r, col::kAbsNcEfficiency, at.unstripped);
    put(r, col::kRoiEfficiency, at.stripped * y);
    put(r, col::kRoiNcEfficiency, at.unstripped * y);
}

}  // namespace mca
