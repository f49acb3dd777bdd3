// A .spe spectrum as a spectrum record.
#include "spectrumio/spe_record.h"

#include "core/date_time.h"
#include "core/number_text.h"
#include "spectrumio/spe_channels.h"
#include "spectrumio/spectrum_header_codes.h"

namespace mca {

namespace {

void takeTimes(SpectrumRecord& r, const SpeSpectrum& spe) {
    r.realSeconds = spe.realSeconds;
    r.liveSeconds = spe.liveSeconds;
    // When both times are 0, the counting time is formatFull(0).
    r.countingTime = formatFull(spe.liveSeconds > 0 ? spe.liveSeconds : spe.realSeconds);
    const auto start = parseDateTimeText(spe.measuredDate);
    if (!start) {
        // A date that does not read is stored as its text, and `stopped` is left as the record's
        // default.
        r.started = spe.measuredDate;
        return;
    }
    r.started = formatDateTimeText(*start);
    // The stop is the start plus the real time in whole milliseconds. A real time of 12.3456 s
    // gives 12345.6 ms, which rounds to 12346.
    r.stopped = formatDateTimeText(addMilliseconds(*start, roundHalfEven(spe.realSeconds * 1000.0)));
}

void takeCalibration(SpectrumRecord& r, const EnergyPolynomial& c) {
    RecordedCalibration& rc = r.calibration;
    // The same polynomial fills both d, k and a0..a2. The order is "2" only when a2 is nonzero.
    rc.quadratic = c.a2 != 0;
    rc.d = c.a0;
    rc.k = c.a1;
    rc.a0 = c.a0;
    rc.a1 = c.a1;
    rc.a2 = c.a2;
    r.detector[field::kCalibrationOrder] = rc.quadratic ? "2" : "1";
}

}  // namespace

SpectrumRecord speRecord(const SpeSpectrum& spe) {
    const FittedChannels fitted = fitChannels(spe);
    SpectrumRecord r;
    r.source.format = SpectrumFormat::Spe;
    r.counts = fitted.counts;
    r.channelCount = fitted.channelCount;
    // Every fitted channel, the padding included, counts as read.
    r.countsRead = fitted.channelCount;
    r.countsEnd = CountsEnd{fitted.channelCount + 1, {}, true};
    takeTimes(r, spe);
    r.detector[field::kName] = speDetectorDescription(spe);
    r.detector[field::kChannelsCode] = channelsCodeOf(std::to_string(fitted.channelCount));
    // The default order "1" is kept unless takeCalibration replaces it.
    r.detector[field::kCalibrationOrder] = "1";
    if (fitted.calibration) takeCalibration(r, *fitted.calibration);
    if (fitted.widths) r.widths = RecordedWidths{fitted.widths->a0, fitted.widths->a1, fitted.widths->a2};
    r.hardware.channels = std::to_string(fitted.channelCount);
    // Units are nullopt, so takeSampleAndTimes leaves the workstation's sample units as they were.
    r.sample = RecordedSample{spe.specId, "0", std::nullopt};
    return r;
}

}  // namespace mca
