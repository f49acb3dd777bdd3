// A spectrum read from another program's file (N42, binary .chn, two-column CSV), before it is
// fitted into our channel counts: what every such reader produces, and how it becomes a spectrum
// record. The record is made as a .spe's is (spe_record.h: the same summing down of long
// spectra, the same times), so a spectrum reads the same whichever of these formats holds it.
#pragma once

#include "calibration/energy_calibration.h"
#include "core/date_time.h"
#include "spectrumio/spe_file_reader.h"
#include "spectrumio/spectrum_record.h"

#include <optional>
#include <string>
#include <vector>

namespace mca {

struct ImportedSpectrum {
    std::vector<double> counts;              // by channel from 0
    double liveSeconds = 0;                  // 0 when the file does not say
    double realSeconds = 0;
    std::optional<DateTime> start;
    std::optional<EnergyPolynomial> calibration;   // keV at channel ch, in the file's channels
    std::string description;                 // becomes the sample description
};

// keV = a0 + a1 ch + a2 ch^2 fitted by least squares through (channel, keV) pairs: a parabola
// from three distinct channels on, a line through two. None with fewer, or when the fit has no
// slope.
std::optional<EnergyPolynomial> polynomialThrough(const std::vector<EnergyPoint>& points);

// The polynomial of a list of coefficients (keV, lowest order first) over `channels` channels.
// Terms beyond the quadratic are not dropped but fitted: the parabola through the full
// polynomial's energies at every 16th channel. None when there is no slope.
std::optional<EnergyPolynomial> polynomialOfCoefficients(const std::vector<double>& coefficients, long long channels);

// The spectrum as a record of `format`: counts, times and calibration fitted as spe_record.h
// describes, then finished by finishImportedRecord. Throws SpectrumReadError when the counts or
// times overflow as they are added up.
SpectrumRecord importedRecord(const ImportedSpectrum& spectrum, SpectrumFormat format);

// What a record converted for another program's file carries besides the counts: its calibration
// also as calibration points (two along a line, three along a parabola, at a tenth, the middle
// and nine tenths of the channels), and its total counts.
void finishImportedRecord(SpectrumRecord& record);

}  // namespace mca
