// Summing and padding a spectrum into a supported channel count.
#include "spectrumio/spe_channels.h"

namespace mca {

// Ceiling division: 4097 channels give (4097 + 4095) / 4096 = 2, 8192 give 2, and 8193 give 3.
int speSummingFactor(long long channels) {
    if (channels <= kMaxChannels) return 1;
    return static_cast<int>((channels + kMaxChannels - 1) / kMaxChannels);
}

// Returns the first entry of kChannelCounts that holds `channels`, so 300 channels give 512 and 0
// channels give 256. If no entry holds them, it gives kMaxChannels.
int paddedChannelCount(int channels) {
    for (const int c : kChannelCounts) {
        if (channels <= c) return c;
    }
    return kMaxChannels;
}

EnergyPolynomial summedCalibration(const EnergyPolynomial& c, int factor) {
    const double f = factor;
    const double h = (f - 1.0) / 2.0;
    // For factor 2, h = 0.5. With a0 = 1, a1 = 2 and a2 = 0 this gives a0' = 2 and a1' = 4, so new
    // channel j has the energy of old channel 2j + 0.5, which is 2 + 4j.
    return EnergyPolynomial{c.a0 + c.a1 * h + c.a2 * h * h, f * (c.a1 + 2.0 * c.a2 * h), f * f * c.a2};
}

EnergyPolynomial summedWidths(const EnergyPolynomial& w, int factor) {
    const double f = factor;
    const double h = (f - 1.0) / 2.0;
    return EnergyPolynomial{(w.a0 + w.a1 * h + w.a2 * h * h) / f, w.a1 + 2.0 * w.a2 * h, f * w.a2};
}

FittedChannels fitChannels(const SpeSpectrum& spe) {
    FittedChannels out;
    const auto n = static_cast<long long>(spe.counts.size());
    out.summingFactor = speSummingFactor(n);
    // Since the factor is ceil(n / 4096), n / f ≤ 4096, so `summed` fits the array and the int
    // cast cannot overflow. An empty spectrum gives factor 1 and 0 summed channels, which pads up
    // to the smallest count.
    const long long summed = (n + out.summingFactor - 1) / out.summingFactor;
    out.channelCount = paddedChannelCount(static_cast<int>(summed));
    // Each old channel is added to exactly one new channel, so the total is kept. The padding
    // channels stay 0 from the array's zero initialiser.
    for (long long ch = 0; ch < n; ++ch) {
        out.counts[static_cast<std::size_t>(ch / out.summingFactor)] += spe.counts[static_cast<std::size_t>(ch)];
    }
    if (spe.calibration) out.calibration = summedCalibration(*spe.calibration, out.summingFactor);
    if (spe.widths) out.widths = summedWidths(*spe.widths, out.summingFactor);
    return out;
}

}  // namespace mca
