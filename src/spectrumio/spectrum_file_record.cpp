// A spectrum file's grid as a spectrum record: each row decoded, nothing defaulted.
#include "spectrumio/spectrum_file_reader.h"

#include "core/hardware_codes.h"
#include "core/number_text.h"
#include "spectrumio/spectrum_file_layout.h"
#include "spectrumio/spectrum_header_codes.h"

namespace mca {

namespace {

using namespace usf;

// Header texts sit in the value column of their row.
const std::string& value(const Grid& g, int row) { return g.cell(row, kValueColumn); }

// A text the table does not know becomes an empty field, not a code, so the record holds nothing
// for it.
template <std::size_t N>
std::string codeOf(const std::array<std::string_view, N>& table, const std::string& text) {
    const auto code = codeOfText(table, text);
    return code ? std::to_string(*code) : std::string{};
}

std::string positionOf(const std::string& factorText) {
    const auto p = fineGainPositionOf(factorText);
    return p ? std::to_string(*p) : std::string{};
}

// Counts from row 0 down while the cells read as numbers.
void readCounts(const Grid& g, SpectrumRecord& r) {
    // Never reads more than kMaxChannels rows, however long the grid.
    const int rows = std::min(g.rowCount(), kMaxChannels);
    int ch = 0;
    for (; ch < rows; ++ch) {
        const std::string& cell = g.cell(ch, kCountsColumn);
        const auto count = parseFloat(cell);
        if (!count) {
            r.countsEnd = CountsEnd{ch + 1, cell, false};
            break;
        }
        r.counts[static_cast<std::size_t>(ch)] = *count;
    }
    r.countsRead = ch;
    // Reading every row without a failure marks end of file at line rows+1; since rows is capped,
    // a grid longer than kMaxChannels is treated as ending there too.
    if (ch == rows) r.countsEnd = CountsEnd{ch + 1, {}, true};
}

// Fields of a detector written in rows first..first+12 (the main header, or MCA 2's block).
void readDetectorRows(const Grid& g, int first, DetectorRecord& d) {
    // Copies the rows as plain text first, then replaces coarse gain and fine gain with their
    // table code and position; an unknown text leaves each empty.
    for (int f = field::kName; f <= field::kNotToExceed; ++f) d[f] = value(g, first + f);
    d[field::kCoarseGain] = codeOf(kCoarseGainTexts, value(g, first + field::kCoarseGain));
    d[field::kFineGain] = positionOf(value(g, first + field::kFineGain));
}

void readDetector(const Grid& g, SpectrumRecord& r) {
    DetectorRecord& d = r.detector;
    // The offset kDetector - kName lines field kName up with the main header's first detector row.
    readDetectorRows(g, kDetector - field::kName, d);
    d[field::kShapingTime] = codeOf(kShapingTimeTexts, value(g, kShapingTime));
    d[field::kThreshold] = value(g, kThreshold);
    d[field::kChannelsCode] = channelsCodeOf(value(g, kChannels));
    // A calibration point row holds its energy in the value column and its channel in the label
    // column, the layout the writer uses.
    for (int k = 0; k < kCalibrationPointCount; ++k) {
        d[field::kFirstEnergy + k] = g.cell(kFirstPoint + k, kValueColumn);
        d[field::kFirstChannel + k] = g.cell(kFirstPoint + k, kLabelColumn);
    }
    d[field::kSqrtToFwhm] = value(g, kSqrtToFwhm);
    d[field::kFwhmToPeak] = value(g, kFwhmToPeak);
    d[field::kRampHv] = value(g, kRampHv);
    d[field::kRampValue] = value(g, kRampValue);
    d[field::kZeroHv] = value(g, kZeroHv);
    // Any text other than "quadratic", including an empty one, is taken as linear.
    d[field::kCalibrationOrder] = value(g, kCalibrationOrder) == "quadratic" ? "2" : "1";
}

// The settings texts of a detector's rows first..first+12 (the main header, or MCA 2's block).
void readSettingsTexts(const Grid& g, int first, HardwareHeader& h) {
    h.input = value(g, first + field::kInput);
    h.highVoltage = value(g, first + field::kHighVoltage);
    h.notToExceed = value(g, first + field::kNotToExceed);
    h.coarseGain = value(g, first + field::kCoarseGain);
    h.fineGain = value(g, first + field::kFineGain);
    // Overall gain sits in the row after fine gain, which is why shaping time and threshold are
    // each read one row below their field index.
    h.overallGain = value(g, first + field::kFineGain + 1);
    h.shapingTime = value(g, first + field::kShapingTime + 1);
    h.threshold = value(g, first + field::kThreshold + 1);
}

void readHardware(const Grid& g, HardwareHeader& h) {
    readSettingsTexts(g, kDetector - field::kName, h);
    h.firmware = value(g, kFirmware);
    h.serialNumber = value(g, kSerialNumber);
    h.totalCounts = value(g, kTotalCounts);
    h.deadTime = value(g, kDeadTime);
    h.deadTimeCorrected = value(g, kDeadTimeCorrected);
    h.channels = value(g, kChannels);
}

// Unreadable text reads as 0 here, so a missing calibration or network value becomes 0 instead of
// failing.
double number(const std::string& text) { return parseFloat(text).value_or(0.0); }
long long whole(const std::string& text) { return parseInteger(text).value_or(0); }

void readCalibration(const Grid& g, RecordedCalibration& c) {
    c.quadratic = value(g, kCalibrationOrder) == "quadratic";
    // Linear factors d and k come from the label column and quadratic a0..a2 from the value column
    // of the same factor rows.
    c.d = number(g.cell(kFactor0, kLabelColumn));
    c.k = number(g.cell(kFactor1, kLabelColumn));
    c.a0 = number(g.cell(kFactor0, kValueColumn));
    c.a1 = number(g.cell(kFactor1, kValueColumn));
    c.a2 = number(g.cell(kFactor2, kValueColumn));
}

bool anyValue(const Grid& g, int first, int last) {
    for (int row = first; row <= last; ++row) {
        if (!value(g, row).empty()) return true;
    }
    return false;
}

std::optional<NetworkFileBlock> readNetwork(const Grid& g) {
    // The block is taken when any of its nine value rows holds text; each unreadable one then
    // becomes 0. Its counting time comes from the main header row, not the block.
    if (!anyValue(g, kNetworkBlock, kNetworkBlock + 8)) return std::nullopt;
    const auto v = [&](int i) -> const std::string& { return value(g, kNetworkBlock + i); };
    return NetworkFileBlock{number(value(g, kCountingTime)), number(v(0)), whole(v(1)), whole(v(2)), number(v(3)),
                            number(v(4)), number(v(5)), whole(v(6)), whole(v(7)), whole(v(8))};
}

std::optional<SecondInstrumentBlock> readSecond(const Grid& g) {
    // A second instrument is recognised only by the grid's width, not by any header text.
    if (g.columnCount() < kTwoInstrumentColumns) return std::nullopt;
    SecondInstrumentBlock b;
    b.serialNumber = value(g, kSecondBlock);
    readDetectorRows(g, kSecondBlock + 1, b.detector);
    readSettingsTexts(g, kSecondBlock + 1, b.hardware);
    b.detector[field::kShapingTime] = codeOf(kShapingTimeTexts, value(g, kSecondBlock + 12));
    b.detector[field::kThreshold] = value(g, kSecondBlock + 13);
    // Unlike readCounts, both columns are read through every row, with 0 for any unreadable cell
    // and no stop at one.
    for (int ch = 0; ch < std::min(g.rowCount(), kMaxChannels); ++ch) {
        b.firstCounts[static_cast<std::size_t>(ch)] = number(g.cell(ch, kMca1Column));
        b.secondCounts[static_cast<std::size_t>(ch)] = number(g.cell(ch, kMca2Column));
    }
    return b;
}

std::optional<WeatherFileBlock> readWeather(const Grid& g) {
    // Taken when any start or end value row holds text, or when the first start row has a label
    // even with every value empty.
    if (!anyValue(g, kWeatherStart, kWeatherEnd + kWeatherRows - 1) && g.cell(kWeatherStart, kLabelColumn).empty()) {
        return std::nullopt;
    }
    WeatherFileBlock b;
    for (int i = 0; i < kWeatherRows; ++i) {
        b.start[static_cast<std::size_t>(i)] = value(g, kWeatherStart + i);
        b.end[static_cast<std::size_t>(i)] = value(g, kWeatherEnd + i);
    }
    return b;
}

}  // namespace

SpectrumRecord usfRecordOfGrid(const Grid& g) {
    SpectrumRecord r;
    r.source.format = SpectrumFormat::Usf;
    readCounts(g, r);
    // Only a read that took no channel fails here; the message tells a file that ended at once
    // from a first cell that is not a number. A later stop is left to the commit step.
    if (r.countsRead == 0) {
        if (r.countsEnd.endOfFile) throw SpectrumReadError("line 1: the file holds no counts; it is not a spectrum");
        throw SpectrumReadError(partialCountsMessage(r, kMaxChannels));
    }
    // The channel count comes from the header text, not from how many counts were read; the two
    // may differ, and countsSufficient decides.
    r.channelCount = channelCountOf(value(g, kChannels));
    r.countingTime = value(g, kCountingTime);
    // Real and live time both take the counting time; an unreadable text gives 0.
    r.realSeconds = r.liveSeconds = number(r.countingTime);
    r.started = value(g, kStarted);
    r.stopped = value(g, kStopped);
    r.saved = value(g, kSaved);
    readDetector(g, r);
    readHardware(g, r.hardware);
    readCalibration(g, r.calibration);
    r.sample = RecordedSample{value(g, kSampleDescription), value(g, kSampleQuantity), value(g, kSampleUnitsRow)};
    r.roiFile = value(g, kRoiFile);
    r.effCalFile = value(g, kEffCalFile);
    r.network = readNetwork(g);
    r.second = readSecond(g);
    r.weather = readWeather(g);
    return r;
}

SpectrumRecord parseUsfText(std::string_view text) { return usfRecordOfGrid(parseSpectrumText(text)); }

}  // namespace mca
