// The one step that lets a spectrum record into an instrument session. Live (an instrument is
// attached) the record must come from the same detector and only its counts, times and sample
// data are taken; offline the record's detector, settings and calibration replace the session's.
// A record is checked whole before anything is taken, so a refused one changes nothing. After a
// commit the workstation's `spectrumLoaded` moment fires with the instrument's number.
#pragma once

#include "calibration/detector_record.h"
#include "calibration/energy_calibration.h"
#include "core/workstation.h"
#include "spectrumio/spectrum_commit_policy.h"
#include "spectrumio/spectrum_record.h"

#include <functional>
#include <string>

namespace mca {

inline constexpr const char* kDifferentDetectorMessage = "Spectrum taken using different detector.  Cannot be loaded live.";

// The instrument a record goes into, and the state around it that the core does not own.
struct SpectrumLoadTarget {
    Workstation& workstation;
    int instrument = 1;
    // Instrument n's selected detector record: compared with the file live, replaced offline.
    DetectorRecord& record;
    // Its row number in the database, written into field 42 offline.
    int recordRow = 0;
    // Offline: empties every cell of instrument n's detector database in memory (not on disk).
    std::function<void()> clearDetectorDatabase;
    EnergyCalibration& calibration;
    PanelTexts panel;
};

// Applies the record to the target instrument. True when taken; false when refused (another
// detector while live, or counts read only in part): the operator is told why and nothing in
// the session has changed.
bool commitSpectrumRecord(SpectrumLoadTarget& target, const SpectrumRecord& record);

}  // namespace mca
