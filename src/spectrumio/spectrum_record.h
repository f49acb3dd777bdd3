// One spectrum as a file holds it, whatever the file's format: every reader produces a
// SpectrumRecord, every writer consumes one, and one commit step (spectrum_commit.h) applies it to
// an instrument session. The record holds what the file says, decoded but not yet judged: the
// lenient rules that fill gaps with defaults belong to the commit step, not here.
#pragma once

#include "calibration/detector_record.h"
#include "core/spectrum.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

namespace mca {

// What a file holds is not a spectrum, or not one we can read. The text names the place, fit for
// the operator ("line 57: 'abc' is not a valid floating point value"). Readers throw this type and
// FileError (the file cannot be opened) and nothing else for what a file holds.
class SpectrumReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class SpectrumFormat { Usf, Spe, N42, Chn, Csv };

// Where a record came from.
struct SpectrumSource {
    std::string path;
    SpectrumFormat format = SpectrumFormat::Usf;
};

// The instrument's settings and identity as the file states them, as texts (rows 6..14, 16, 22,
// 30, 31 and 39 of a .usf): "Input 1, Positive Polarity", "15", "0.500", "2.0 µS" ...
struct HardwareHeader {
    std::string input;
    std::string highVoltage;
    std::string notToExceed;
    std::string coarseGain;
    std::string fineGain;          // the factor (p + 1) / 256
    std::string overallGain;
    std::string shapingTime;
    std::string threshold;
    std::string firmware;
    std::string serialNumber;
    std::string totalCounts;       // "1,234,567"
    std::string deadTime;          // average percent
    std::string deadTimeCorrected; // "Y" or "N"
    std::string channels;          // "4096"; empty when the file does not say
};

// The coefficients of the energy calibration in use when the file was written. The calibration
// points are the detector record's fields 13..40.
struct RecordedCalibration {
    bool quadratic = false;        // keV = a0 + a1 ch + a2 ch^2 was active, else keV = d + k ch
    double d = 0, k = 0;
    double a0 = 0, a1 = 0, a2 = 0;

    // Any coefficient of the active order is nonzero.
    bool present() const { return quadratic ? (a0 != 0 || a1 != 0 || a2 != 0) : (d != 0 || k != 0); }
};

// The peak width the file states against channel (a .spe's $SHAPE_CAL): FWHM in channels =
// b0 + b1 ch + b2 ch^2, in the record's channel numbering.
struct RecordedWidths {
    double b0 = 0, b1 = 0, b2 = 0;

    double fwhmAt(double channel) const { return b0 + (b1 + b2 * channel) * channel; }
    bool operator==(const RecordedWidths&) const = default;
};

struct RecordedSample {
    std::string description;
    std::string quantity = "0";
    std::optional<std::string> units;   // none when the format has no units
};

// Values the monitoring-network mode adds (rows 62..70).
struct NetworkFileBlock {
    double countingSeconds = 0;   // the instrument's own counting time, row 15
    double betaAcqTime = 0;
    long long betaCounts = 0;
    long long doseRate = 0;       // nSv/h
    double sensitivity = 0;
    double minStabFineGain = 0;
    double maxStabFineGain = 0;
    long long fineGainAdjustments = 0;
    long long fineGainTests = 0;
    long long measuredHv = 0;
};

// The weather and GPS readings of the field station, as captured text, at start and at end.
struct WeatherFileBlock {
    std::array<std::string, 18> start;
    std::array<std::string, 18> end;
};

// The two-instrument layout: MCA 2's identity and each instrument's own counts; the record's
// counts are then their sum.
struct SecondInstrumentBlock {
    std::string serialNumber;
    DetectorRecord detector;
    HardwareHeader hardware;       // its settings as texts (input, gains, shaping, threshold)
    std::array<double, kMaxChannels> firstCounts{};
    std::array<double, kMaxChannels> secondCounts{};
};

// Where the reading of the counts stopped.
struct CountsEnd {
    int line = 0;              // 1-based line of the file (channel line - 1)
    std::string text;          // the cell that is not a number; empty at the end of the file
    bool endOfFile = true;     // the file has no line there
};

struct SpectrumRecord {
    SpectrumSource source;

    // Counts by channel as the file holds them; channels at and after countsRead are 0.
    std::array<double, kMaxChannels> counts{};
    // The channel count the file states (256..4096), or 4096 when it states none or another number.
    int channelCount = kMaxChannels;
    // Leading channels whose counts were read; the reading stopped at `countsEnd`.
    int countsRead = 0;
    CountsEnd countsEnd;

    // The counting time as the file writes it (seconds), which the counts are divided by.
    std::string countingTime;
    double realSeconds = 0;
    double liveSeconds = 0;
    std::string started;       // date-time texts as the file holds them
    std::string stopped;
    std::string saved;

    DetectorRecord detector;   // the detector the file names, fields decoded from its rows
    HardwareHeader hardware;
    RecordedCalibration calibration;
    std::optional<RecordedWidths> widths;   // none when the file states no width
    RecordedSample sample;
    std::string roiFile;
    std::string effCalFile;

    std::optional<NetworkFileBlock> network;
    std::optional<SecondInstrumentBlock> second;
    std::optional<WeatherFileBlock> weather;
};

// The counts of channels 0 .. channels-1 were all read.
bool countsComplete(const SpectrumRecord& record, int channels);

// Why channels 0 .. channels-1 were not all read, naming the line: "line 101: '7x0' is not a valid
// floating point value", or "line 1024: the file ends before channel 1024 of 4096".
std::string partialCountsMessage(const SpectrumRecord& record, int channels);

}  // namespace mca
