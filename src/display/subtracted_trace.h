// A chart's drawn values from its counts and its background: the counts less the background
// scaled to the counting time (when subtraction is shown), smoothed by the display factor. The
// square-root factors take the background of each window's centre channel for the whole window,
// so they cannot be built as "subtract, then smooth".
#pragma once

#include "display/display_values.h"

namespace mca {

// D over R channels by factor f:
//   without subtraction: smoothTrace(C) (trace_smoothing.h)
//   factors 1, 8, 16, 24: smoothTrace(C - t * Bk)
//   factor 48: the growing window over C, less t * Bk[i] of the centre channel
//   factor 36: the rounded window of the static trace over C, less t * Bk[i] of the centre
//     channel before rounding (sqrt_window.h)
ChannelValues subtractedTrace(const ChannelValues& counts, const ChannelValues& backgroundRate, double elapsedSeconds,
                              bool subtractBackground, int channelCount, int factor, int offsetChannels);

}  // namespace mca
