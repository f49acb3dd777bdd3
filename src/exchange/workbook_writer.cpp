// The .xlsx writer on libxlsxwriter, which owns the format's zip and XML details.
#include "exchange/workbook_writer.h"

#include "core/errors.h"
#include "core/number_text.h"

#include <xlsxwriter.h>

#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace mca {

namespace {

FileError cannotCreate(const std::filesystem::path& path, const std::string& reason) {
    return FileError("Cannot create file " + path.string() + " (" + reason + ")");
}

// The rename must not reach the disk before the workbook's bytes do, or a crash could leave an
// empty workbook under the chosen name.
bool syncToDisk(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

void fillWorksheet(lxw_worksheet* sheet, lxw_format* number, const Grid& grid, const std::set<int>& numericColumns) {
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.columnCount(); ++c) {
            const std::string& text = grid.cell(r, c);
            if (text.empty()) continue;
            const auto row = static_cast<lxw_row_t>(r);
            const auto column = static_cast<lxw_col_t>(c);
            const auto value = numericColumns.contains(c) ? parseFloat(text) : std::nullopt;
            if (value) {
                worksheet_write_number(sheet, row, column, *value, number);
            } else {
                worksheet_write_string(sheet, row, column, text.c_str(), nullptr);
            }
        }
    }
}

}  // namespace

void writeWorkbook(const std::filesystem::path& path, const Grid& sheet, const std::set<int>& numericColumns) {
    const std::filesystem::path partial =
        path.parent_path() / ("." + path.filename().string() + "." + std::to_string(getpid()) + ".partial");
    // Checked here because the library would only say so on its own standard error.
    if (!std::filesystem::is_directory(path.parent_path().empty() ? "." : path.parent_path())) {
        throw cannotCreate(path, "no such folder");
    }
    lxw_workbook* workbook = workbook_new(partial.c_str());
    if (!workbook) throw cannotCreate(path, "out of memory");
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* number = workbook_add_format(workbook);
    format_set_num_format(number, "0.0000");
    fillWorksheet(worksheet, number, sheet, numericColumns);
    const lxw_error closed = workbook_close(workbook);
    std::error_code ec;
    if (closed != LXW_NO_ERROR || !syncToDisk(partial)) {
        std::filesystem::remove(partial, ec);
        throw cannotCreate(path, closed != LXW_NO_ERROR ? lxw_strerror(closed) : "it could not be written to disk");
    }
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw cannotCreate(path, ec.message());
    }
}

}  // namespace mca
