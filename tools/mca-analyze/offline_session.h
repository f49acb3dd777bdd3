// A workstation with no instrument and no one at the screen, into which mca-analyze loads a
// spectrum file offline exactly as the program does. Messages go to standard error.
#pragma once

#include "calibration/detector_record.h"
#include "calibration/energy_calibration.h"
#include "core/quiet_platform.h"
#include "core/workstation.h"
#include "spectrumio/spectrum_record.h"

#include <filesystem>
#include <memory>
#include <string>

namespace mca::analyze {

class OfflineSession {
public:
    OfflineSession();

    // Reads the file (.usf, or .spe by its extension in any case or its content) and loads it
    // into MCA 1; false, with one line naming the file and the line at fault on standard error,
    // when it cannot be read, is not a spectrum or its counts were read only in part.
    bool load(const std::filesystem::path& file);
    // Saves MCA 1's spectrum as the program would; throws FileError.
    void save(const std::filesystem::path& file);

    Workstation& workstation() { return *m_workstation; }
    DetectorRecord& record() { return m_record; }
    EnergyCalibration& calibration() { return m_calibration; }
    // The record the file was read into.
    const SpectrumRecord& spectrumRecord() const { return *m_spectrum; }

private:
    QuietPlatform m_quiet;
    std::unique_ptr<Workstation> m_workstation;
    DetectorRecord m_record;
    EnergyCalibration m_calibration;
    std::unique_ptr<SpectrumRecord> m_spectrum;
};

}  // namespace mca::analyze
