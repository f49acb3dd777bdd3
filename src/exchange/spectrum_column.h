// "Copy Spectrum Column to Clipboard": the counts of channels 0 .. N-1, one per line, each in the
// shortest decimal form and ended by a line feed alone, as spreadsheets paste a column.
#pragma once

#include "core/spectrum.h"

#include <array>
#include <string>

namespace mca {

std::string spectrumColumnText(const std::array<double, kMaxChannels>& counts, int channels);

}  // namespace mca
