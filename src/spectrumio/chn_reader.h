// Reading the binary .chn spectrum: a 32-byte header, 32-bit counts, and a trailer with the energy
// calibration. All numbers little-endian.
//
// Header: int16 -1 (the file type), int16 instrument number, int16 segment, 2 ASCII digits of the
// start's seconds, uint32 real time and uint32 live time in units of 20 ms, 8 ASCII characters of
// the start date "DDMMMYY" and a century flag ('1' for 2000 on), 4 ASCII digits "HHMM" of the
// start time, uint16 first channel, uint16 channel count.
// Trailer (optional): int16 -101 or -102, 2 bytes, float32 keV at channel 0, keV per channel and
// keV per channel squared, then shape terms; byte 256 on, the detector description (a length
// byte and up to 63 characters) and from byte 320 the sample description the same way.
#pragma once

#include "spectrumio/imported_spectrum.h"

#include <string_view>

namespace mca {

class ChnFormatError : public SpectrumReadError {
public:
    using SpectrumReadError::SpectrumReadError;
};

// The file begins with the .chn file type, -1 as int16.
bool looksLikeChn(std::string_view bytes);

// Parses a file's bytes. The sample description becomes the description. Throws ChnFormatError
// for a file shorter than its header, another file type, counts cut short, or a start that does
// not read (a blank start is no start).
ImportedSpectrum parseChnBytes(std::string_view bytes);

}  // namespace mca
