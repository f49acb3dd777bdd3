// The background as a count rate per channel: a background file's counts divided by its own
// counting time, and the moving average that "Smooth Bkgd" puts in place of the raw rate.
#pragma once

#include "display/display_values.h"
#include "spectrumio/spectrum_record.h"

namespace mca {

// counts[i] / T for channels 0 .. N-1 (T the record's counting time, which must be positive);
// 0 above.
ChannelValues rawBackgroundRate(const SpectrumRecord& record, double countingSeconds, int channelCount);

// The width of the moving average: 32 channels at 4096, in proportion below (2 at 256); 1 when
// smoothing is off.
int backgroundSmoothingWidth(int channelCount, bool smoothing);

// The rate that is subtracted. For w > 1 and h = w / 2, channel i from h to N-2 takes the sum of
// the raw rates of channels i-h .. i+h-1 divided by w (channels from N on count 0); channels below
// h and channel N-1 keep their raw rates. w = 1 returns the raw rates unchanged.
ChannelValues smoothedBackgroundRate(const ChannelValues& raw, int channelCount, int width);

}  // namespace mca
