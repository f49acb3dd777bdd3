// The library panel's settings for library-based analysis: the critical-level factor, the three
// correlation thresholds and the report switches, with the form's initial values. They are not
// stored: every start begins with these values. The smoothing width is the peak panel's field.
#pragma once

#include <string>

namespace mca {

// fltedtLibFactor: 1 .. 9 999 999.
inline constexpr double kMinLibraryFactor = 1.0;
inline constexpr double kMaxLibraryFactor = 9999999.0;
// fltedtCC, percent.
inline constexpr double kMinYieldFractionPercent = 0.0;
inline constexpr double kMaxYieldFractionPercent = 100.0;

struct LibraryAnalysisSettings {
    double criticalLevelFactor = 3.0;     // fltedtLibFactor: net cpm must exceed CL times this
    double yieldFractionPercent = 50.0;   // fltedtCC: found yield / total yield must exceed it
    double peakCorrelation = 0.2;         // fltPeakCC: a line's (and the hits' mean) correlation
    double primaryCorrelation = 0.6;      // fltPriCC: the primary line's correlation
    bool qualitativeOnly = false;         // chkQIDLib "Qualitative ID Only"
    bool fullReport = false;              // chkFullReport "Full Report"
    bool terseReport = false;             // chkTerseLibAnalysis "Terse Report"
    bool suppressReport = false;          // chkSupressLibReport "Supress Report" (hidden)

    bool operator==(const LibraryAnalysisSettings&) const = default;
};

// The reason the settings cannot be used (a value outside its range, or not a number), naming the
// field; empty when they can.
std::string libraryAnalysisSettingsProblem(const LibraryAnalysisSettings& settings);

// The analysis' moving-average width from the smoothing field's value v: 4 replaces v at 512
// channels; v at 4096 channels, round(v/2) at 2048, round(v/4) at 1024 and 512, round(v/8) at
// 256. At least 1: a width of 0 would average over no channel.
int librarySmoothingWidth(int fieldValue, int channelCount);

}  // namespace mca
