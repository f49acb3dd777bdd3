// Running the converter and reading its outcome.
#include "exchange/converter.h"

#include <cstdlib>
#include <system_error>

namespace mca {

namespace {

std::string firstLine(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    const auto end = text.find_first_of("\r\n", begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// A finished run as a conversion: NotStarted, Failed with the converter's first line of standard
// error (or what went wrong), or Done.
Conversion conversionOf(const ProgramRun& run, const std::filesystem::path& converter) {
    if (!run.started) return {ConversionStatus::NotStarted, {}};
    if (run.finished && run.exitCode == 0) return {ConversionStatus::Done, {}};
    // The converter's own reason first; else what can be seen from outside.
    if (std::string line = firstLine(run.errorOutput); !line.empty()) return {ConversionStatus::Failed, line};
    const std::string name = converter.filename().string();
    if (!run.finished) return {ConversionStatus::Failed, name + " did not finish"};
    return {ConversionStatus::Failed, name + " ended with status " + std::to_string(run.exitCode)};
}

}  // namespace

std::filesystem::path converterBeside(const std::filesystem::path& program) {
    if (const char* named = std::getenv("MCA_SPECPORT"); named && *named) return named;
    return program.parent_path() / kConverterProgram;
}

std::filesystem::path runningProgram() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec);
}

Conversion convertToSpectrumFile(ProgramRunner& runner, const std::filesystem::path& converter,
                                 const std::filesystem::path& input) {
    return conversionOf(runner.run(converter.string(), {input.string()}, kConverterTimeoutMilliseconds), converter);
}

std::string conversionMessage(const Conversion& conversion) {
    if (conversion.reason.empty()) return kConversionFailedMessage;
    return std::string(kConversionFailedMessage) + ": " + conversion.reason;
}

}  // namespace mca
