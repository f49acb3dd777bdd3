// The ROI set the ROI window tests work on: the caesium line and the barium X-ray of the simulated
// source, written as CalFiles/Caesium.roi.
#pragma once

#include "roi/roi_file.h"

#include <filesystem>

namespace mca::testing {

inline std::filesystem::path writeCaesiumRoiSet(const std::filesystem::path& applicationFolder) {
    RoiSet set;
    set.slot(1) = {"1", "Cs-137", "", "", "630", "695", "", "", ""};
    set.slot(2) = {"2", "Ba X-ray", "", "", "25", "40", "", "", ""};
    const std::filesystem::path file = applicationFolder / "CalFiles" / "Caesium.roi";
    saveRoiSetFile(file, set);
    return file;
}

}  // namespace mca::testing
