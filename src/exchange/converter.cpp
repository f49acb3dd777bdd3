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

}  // namespace

Conversion conversionOf(const ProgramRun& run, const std::filesystem::path& converter) {
    if (!run.started) return {ConversionStatus::NotStarted, {}};
    if (run.finished && run.exitCode == 0) return {ConversionStatus::Done, {}};
    // The converter's own reason first; else what can be seen from outside.
    if (std::string line = firstLine(run.errorOutput); !line.empty()) return {ConversionStatus::Failed, line};
    const std::string name = converter.filename().string();
    if (!run.finished) return {ConversionStatus::Failed, name + " did not finish"};
    return {ConversionStatus::Failed, name + " ended with status " + std::to_string(run.exitCode)};
}

namespace {

Conversion run(ProgramRunner& runner, const std::filesystem::path& converter,
               const std::vector<std::string>& arguments) {
    return conversionOf(runner.run(converter.string(), arguments, kConverterTimeoutMilliseconds), converter);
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
    return run(runner, converter, {input.string()});
}

std::string conversionMessage(const Conversion& conversion) {
    if (conversion.reason.empty()) return kConversionFailedMessage;
    return std::string(kConversionFailedMessage) + ": " + conversion.reason;
}

}  // namespace mca
