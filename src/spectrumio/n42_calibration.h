// The energy calibration that applies to one spectrum of an N42 document (see n42_reader.h for
// where it is looked for), as a polynomial in the spectrum's channels.
#pragma once

#include "spectrumio/spe_file_reader.h"

#include <pugixml.hpp>

#include <optional>

namespace mca {

// `spectrum` is a Spectrum element of `document`, with `channels` channels. None when no
// calibration applies or it has no slope. Throws N42FormatError for coefficients, boundaries or
// points that do not read as numbers.
std::optional<EnergyPolynomial> n42EnergyCalibration(const pugi::xml_document& document, pugi::xml_node spectrum,
                                                     long long channels);

}  // namespace mca
