// The four databases and their Dets.dat files: where they are, the bytes written, damaged and
// missing files, and which databases the close of the program saves.
#include "calibration/detector_databases.h"

#include "core/atomic_file.h"
#include "core/errors.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

namespace mca {
namespace {

using testing::TestWorkstation;

// Builds one file line of kDetectorFieldCount fields, each a quoted empty string, joined by commas
// and ended with CRLF. This is the file of a database that was never used, and it loads as zero
// detectors.
std::string emptyLine() {
    std::string line;
    for (int f = 0; f < kDetectorFieldCount; ++f) line += f == 0 ? "\"\"" : ",\"\"";
    return line + "\r\n";
}

// A record whose only set field is the name. Every other field keeps its default, so the record is
// enough to tell which record is selected.
DetectorRecord named(const std::string& name) {
    DetectorRecord r;
    r[field::kName] = name;
    return r;
}

// One file line: the given leading fields, then empty ones, with field 42 as given.
std::string line(const std::vector<std::string>& leading, const std::string& selected) {
    std::string text;
    for (int f = 0; f < kDetectorFieldCount; ++f) {
        // Positions past the end of `leading` are left empty, so a short list fills only the first
        // fields.
        std::string value = f < static_cast<int>(leading.size()) ? leading[static_cast<std::size_t>(f)] : "";
        // The selected index always wins, even when `leading` is long enough to reach that
        // position.
        if (f == field::kSelectedIndex) value = selected;
        if (f > 0) text += ",";
        // An empty value is written as a quoted empty string. Any other value is written as given,
        // so a caller whose value holds a comma must add the quotes itself, as the comma case
        // does.
        text += value.empty() ? "\"\"" : value;
    }
    return text + "\r\n";
}

class DetectorDatabasesTest : public ::testing::Test {
protected:
    // The serial number "200123" makes instrument 1's path resolve to file(). The CalFiles folder
    // is made up front so that a save has a folder to write into.
    DetectorDatabasesTest() {
        w.session(1).serialNumber = "200123";
        std::filesystem::create_directories(w.folders.calFiles);
    }

    // Built from t.app() rather than from detectorDatabasePath, so the first test compares the
    // function against a path put together on its own.
    std::filesystem::path file() const { return t.app() / "CalFiles" / "200123Dets.dat"; }

    TestWorkstation t;
    // Refers into t, which is declared first and so is built before this reference is bound.
    Workstation& w = *t;
    DetectorDatabases dbs;
};

TEST_F(DetectorDatabasesTest, FileIsSerialNumberAndDetsDatInCalFiles) {
    EXPECT_EQ(detectorDatabasePath(w, 1), file());
    w.session(1).serialNumber = "RadNet";
    EXPECT_EQ(detectorDatabasePath(w, 1)->filename(), "RadNetDets.dat");
    // An empty serial, or one holding a slash, "..", or a backslash, gives no path at all rather
    // than a path that leaves CalFiles.
    for (const char* serial : {"", "2/../x", "2\\x"}) {
        w.session(1).serialNumber = serial;
        EXPECT_FALSE(detectorDatabasePath(w, 1).has_value()) << serial;
    }
}

TEST_F(DetectorDatabasesTest, MissingFileGivesAnEmptyDatabase) {
    // The record added beforehand does not survive the load. The database is left with a single
    // record that holds no detector. Only instrument 1 is marked loaded; instrument 2 is not.
    dbs.database(1).add(named("Left over"));
    LoadDetectorDatabase(w, dbs, 1);
    EXPECT_FALSE(dbs.database(1).hasDetector());
    EXPECT_EQ(dbs.database(1).size(), 1);
    EXPECT_TRUE(dbs.loaded(1));
    EXPECT_FALSE(dbs.loaded(2));
}

TEST_F(DetectorDatabasesTest, RoundTripIsByteExact) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // In the second case both lines carry selected index "1", which picks the second row. The
    // description field is quoted in the file because it holds a comma. The serial holds the
    // single byte 0xB5.
    const Case cases[] = {
        {"never used", emptyLine()},
        {"field with a comma and non-ASCII text",
         line({"Birch", "B1", "\"2x2, NaI\"", "3", "ft.", "0", "700", "1000", "2", "128", "2", "50", "0"}, "1") +
             line({"Osier", "O\xB5", "well", "36", "in.", "1", "650", "900", "1", "127", "3", "20", "2"}, "1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the bytes, loads them, and deletes the file before saving. The bytes compared
        // afterwards therefore come only from the save.
        writeFileAtomically(file(), c.bytes);
        LoadDetectorDatabase(w, dbs, 1);
        std::filesystem::remove(file());
        EXPECT_TRUE(SaveDetectorDatabase(w, dbs, 1));
        EXPECT_EQ(readFileBytes(file()), c.bytes);
    }
    EXPECT_EQ(SelectedRecord(dbs, 1)[field::kName], "Osier");
    EXPECT_EQ(SelectedRecord(dbs, 1)[field::kSerial], "O\u00B5");
    EXPECT_EQ(dbs.database(1).record(0)[field::kDescription], "2x2, NaI");
    EXPECT_EQ(w.session(1).detectorRow, 1);
}

TEST_F(DetectorDatabasesTest, DamagedFilesLoadWithoutCrashing) {
    struct Case {
        const char* name;
        std::string bytes;
        // With -1 the detector count is not checked; the case only has to load and save without
        // throwing.
        int detectors;   // -1: any number
    };
    const Case cases[] = {
        {"short row", "Birch,B1\r\n", 1},
        {"too many columns", std::string(70, ',') + "\r\n" + "A" + std::string(60, ',') + "x\r\n", 1},
        {"junk", std::string("\x00\xff\"\r\n\n,,\"", 9), -1},
        {"nothing", "", 0},
        {"one empty line", emptyLine(), 0},
        {"blank lines around a detector", "\r\n\r\nA,1\r\n\r\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileAtomically(file(), c.bytes);
        // A file that does not read cleanly is saved to its side file, and the next load reads
        // that side file. Without this removal a case would load what the previous case left
        // beside it.
        std::filesystem::remove(keptDetectorFileSide(file()));   // each case read from its own bytes
        LoadDetectorDatabase(w, dbs, 1);
        if (c.detectors >= 0) {
            EXPECT_EQ(dbs.database(1).detectorCount(), c.detectors);
        }
        // Only the absence of an exception is checked; whether the save wrote anything is not.
        EXPECT_NO_THROW(SaveDetectorDatabase(w, dbs, 1));
    }
}

TEST_F(DetectorDatabasesTest, UnreadableFileThrowsAndLeavesTheDatabase) {
    dbs.database(1).add(named("Kept"));
    // A folder at the file's path cannot be read as a file. The load throws FileError and leaves
    // the earlier record in place.
    std::filesystem::create_directories(file());   // a folder where the file should be
    EXPECT_THROW(LoadDetectorDatabase(w, dbs, 1), FileError);
    EXPECT_EQ(SelectedRecord(dbs, 1)[field::kName], "Kept");
}

TEST_F(DetectorDatabasesTest, SaveWithoutSerialNumberWritesNothing) {
    w.session(1).serialNumber.clear();
    // With no serial there is no path, so the save returns false and leaves CalFiles empty.
    EXPECT_FALSE(SaveDetectorDatabase(w, dbs, 1));
    EXPECT_TRUE(std::filesystem::is_empty(w.folders.calFiles));
}

TEST_F(DetectorDatabasesTest, CloseSavesTheDatabasesTheRulesName) {
    struct Case {
        const char* name;
        bool offline;
        std::array<bool, 4> open;
        bool secondLoaded;
        std::array<bool, 4> saved;
    };
    // Across these cases nothing is saved offline. Instrument 2 is saved when it is open or was
    // marked loaded. Instruments 3 and 4 are saved only when open, whatever instrument 2 did.
    const Case cases[] = {
        {"online, MCA 1 only", false, {true, false, false, false}, false, {true, false, false, false}},
        {"offline", true, {false, false, false, false}, false, {false, false, false, false}},
        {"second instrument open", false, {true, true, false, false}, true, {true, true, false, false}},
        {"second instrument was open", false, {true, false, false, false}, true, {true, true, false, false}},
        {"four instruments", false, {true, true, true, true}, true, {true, true, true, true}},
        {"MCA 3 closed, MCA 4 open", false, {true, false, false, true}, false, {true, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh set for each case, so a loaded mark from one case cannot carry into the next.
        DetectorDatabases fresh;
        w.state.offline = c.offline;
        for (int n = 1; n <= kInstrumentCount; ++n) w.session(n).open = c.open[static_cast<std::size_t>(n - 1)];
        if (c.secondLoaded) fresh.markLoaded(2);
        for (int n = 1; n <= kInstrumentCount; ++n) {
            EXPECT_EQ(savesDetectorDatabaseAtClose(w, fresh, n), c.saved[static_cast<std::size_t>(n - 1)]) << n;
        }
    }
}

TEST_F(DetectorDatabasesTest, CloseSaveWritesOnlyWhenTheRuleSaysSo) {
    // Instrument 2 has a serial but is neither open nor loaded, so its close rule says no and its
    // file never appears. Instrument 1 is open, so it is written.
    w.session(2).serialNumber = "200456";
    w.session(1).open = true;
    EXPECT_TRUE(saveDetectorDatabaseAtClose(w, dbs, 1));
    EXPECT_FALSE(saveDetectorDatabaseAtClose(w, dbs, 2));
    EXPECT_TRUE(std::filesystem::exists(file()));
    EXPECT_FALSE(std::filesystem::exists(w.folders.calFiles / "200456Dets.dat"));
}

// A file that does not read cleanly is never rewritten: the operator is told once, the close
// saves beside it, and the next session carries on from the file beside it.
TEST_F(DetectorDatabasesTest, AFileThatDoesNotReadCleanlyIsKeptAsItIs) {
    // The first row is full-width from line(); the second has two fields. The file loads, but not
    // cleanly.
    const std::string damaged = line({"Birch", "B1"}, "0") + "Osier,O2\r\n";   // the second row is short
    writeFileAtomically(file(), damaged);
    const auto side = keptDetectorFileSide(file());
    // The side file is the original name with ".new" appended.
    EXPECT_EQ(side.filename(), "200123Dets.dat.new");
    w.session(1).open = true;
    LoadDetectorDatabase(w, dbs, 1);
    // A second load in the same session adds no second message: exactly one is recorded.
    LoadDetectorDatabase(w, dbs, 1);   // the instrument opened again
    EXPECT_EQ(t.op.messages(), std::vector<std::string>{keptDetectorFileMessage(file(), side)});
    EXPECT_EQ(t.op.messages()[0], "The detector file " + file().string() +
                                      " could not be read cleanly; it is kept as it is and new detector records are "
                                      "saved to " + side.string() + ".");
    EXPECT_EQ(dbs.database(1).detectorCount(), 2);   // what could be read is there to use
    dbs.database(1).add(named("Rowan"));
    // The close save goes to the side file; the damaged original stays byte for byte.
    ASSERT_TRUE(saveDetectorDatabaseAtClose(w, dbs, 1));
    EXPECT_EQ(readFileBytes(file()), damaged);
    // A new set of databases loads the side file, giving three detectors with Rowan as the third.
    // t.op keeps every message, so two in all means one for each session.
    DetectorDatabases next;
    LoadDetectorDatabase(w, next, 1);
    EXPECT_EQ(next.database(1).detectorCount(), 3);
    EXPECT_EQ(next.database(1).record(2)[field::kName], "Rowan");
    EXPECT_EQ(t.op.messages().size(), 2u);   // told again in the next session
}

TEST_F(DetectorDatabasesTest, ReadingCleanlyMeansSavingGivesTheSameLines) {
    struct Case {
        const char* name;
        std::string bytes;
        bool clean;
    };
    // A file reads cleanly only if saving it again gives the same lines. A row order other than
    // the saved one still counts as clean, and so does an empty file. A short row, a blank row, LF
    // line ends, or a missing final CRLF do not.
    const Case cases[] = {
        {"saved by us", line({"A", "1"}, "0") + line({"B", "2"}, "0"), true},
        {"another order", line({"B", "2"}, "1") + line({"A", "1"}, "1"), true},
        {"never used", emptyLine(), true},
        {"empty file", "", true},
        {"short row", "A,1\r\n", false},
        {"blank row", line({"A", "1"}, "0") + "\r\n", false},
        {"LF line ends", "A" + std::string(49, ',') + "\n", false},
        {"no final line end", line({"A", "1"}, "0").substr(0, 10), false},
    };
    for (const Case& c : cases) {
        // The same steps a load takes: parse the bytes into a grid, then build the database from
        // it.
        const DetectorDatabase db = DetectorDatabase::fromGrid(readGridText(c.bytes));
        EXPECT_EQ(detectorFileReadsCleanly(c.bytes, db), c.clean) << c.name;
    }
}

TEST_F(DetectorDatabasesTest, InstrumentNumbersOutsideOneToFourThrow) {
    // Instrument numbers run from 1 to 4; 0 and 5 throw std::out_of_range from both accessors.
    EXPECT_THROW(dbs.database(0), std::out_of_range);
    EXPECT_THROW(SelectedRecord(dbs, 5), std::out_of_range);
}

}  // namespace
}  // namespace mca
