// What the peak functions read from the rest of the workstation, built in one place for the
// window's peak session and for the offline peak command: the spectrum of MCA 1 (with MCA 2's in
// the combined view of two instruments), the real time, the energy calibration and the detector's
// width multipliers; the refusal while no energy calibration exists; and the peak report's inputs.
#pragma once

#include "analysis/identification_settings.h"
#include "analysis/peak_inputs.h"
#include "analysis/peak_report.h"
#include "calibration/detector_databases.h"
#include "calibration/detector_record.h"
#include "calibration/energy_calibration.h"
#include "core/workstation.h"

#include <span>
#include <string>

namespace mca {

// The refusal of the peak search and its relatives while channels have no energy.
inline constexpr const char* kPeakSearchNeedsCalibration =
    "Energy Calibration must be performed before using Peak Search and Identify.";

// The energy calibration converts channels: the peak functions can run.
bool energyCalibrationDone(const EnergyCalibration& calibration);

// MCA 1's selected detector record; `spare` while MCA 1 has no detector table.
DetectorRecord& mca1DetectorRecord(DetectorDatabases& detectors, DetectorRecord& spare);

// The search input. The spans point into the workstation's sessions and into `backgroundRate`
// (counts per second per channel; empty: none loaded), which must outlive its use. Fills the
// record's empty multiplier fields with their defaults.
PeakAnalysisInput peakAnalysisInput(const Workstation& w, const EnergyCalibration& calibration,
                                    DetectorRecord& record, std::span<const double> backgroundRate = {});

// The peak report's inputs: the common header of MCA 1 (with the background file subtracted from
// it, empty for none), the detector's multiplier texts, the rule the labels were made with and the
// activity units of the settings.
PeakReportInputs peakReportInputs(const Workstation& w, const DetectorRecord& record,
                                  const IdentificationSettings& identification,
                                  const std::string& backgroundPath = {});

}  // namespace mca
