// The spreadsheet views of MCA 1's spectrum: the plain sheet (the spectrum file's own grid) and the
// energy sheet (keV, counts, then the file's header), both written as comma-separated text.
#pragma once

#include "calibration/energy_calibration.h"
#include "core/csv_grid.h"
#include "core/hardware_settings.h"
#include "spectrumio/spectrum_file_writer.h"
#include "spectrumio/spectrum_record.h"

#include <string>

namespace mca {

// The settings as the hardware panel shows them, which the exports write in place of the detector
// record's codes: input and polarity, coarse gain, fine-gain factor and overall gain (3 decimals),
// shaping time.
struct ShownHardware {
    std::string input;
    std::string coarseGain;
    std::string fineGain;
    std::string overallGain;
    std::string shapingTime;
};

// The panel's choices as texts; "Shaped" for the shaped shaping choice.
ShownHardware shownHardwareOf(const HardwareSettings& panel);
// A saved file's own texts, for exports made from a file.
ShownHardware shownHardwareOf(const HardwareHeader& header);

// "View Spectrum as Spreadsheet...": exactly the spectrum file's grid.
Grid plainSheet(const SpectrumRecord& record, const UsfLabels& labels);

// "View Spectrum as Spreadsheet (keV)...": one row per channel of the record; columns keV (1
// decimal), counts (4 decimals), header label, header value, and in the two-instrument layout MCA
// 1's and MCA 2's counts. Labels are written even with -SEC; the network and weather blocks are not.
Grid energySheet(const SpectrumRecord& record, const UsfLabels& labels, const ShownHardware& shown,
                 const EnergyCalibration& calibration);

// Puts the shown settings into the value cells of rows 6 and 9..12 of a sheet.
void putShownHardware(Grid& sheet, int valueColumn, const ShownHardware& shown);

}  // namespace mca
