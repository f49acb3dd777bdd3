// Writing a spectrum record as an N42-2011 document that validates against the standard's schema:
// the instrument (the edition's product and instrument names, serial number, firmware, and the
// settings texts as characteristics), the detector (name and description), the energy
// calibration, and one foreground measurement with its start, times and counts.
//
// Our files keep one counting time, which is both the live and the real time of the document.
// The calibration is the record's coefficients (keV = a0 + a1 ch + a2 ch^2, a linear one with
// a2 = 0), else the fit of its calibration points; a record with neither is written with the
// coefficients 0 0 0, which readers take as no calibration (the schema requires one). The start is
// the acquisition's start, else the time the file was saved; with neither it is 1970-01-01 and
// a remark says the start is unknown.
#pragma once

#include "spectrumio/spectrum_record.h"

#include <filesystem>
#include <string>

namespace mca {

// The document's text, UTF-8. Channels 0 .. record.channelCount-1.
std::string writeN42(const SpectrumRecord& record);

// Writes writeN42(record) to `path` atomically. Throws FileError "Cannot create file " + path and
// the reason.
void writeN42File(const SpectrumRecord& record, const std::filesystem::path& path);

}  // namespace mca
