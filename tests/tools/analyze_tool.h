// Running mca-analyze, which sits beside the test program, as a user runs it.
#pragma once

#include "calibration/detector_record.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace mca::testing {

// The detector record of the tools' test spectra: a NaI of 1024 channels calibrated at one keV per
// channel by the points (100, 100) and (1000, 1000).
inline DetectorRecord oneKeVPerChannelRecord() {
    DetectorRecord record;
    record[field::kName] = "NaI";
    record[field::kChannelsCode] = "2";
    record[field::kFirstEnergy] = "100";
    record[field::kFirstChannel] = "100";
    record[field::kFirstEnergy + 1] = "1000";
    record[field::kFirstChannel + 1] = "1000";
    record[field::kInput] = "0";
    record[field::kCoarseGain] = "3";
    record[field::kFineGain] = "100";
    record[field::kShapingTime] = "4";
    return record;
}

struct ToolRun {
    int status = -1;
    std::string out;
};

// Runs the tool; `out` is its standard output, or its standard error when `errors` is set.
inline ToolRun analyze(const std::string& arguments, bool errors = false) {
    const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "mca-analyze";
    ToolRun run;
    const std::string redirect = errors ? " 2>&1 >/dev/null" : " 2>/dev/null";
    FILE* pipe = ::popen(("'" + program.string() + "' " + arguments + redirect).c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace mca::testing
