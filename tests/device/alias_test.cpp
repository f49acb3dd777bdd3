// Alias files and the "Set Alias for MCA #n..." command: reading the first line, atomic writes,
// and every message the command shows.
#include "device/instrument/alias_command.h"
#include "device/instrument/alias_file.h"

#include "core/atomic_file.h"
#include "core/errors.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

namespace mca {
namespace {

// Names each parameterized case after its name field, so failures show as, for example,
// Alias/AliasFileRead.NoFile.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

struct ReadCase {
    const char* name;
    // With nullopt the test writes no alias file at all, which is distinct from writing an empty
    // one.
    std::optional<std::string> bytes;   // nullopt: no file
    std::string alias;
};

class AliasFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(AliasFileRead, TakesTheFirstLine) {
    testing::TestWorkstation t;
    // The file name is the serial number followed by _Alias.txt in the application folder.
    if (GetParam().bytes) t.writeAppFile("212345_Alias.txt", *GetParam().bytes);
    EXPECT_EQ(readAliasFile(t->folders, "212345"), GetParam().alias);
}

// Only the text up to the first CR or LF counts, so an empty first line gives an empty alias even
// when later lines hold a name, and a single Windows-1252 byte comes back in its two-byte UTF-8
// form.
INSTANTIATE_TEST_SUITE_P(Alias, AliasFileRead,
                         ::testing::Values(ReadCase{"NoFile", std::nullopt, ""},
                                           ReadCase{"OneLine", "Bench 2\r\n", "Bench 2"},
                                           ReadCase{"FirstOfSeveral", "Bench 2\r\nLab\r\n", "Bench 2"},
                                           ReadCase{"EmptyFirstLine", "\r\nBench 2\r\n", ""},
                                           ReadCase{"EmptyFile", "", ""},
                                           ReadCase{"NoLineEnd", "Bench 2", "Bench 2"},
                                           ReadCase{"UnixLineEnd", "Bench 2\nLab", "Bench 2"},
                                           ReadCase{"Windows1252", "\xB5R Lab\r\n", "\xC2\xB5R Lab"}),
                         caseName<ReadCase>);

TEST(AliasFile, IsWrittenAsOneWindows1252LineAndReplacedWhole) {
    testing::TestWorkstation t;
    t.writeAppFile("212345_Alias.txt", "Old name\r\nsecond line\r\n");
    // The alias arrives as UTF-8 and is stored as Windows-1252 with a CRLF, and the old file's
    // second line is gone because the file is replaced whole.
    writeAliasFile(t->folders, "212345", "\xC2\xB5R Lab");
    EXPECT_EQ(readFileBytes(t.app() / "212345_Alias.txt"), "\xB5R Lab\r\n");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(t.app())) ++files;
    EXPECT_EQ(files, 1);   // no temporary left behind
}

TEST(AliasFile, ASerialNumberThatCannotNameAFileHasNone) {
    testing::TestWorkstation t;
    // The empty serial, the two path separators and an embedded NUL (built with an explicit length
    // of 6 so the NUL survives) each leave no valid file name.
    const std::vector<std::string> serials{"", "21/345", "21\\345", std::string("21\0" "345", 6)};
    for (const std::string& serial : serials) {
        EXPECT_EQ(aliasFilePath(t->folders, serial), std::nullopt) << serial;
        EXPECT_EQ(readAliasFile(t->folders, serial), "");
        // Reading treats such a serial as having no alias, while writing refuses it with
        // FileError.
        EXPECT_THROW(writeAliasFile(t->folders, serial, "Bench"), FileError);
    }
}


class AliasCommand : public ::testing::Test {
protected:
    // MCA 3 starts connected with a known serial number and the alias "Old", so each test can
    // check whether that alias changed.
    AliasCommand() {
        w.session(3).open = true;
        w.session(3).serialNumber = "212345";
        w.session(3).alias = "Old";
    }

    testing::TestWorkstation t;
    Workstation& w = *t;
};

struct CommandCase {
    const char* name;
    bool open;
    // nullopt stands for the operator cancelling the input box rather than answering it.
    std::optional<std::string> answer;
    bool set;
    const char* message;
};

class AliasCommandMessages : public AliasCommand, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(AliasCommandMessages, ShowsItsMessage) {
    const CommandCase& c = GetParam();
    w.session(3).open = c.open;
    t.op.textInputs = {c.answer};
    EXPECT_EQ(setAlias(w, 3), c.set);
    EXPECT_EQ(t.op.messages(), std::vector<std::string>{c.message});
    // The session alias and the file change together, and only when the command succeeds.
    EXPECT_EQ(w.session(3).alias, c.set ? *c.answer : "Old");
    EXPECT_EQ(std::filesystem::exists(t.app() / "212345_Alias.txt"), c.set);
    // With no instrument connected no prompt is shown, so the transcript holds no input entry to
    // check.
    if (c.open) {
        ASSERT_EQ(t.op.transcript()[0].kind, testing::ScriptedOperator::Shown::Kind::Input);
        EXPECT_EQ(t.op.transcript()[0].text, "Enter alias to be used for VORA-II #212345, currently on MCA #3.");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Alias, AliasCommandMessages,
    ::testing::Values(
        CommandCase{"NotConnected", false, "Bench", false,
                    "An VORA-II must be connected to MCA #3 in order to assign it an alias."},
        CommandCase{"Cancelled", true, std::nullopt, false, "Result was not mrOK"},
        CommandCase{"Blank", true, "", false, "Alias cannot be blank."},
        CommandCase{"Set", true, "Bench", true, "Alias for VORA-II #212345, currently MCA #3, set to Bench"}),
    caseName<CommandCase>);

TEST_F(AliasCommand, TitlesTheChartAndWritesTheFile) {
    w.session(1).open = true;
    w.session(1).serialNumber = "211111";
    t.op.textInputs = {std::string("Roof")};
    ASSERT_TRUE(setAlias(w, 1));
    // Setting the alias of MCA 1 also retitles the first chart with it.
    EXPECT_EQ(w.screen.chart1Title, "MCA 1: Roof");
    EXPECT_EQ(readAliasFile(w.folders, "211111"), "Roof");
}

TEST_F(AliasCommand, UsesTheEditionWord) {
    w.state.edition = *editionFromTitle("TREL MCA");
    w.session(3).open = false;
    // The edition chosen from the title "TREL MCA" changes the instrument word used in the
    // message.
    setAlias(w, 3);
    EXPECT_EQ(t.op.messages(),
              std::vector<std::string>{"An Model 415 must be connected to MCA #3 in order to assign it an alias."});
}

TEST_F(AliasCommand, AFileThatCannotBeWrittenChangesNothing) {
    w.session(3).serialNumber = "21/345";
    t.op.textInputs = {std::string("Bench")};
    // The write fails on the slash in the serial number, and the session alias and the chart title
    // stay as they were.
    EXPECT_FALSE(setAlias(w, 3));
    EXPECT_EQ(w.session(3).alias, "Old");
    EXPECT_TRUE(w.screen.chart1Title.empty());
    ASSERT_EQ(t.op.messages().size(), 1u);
    // The single message shown names the serial number that could not be used.
    EXPECT_NE(t.op.messages()[0].find("21/345"), std::string::npos);
}

}  // namespace
}  // namespace mca
