// A synthetic source spectrum (synthetic_sources.h) saved as a spectrum file, with its energy
// calibration and a detector record, as the workstation would have saved it. Header-only: its
// users link the spectrum-file library.
#pragma once

#include "core/number_text.h"
#include "spectrumio/spectrum_file_writer.h"
#include "support/synthetic_sources.h"
#include "support/test_workstation.h"

#include <filesystem>
#include <string>

namespace mca::testing {

// The detector of the synthetic spectra: its key names the shape table "NaID-72x210ft.0.ush".
inline DetectorRecord syntheticDetector() {
    DetectorRecord r;
    r[field::kName] = "NaI";
    r[field::kSerial] = "D-7";
    r[field::kDescription] = "2x2";
    r[field::kCableLength] = "10";
    r[field::kCableUnits] = "ft.";
    r[field::kHighVoltage] = "800";
    r[field::kThreshold] = "20";
    r[field::kCoarseGain] = "2";
    r[field::kChannelsCode] = "0";
    return r;
}

inline void writeSyntheticSourceFile(const std::filesystem::path& path, const SyntheticSetup& s) {
    TestWorkstation t;
    Workstation& w = *t;
    w.state.edition = *editionFromTitle("TREL MCA");
    w.state.channelCount = 4096;
    w.state.realTime = s.realTimeSeconds;
    w.screen.elapsedTime = std::to_string(static_cast<long long>(s.realTimeSeconds));
    w.state.startDateText = "2026-03-20 09:00:00";
    const std::vector<double> counts = syntheticSourceSpectrum(s);
    for (std::size_t i = 0; i < counts.size(); ++i) w.session(1).spectrum.counts[i] = counts[i];
    DetectorRecord record = syntheticDetector();
    // Two calibration points on the line keV = k ch + d.
    for (int p = 0; p < 2; ++p) {
        const double channel = p == 0 ? 200 : 3000;
        record[field::kFirstChannel + p] = std::to_string(static_cast<int>(channel));
        record[field::kFirstEnergy + p] = formatFull(s.keVPerChannel * channel + s.offsetKeV);
    }
    EnergyCalibration calibration;
    RecomputeEnergyCalibration(calibration, record);
    SpectrumFileSources sources{w, 1, record, nullptr, calibration, {}, {}, {}, {}};
    std::filesystem::create_directories(path.parent_path());
    SaveSpectrumFile(sources, path);
}

}  // namespace mca::testing
