// The outside converter `specport`, run to its end: an N42 (or .spe, .chn, .csv) file into a
// spectrum file written beside it as PATH.usf. Its contract: exit
// status 0 when the output was written, else non-zero with a one-line reason on standard error.
#pragma once

#include "exchange/program_runner.h"
#include "spectrumio/spectrum_import.h"   // convertedSpectrumPath: where the converter writes

#include <filesystem>
#include <string>

namespace mca {

inline constexpr const char* kConversionFailedMessage = "Unable to complete the conversion";
inline constexpr const char* kConverterProgram = "specport";
// A conversion takes well under a second; this only keeps a hung converter from holding the window.
inline constexpr int kConverterTimeoutMilliseconds = 120000;

// The converter: the program $MCA_SPECPORT names when set, else `specport` beside `program` (the
// running workstation).
std::filesystem::path converterBeside(const std::filesystem::path& program);
// The running program's own file.
std::filesystem::path runningProgram();

enum class ConversionStatus { NotStarted, Failed, Done };

struct Conversion {
    ConversionStatus status = ConversionStatus::NotStarted;
    std::string reason;   // why it failed: the converter's own line, or that it hung or crashed
};

// `converter INPUT`, expecting INPUT.usf.
Conversion convertToSpectrumFile(ProgramRunner& runner, const std::filesystem::path& converter,
                                 const std::filesystem::path& input);

// What the operator is told for a conversion that did not complete: the fixed message, with the
// reason after a colon when there is one.
std::string conversionMessage(const Conversion& conversion);

}  // namespace mca
