// The exchange commands run by name against a started workstation: the refusal of an empty
// spectrum, the spreadsheet view written as comma-separated text whatever the chosen name and
// opened, the workbook under its .xlsx name, the clipboard column, and the N42 import and export
// through stand-in converters (shell scripts named by MCA_SPECPORT).
#include "app/application.h"

#include "core/atomic_file.h"
#include "core/commands.h"
#include "core/errors.h"
#include "support/simulated_application.h"

#include "spectrumio/spectrum_import.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mca {
namespace {

// Drives the exchange commands through `commands.run` on a SimulatedApplication and checks what
// each one leaves behind: the operator's transcript and messages, files in the test folder, what
// the desktop opened or put on the clipboard, and the workstation's spectrum and file name. Each
// test starts the workstation, usually with counts, then primes `t.op.fileChoices` with the answer
// the next file dialog gets, where std::nullopt stands for a cancelled dialog. The import tests
// write a shell script into the test folder and point MCA_SPECPORT at it, and TearDown unsets the
// variable so no later test inherits a converter.
class ExchangeCommandsTest : public ::testing::Test, public testing::SimulatedApplication {
protected:
    // Marks the test failed if the simulated start left session 1 empty, since every check built
    // on this helper needs counts to compare.
    void startWithCounts() {
        SimulatedApplication::startWithCounts();
        ASSERT_GT(w().session(1).spectrum.sum(), 0);
    }
    std::filesystem::path file(const char* name) const { return t.folder.path() / name; }
    // Yields an empty string instead of calling back() on an empty list, so a test can compare
    // before anything has been said.
    std::string lastMessage() const { return t.op.messages().empty() ? std::string{} : t.op.messages().back(); }

    // A converter that runs `body` (sh), named by MCA_SPECPORT for the rest of the test.
    void useConverter(const std::string& body) {
        const std::filesystem::path script = file("specport.sh");
        std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
        // The script is run directly, so it must be executable; owner_all grants that.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // The overwrite flag 1 replaces a converter set earlier in the same test, which the
        // failure cases rely on when they switch scripts in turn.
        setenv("MCA_SPECPORT", script.c_str(), 1);
    }
    void TearDown() override { unsetenv("MCA_SPECPORT"); }
};

TEST_F(ExchangeCommandsTest, FileExportsRefuseAnEmptySpectrumWithoutAskingForAName) {
    ASSERT_TRUE(startOnline());
    for (const auto& [name, args] : std::vector<std::pair<const char*, CommandArgs>>{
             {"ExportSpreadsheet", {"plain"}}, {"ExportSpreadsheet", {"kev"}}, {"ExportBinnedWorkbook", {}},
             {"ExportN42", {}}}) {
        // Each refused export must add exactly one transcript entry, the message, and never a save
        // dialog; a file choice is primed so that a dialog, if shown, would still get an answer.
        const std::size_t shown = t.op.transcript().size();
        t.op.fileChoices = {file("x.csv").string()};
        EXPECT_EQ(commands.run(name, args), CommandOutcome::Done) << name;
        ASSERT_EQ(t.op.transcript().size(), shown + 1) << name;
        EXPECT_EQ(lastMessage(), "Cannot save spectrum unless it contains data!") << name;
    }
    // None of the refused exports opened anything on the desktop.
    EXPECT_TRUE(t.desktop.opened.empty());
}

TEST_F(ExchangeCommandsTest, TheSpreadsheetViewIsCommaSeparatedTextEvenUnderTheExcelFilterAndIsOpened) {
    startWithCounts();
    // Kept to show that the spreadsheet export does not rename the spectrum.
    const std::string unsavedName = w().screen.spectrumFileName;
    t.op.fileChoices = {file("view.xls").string()};
    ASSERT_EQ(commands.run("ExportSpreadsheet", {"plain"}), CommandOutcome::Done);
    EXPECT_EQ(t.op.transcript().back().title, "Save Spectrum");
    // The name ends in .xls, yet the content reads back as comma-separated grid text.
    const Grid written = loadGridFile(file("view.xls"));
    app.saveSpectrum(1, file("same.usf"));
    const Grid saved = loadGridFile(file("same.usf"));
    ASSERT_EQ(written.rowCount(), w().state.channelCount);
    // Rows from 1 onward must match what saveSpectrum writes for the same spectrum.
    for (int r = 1; r < written.rowCount(); ++r) ASSERT_EQ(written.row(r), saved.row(r)) << r;
    EXPECT_EQ(t.desktop.opened, std::vector<std::string>{file("view.xls").string()});
    EXPECT_EQ(w().screen.spectrumFileName, unsavedName);

    calibrateOneKeVPerChannel();
    t.op.fileChoices = {file("kev.csv").string()};
    ASSERT_EQ(commands.run("ExportSpreadsheet", {"kev"}), CommandOutcome::Done);
    const Grid kev = loadGridFile(file("kev.csv"));
    // At one keV per channel, row 662 is labelled 662.0 in column 0.
    EXPECT_EQ(kev.cell(662, 0), "662.0");
    // The keV view puts the energy in column 0, so the count that the saved file holds in column 0
    // moves to column 1.
    EXPECT_EQ(kev.cell(662, 1), saved.cell(662, 0));
    EXPECT_EQ(kev.cell(1, 2), "Detector:");
    EXPECT_EQ(t.desktop.opened.size(), 2u);

    t.op.fileChoices = {std::nullopt};   // cancelled: nothing written or opened
    ASSERT_EQ(commands.run("ExportSpreadsheet", {"plain"}), CommandOutcome::Done);
    EXPECT_EQ(t.desktop.opened.size(), 2u);
    // "xls" is not an argument the command accepts, so it fails.
    EXPECT_EQ(commands.run("ExportSpreadsheet", {"xls"}), CommandOutcome::Failed);
}

TEST_F(ExchangeCommandsTest, TheWorkbookIsWrittenUnderTheXlsxNameWhichBecomesTheSpectrumFileName) {
    startWithCounts();
    t.op.fileChoices = {std::nullopt};
    ASSERT_EQ(commands.run("ExportBinnedWorkbook"), CommandOutcome::Done);
    EXPECT_TRUE(w().state.spectrumUnsaved);   // a cancelled dialog saved nothing

    t.op.fileChoices = {file("bins.xls").string()};
    ASSERT_EQ(commands.run("ExportBinnedWorkbook"), CommandOutcome::Done);
    EXPECT_EQ(t.op.transcript().back().title, "Save as 512 channels");
    // Asked for bins.xls, the file is written as bins.xlsx and nothing exists under the chosen
    // name.
    EXPECT_TRUE(std::filesystem::exists(file("bins.xlsx")));
    EXPECT_FALSE(std::filesystem::exists(file("bins.xls")));
    // An .xlsx workbook is a zip archive, whose bytes start with "PK".
    EXPECT_EQ(readFileBytes(file("bins.xlsx")).substr(0, 2), "PK");
    EXPECT_EQ(w().screen.spectrumFileName, file("bins.xlsx").string());
    EXPECT_FALSE(w().state.spectrumUnsaved);
}

TEST_F(ExchangeCommandsTest, TheClipboardColumnHoldsEveryChannelOnALineEndedByALineFeed) {
    startWithCounts();
    ASSERT_EQ(commands.run("CopySpectrumColumn"), CommandOutcome::Done);
    const std::string& text = t.desktop.clipboardText;
    // One line feed per channel means every line, the last included, is terminated.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), w().state.channelCount);
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST_F(ExchangeCommandsTest, ImportRunsTheConverterOnTheChosenFileAndLoadsWhatItWroteBesideIt) {
    startWithCounts();
    // Saves the current counts so the converter script has a real spectrum file to copy.
    app.saveSpectrum(1, file("converted.usf"));
    const double total = w().session(1).spectrum.sum();
    ASSERT_EQ(commands.run("Clear"), CommandOutcome::Done);
    ASSERT_EQ(w().session(1).spectrum.sum(), 0);
    // The script copies to "$1.usf", so the chosen path arrives as its first argument and the
    // result lands beside it, here as run1.N42.usf.
    useConverter("cp '" + file("converted.usf").string() + "' \"$1.usf\"");
    t.op.fileChoices = {file("run1.N42").string()};
    ASSERT_EQ(commands.run("ImportN42"), CommandOutcome::Done);
    EXPECT_EQ(w().session(1).spectrum.sum(), total);
    // The loaded spectrum takes the converter's output name, not the chosen N42 name.
    EXPECT_EQ(w().screen.spectrumFileName, file("run1.N42.usf").string());
}

TEST_F(ExchangeCommandsTest, AConversionThatFailsOrCannotStartLoadsNothingNotEvenAnOldResult) {
    startWithCounts();
    app.saveSpectrum(1, file("run1.N42.usf"));   // left from an earlier conversion
    ASSERT_EQ(commands.run("Clear"), CommandOutcome::Done);
    struct Case {
        std::string converter;   // empty: none there
        std::string message;
    };
    const Case cases[] = {
        {"", "Unable to complete the conversion"},
        {"echo 'run1.N42: no spectrum in the file' >&2; exit 2",
         "Unable to complete the conversion: run1.N42: no spectrum in the file"},
        {"exit 1", "Unable to complete the conversion: specport.sh ended with status 1"},
    };
    for (const Case& c : cases) {
        if (c.converter.empty()) {
            // Points at a path with no file, so the converter cannot start at all.
            setenv("MCA_SPECPORT", file("no-such-specport").c_str(), 1);
        } else {
            useConverter(c.converter);
        }
        t.op.fileChoices = {file("run1.N42").string()};
        ASSERT_EQ(commands.run("ImportN42"), CommandOutcome::Done);
        EXPECT_EQ(lastMessage(), c.message);
        // The sum stays 0 in each case, so the old run1.N42.usf was never loaded.
        EXPECT_EQ(w().session(1).spectrum.sum(), 0);
    }
}

TEST_F(ExchangeCommandsTest, ExportToN42WritesTheSpectrumAsADocumentThatReadsBack) {
    startWithCounts();
    t.op.fileChoices = {file("out.n42").string()};
    const std::size_t told = t.op.messages().size();
    ASSERT_EQ(commands.run("ExportN42"), CommandOutcome::Done);
    // A successful export says nothing to the operator.
    EXPECT_EQ(t.op.messages().size(), told);
    // Reads the exported document back through the spectrumio importer and compares it channel by
    // channel.
    const SpectrumRecord back = importSpectrumFile(file("out.n42"));
    for (int i = 0; i < w().state.channelCount; ++i) {
        ASSERT_EQ(back.counts[static_cast<std::size_t>(i)], w().session(1).spectrum.counts[static_cast<std::size_t>(i)]) << i;
    }

    // A folder that cannot take the file is told, and nothing else changes.
    t.op.fileChoices = {(file("no-such-folder") / "out.n42").string()};
    ASSERT_EQ(commands.run("ExportN42"), CommandOutcome::Done);
    EXPECT_TRUE(lastMessage().starts_with("Cannot create file ")) << lastMessage();
}

}  // namespace
}  // namespace mca
