// Conversion between the ROI set and its file grid.
#include "roi/roi_file.h"

#include <array>

namespace mca {

namespace {

// The empty seventh heading is overwritten by the detector label in roiSetGrid, since
// kRoiLabelColumn is 6.
const std::array<const char*, kRoiFileColumns> kHeader{"ROI#",       "Name", "chn Start", "chn End", "kev Start",
                                                       "keV End",    "",     "Center keV", "Center Chn"};

// The slot's fields in file order.
std::array<std::string Roi::*, kRoiFileColumns> slotColumns() {
    // Member pointers in file order, shared by the writer and the reader so both map the same
    // field to the same column.
    return {&Roi::number,    &Roi::name,           &Roi::startChannel, &Roi::endChannel,   &Roi::startEnergy,
            &Roi::endEnergy, &Roi::detectorColumn, &Roi::centerEnergy, &Roi::centerChannel};
}

}  // namespace

Grid roiSetGrid(const RoiSet& set) {
    Grid grid(kRoiFileRows, kRoiFileColumns);
    for (int c = 0; c < kRoiFileColumns; ++c) grid.setCell(0, c, kHeader[static_cast<std::size_t>(c)]);
    // Written after the headings, so the label takes the header row's seventh cell.
    grid.setCell(0, kRoiLabelColumn, set.detectorLabel);
    const auto columns = slotColumns();
    for (int s = 1; s <= kRoiCount; ++s) {
        for (int c = 0; c < kRoiFileColumns; ++c) grid.setCell(s, c, set.slot(s).*columns[static_cast<std::size_t>(c)]);
    }
    return grid;
}

void readRoiSetGrid(const Grid& grid, RoiSet& set) {
    // Emptied first so no slot of the previous table survives the copy below.
    set.emptyTable();
    set.detectorLabel = grid.cell(0, kRoiLabelColumn);
    const auto columns = slotColumns();
    // Grid row s is slot s; row 0 is the header and gives only the label.
    for (int s = 1; s <= kRoiCount; ++s) {
        for (int c = 0; c < kRoiFileColumns; ++c) set.slot(s).*columns[static_cast<std::size_t>(c)] = grid.cell(s, c);
    }
}

void saveRoiSetFile(const std::filesystem::path& path, const RoiSet& set) { saveGridFile(path, roiSetGrid(set)); }

RoiSet loadRoiSetFile(const std::filesystem::path& path) {
    RoiSet set;
    readRoiSetGrid(loadGridFile(path), set);
    return set;
}

}  // namespace mca
