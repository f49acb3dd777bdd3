// Writing the export sheets.
#include "exchange/export_files.h"

#include "core/errors.h"
#include "exchange/binned_sheet.h"
#include "exchange/workbook_writer.h"

#include <algorithm>
#include <cctype>

namespace mca {

// The extension is compared on a lower-cased copy. So data.XLS becomes data.xlsx, report becomes
// report.xlsx, and data.csv becomes data.csv.xlsx.
std::filesystem::path workbookPath(const std::filesystem::path& chosen) {
    std::string extension = chosen.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".xls" || extension == ".xlsx") {
        std::filesystem::path path = chosen;
        return path.replace_extension(".xlsx");
    }
    return std::filesystem::path(chosen.string() + ".xlsx");
}

void writeSheetFile(const std::filesystem::path& path, const Grid& sheet) {
    try {
        saveGridFile(path, sheet);
    } catch (const FileError& e) {
        throw FileError("Cannot create file " + path.string() + " (" + e.what() + ")");
    }
}

void writeBinnedWorkbook(const std::filesystem::path& path, const Grid& sheet) {
    // Only the energy and counts columns are listed as numeric; the label and value columns go in
    // as they stand.
    writeWorkbook(path, sheet, {kBinEnergyColumn, kBinCountsColumn});
}

}  // namespace mca
