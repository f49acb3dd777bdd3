// The peak functions' view of the workstation.
#include "analysis/peak_session_inputs.h"

#include "analysis/activity_units.h"
#include "report/report_header.h"

namespace mca {

// Only channel 1 is tried: the calibration counts as done whenever that channel converts to
// anything other than the kNoEnergyKeV marker.
bool energyCalibrationDone(const EnergyCalibration& calibration) {
    return ChannelToKeV(calibration, 1) != kNoEnergyKeV;
}

// Table 1 is MCA 1's table. An empty table yields the caller's spare, so the caller always gets a
// record to take the multipliers from.
DetectorRecord& mca1DetectorRecord(DetectorDatabases& detectors, DetectorRecord& spare) {
    DetectorDatabase& database = detectors.database(1);
    return database.size() > 0 ? database.selected() : spare;
}

PeakAnalysisInput peakAnalysisInput(const Workstation& w, const EnergyCalibration& calibration,
                                    DetectorRecord& record, std::span<const double> backgroundRate) {
    PeakAnalysisInput input;
    input.spectrum = std::span<const double>(w.session(1).spectrum.counts);
    // The combined view of two instruments searches the sum of their spectra.
    if (w.state.view.twoInstrumentView == TwoInstrumentView::Combined && w.session(2).open) {
        input.summedSpectrum = std::span<const double>(w.session(2).spectrum.counts);
    }
    input.backgroundRate = backgroundRate;
    input.channelCount = w.state.channelCount;
    input.realTimeSeconds = w.state.realTime;
    input.calibration = calibration;
    input.multipliers = detectorPeakMultipliers(record);
    return input;
}

PeakReportInputs peakReportInputs(const Workstation& w, const DetectorRecord& record,
                                  const IdentificationSettings& identification,
                                  const std::string& backgroundPath) {
    PeakReportInputs in;
    in.header = gatherReportHeaderInputs(w, record, backgroundPath);
    // The multiplier texts are copied exactly as the record holds them, without being parsed.
    in.sqrtToFwhmText = record[field::kSqrtToFwhm];
    in.fwhmToPeakText = record[field::kFwhmToPeak];
    in.identification = identification;
    in.units = activityUnitsFrom(w.settings);
    return in;
}

}  // namespace mca
