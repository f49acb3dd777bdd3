// The public sample spectra of the shared data folder, which the tests read in place and skip
// without.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace mca::testing {

// The file under the folder MCA_SHARED_DATA names, when both exist.
inline std::optional<std::filesystem::path> sharedDataFile(const std::filesystem::path& relative) {
    const char* folder = std::getenv("MCA_SHARED_DATA");
    if (!folder) return std::nullopt;
    const auto path = std::filesystem::path(folder) / relative;
    if (!std::filesystem::exists(path)) return std::nullopt;
    return path;
}

}  // namespace mca::testing
