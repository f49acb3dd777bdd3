// The ROI count analysis: for every ROI of the current set, its gross, background and Compton
// counts in the analysed spectrum, net count rate, efficiency, activity, MDA and counting
// uncertainty, as the results table of twelve texts per slot that reports and the activity
// panel read. Pure arithmetic on plain inputs; the questions around it are the caller's.
#pragma once

#include "roi/roi_set.h"

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>

namespace mca {

// One ROI's record of the efficiency calibration, as text: the nuclide and line it was calibrated
// for and its two efficiencies as fractions ("ROI eff" with the Compton continuum stripped,
// "ROI NC eff" without). Empty texts when the ROI has none.
struct RoiEfficiency {
    std::string nuclide;
    std::string line;
    std::string efficiency;
    std::string ncEfficiency;
};
using RoiEfficiencies = std::array<RoiEfficiency, kRoiCount>;

struct RoiAnalysisOptions {
    // Gross counts and edge heights from the smoothed net spectrum.
    bool compensated = true;
    // "Strip Compton" (StripComptonChecked): off makes the Compton counts 0.
    bool stripCompton = false;
    // "Report Negative Results as Zero" (ReportNegAsZeroChecked): a negative activity becomes 0.
    bool negativeAsZero = false;
};

struct RoiAnalysisInput {
    std::span<const double> counts;          // the analysed instrument's counts per channel
    std::span<const double> summedCounts;    // MCA 2's counts in the two-instrument sum; else empty
    std::span<const double> backgroundRate;  // counts per second per channel; empty: none loaded
    double backgroundSeconds = 0;            // Tb, the background's counting time
    double seconds = 0;                      // t, the spectrum's elapsed time
    int channelCount = 4096;
    RoiEfficiencies efficiencies{};
    RoiAnalysisOptions options;

    bool backgroundLoaded() const { return !backgroundRate.empty(); }
    bool summed() const { return !summedCounts.empty(); }
};

// The columns of a result row.
namespace roi_column {
inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kNuclideAndLine = 1;
inline constexpr std::size_t kEnergyRange = 2;
inline constexpr std::size_t kGross = 3;
inline constexpr std::size_t kLiveTime = 4;
inline constexpr std::size_t kBackground = 5;
inline constexpr std::size_t kCompton = 6;
inline constexpr std::size_t kNetCpm = 7;
inline constexpr std::size_t kEfficiencyPercent = 8;
inline constexpr std::size_t kActivity = 9;
inline constexpr std::size_t kMda = 10;
inline constexpr std::size_t kUncertainty = 11;
inline constexpr std::size_t kCount = 12;
}  // namespace roi_column

inline constexpr std::array<const char*, roi_column::kCount> kRoiResultHeadings{
    "ROI Name",   "Nuclide and Line", "Energy Range (keV)", "Gross Counts",   "Live Time (sec)", "Bkg Counts",
    "Calc Bkg Counts", "net cpm",     "Eff (%)",            "Activity (dpm)", "MDA",             "uncertainty"};

// One slot's row; all texts empty for a slot without both channels.
using RoiResult = std::array<std::string, roi_column::kCount>;
using RoiResultTable = std::array<RoiResult, kRoiCount>;

// A ROI cell that is not an integer, or an energy that is not a number.
class RoiConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The results of every slot whose two channels are set. Throws RoiConversionError naming the text
// that does not read; nothing is returned then.
RoiResultTable analyseRoiSet(const RoiSet& set, const RoiAnalysisInput& in);

// A stored number read back (0 when it does not read), so that what is computed from a column
// agrees with what the table shows.
double storedValue(const std::string& text);

}  // namespace mca
