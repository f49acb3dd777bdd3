// The noise-aware search run on the workstation's peak state: the expected width from the shape
// calibration, else from the detector's Sqrt-to-FWHM multiplier through the energy calibration
// (rescaled from the spectrum's strong peaks), the search, and the found-peak list filled from its
// fits so identification, labels, the report, the overlays and "Make ROI" read it as they read
// the classic search's.
#pragma once

#include "analysis/peak_analysis_state.h"
#include "analysis/peak_search_settings.h"

#include <functional>

namespace mca {

// Where the search's expected width came from.
enum class SnrWidthSource { ShapeCalibration, SqrtMultiplier };

// FWHM in channels at a channel: the shape calibration's while it is valid and chkG is on,
// otherwise Sqrt-to-FWHM multiplier x sqrt(keV) converted to channels at the local keV per channel.
std::function<double(double)> expectedFwhmChannels(const PeakAnalysisInput& input, const PeakSearchSettings& settings,
                                                   SnrWidthSource* source = nullptr);

// The whole noise-aware search: ClearPeaks; the net spectrum and its continuum (kept for the
// edits and the analyses that read them); the search at settings.snrSignificance from the low
// cut-off to round(0.97 N); the list filled, sorted and numbered; the fit curves drawn. Net
// counts are the fitted areas, Compton counts the fitted baseline under each peak's region.
// Centroid channels are held to 0.01 channel. Selects peak 1 and sets the flags as FindPeaks
// does; returns the number of peaks.
int FindPeaksSnr(PeakAnalysis& state, const PeakAnalysisInput& input, const PeakSearchSettings& settings);

// The search settings.method names: FindPeaks or FindPeaksSnr.
int FindPeaksByMethod(PeakAnalysis& state, const PeakAnalysisInput& input, const PeakSearchSettings& settings);

// A noise-aware list after the operator moved, added or killed a peak: the net areas fitted again
// at the centroids the list holds (the operator's, not moved by the fit), each peak at the FWHM it
// showed (a new one at the expected FWHM), peaks closer than two FWHM together, over two FWHM
// beyond the outer centroids or the listed edges where those reach further. The list, sorted and
// numbered, and its fit curves are filled from the fits as the search fills them; the selection
// stays.
void RefitPeaksSnr(PeakAnalysis& state, const PeakAnalysisInput& input, const PeakSearchSettings& settings);

}  // namespace mca
