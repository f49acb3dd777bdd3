// The arithmetic of the ROI efficiency calibration, apart from files and the operator: the set
// compacted and sorted by centre channel with its efficiency records, the check that every named
// ROI is calibrated or unknown, the counts of each ROI in the calibration spectrum and the
// columns they fill for known and unknown ROIs.
#pragma once

#include "roi/roi_analysis.h"
#include "roi/roi_efficiency_file.h"
#include "roi/roi_set.h"

#include <optional>
#include <string>

namespace mca {

// Slots that are not in use go, the rest close up in both tables; each record takes its ROI's
// centre channel in column 10; then both are ordered by centre channel, ascending and numeric.
// Centres must be recomputed first.
void compactAndSortByCentre(RoiSet& set, RoiEfficiencyTable& table);

// The first slot of the run of named ROIs from ROI 1 (ROI 1 always belongs to it) that is neither
// complete (nuclide, line, a dpm value other than "0", units) nor unknown; nullopt when none.
std::optional<int> firstIncompleteRoi(const RoiSet& set, const RoiEfficiencyTable& table);

// One ROI's counts in the calibration spectrum.
struct RoiCalibrationCounts {
    double gross = 0;       // G
    double background = 0;  // Bk: t x background rate over the ROI
    double compton = 0;     // C: the five channels either side, net of background, scaled to the width
    double net = 0;         // N = G - Bk - C
    double unstripped = 0;  // U = N + C
};
// The side channels that fall outside the spectrum count nothing.
RoiCalibrationCounts calibrationCounts(const RoiAnalysisInput& in, long long start, long long end);

// The line's yield as a fraction: the text after "@ " without its final "%", over 100.
// std::invalid_argument when the line has no "@" or the yield is not a number.
double lineYield(const std::string& lineText);

// What a calibration spectrum writes into every record it counts.
struct CalibrationSpectrum {
    double seconds = 0;              // t
    std::string elapsedText;         // the elapsed time as displayed
    double backgroundSeconds = 0;    // Tb
};
// Columns 3..8, 10 and 21..28; for a known ROI also 9, 11, 12, 16, 17 and 18 from its dpm value
// and line (std::invalid_argument as lineYield).
void fillCountedColumns(RoiEfficiencyRecord& record, const RoiCalibrationCounts& counts, const CalibrationSpectrum& spectrum,
                        long long start, long long end);

// Absolute efficiencies at a channel from the shape calibration, with and without the Compton
// continuum stripped.
struct AbsoluteEfficiencies {
    double stripped = 0;
    double unstripped = 0;
};
// An unknown ROI's columns 11 and 17 from the shape calibration, 9 and 16 from them times the
// line's yield.
void fillUnknownColumns(RoiEfficiencyRecord& record, const AbsoluteEfficiencies& at);

bool isUnknown(const RoiEfficiencyRecord& record);

}  // namespace mca
