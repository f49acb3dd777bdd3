// The .usf association on a freedesktop desktop, with XDG_DATA_HOME pointed at a temporary folder:
// exactly two files appear, open the file with the program, and are all that "Unassociate" removes;
// the caches are refreshed after both.
#include "exchange/file_association.h"

#include "core/atomic_file.h"

#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

namespace mca {
namespace {

// Lists regular files only, as paths relative to root, so folders left behind by a removal do not
// count as leftovers.
std::set<std::string> filesUnder(const std::filesystem::path& root) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.insert(std::filesystem::relative(entry.path(), root).string());
    }
    return files;
}

// Records the programs run instead of running them.
struct RecordingRunner : ProgramRunner {
    // Records each program and its arguments in call order, ignores the timeout and returns
    // whatever result holds.
    ProgramRun run(const std::string& program, const std::vector<std::string>& arguments, int) override {
        ran.push_back(program);
        ranArguments.push_back(arguments);
        return result;
    }
    std::vector<std::string> ran;
    std::vector<std::vector<std::string>> ranArguments;
    // By default a run that started and finished with exit code 0 and no error text.
    ProgramRun result{true, true, 0, {}};
};

class FileAssociationTest : public ::testing::Test {
protected:
    // Points XDG_DATA_HOME at the temporary folder so userDataHome() resolves there; the previous
    // value is kept so TearDown can restore it, or unset the variable when there was none.
    void SetUp() override {
        if (const char* old = std::getenv("XDG_DATA_HOME")) m_old = old;
        setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
    }
    void TearDown() override {
        if (m_old) {
            setenv("XDG_DATA_HOME", m_old->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
    }

    testing::TempFolder folder;
    RecordingRunner runner;

private:
    std::optional<std::string> m_old;
};

TEST_F(FileAssociationTest, InstallsExactlyItsTwoFilesAndRemovesExactlyThem) {
    ASSERT_EQ(userDataHome(), folder.path());
    std::filesystem::create_directories(folder.path() / "applications");
    // A desktop entry that belongs to something else, which installing and removing must both
    // leave in place.
    std::ofstream(folder.path() / "applications" / "other.desktop") << "[Desktop Entry]\n";
    const std::set<std::string> before = filesUnder(folder.path());

    installAssociation(runner, userDataHome(), "/opt/mca/bin/mca", "TREL MCA");
    std::set<std::string> expected = before;
    expected.insert("applications/mca-usf.desktop");
    expected.insert("mime/packages/mca-usf.xml");
    EXPECT_EQ(filesUnder(folder.path()), expected);
    const std::string entry = readFileBytes(folder.path() / "applications" / "mca-usf.desktop");
    EXPECT_NE(entry.find("Exec=\"/opt/mca/bin/mca\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("MimeType=application/x-usf;\n"), std::string::npos);
    const std::string mime = readFileBytes(folder.path() / "mime" / "packages" / "mca-usf.xml");
    EXPECT_NE(mime.find("<glob pattern=\"*.usf\"/>"), std::string::npos);
    EXPECT_NE(mime.find("<comment>Universal Spectrum File (usf) Type</comment>"), std::string::npos);
    const std::vector<std::string> updates{"update-mime-database", "update-desktop-database"};
    // The MIME database is refreshed before the desktop database, and each is given only its own
    // folder.
    EXPECT_EQ(runner.ran, updates);
    EXPECT_EQ(runner.ranArguments[0], std::vector<std::string>{(folder.path() / "mime").string()});
    EXPECT_EQ(runner.ranArguments[1], std::vector<std::string>{(folder.path() / "applications").string()});

    // Installing again replaces the files; removing leaves what was there before, twice over.
    installAssociation(runner, userDataHome(), "/opt/mca/bin/mca", "TREL MCA");
    EXPECT_EQ(filesUnder(folder.path()), expected);
    removeAssociation(runner, userDataHome());
    EXPECT_EQ(filesUnder(folder.path()), before);
    removeAssociation(runner, userDataHome());
    EXPECT_EQ(filesUnder(folder.path()), before);
    // Four calls with two update programs each: removing runs both updates even when the files are
    // already gone.
    EXPECT_EQ(runner.ran.size(), 8u);
}

TEST_F(FileAssociationTest, UpdateProgramsThatAreMissingAreNoError) {
    // A default ProgramRun reports a program that never started; neither call may throw on it.
    runner.result = ProgramRun{};   // not started
    EXPECT_NO_THROW(installAssociation(runner, userDataHome(), "/opt/mca", "TREL MCA"));
    EXPECT_NO_THROW(removeAssociation(runner, userDataHome()));
}

TEST(DataHome, FallsBackToTheHomeFolderWhenXdgDataHomeIsUnsetOrRelative) {
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/tmp";
    // An empty or a relative value is ignored and the path falls back to HOME/.local/share, with
    // /tmp standing in when HOME is unset.
    for (const char* value : {"", "relative/share"}) {
        setenv("XDG_DATA_HOME", value, 1);
        EXPECT_EQ(userDataHome(), std::filesystem::path(home) / ".local" / "share") << value;
    }
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST(DesktopExecArgument, QuotesThePathAndEscapesWhatTheExecKeyReserves) {
    // The path is wrapped in double quotes; each ", $, ` and backslash gets a backslash, then
    // every backslash is doubled, so one backslash in the path becomes four, while % is doubled to
    // %%.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/mca", R"("/opt/mca")"},
        {"/home/a b/mca", R"("/home/a b/mca")"},
        {"/x/\"q\"", R"("/x/\\"q\\"")"},
        {"/x/$HOME`", R"("/x/\\$HOME\\`")"},
        {"/x/a\\b", R"("/x/a\\\\b")"},
        {"/x/100%", R"("/x/100%%")"},
    };
    for (const auto& [path, argument] : cases) EXPECT_EQ(desktopExecArgument(path), argument) << path;
}

}  // namespace
}  // namespace mca
