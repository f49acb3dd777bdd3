// Reading the ROI efficiency file.
#include "roi/roi_efficiency_file.h"

#include "core/number_text.h"

namespace mca {

RoiEfficiencies readRoiEfficiencyGrid(const Grid& grid) {
    RoiEfficiencies records;   // every text starts empty
    for (int s = 1; s <= kRoiCount; ++s) {
        RoiEfficiency& r = records[static_cast<std::size_t>(s - 1)];
        r.nuclide = grid.cell(s, efficiency_column::kNuclide);
        r.line = grid.cell(s, efficiency_column::kLine);
        r.efficiency = grid.cell(s, efficiency_column::kRoiEfficiency);
        r.ncEfficiency = grid.cell(s, efficiency_column::kRoiNcEfficiency);
    }
    return records;
}

RoiEfficiencies loadRoiEfficiencyFile(const std::filesystem::path& path) {
    const Grid grid = loadGridFile(path);
    if (grid.cell(0, 0) != kRoiEfficiencyFirstHeader) {
        throw RoiEfficiencyFileError(path.string() + ": not an ROI efficiency file (line 1 does not open with '" +
                                     kRoiEfficiencyFirstHeader + "')");
    }
    return readRoiEfficiencyGrid(grid);
}

std::optional<std::string> unreadableEfficiency(const RoiEfficiencies& efficiencies) {
    for (std::size_t i = 0; i < efficiencies.size(); ++i) {
        for (const std::string* text : {&efficiencies[i].efficiency, &efficiencies[i].ncEfficiency}) {
            if (text->empty() || parseFloat(*text)) continue;
            return "ROI " + std::to_string(i + 1) + ": '" + *text + "' is not a valid floating point value";
        }
    }
    return std::nullopt;
}

}  // namespace mca
