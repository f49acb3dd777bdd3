// The spectrum record of an instrument's session, as SaveSpectrumFile writes it.
#include "spectrumio/spectrum_file_writer.h"

#include "core/hardware_codes.h"
#include "core/number_text.h"
#include "spectrumio/spectrum_header_codes.h"

namespace mca {

namespace {

// The settings texts of a detector record. With -SEC the input and coarse gain are written as
// their codes; field 5 may hold the input text an offline load left there, and both forms are
// written back alike, so a reloaded spectrum keeps its input when it is saved again.
HardwareHeader settingsTextsOf(const DetectorRecord& r, bool codes) {
    HardwareHeader h;
    // Field 5 may hold either a code or the input text an offline load left there; both are
    // normalised to the code first.
    const std::string input = inputCode(r[field::kInput]);
    // In the full header the code's text is written, or empty when the code names no input.
    h.input = codes ? input : codeText(kInputTexts, input).value_or(std::string{});
    h.highVoltage = r[field::kHighVoltage];
    h.notToExceed = r[field::kNotToExceed];
    h.coarseGain = codes ? r[field::kCoarseGain] : codeText(kCoarseGainTexts, r[field::kCoarseGain]).value_or(std::string{});
    // The factor is formatted with three decimals, and the overall gain reuses the unrounded
    // factor. For example, a coarse gain whose text parses to 20 and a factor of 0.5 give an
    // overall gain of "10.000".
    const double factor = fineGainFactor(r[field::kFineGain]);
    h.fineGain = formatFixed(factor, 3, 6);
    h.overallGain = formatFixed(coarseGainValue(r[field::kCoarseGain]) * factor, 3, 6);
    // Shaping time is always written as text, even when codes are chosen for input and coarse
    // gain.
    h.shapingTime = codeText(kShapingTimeTexts, r[field::kShapingTime]).value_or(std::string{});
    h.threshold = r[field::kThreshold];
    h.channels = channelsText(r[field::kChannelsCode]);
    return h;
}

// Over the acquisition: (pulses - records) x 100 / pulses, the pulses the instrument saw but
// could not digitise.
std::string averageDeadTime(const Spectrum& sp) {
    // No reported pulses would divide by zero, and no decoded events gives no estimate, so both
    // cases write "0". For example, 1000 pulses and 950 events give 50 x 100 / 1000 = 5 percent.
    if (sp.eventsDecoded == 0 || sp.pulsesReported == 0) return "0";
    const double percent = static_cast<double>(sp.pulsesReported - sp.eventsDecoded) * 100.0 /
                           static_cast<double>(sp.pulsesReported);
    return formatFixed(percent, 2, 3);
}

RecordedCalibration calibrationOf(const EnergyCalibration& c) {
    // Both coefficient sets are kept whichever order is active; the quadratic flag tells a reader
    // which set applies.
    return RecordedCalibration{isQuadraticActive(c), c.d, c.k, c.a0, c.a1, c.a2};
}

void takeTimes(SpectrumRecord& r, const SpectrumFileSources& s) {
    const Workstation& w = s.workstation;
    // Network counting time is used only when network mode is on and the caller passed a block.
    // Otherwise the on-screen elapsed time is used, or "0" when that is blank.
    const bool network = w.state.networkMode && s.network;
    r.countingTime = network ? formatFull(s.network->countingSeconds)
                             : (w.screen.elapsedTime.empty() ? "0" : w.screen.elapsedTime);
    // Real and live times are both set to the same counting time, and text that is not a number
    // gives 0.
    r.realSeconds = r.liveSeconds = parseFloat(r.countingTime).value_or(0.0);
    r.started = w.state.startDateText;
    r.stopped = w.state.stopDateText;
    r.saved = formatDateTimeText(w.platform.clock.now());
}

void takeSecondInstrument(SpectrumRecord& r, const SpectrumFileSources& s) {
    const Workstation& w = s.workstation;
    const Spectrum& own = w.session(s.instrument).spectrum;
    const Spectrum& second = w.session(2).spectrum;
    SecondInstrumentBlock b;
    b.serialNumber = w.session(2).serialNumber;
    if (s.secondRecord) {
        b.detector = *s.secondRecord;
        b.hardware = settingsTextsOf(*s.secondRecord, false);
    }
    b.firstCounts = own.counts;
    b.secondCounts = second.counts;
    // The record's counts become the channel-by-channel sum over the whole array, and each
    // instrument's own counts are kept in the block. With no second detector record, the block's
    // detector and hardware stay default.
    for (std::size_t i = 0; i < r.counts.size(); ++i) r.counts[i] = own.counts[i] + second.counts[i];
    r.second = std::move(b);
}

}  // namespace

SpectrumRecord spectrumRecordOf(SpectrumFileSources& s) {
    fillMultiplierDefaults(s.record);
    const Workstation& w = s.workstation;
    const InstrumentSession& session = w.session(s.instrument);
    SpectrumRecord r;
    r.source.format = SpectrumFormat::Usf;
    r.channelCount = w.state.channelCount;
    r.counts = session.spectrum.counts;
    r.countsRead = r.channelCount;
    r.countsEnd = CountsEnd{r.channelCount + 1, {}, true};
    takeTimes(r, s);
    r.detector = s.record;
    // When the plain-header state is set, input and coarse gain are written as codes rather than
    // texts.
    r.hardware = settingsTextsOf(s.record, w.state.plainFileHeader);
    r.hardware.firmware = session.firmwareText;
    r.hardware.serialNumber = session.serialNumber;
    r.hardware.totalCounts = formatNumber(session.spectrum.sum(), 0, 7);
    r.hardware.deadTime = averageDeadTime(session.spectrum);
    r.hardware.deadTimeCorrected = w.state.deadTimeCorrection ? "Y" : "N";
    r.calibration = calibrationOf(s.calibration);
    r.sample = RecordedSample{w.sample.description, w.sample.quantity, w.settings.sampleUnits};
    r.roiFile = s.roiFile;
    r.effCalFile = s.effCalFile;
    // Each optional block is included only when its mode is on and the caller supplied the values.
    if (w.state.networkMode && s.network) r.network = s.network;
    if (w.state.fieldStation && s.weather) r.weather = s.weather;
    if (usesTwoInstrumentLayout(w, s.instrument)) takeSecondInstrument(r, s);
    return r;
}

bool usesTwoInstrumentLayout(const Workstation& w, int instrument) {
    // Only instrument 1 is saved this way, only outside the quad layout, and only while session 2
    // is open.
    return instrument == 1 && !w.state.quadLayout && w.session(2).open;
}

}  // namespace mca
