// Conversion between the ROI efficiency table and its file grid, and the names of its files.
#include "roi/roi_efficiency_file.h"

#include "calibration/detector_record.h"
#include "core/folders.h"
#include "core/number_text.h"

#include <algorithm>

namespace mca {

namespace {

// Loading compares the first entry against kRoiEfficiencyFirstHeader, so the two must stay equal.
// There are 30 entries, one per column, and the last is empty.
const std::array<const char*, kRoiEfficiencyFileColumns> kHeader{
    "Nuclide 0",       "yield 1",
    "dpm 2",           "ROI g cnts 3",
    "Spec LT 4",       "bkd S cnts 5",
    "bkd S LT 6",      "bkd C cnts 7",
    "ncpm 8",          "ROI eff 9",
    "centroid 10",     "Abs Eff 11",
    "? 12",            "input activity 13",
    "units 14",        "unk 15 0 or 1",
    "ROI NC eff 16",   "Abs NC eff 17",
    "18",              "19",
    "20",              "21 dROIGrossCounts",
    "22 dROIGrossCpm", "23 dROIBackgroundCounts",
    "24 dROIBackgroundCpm", "25 dROIComptonCounts",
    "26 dROIComptonCpm",    "27 dROINetCounts",
    "28 dROINetCpm",        ""};

// The separator set is built as a std::string so that the NUL is part of it; in a plain literal
// the NUL would end the text. Empty text, "." and ".." are rejected as well.
bool namesAFile(const std::string& text) {
    return !text.empty() && text.find_first_of(std::string("/\\") + '\0') == std::string::npos && text != "." &&
           text != "..";
}

}  // namespace

// Row 0 holds the headers and row s holds slot s's record.
Grid roiEfficiencyGrid(const RoiEfficiencyTable& table) {
    Grid grid(kRoiEfficiencyFileRows, kRoiEfficiencyFileColumns);
    for (int c = 0; c < kRoiEfficiencyFileColumns; ++c) grid.setCell(0, c, kHeader[static_cast<std::size_t>(c)]);
    for (int s = 1; s <= kRoiCount; ++s) {
        const RoiEfficiencyRecord& record = table[static_cast<std::size_t>(s - 1)];
        for (int c = 0; c < kRoiEfficiencyFileColumns; ++c) grid.setCell(s, c, record[static_cast<std::size_t>(c)]);
    }
    return grid;
}

// Row 0 is skipped without being checked; only loadRoiEfficiencyTable checks the header.
RoiEfficiencyTable readRoiEfficiencyTable(const Grid& grid) {
    RoiEfficiencyTable table;   // every text starts empty
    for (int s = 1; s <= kRoiCount; ++s) {
        RoiEfficiencyRecord& record = table[static_cast<std::size_t>(s - 1)];
        for (int c = 0; c < kRoiEfficiencyFileColumns; ++c) record[static_cast<std::size_t>(c)] = grid.cell(s, c);
    }
    return table;
}

// Only four columns of each record reach the analysis, and empty texts pass through as empty.
RoiEfficiencies analysisEfficiencies(const RoiEfficiencyTable& table) {
    RoiEfficiencies records;
    for (std::size_t i = 0; i < table.size(); ++i) {
        records[i].nuclide = table[i][efficiency_column::kNuclide];
        records[i].line = table[i][efficiency_column::kLine];
        records[i].efficiency = table[i][efficiency_column::kRoiEfficiency];
        records[i].ncEfficiency = table[i][efficiency_column::kRoiNcEfficiency];
    }
    return records;
}

RoiEfficiencies readRoiEfficiencyGrid(const Grid& grid) { return analysisEfficiencies(readRoiEfficiencyTable(grid)); }

void saveRoiEfficiencyFile(const std::filesystem::path& path, const RoiEfficiencyTable& table) {
    saveGridFile(path, roiEfficiencyGrid(table));
}

// The header is checked before any record is read, so a file of another kind is refused instead of
// being read as records.
RoiEfficiencyTable loadRoiEfficiencyTable(const std::filesystem::path& path) {
    const Grid grid = loadGridFile(path);
    if (grid.cell(0, 0) != kRoiEfficiencyFirstHeader) {
        throw RoiEfficiencyFileError(path.string() + ": not an ROI efficiency file (line 1 does not open with '" +
                                     kRoiEfficiencyFirstHeader + "')");
    }
    return readRoiEfficiencyTable(grid);
}

RoiEfficiencies loadRoiEfficiencyFile(const std::filesystem::path& path) {
    return analysisEfficiencies(loadRoiEfficiencyTable(path));
}

std::optional<std::filesystem::path> roiEfficiencyPath(const AppFolders& folders, const std::string& setName,
                                                       const DetectorRecord& detector) {
    // The last four characters are cut whatever they are. For example, "Lab.roi" with key "K1"
    // gives "LabK1.EfR".
    if (setName.size() <= 4) return std::nullopt;
    const std::string key = DetectorKey(detector);
    const std::string name = setName.substr(0, setName.size() - 4) + key;
    // Checking the joined name catches a separator or NUL in either the set name or the key.
    if (key.empty() || !namesAFile(name)) return std::nullopt;
    return folders.calFiles / (name + ".EfR");
}

// The extension is replaced on a copy: "X.EfR" becomes "X.rtf".
std::filesystem::path roiEfficiencyReportPath(const std::filesystem::path& efrFile) {
    std::filesystem::path report = efrFile;
    return report.replace_extension(".rtf");
}

std::filesystem::path roiArchivePath(const AppFolders& folders, const std::string& setName,
                                     const std::string& stamp) {
    // Only the last extension is dropped. On a first calibration the stamp is empty, so "Lab.roi"
    // archives as "Lab .roi".
    return folders.archive / (std::filesystem::path(setName).stem().string() + " " + stamp + ".roi");
}

// Spaces and all other characters are kept; for example, "a/b c:d" becomes "a-b c-d".
std::string archiveStamp(std::string dateTimeText) {
    std::replace_if(dateTimeText.begin(), dateTimeText.end(), [](char c) { return c == '/' || c == ':'; }, '-');
    return dateTimeText;
}

// Records are reported by slot number, i + 1. Within a record the efficiency is checked before the
// NC efficiency, and empty texts are passed over.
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
