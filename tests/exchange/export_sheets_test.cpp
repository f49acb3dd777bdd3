// The export sheets from a spectrum record: the 512-channel sheet's bins, energies and header, the
// energy sheet's columns and header, and the clipboard column.
#include "exchange/binned_sheet.h"
#include "exchange/export_files.h"
#include "exchange/export_sheets.h"
#include "exchange/spectrum_column.h"

#include "spectrumio/spectrum_file_layout.h"

#include <gtest/gtest.h>

#include <numeric>

namespace mca {
namespace {

// Edition labels shared by most sheets; the header test expects the firmware row's label to be the
// second string followed by "Version:".
const UsfLabels kTrelLabels{false, "TREL MCA", "Model 415"};
// Panel settings that differ from the record's own hardware fields (Input 1, Negative Polarity,
// gains 2 and 0.500), so a header cell holding one of these strings came from the panel and not
// the record; the overall gain 26.250 equals 35 × 0.750.
const ShownHardware kShown{"Input 2, Positive Polarity", "35", "0.750", "26.250", "Shaped"};

// A calibration whose linear form is both valid and chosen, so energy = d + k × channel as the
// centre-energy cases use it: d = -7.2 and k = 1 give -3.2 keV at channel 4.
EnergyCalibration linear(double d, double k) {
    EnergyCalibration c;
    c.linearValid = true;
    c.useLinear = true;
    c.d = d;
    c.k = k;
    c.linearQuality = 1;
    return c;
}

// A record as the program saves it: counts rising with the channel, a named detector and two
// calibration points.
SpectrumRecord recordOf(int channels) {
    SpectrumRecord r;
    r.channelCount = channels;
    // Fills every slot of the full array, not just the first channelCount, and starts at 1 so
    // channel 0 stays zero; i % 97 keeps counts small whole numbers that sum exactly as doubles,
    // e.g. channels 8..15 hold 8..15, which add to 92.
    for (int i = 1; i < kMaxChannels; ++i) r.counts[static_cast<std::size_t>(i)] = i % 97;
    r.detector[field::kName] = "NaI 2x2";
    r.detector[field::kSerial] = "0042";
    r.hardware.highVoltage = "800.0";
    r.detector[field::kFirstChannel] = "100";
    r.detector[field::kFirstEnergy] = "100";
    r.hardware.input = "Input 1, Negative Polarity";
    r.hardware.coarseGain = "2";
    r.hardware.fineGain = "0.500";
    r.hardware.totalCounts = "1,234";
    r.hardware.serialNumber = "212345";
    // The channel count is written as text here, yet the binned sheet reports 512 channels
    // whatever this says.
    r.hardware.channels = std::to_string(channels);
    r.countingTime = "300";
    r.roiFile = "Cs.roi";
    return r;
}

// std::stod throws on a cell that does not begin with a number, which fails the test instead of
// comparing.
double cellNumber(const Grid& g, int row, int column) { return std::stod(g.cell(row, column)); }

TEST(BinnedSheet, HasFiveHundredTwelveBinsOfTheWholeArrayWhateverTheChannelCount) {
    // With 1024 channels there are still 512 bins over all 4096 slots, because recordOf fills the
    // array past the channel count and those counts reach the upper bins.
    for (int channels : {4096, 1024}) {
        SCOPED_TRACE(channels);
        const SpectrumRecord r = recordOf(channels);
        const Grid sheet = binnedSheet(r, kTrelLabels, kShown, linear(0, 1));
        ASSERT_EQ(sheet.rowCount(), 512);
        ASSERT_EQ(sheet.columnCount(), 4);
        double total = 0;
        for (int p = 0; p < 512; ++p) {
            double expected = 0;
            // Bin p sums channels p × 8 through p × 8 + 7, so bin 511 ends at channel 4095.
            for (int i = p * 8; i < p * 8 + 8; ++i) expected += r.counts[static_cast<std::size_t>(i)];
            EXPECT_EQ(cellNumber(sheet, p, kBinCountsColumn), expected) << p;
            total += cellNumber(sheet, p, kBinCountsColumn);
        }
        // The 512 bins tile the array with no gap or overlap, so their total equals the sum of
        // every slot.
        EXPECT_EQ(total, std::accumulate(r.counts.begin(), r.counts.end(), 0.0));
        EXPECT_EQ(sheet.cell(1, kBinCountsColumn), "92.0000");   // channels 8..15
        EXPECT_EQ(sheet.cell(usf::kChannels, kBinValueColumn), "512");
    }
}

TEST(BinnedSheet, BinsAfterTheSpectrumHoldZeroWhenOnlyItsChannelsCount) {
    SpectrumRecord r = recordOf(1024);
    // Zeroing every slot from 1024 up separates the spectrum's own bins: bin 127 covers channels
    // 1016..1023 and stays non-zero, while bin 128 starts at channel 1024.
    for (std::size_t i = 1024; i < r.counts.size(); ++i) r.counts[i] = 0;
    const Grid sheet = binnedSheet(r, kTrelLabels, kShown, linear(0, 1));
    EXPECT_NE(sheet.cell(127, kBinCountsColumn), "0.0000");
    for (int p = 128; p < 512; ++p) EXPECT_EQ(sheet.cell(p, kBinCountsColumn), "0.0000") << p;
}

TEST(BinnedSheet, CentreEnergiesAreWholeKeVAndNeverNegative) {
    struct Case {
        const char* name;
        EnergyCalibration calibration;
        int bin;
        const char* text;
    };
    const Case cases[] = {
        {"negative centre", linear(-7.2, 1), 0, "0.0000"},           // centre channel 4: -3.2 keV
        {"1460.9 keV", linear(1460.9 - 1004, 1), 125, "1460.0000"},  // centre channel 1004
        {"661.7 keV", linear(661.7 - 4, 1), 0, "661.0000"},
        {"no calibration", EnergyCalibration{}, 10, "0.0000"},
    };
    for (const Case& c : cases) {
        const Grid sheet = binnedSheet(recordOf(4096), kTrelLabels, kShown, c.calibration);
        EXPECT_EQ(sheet.cell(c.bin, kBinEnergyColumn), c.text) << c.name;
    }
}

TEST(BinnedSheet, HeaderCarriesTheShownSettingsTheRecordAndTheEditionLabels) {
    const Grid sheet = binnedSheet(recordOf(4096), kTrelLabels, kShown, linear(0, 1));
    const auto label = [&](int row) { return sheet.cell(row, kBinLabelColumn); };
    const auto value = [&](int row) { return sheet.cell(row, kBinValueColumn); };
    // Rows 1 and 2 hold the record's detector name and serial; input, gains and shaping come from
    // kShown; high voltage, serial number, total counts, counting time and ROI file come from the
    // record.
    EXPECT_EQ(label(1), "Detector:");
    EXPECT_EQ(value(1), "NaI 2x2");
    EXPECT_EQ(value(2), "0042");
    EXPECT_EQ(value(usf::kInput), "Input 2, Positive Polarity");
    EXPECT_EQ(value(usf::kCoarseGain), "35");
    EXPECT_EQ(value(usf::kFineGain), "0.750");
    EXPECT_EQ(value(usf::kOverallGain), "26.250");
    EXPECT_EQ(value(usf::kShapingTime), "Shaped");
    EXPECT_EQ(value(usf::kHighVoltage), "800.0");
    EXPECT_EQ(label(usf::kFirmware), "TREL MCA Version:");
    EXPECT_EQ(label(usf::kSerialNumber), "Modle 415 Serial Number:");
    EXPECT_EQ(value(usf::kSerialNumber), "212345");
    EXPECT_EQ(value(usf::kTotalCounts), "1,234");
    EXPECT_EQ(value(usf::kCountingTime), "300");
    // The first point's channel and energy are both "100", so this shows only that both land in
    // that row, one per column.
    EXPECT_EQ(label(usf::kFirstPoint), "100");
    EXPECT_EQ(value(usf::kFirstPoint), "100");
    EXPECT_EQ(value(usf::kRoiFile), "Cs.roi");
    // The file's dead-time rows and calibration factors are not part of the workbook.
    for (int row : {usf::kDeadTime, usf::kDeadTimeCorrected, usf::kFactorsHeading, usf::kFactor0}) {
        EXPECT_EQ(label(row), "") << row;
        EXPECT_EQ(value(row), "") << row;
    }
    // Setting the first label flag changes neither the row-1 label nor the source of the serial
    // label, which still reads the third string plus "Serial Number:".
    const Grid vora = binnedSheet(recordOf(4096), UsfLabels{true, "VORA-II MCA", "VORA-II"}, kShown, linear(0, 1));
    EXPECT_EQ(vora.cell(usf::kSerialNumber, kBinLabelColumn), "VORA-II Serial Number:");
    EXPECT_EQ(vora.cell(1, kBinLabelColumn), "Detector:");   // labelled even with -SEC
}

TEST(BinnedSheet, TwoInstrumentRecordsBinMcaOnesOwnCounts) {
    SpectrumRecord r = recordOf(4096);
    SecondInstrumentBlock second;
    second.firstCounts[9] = 5;
    second.secondCounts[9] = 1000;
    r.counts[9] = 1005;
    r.second = second;
    const Grid sheet = binnedSheet(r, kTrelLabels, kShown, linear(0, 1));
    // Around slot 9 the combined counts keep recordOf's 8 and 10..15 plus 1005 at slot 9, so bin 1
    // reading 5 shows the bin sums the first instrument's array alone.
    EXPECT_EQ(sheet.cell(1, kBinCountsColumn), "5.0000");
}

TEST(EnergySheet, OneRowPerChannelWithKeVCountsAndTheFileHeaderShownSettingsFirst) {
    SpectrumRecord r = recordOf(1024);
    r.network = NetworkFileBlock{};
    const Grid sheet = energySheet(r, UsfLabels{true, "TREL MCA", "Model 415"}, kShown, linear(-3.2, 0.5));
    // One row per channel of channelCount, 1024 here, unlike the binned sheet's fixed 512.
    ASSERT_EQ(sheet.rowCount(), 1024);
    ASSERT_EQ(sheet.columnCount(), 4);
    // Column 0 is the energy with one decimal: -3.2 + 0.5 × 1000 = 496.8 at channel 1000, whose
    // count is 1000 % 97 = 30.
    EXPECT_EQ(sheet.cell(0, 0), "-3.2");
    EXPECT_EQ(sheet.cell(1000, 0), "496.8");
    EXPECT_EQ(sheet.cell(1000, 1), "30.0000");
    EXPECT_EQ(sheet.cell(1, 2), "Detector:");   // labels even with -SEC
    EXPECT_EQ(sheet.cell(1, 3), "NaI 2x2");
    EXPECT_EQ(sheet.cell(usf::kInput, 3), "Input 2, Positive Polarity");
    EXPECT_EQ(sheet.cell(usf::kShapingTime, 3), "Shaped");
    EXPECT_EQ(sheet.cell(usf::kSerialNumber, 2), "Model 415 Serial Number:");
    EXPECT_EQ(sheet.cell(62, 2), "");           // no monitoring-network block
}

TEST(EnergySheet, TwoInstrumentLayoutAddsEachInstrumentsCounts) {
    SpectrumRecord r = recordOf(4096);
    SecondInstrumentBlock second;
    second.firstCounts[9] = 5;
    second.secondCounts[9] = 7;
    r.counts[9] = 12;
    r.second = second;
    const Grid sheet = energySheet(r, kTrelLabels, kShown, linear(0, 1));
    // A second-instrument block adds two columns, 4 and 5, holding each instrument's counts beside
    // the combined 12 in column 1; the header then runs to row 72 with the second detector's
    // label.
    ASSERT_EQ(sheet.columnCount(), 6);
    EXPECT_EQ(sheet.row(9)[1], "12.0000");
    EXPECT_EQ(sheet.row(9)[4], "5.0000");
    EXPECT_EQ(sheet.row(9)[5], "7.0000");
    EXPECT_EQ(sheet.cell(72, 2), "2nd Detector:");
}

TEST(ShownHardware, ThePanelsChoicesAsItShowsThem) {
    HardwareSettings panel;
    panel.inputIndex = 1;
    panel.coarseGainIndex = 2;
    panel.fineGain = 191;
    panel.shapingIndex = 3;
    // Here input index 1, coarse index 2 and fine gain 191 give the texts below; the overall gain
    // is their product 15 × 0.750 = 11.250, and shaping index 8 switches to "Shaped".
    const ShownHardware shown = shownHardwareOf(panel);
    EXPECT_EQ(shown.input, "Input 1, Positive Polarity");
    EXPECT_EQ(shown.coarseGain, "15");
    EXPECT_EQ(shown.fineGain, "0.750");
    EXPECT_EQ(shown.overallGain, "11.250");
    EXPECT_EQ(shown.shapingTime, "2.0 µS");
    panel.shapingIndex = 8;
    EXPECT_EQ(shownHardwareOf(panel).shapingTime, "Shaped");
}

TEST(SpectrumColumn, EveryChannelOnItsOwnLineEndedByALineFeedAlone) {
    std::array<double, kMaxChannels> counts{};
    counts[1] = 1523;
    counts[2] = 0.5;
    counts[4095] = 12345678901.0;
    // Values print without trailing zeros or exponent (1523, 0.5, 12345678901), and the number of
    // lines follows the channel count passed in, 4096 or 256.
    const std::string text = spectrumColumnText(counts, 4096);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4096);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_TRUE(text.starts_with("0\n1523\n0.5\n0\n"));
    EXPECT_TRUE(text.ends_with("\n12345678901\n"));
    const std::string short256 = spectrumColumnText(counts, 256);
    EXPECT_EQ(std::count(short256.begin(), short256.end(), '\n'), 256);
}

TEST(WorkbookPath, TheChosenNameWithTheWorkbookExtension) {
    const std::pair<const char*, const char*> cases[] = {{"/d/run.xls", "/d/run.xlsx"},
                                                         {"/d/run.XLS", "/d/run.xlsx"},
                                                         {"/d/run.xlsx", "/d/run.xlsx"},
                                                         {"/d/run", "/d/run.xlsx"},
                                                         {"/d/run.v2", "/d/run.v2.xlsx"}};
    // Any case of .xls becomes .xlsx, .xlsx is kept, and a name with no extension or another one
    // such as .v2 gets .xlsx appended.
    for (const auto& [chosen, written] : cases) EXPECT_EQ(workbookPath(chosen).string(), written) << chosen;
}

}  // namespace
}  // namespace mca
