// Telling spectrum files apart by their content, whatever their names: the converter is handed
// files that other programs named.
#pragma once

#include "spectrumio/spectrum_record.h"

#include <optional>
#include <string_view>

namespace mca {

// In this order: the binary .chn by its file type; XML (after a byte-order mark and blanks) as
// N42; a first line opening a "$" section as .spe; a two-column CSV; comma-separated lines whose
// first field is a number as our own .usf. None for anything else.
std::optional<SpectrumFormat> sniffSpectrumFormat(std::string_view bytes);

// "N42", "CHN", "CSV", ".spe", ".usf".
std::string_view spectrumFormatName(SpectrumFormat format);

}  // namespace mca
