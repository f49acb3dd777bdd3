// The square-root-wide moving window shared by the display's heavy smoothing factors: a peak's
// width grows roughly as the square root of its channel, so the window does too.
#pragma once

#include "display/display_values.h"

namespace mca {

// The window's constants for a channel count R:
//   d = max(R / 4096, 0.25); lowEnd E = trunc(sqrt(R) * d / 2); highStart F = R - trunc(sqrt(R) / 2).
struct SqrtWindow {
    double d = 1.0;
    int lowEnd = 0;
    int highStart = 0;
};

SqrtWindow sqrtWindowFor(int channelCount);

// Half-width at channel i: h = trunc(sqrt(i) * d / 2).
int sqrtHalfWidth(const SqrtWindow& window, int channel);

// Mean of v[k] over i-h <= k <= i+h, counting only 0 <= k < limit; 0 when nothing is counted.
double windowMean(const ChannelValues& v, int channel, int halfWidth, int limit);

// The traces built on this window. `centre[i]` is taken off the mean of the window around
// channel i (the background of the centre channel, scaled to the counting time; all zero for a
// plain trace), so every channel of the window has the centre's background removed:
//   growing (live factor 48): D[i] = V[i] - centre[i] for i <= E; mean of V[i-h .. i+h] over
//     k < R-2, less centre[i], for E < i <= F-2; D[F-2] repeated over F-1 .. R-2
//   rounded (static factor 36, live factor 36 with a background): D[i] = V[i] - centre[i] below
//     channel 4; round(mean of V[i-h .. i+h] - centre[i]) for i = 4 .. R-E-1 (the window stays
//     inside the spectrum there); the last smoothed value repeated above
ChannelValues growingSqrtTrace(const ChannelValues& v, int channelCount, const ChannelValues& centre);
ChannelValues roundedSqrtTrace(const ChannelValues& v, int channelCount, const ChannelValues& centre);

}  // namespace mca
