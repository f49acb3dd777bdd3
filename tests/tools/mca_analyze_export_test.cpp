// mca-analyze export as a user runs it: the plain sheet is the resaved file, the keV sheet and the
// workbook are written from the file's header, --n42 reads back to the same counts, and bad
// arguments end with status 2 and one line.
#include "analyze_tool.h"

#include "core/atomic_file.h"
#include "core/csv_grid.h"
#include "spectrumio/spectrum_import.h"
#include "spectrumio/spectrum_record_reader.h"
#include "support/synthetic_source_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace mca {
namespace {

using testing::analyze;

// Each test gets its own TempFolder, and the constructor writes a synthetic spectrum into it.
// `folder` must stay declared before `spectrum`, because the initializer of `spectrum` reads
// folder.path().
class AnalyzeExport : public ::testing::Test {
protected:
    AnalyzeExport() { testing::writeSyntheticSourceFile(spectrum, testing::SyntheticSetup{}); }

    // Adds a leading space and puts the path in single quotes, so the shell that popen starts
    // keeps a path with spaces as one argument.
    std::string q(const std::filesystem::path& p) const { return " '" + p.string() + "'"; }
    // For example, exportTo("--csv", p) gives: export '<spectrum>' --csv '<p>'.
    std::string exportTo(const char* kind, const std::filesystem::path& out) const {
        return "export" + q(spectrum) + " " + kind + q(out);
    }

    testing::TempFolder folder;
    std::filesystem::path spectrum = folder.path() / "sources.usf";
};

TEST_F(AnalyzeExport, ThePlainSheetIsTheFileAsTheProgramSavesItAndTheKeVSheetFollowsIt) {
    ASSERT_EQ(analyze(exportTo("--csv", folder.path() / "plain.csv")).status, 0);
    ASSERT_EQ(analyze("resave" + q(spectrum) + q(folder.path() / "resaved.usf")).status, 0);
    const Grid plain = loadGridFile(folder.path() / "plain.csv");
    const Grid resaved = loadGridFile(folder.path() / "resaved.usf");
    ASSERT_EQ(plain.rowCount(), resaved.rowCount());
    // Row 0 is left out of the comparison, but every later row of the export must equal the same
    // row of the resaved file.
    for (int r = 1; r < plain.rowCount(); ++r) ASSERT_EQ(plain.row(r), resaved.row(r)) << r;

    ASSERT_EQ(analyze(exportTo("--csv-kev", folder.path() / "kev.csv")).status, 0);
    const Grid kev = loadGridFile(folder.path() / "kev.csv");
    ASSERT_EQ(kev.rowCount(), plain.rowCount());
    // The keV sheet puts an energy column in front, so each column of the plain sheet moves one
    // place to the right. Row 1000's first cell is its energy, and its second cell is the plain
    // sheet's first.
    EXPECT_EQ(kev.cell(1000, 0), "500.0");   // 0.5 keV per channel
    EXPECT_EQ(kev.cell(1000, 1), plain.cell(1000, 0));
    EXPECT_EQ(kev.cell(9, 3), plain.cell(9, 2));   // the file's own coarse-gain text
}

TEST_F(AnalyzeExport, TheWorkbookIsAnXlsxFile) {
    ASSERT_EQ(analyze(exportTo("--xlsx512", folder.path() / "bins.xlsx")).status, 0);
    // An xlsx workbook is a zip archive, and its bytes begin with "PK".
    EXPECT_EQ(readFileBytes(folder.path() / "bins.xlsx").substr(0, 2), "PK");
}

TEST_F(AnalyzeExport, TheN42DocumentReadsBackToTheSpectrumsCounts) {
    ASSERT_EQ(analyze(exportTo("--n42", folder.path() / "out.n42")).status, 0);
    const SpectrumRecord original = readSpectrumRecord(spectrum);
    const SpectrumRecord back = importSpectrumFile(folder.path() / "out.n42");
    // Only the counts are compared, not the rest of the record.
    EXPECT_EQ(back.counts, original.counts);
}

TEST_F(AnalyzeExport, BadInputEndsWithStatusTwoAndOneLine) {
    const std::string out = q(folder.path() / "x.csv");
    const std::pair<std::string, std::string> cases[] = {
        {"export" + q(spectrum) + out, "mca-analyze export: no export chosen (--csv, --csv-kev, --xlsx512 or --n42)\n"},
        {"export" + q(spectrum) + " --csv --n42" + out,
         "mca-analyze export: one of --csv, --csv-kev, --xlsx512, --n42 only\n"},
        {"export" + q(spectrum) + " --csv", "mca-analyze export: a spectrum file and an output file are needed\n"},
        {"export" + q(spectrum) + " --tsv" + out, "mca-analyze export: unknown option '--tsv'\n"},
    };
    for (const auto& [arguments, line] : cases) {
        // With errors set, `out` holds standard error alone, and it must be exactly the expected
        // line.
        const auto run = analyze(arguments, true);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, line) << arguments;
    }
    // A missing file's message names its path, so only its line count is checked. After all five
    // runs, x.csv must not exist.
    const auto unreadable = analyze("export" + q(folder.path() / "none.usf") + " --csv" + out, true);
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_EQ(std::count(unreadable.out.begin(), unreadable.out.end(), '\n'), 1) << unreadable.out;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "x.csv"));
}

}  // namespace
}  // namespace mca
