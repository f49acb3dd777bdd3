// Another program's spectrum as a spectrum record.
#include "spectrumio/imported_spectrum.h"

#include "core/number_text.h"
#include "fit/curve_fit.h"
#include "spectrumio/spe_record.h"
#include "spectrumio/spectrum_commit_policy.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

namespace mca {

std::optional<EnergyPolynomial> polynomialThrough(const std::vector<EnergyPoint>& points) {
    TCurveFit fit;
    std::set<double> channels;
    for (const EnergyPoint& p : points) {
        // Every point goes into the fit, but a repeated channel counts only once when choosing
        // between a parabola and a line.
        fit.AddPoint(p.channel, p.keV);
        channels.insert(p.channel);
    }
    EnergyPolynomial poly;
    if (channels.size() >= 3) {
        const ParabolicFitResult r = fit.ParabolicFit();
        poly = EnergyPolynomial{r.a0, r.a1, r.a2};
    } else if (channels.size() == 2) {
        const LinearFitResult r = fit.LinearFit();
        poly = EnergyPolynomial{r.d, r.k, 0};
    } else {
        return std::nullopt;
    }
    // Non-finite terms or a zero slope give no calibration.
    if (!std::isfinite(poly.a0) || !std::isfinite(poly.a1) || !std::isfinite(poly.a2) || poly.a1 == 0) {
        return std::nullopt;
    }
    return poly;
}

std::optional<EnergyPolynomial> polynomialOfCoefficients(const std::vector<double>& c, long long channels) {
    // Terms from the fourth on are looked at only to see whether any is nonzero.
    const bool higherOrder = std::any_of(c.begin() + std::min<std::size_t>(c.size(), 3), c.end(),
                                         [](double v) { return v != 0; });
    if (!higherOrder) {
        // Missing terms count as 0, so {10, 0.5} gives 10 + 0.5 x.
        EnergyPolynomial poly{c.size() > 0 ? c[0] : 0, c.size() > 1 ? c[1] : 0, c.size() > 2 ? c[2] : 0};
        if (poly.a1 == 0) return std::nullopt;
        return poly;
    }
    std::vector<EnergyPoint> points;
    // Otherwise the full polynomial is sampled every 16 channels and a parabola is fitted through
    // the samples; 1024 channels give 65 points, from 0 to 1024, while fewer than 16 channels give
    // only channel 0 and thus no calibration.
    for (long long ch = 0; ch <= std::max(channels, 3LL); ch += 16) {
        const double x = static_cast<double>(ch);
        double keV = 0;
        // Horner's rule from the highest term down, so c[0] is the constant.
        for (auto it = c.rbegin(); it != c.rend(); ++it) keV = keV * x + *it;
        points.push_back(EnergyPoint{x, keV});
    }
    return polynomialThrough(points);
}

SpectrumRecord importedRecord(const ImportedSpectrum& spectrum, SpectrumFormat format) {
    SpeSpectrum spe;
    // The imported description becomes the record's spectrum id.
    spe.specId = spectrum.description;
    spe.liveSeconds = spectrum.liveSeconds;
    spe.realSeconds = spectrum.realSeconds;
    // A spectrum without a start leaves the measured date unset.
    if (spectrum.start) spe.measuredDate = formatDateTimeText(*spectrum.start);
    spe.counts = spectrum.counts;
    spe.calibration = spectrum.calibration;
    SpectrumRecord record = speRecord(spe);
    // Each count and time reads as a finite number, but summing channels down, spectra together or
    // the total can still overflow. The counts are not negative, so a finite total means finite
    // counts.
    const double total = std::accumulate(record.counts.begin(), record.counts.end(), 0.0);
    if (!std::isfinite(total) || !std::isfinite(record.realSeconds) || !std::isfinite(record.liveSeconds)) {
        throw SpectrumReadError("the counts or times are too large to add up");
    }
    // The format is set before finishImportedRecord, which then derives the calibration points and
    // the total-count text.
    record.source.format = format;
    finishImportedRecord(record);
    return record;
}

void finishImportedRecord(SpectrumRecord& record) {
    // The calibration points follow the record's calibration and channel count.
    deriveCalibrationPoints(record.detector, record.calibration, record.channelCount);
    const double total = std::accumulate(record.counts.begin(), record.counts.end(), 0.0);
    // The total is formatted with 0 decimals in a field of width 7.
    record.hardware.totalCounts = formatNumber(total, 0, 7);
}

}  // namespace mca
