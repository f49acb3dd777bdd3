// Where the exports write and what their dialogs offer.
#pragma once

#include "core/csv_grid.h"

#include <filesystem>

namespace mca {

inline constexpr const char* kSpreadsheetDialogTitle = "Save Spectrum";
inline constexpr const char* kSpreadsheetDefaultName = "Spectrum.csv";
inline constexpr const char* kSpreadsheetFilter =
    "Universal Spreadsheet (*.csv)|*.csv|Excel Spreadsheet (*.xls)|*.xls";
inline constexpr const char* kWorkbookDialogTitle = "Save as 512 channels";
inline constexpr const char* kWorkbookFilter = "Excel Spreadsheet (*.xlsx *.xls)|*.xlsx;*.xls";
inline constexpr const char* kImportDialogTitle = "Import N42 File";
inline constexpr const char* kImportFilter =
    "N42 Files (*.N42 *.n42)|*.N42;*.n42|Spectra (*.N42 *.n42 *.spe *.SPE *.chn *.CHN *.csv *.CSV)|"
    "*.N42;*.n42;*.spe;*.chn;*.csv";
inline constexpr const char* kN42ExportDialogTitle = "Export Spectrum as N42";
inline constexpr const char* kN42ExportFilter = "N42 Files (*.n42 *.N42)|*.n42;*.N42";

// The workbook's file: the chosen name with ".xlsx" in place of ".xls" or ".xlsx" (any case),
// else with ".xlsx" appended.
std::filesystem::path workbookPath(const std::filesystem::path& chosen);

// A sheet as comma-separated text, whatever the chosen name's extension. Throws FileError
// ("Cannot create file " + path and the reason).
void writeSheetFile(const std::filesystem::path& path, const Grid& sheet);

// The 512-channel sheet as a workbook: bin energies and sums as numbers, the header as text.
void writeBinnedWorkbook(const std::filesystem::path& path, const Grid& sheet);

}  // namespace mca
