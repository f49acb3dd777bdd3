// The spectrum file writer: a record as the file's grid.
#include "spectrumio/spectrum_file_writer.h"

#include "core/edition.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "spectrumio/spectrum_file_layout.h"

#include <map>

namespace mca {

namespace {

using namespace usf;

// Labels keyed by row, built once on first call; put writes a label only for rows found here, so
// rows whose label depends on the edition are labelled by putLabel instead.
const std::map<int, std::string_view>& fixedLabels() {
    static const std::map<int, std::string_view> labels{
        {kSaved, "Spectrum Saved:"}, {1, "Detector:"}, {2, "Detector Serial Number:"},
        {3, "Detector Description:"}, {4, "Cable Length:"}, {5, "Cable Length Units:"},
        {kInput, "Input and Polarity:"}, {kHighVoltage, "High Voltage:"}, {kNotToExceed, "Not-to-Exceed Voltage:"},
        {kCoarseGain, "Coarse Gain:"}, {kFineGain, "Fine Gain:"}, {kOverallGain, "Overall Gain:"},
        {kShapingTime, "Shaping Time:"}, {kThreshold, "Threshold (mV):"}, {kCountingTime, "Counting Time (sec):"},
        {kTotalCounts, "Total Counts:"}, {kSampleDescription, "Sample Description:"},
        {kSampleQuantity, "Sample Quantity:"}, {kSampleUnitsRow, "Sample Units:"}, {kStarted, "Acquisition Started:"},
        {kStopped, "Acquisition Stopped:"}, {kReserved, "<RESERVED>"}, {kSqrtToFwhm, "Sqrt-to-FWHM Multiplier:"},
        {kFwhmToPeak, "FWHM-to-Peak Multiplier:"}, {kDeadTime, "Average % Dead Time:"},
        {kDeadTimeCorrected, "Dead-Time Corrected?"}, {kRampHv, "Ramp HV:"}, {kRampValue, "HV Ramp Value:"},
        {kZeroHv, "Zero HV:"}, {kChannels, "Number of Channels:"}, {kCalibrationOrder, "Energy Cal Data"},
        {kCalibrationHeading, "Channel"}, {kFactorsHeading, "Linear Factors"}, {kRoiFile, "ROI File:"},
        {kEffCalFile, "Eff Cal File:"}, {62, "Beta Acq Time"}, {63, "Beta Counts"}, {64, "Mast nSv/h"},
        {65, "Mast Sensitivity"}, {66, "Min Stab FG"}, {67, "Max Stab FG"}, {68, "Num FG Adjustments"},
        {69, "Num FG Tests"}, {70, "Measured HV"}, {72, "2nd Detector:"}, {73, "2nd Detector Serial Number:"},
        {74, "2nd Detector Description:"}, {75, "2nd Cable Length:"}, {76, "2nd Cable Length Units:"},
        {77, "2nd Input and Polarity:"}, {78, "2nd High Voltage:"}, {79, "2nd Not-to-Exceed Voltage:"},
        {80, "2nd Coarse Gain:"}, {81, "2nd Fine Gain:"}, {82, "2nd Overall Gain:"}, {83, "2nd Shaping Time:"},
        {84, "2nd Threshold (mV):"}};
    return labels;
}

// The same labels serve the start and end blocks; fillWeatherRows and headerLabel rename only the
// first end row, to "End UTC".
constexpr std::array<std::string_view, kWeatherRows> kWeatherLabels{
    "Start UTC", "Start Latitude", "Start Northing", "Start Longitude", "Start Latitude",
    "Start Quality Indicator", "Start Num Sats", "Start HDOP", "Start Altitude", "Start Baro (in Hg)",
    "Start Baro (Bar)", "Start Air Temp", "Start Rel Humidity", "Start Dew Point", "Start Wind Direction (True)",
    "Start Wind Direction (Mag)", "Start Wind Speed (Knots)", "Start Wind Speed (MPS)"};

// Rows whose labels stay in -SEC files.
bool labelAlwaysWritten(int row) { return (row >= kSecondBlock && row <= 84) || row >= kWeatherStart; }

// Fills one record into a grid built from its channel count, widened for the second instrument's
// count columns. It holds references to the record and labels, so both must outlive fill(), and
// fill moves the grid out, so each filler yields one grid.
class GridFiller {
public:
    GridFiller(const SpectrumRecord& r, const UsfLabels& labels)
        : m_r(r), m_labels(labels), m_grid(r.channelCount, r.second ? kTwoInstrumentColumns : kColumns) {}

    // Header rows come first and counts last; the counts go into every grid row, so each header
    // row shares its line with that channel's count.
    Grid fill() {
        fillDetectorRows();
        fillSessionRows();
        fillCalibrationRows();
        if (m_r.network) fillNetworkRows(*m_r.network);
        if (m_r.second) fillSecondRows(*m_r.second);
        if (m_r.weather) fillWeatherRows(*m_r.weather);
        fillCounts();
        return std::move(m_grid);
    }

private:
    // Each value write also places the row's fixed label, when it has one, subject to the
    // plain-header rule in putLabel.
    void put(int row, const std::string& value) {
        const auto label = fixedLabels().find(row);
        if (label != fixedLabels().end()) putLabel(row, std::string(label->second));
        m_grid.setCell(row, kValueColumn, value);
    }

    void putLabel(int row, const std::string& label) {
        // With plainHeader set, only the second-instrument rows and the weather rows keep their
        // labels; values are written either way.
        if (!m_labels.plainHeader || labelAlwaysWritten(row)) m_grid.setCell(row, kLabelColumn, label);
    }

    // A detector's rows from `first` on: identity, then its settings texts.
    void putDetector(int first, const DetectorRecord& d, const HardwareHeader& h) {
        // The +1 offsets mirror readSettingsTexts, which reads these same rows back, so both must
        // change together.
        for (int f = field::kName; f <= field::kCableUnits; ++f) put(first + f, d[f]);
        put(first + field::kInput, h.input);
        put(first + field::kHighVoltage, h.highVoltage);
        put(first + field::kNotToExceed, h.notToExceed);
        put(first + field::kCoarseGain, h.coarseGain);
        put(first + field::kFineGain, h.fineGain);
        put(first + field::kFineGain + 1, h.overallGain);
        put(first + field::kShapingTime + 1, h.shapingTime);
        put(first + field::kThreshold + 1, h.threshold);
    }

    void fillDetectorRows() {
        const DetectorRecord& d = m_r.detector;
        putDetector(kDetector - field::kName, d, m_r.hardware);
        put(kSqrtToFwhm, d[field::kSqrtToFwhm]);
        put(kFwhmToPeak, d[field::kFwhmToPeak]);
        put(kRampHv, d[field::kRampHv]);
        put(kRampValue, d[field::kRampValue]);
        put(kZeroHv, d[field::kZeroHv]);
        // The channels row takes the hardware header's text, not record.channelCount.
        put(kChannels, m_r.hardware.channels);
        for (int k = 0; k < kCalibrationPointCount; ++k) {
            // Calibration points bypass put: they have no fixed label, and their label column
            // carries the channel.
            m_grid.setCell(kFirstPoint + k, kLabelColumn, d[field::kFirstChannel + k]);
            m_grid.setCell(kFirstPoint + k, kValueColumn, d[field::kFirstEnergy + k]);
        }
    }

    void fillSessionRows() {
        const HardwareHeader& h = m_r.hardware;
        put(kSaved, m_r.saved);
        // The firmware and serial-number labels take the edition's names, so they are set here
        // instead of through put.
        putLabel(kFirmware, std::string(m_labels.productName) + " Version:");
        m_grid.setCell(kFirmware, kValueColumn, h.firmware);
        put(kCountingTime, m_r.countingTime);
        put(kTotalCounts, h.totalCounts);
        put(kSampleDescription, m_r.sample.description);
        put(kSampleQuantity, m_r.sample.quantity);
        // Absent sample units write an empty value.
        put(kSampleUnitsRow, m_r.sample.units.value_or(std::string{}));
        put(kStarted, m_r.started);
        put(kStopped, m_r.stopped);
        putLabel(kSerialNumber, std::string(m_labels.instrumentName) + " Serial Number:");
        m_grid.setCell(kSerialNumber, kValueColumn, h.serialNumber);
        put(kReserved, "");
        put(kDeadTime, h.deadTime);
        put(kDeadTimeCorrected, h.deadTimeCorrected);
        put(kRoiFile, m_r.roiFile);
        put(kEffCalFile, m_r.effCalFile);
    }

    void fillCalibrationRows() {
        const RecordedCalibration& c = m_r.calibration;
        put(kCalibrationOrder, c.quadratic ? "quadratic" : "linear");
        // put places the fixed label "Channel" beside "keV", heading the point rows' channel and
        // energy columns.
        put(kCalibrationHeading, "keV");
        // Likewise "Linear Factors" lands in the label column and "Quadratic Factors" in the value
        // column, heading the factor rows below.
        put(kFactorsHeading, "Quadratic Factors");
        // Each factor row holds a linear factor on the left and a quadratic one on the right;
        // kFactor2 has no linear partner, so its label cell is not set.
        m_grid.setCell(kFactor0, kLabelColumn, formatFull(c.d));
        m_grid.setCell(kFactor0, kValueColumn, formatFull(c.a0));
        m_grid.setCell(kFactor1, kLabelColumn, formatFull(c.k));
        m_grid.setCell(kFactor1, kValueColumn, formatFull(c.a1));
        m_grid.setCell(kFactor2, kValueColumn, formatFull(c.a2));
    }

    void fillNetworkRows(const NetworkFileBlock& n) {
        // Rows 62..70 are keyed in fixedLabels under the same numbers, so put labels them too.
        put(62, formatFixed(n.betaAcqTime, 2, 6));
        put(63, std::to_string(n.betaCounts));
        put(64, std::to_string(n.doseRate));
        put(65, formatFixed(n.sensitivity, 2, 6));
        put(66, formatFixed(n.minStabFineGain, 3, 6));
        put(67, formatFixed(n.maxStabFineGain, 3, 6));
        put(68, std::to_string(n.fineGainAdjustments));
        put(69, std::to_string(n.fineGainTests));
        put(70, std::to_string(n.measuredHv));
    }

    void fillSecondRows(const SecondInstrumentBlock& b) {
        // The second serial-number label uses the edition's instrument name; the second detector's
        // rows start one row below it.
        putLabel(kSecondBlock, "2nd " + std::string(m_labels.instrumentName) + " Serial Number:");
        m_grid.setCell(kSecondBlock, kValueColumn, b.serialNumber);
        putDetector(kSecondBlock + 1, b.detector, b.hardware);
    }

    void fillWeatherRows(const WeatherFileBlock& b) {
        for (int i = 0; i < kWeatherRows; ++i) {
            const auto idx = static_cast<std::size_t>(i);
            m_grid.setCell(kWeatherStart + i, kLabelColumn, std::string(kWeatherLabels[idx]));
            m_grid.setCell(kWeatherStart + i, kValueColumn, b.start[idx]);
            m_grid.setCell(kWeatherEnd + i, kLabelColumn, i == 0 ? "End UTC" : std::string(kWeatherLabels[idx]));
            m_grid.setCell(kWeatherEnd + i, kValueColumn, b.end[idx]);
        }
    }

    // Every grid row gets a count through formatFixed with the same arguments; the two extra
    // columns are written only when the second-instrument block exists.
    void fillCounts() {
        for (int r = 0; r < m_grid.rowCount(); ++r) {
            const auto i = static_cast<std::size_t>(r);
            m_grid.setCell(r, kCountsColumn, formatFixed(m_r.counts[i], 4, 18));
            if (m_r.second) {
                m_grid.setCell(r, kMca1Column, formatFixed(m_r.second->firstCounts[i], 4, 18));
                m_grid.setCell(r, kMca2Column, formatFixed(m_r.second->secondCounts[i], 4, 18));
            }
        }
    }

    const SpectrumRecord& m_r;
    const UsfLabels& m_labels;
    Grid m_grid;
};

}  // namespace

// The plain-header flag and edition names come from the workstation's current state.
UsfLabels usfLabelsOf(const Workstation& w) {
    return UsfLabels{w.state.plainFileHeader, w.state.edition.productName, w.state.edition.instrumentName};
}

// For use without a workstation: plainHeader is off, and when the built title names no known
// edition, the title itself stands in for both names.
UsfLabels builtUsfLabels() {
    const auto edition = editionFromTitle(builtApplicationTitle());
    if (!edition) return UsfLabels{false, builtApplicationTitle(), builtApplicationTitle()};
    return UsfLabels{false, edition->productName, edition->instrumentName};
}

Grid spectrumFileGrid(const SpectrumRecord& record, const UsfLabels& labels) {
    return GridFiller(record, labels).fill();
}

// Builds the record from the sources first, then the grid, the same path SaveSpectrumFile takes
// before writing.
Grid buildSpectrumGrid(SpectrumFileSources& sources) {
    return spectrumFileGrid(spectrumRecordOf(sources), usfLabelsOf(sources.workstation));
}

void writeSpectrumFile(const SpectrumRecord& record, const UsfLabels& labels, const std::filesystem::path& path) {
    const Grid grid = spectrumFileGrid(record, labels);
    // The grid is built before the try, so only a save failure is rewrapped, as a FileError naming
    // the path with the underlying message in brackets.
    try {
        saveGridFile(path, grid);
    } catch (const FileError& e) {
        throw FileError("Cannot create file " + path.string() + " (" + e.what() + ")");
    }
}

void SaveSpectrumFile(SpectrumFileSources& sources, const std::filesystem::path& path) {
    writeSpectrumFile(spectrumRecordOf(sources), usfLabelsOf(sources.workstation), path);
}

// Gives the label a row carries when plainHeader is off, taking names from the workstation's
// edition. A weather row is labelled by its offset modulo kWeatherRows, and the first end row
// gives "End UTC".
std::string headerLabel(const Workstation& w, int row) {
    if (row == kFirmware) return std::string(w.state.edition.productName) + " Version:";
    if (row == kSerialNumber) return std::string(w.state.edition.instrumentName) + " Serial Number:";
    if (row == kSecondBlock) return "2nd " + std::string(w.state.edition.instrumentName) + " Serial Number:";
    if (row >= kWeatherStart && row < kWeatherStart + 2 * kWeatherRows) {
        const int i = (row - kWeatherStart) % kWeatherRows;
        return row == kWeatherEnd ? "End UTC" : std::string(kWeatherLabels[static_cast<std::size_t>(i)]);
    }
    const auto it = fixedLabels().find(row);
    return it == fixedLabels().end() ? std::string{} : std::string(it->second);
}

}  // namespace mca
