// The 512-channel sheet: bins, their energies and the header rows the workbook carries.
#include "exchange/binned_sheet.h"

#include "core/number_text.h"
#include "spectrumio/spectrum_file_layout.h"

#include <string>

namespace mca {

namespace {

using namespace usf;

// The rows copied from the spectrum file's header as they stand (labels and values). The rest
// of the workbook header differs from the file's: no dead-time rows, no calibration factors,
// "512" channels.
constexpr std::array<int, 31> kCopiedRows{kSaved,       1,           2,          3,
                                          4,            5,           kInput,     kHighVoltage,
                                          kNotToExceed, kCoarseGain, kFineGain,  kOverallGain,
                                          kShapingTime, kThreshold,  kFirmware,  kCountingTime,
                                          kTotalCounts, kSampleDescription, kSampleQuantity, kSampleUnitsRow,
                                          kStarted,     kStopped,    kReserved,  kSqrtToFwhm,
                                          kFwhmToPeak,  kRampHv,     kRampValue, kZeroHv,
                                          kRoiFile,     kEffCalFile, kSerialNumber};

// The workbook's instrument serial-number label. The TREL edition's is spelt "Modle" in every
// workbook it has written, and sheets compared against older ones must keep that.
std::string serialNumberLabel(const UsfLabels& labels) {
    if (labels.instrumentName == "Model 415") return "Modle 415 Serial Number:";
    return std::string(labels.instrumentName) + " Serial Number:";
}

void fillHeader(Grid& sheet, const SpectrumRecord& record, const UsfLabels& labels, const ShownHardware& shown) {
    UsfLabels labelled = labels;
    labelled.plainHeader = false;
    SpectrumRecord headerOnly = record;
    headerOnly.network.reset();
    headerOnly.second.reset();
    headerOnly.weather.reset();
    const Grid file = spectrumFileGrid(headerOnly, labelled);
    for (int row : kCopiedRows) {
        sheet.setCell(row, kBinLabelColumn, file.cell(row, kLabelColumn));
        sheet.setCell(row, kBinValueColumn, file.cell(row, kValueColumn));
    }
    sheet.setCell(kSerialNumber, kBinLabelColumn, serialNumberLabel(labels));
    putShownHardware(sheet, kBinValueColumn, shown);
    sheet.setCell(kChannels, kBinLabelColumn, "Number of Channels:");
    sheet.setCell(kChannels, kBinValueColumn, "512");
    sheet.setCell(kCalibrationOrder, kBinLabelColumn, "Energy Cal Data");
    sheet.setCell(kCalibrationHeading, kBinLabelColumn, "Channel");
    sheet.setCell(kCalibrationHeading, kBinValueColumn, "keV");
    for (int k = 0; k < kCalibrationPointCount; ++k) {
        sheet.setCell(kFirstPoint + k, kBinLabelColumn, record.detector[field::kFirstChannel + k]);
        sheet.setCell(kFirstPoint + k, kBinValueColumn, record.detector[field::kFirstEnergy + k]);
    }
}

}  // namespace

double binCentreKeV(const EnergyCalibration& calibration, int bin) {
    const double centre = ChannelToKeV(calibration, bin * kChannelsPerBin + kChannelsPerBin / 2);
    return centre < 0 ? 0.0 : static_cast<double>(truncateTowardZero(centre));
}

std::array<double, kBinnedRows> binSums(const std::array<double, kMaxChannels>& counts) {
    std::array<double, kBinnedRows> sums{};
    for (std::size_t i = 0; i < counts.size(); ++i) sums[i / kChannelsPerBin] += counts[i];
    return sums;
}

Grid binnedSheet(const SpectrumRecord& record, const UsfLabels& labels, const ShownHardware& shown,
                 const EnergyCalibration& calibration) {
    Grid sheet(kBinnedRows, kBinnedColumns);
    const auto& ownCounts = record.second ? record.second->firstCounts : record.counts;
    const auto sums = binSums(ownCounts);
    for (int p = 0; p < kBinnedRows; ++p) {
        sheet.setCell(p, kBinEnergyColumn, formatFixed(binCentreKeV(calibration, p), 4, 18));
        sheet.setCell(p, kBinCountsColumn, formatFixed(sums[static_cast<std::size_t>(p)], 4, 18));
    }
    fillHeader(sheet, record, labels, shown);
    return sheet;
}

}  // namespace mca
