// Reading N42 documents, the 2006 and the 2011 editions, into the spectra they hold. The reader is
// lenient about the schema (real files rarely validate): it finds every element named Spectrum
// (any namespace prefix) that has ChannelData, and looks for each value first beside the spectrum
// and then on the way up to the document's root:
// - counts: ChannelData, with compressionCode (2011) or Compression (2006) "CountedZeroes";
// - live time: LiveTimeDuration (2011) or LiveTime (2006); real time: RealTimeDuration (2011),
//   RealTime or SampleRealTime (2006); start: StartDateTime (2011) or StartTime (2006);
// - energy calibration: 2011 the EnergyCalibration the spectrum's energyCalibrationReference names
//   (or the only one), by CoefficientValues or by EnergyBoundaryValues; 2006 a Calibration of
//   Type "Energy" beside the spectrum, named by its CalibrationIDs or on the way up, by
//   Equation/Coefficients or by ArrayXY points, in keV or MeV;
// - whether it is a gamma spectrum: not when its detector's RadDetectorCategoryCode (2011) or
//   DetectorType (2006) says neutron.
#pragma once

#include "spectrumio/imported_spectrum.h"

#include <string>
#include <string_view>
#include <vector>

namespace mca {

// The file is not an N42 document we can read; the text says where and why.
class N42FormatError : public SpectrumReadError {
public:
    using SpectrumReadError::SpectrumReadError;
};

struct N42Spectrum {
    std::string measurement;        // its measurement's id, or the measurement's number from 1
    std::string measurementClass;   // "Foreground", "Background", "Item" ...; empty when unstated
    std::string detector;           // the detector's id or name
    bool gamma = true;
    ImportedSpectrum spectrum;
};

struct N42Document {
    int edition = 2011;                 // 2006 or 2011, by the root element
    std::string instrument;             // manufacturer, model and identifier as the file states them
    std::vector<N42Spectrum> spectra;   // in document order
};

// More channels than this in one spectrum, or in all of a document's spectra together, are refused
// rather than held in memory.
inline constexpr long long kMaxN42Channels = 1 << 20;
inline constexpr long long kMaxN42DocumentChannels = 1 << 24;

// Parses the bytes of a file. Throws N42FormatError for XML that is not well formed (naming the
// line), a document with no spectrum, and channel data, times or calibrations that do not read.
N42Document parseN42Text(std::string_view bytes);

}  // namespace mca
