// Choosing, summing and listing the spectra of an N42 document.
#include "spectrumio/n42_selection.h"

#include "core/number_text.h"

#include <algorithm>
#include <cmath>

namespace mca {

namespace {

// Picks and combines the gamma spectra of a parsed N42Document and renders text about them.
// summedGammaSpectra starts from a copy made by firstGammaSpectrum. It adds each later gamma
// spectrum that matches in channel count and calibration, using calibrationsAgree and closeTo for
// the check and addTo for the sums. n42Listing builds one line per spectrum using spectrumSummary.
bool closeTo(double a, double b) { return std::abs(a - b) <= 1e-6 * std::max(std::abs(a), std::abs(b)); }

bool calibrationsAgree(const std::optional<EnergyPolynomial>& a, const std::optional<EnergyPolynomial>& b) {
    // Two absent calibrations agree, and an absent one never agrees with a present one.
    if (!a || !b) return !a && !b;
    return closeTo(a->a0, b->a0) && closeTo(a->a1, b->a1) && closeTo(a->a2, b->a2);
}

void addTo(ImportedSpectrum& sum, const ImportedSpectrum& s) {
    // Callers add only spectra with the same channel count, so every index is valid in s.counts.
    for (std::size_t ch = 0; ch < sum.counts.size(); ++ch) sum.counts[ch] += s.counts[ch];
    sum.liveSeconds += s.liveSeconds;
    sum.realSeconds += s.realSeconds;
    // Keeps the earliest known start; a spectrum without a start leaves it unchanged.
    if (s.start && (!sum.start || *s.start < *sum.start)) sum.start = s.start;
}

}  // namespace

std::string spectrumSummary(const ImportedSpectrum& s) {
    std::string text = std::to_string(s.counts.size()) + " channels, live " + formatFull(s.liveSeconds) + " s, real " +
                       formatFull(s.realSeconds) + " s";
    if (s.start) text += ", start " + formatDateTimeText(*s.start);
    if (!s.calibration) return text + ", no calibration";
    text += ", keV = " + formatFull(s.calibration->a0) + " + " + formatFull(s.calibration->a1) + " ch";
    // A zero quadratic term is left out, so a line prints as "a0 + a1 ch".
    if (s.calibration->a2 != 0) text += " + " + formatFull(s.calibration->a2) + " ch^2";
    return text;
}

ImportedSpectrum firstGammaSpectrum(const N42Document& document) {
    for (const N42Spectrum& s : document.spectra) {
        if (s.gamma) return s.spectrum;
    }
    throw N42FormatError("the file holds no gamma spectrum");
}

SummedSpectrum summedGammaSpectra(const N42Document& document) {
    SummedSpectrum out;
    // Throws when there is no gamma spectrum, before anything is counted.
    out.spectrum = firstGammaSpectrum(document);
    bool first = true;
    for (const N42Spectrum& s : document.spectra) {
        if (!s.gamma) continue;
        ++out.gamma;
        // The first gamma spectrum is already in out.spectrum, so it counts as summed without
        // being added again; with three gamma spectra of which the third has other channels, gamma
        // is 3 and summed 2.
        if (first) {
            first = false;
            ++out.summed;
            continue;
        }
        if (s.spectrum.counts.size() != out.spectrum.counts.size() ||
            !calibrationsAgree(s.spectrum.calibration, out.spectrum.calibration)) {
            continue;
        }
        addTo(out.spectrum, s.spectrum);
        ++out.summed;
    }
    return out;
}

std::string n42Listing(const N42Document& document) {
    const std::size_t n = document.spectra.size();
    std::string out = "N42-" + std::to_string(document.edition) + ", " + std::to_string(n) +
                      (n == 1 ? " spectrum" : " spectra");
    if (!document.instrument.empty()) out += ", instrument: " + document.instrument;
    out += "\n";
    for (std::size_t i = 0; i < n; ++i) {
        const N42Spectrum& s = document.spectra[i];
        out += std::to_string(i + 1) + ": measurement " + s.measurement;
        if (!s.measurementClass.empty()) out += " (" + s.measurementClass + ")";
        // An empty detector name is shown as "unnamed".
        out += ", detector " + (s.detector.empty() ? std::string("unnamed") : s.detector);
        out += s.gamma ? ", gamma" : ", neutron";
        out += ", " + spectrumSummary(s.spectrum) + "\n";
    }
    return out;
}

}  // namespace mca
