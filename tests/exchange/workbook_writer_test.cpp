// The 512-channel workbook as another reader sees it: python3 with openpyxl opens the file written
// from a 4096-channel spectrum and reports its rows, cell types and sums. Skipped where python3 or
// openpyxl is missing. Also: a failed write leaves the old file alone.
#include "exchange/binned_sheet.h"
#include "exchange/export_files.h"
#include "exchange/workbook_writer.h"

#include "core/errors.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace mca {
namespace {

struct Python {
    int status = -1;
    std::string out;
};

Python runPython(const std::string& interpreter, const std::string& arguments) {
    Python p;
    FILE* pipe = ::popen((interpreter + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return p;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) p.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    p.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return p;
}

// The Debian interpreter first (python3-openpyxl is installed for it), then whichever python3 the
// PATH gives; empty when neither has openpyxl.
std::string pythonWithOpenpyxl() {
    for (const char* interpreter : {"/usr/bin/python3", "python3"}) {
        if (runPython(interpreter, "-c 'import openpyxl'").status == 0) return interpreter;
    }
    return {};
}

// Prints: the rows; whether columns A and B hold numbers and C and D text everywhere they hold
// anything; C | D of rows 2, 17, 23 and 40; the sum of column B; row 512's A and B and A1's format.
constexpr const char* kDump = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(ws.max_row)
cells = [ws.cell(r, c).value for r in range(1, ws.max_row + 1) for c in (1, 2)]
texts = [ws.cell(r, c).value for r in range(1, ws.max_row + 1) for c in (3, 4)]
print(all(isinstance(v, (int, float)) for v in cells), all(v is None or isinstance(v, str) for v in texts))
for r in (2, 17, 23, 40):
    print(ws.cell(r, 3).value, "|", ws.cell(r, 4).value)
print("%.4f" % sum(ws.cell(r, 2).value for r in range(1, ws.max_row + 1)))
print("%.4f %.4f %s" % (ws["A512"].value, ws["B512"].value, ws["A1"].number_format))
)";

TEST(BinnedWorkbook, OpenpyxlReadsFiveHundredTwelveRowsWhoseBinsAddUpToTheTotal) {
    const std::string python = pythonWithOpenpyxl();
    if (python.empty()) GTEST_SKIP() << "python3 with openpyxl is not installed";
    testing::TempFolder folder;
    SpectrumRecord r;
    double total = 0;
    for (std::size_t i = 0; i < r.counts.size(); ++i) {
        r.counts[i] = static_cast<double>((i * 7) % 113);
        total += r.counts[i];
    }
    double lastBin = 0;
    for (std::size_t i = 4088; i < 4096; ++i) lastBin += r.counts[i];
    r.detector[field::kName] = "NaI";
    r.hardware.totalCounts = "1,234";
    EnergyCalibration c;
    c.linearValid = true;
    c.linearQuality = 1;
    c.k = 0.75;
    const std::filesystem::path path = workbookPath(folder.path() / "run.xls");
    writeBinnedWorkbook(path, binnedSheet(r, UsfLabels{false, "TREL MCA", "Model 415"}, {}, c));

    std::ofstream(folder.path() / "dump.py") << kDump;
    const Python p = runPython(python, "'" + (folder.path() / "dump.py").string() + "' '" + path.string() + "'");
    ASSERT_EQ(p.status, 0) << p.out;
    std::istringstream lines(p.out);
    std::string line;
    const auto next = [&] {
        std::getline(lines, line);
        return line;
    };
    EXPECT_EQ(next(), "512");
    EXPECT_EQ(next(), "True True");
    EXPECT_EQ(next(), "Detector: | NaI");
    EXPECT_EQ(next(), "Total Counts: | 1,234");
    EXPECT_EQ(next(), "Modle 415 Serial Number: | None");
    EXPECT_EQ(next(), "Number of Channels: | 512");
    EXPECT_EQ(std::stod(next()), total);
    char expected[64];
    std::snprintf(expected, sizeof expected, "3069.0000 %.4f 0.0000", lastBin);   // centre channel 4092 x 0.75 keV
    EXPECT_EQ(next(), expected);
}

TEST(BinnedWorkbook, AFailedWriteLeavesNoPartialFileAndAWriteReplacesTheOldOne) {
    testing::TempFolder folder;
    EXPECT_THROW(writeWorkbook(folder.path() / "missing" / "run.xlsx", Grid(1, 1), {}), FileError);
    const std::filesystem::path kept = folder.path() / "kept.xlsx";
    std::ofstream(kept) << "old";
    writeWorkbook(kept, Grid(2, 2), {0});
    EXPECT_GT(std::filesystem::file_size(kept), 3u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

}  // namespace
}  // namespace mca
