// The 512-channel sheet of "Save as 512 chn XLS...": MCA 1's 4096-channel array summed in bins of
// eight channels, each bin's centre energy in whole keV, and a short labelled header.
#pragma once

#include "calibration/energy_calibration.h"
#include "core/csv_grid.h"
#include "exchange/export_sheets.h"
#include "spectrumio/spectrum_file_writer.h"
#include "spectrumio/spectrum_record.h"

#include <array>

namespace mca {

inline constexpr int kBinnedRows = 512;
inline constexpr int kChannelsPerBin = kMaxChannels / kBinnedRows;
inline constexpr int kBinnedColumns = 4;
inline constexpr int kBinEnergyColumn = 0;
inline constexpr int kBinCountsColumn = 1;
inline constexpr int kBinLabelColumn = 2;
inline constexpr int kBinValueColumn = 3;

// ChannelToKeV at the bin's centre channel (p * 8 + 4), truncated toward zero to whole keV, and 0
// for a centre below 0 keV.
double binCentreKeV(const EnergyCalibration& calibration, int bin);

// The 512 bin sums of the whole 4096-channel array, whatever the channel count in use.
std::array<double, kBinnedRows> binSums(const std::array<double, kMaxChannels>& counts);

// The sheet: 512 rows of bin energy and sum (4 decimals each) and the header in columns 2 and 3.
// In the two-instrument layout the bins hold MCA 1's own counts, not the sum of both.
Grid binnedSheet(const SpectrumRecord& record, const UsfLabels& labels, const ShownHardware& shown,
                 const EnergyCalibration& calibration);

}  // namespace mca
