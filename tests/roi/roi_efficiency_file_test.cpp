// The .EfR file as the ROI analysis reads it: which columns hold the nuclide, the line and the
// two efficiencies, what short, long and ragged files give, and the files it refuses.
#include "roi/roi_efficiency_file.h"

#include "calibration/detector_record.h"
#include "core/atomic_file.h"
#include "core/folders.h"
#include "core/errors.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <string>
#include <vector>

namespace mca {
namespace {

// A 30-field line with the given fields set.
std::string line(const std::vector<std::pair<int, std::string>>& fields, int count = kRoiEfficiencyFileColumns) {
    // Starts from count empty cells, so every column not named in fields stays empty; each index
    // in fields must be below count.
    std::vector<std::string> cells(static_cast<std::size_t>(count));
    // Each listed field lands in its own column, and a later pair with the same index overwrites
    // an earlier one.
    for (const auto& [c, text] : fields) cells[static_cast<std::size_t>(c)] = text;
    std::string text;
    // Joins the cells with commas and puts none before the first, so count 3 with {{1, "a"}} gives
    // ",a,".
    for (std::size_t c = 0; c < cells.size(); ++c) text += (c ? "," : "") + cells[c];
    // Each built line ends in CR LF, so joined lines form a whole file.
    return text + "\r\n";
}

// The header row labels only columns 0, 1, 9 and 16, the four the analysis reads; the reader skips
// this row.
const std::string kHeader = line({{0, "Nuclide 0"}, {1, "yield 1"}, {9, "ROI eff 9"}, {16, "ROI NC eff 16"}});

// Besides the four read columns, 2, 8, 11, 17 and 19 hold values too, and column 19 repeats the
// line text; the assertions below show that none of these is taken as the nuclide, line or either
// efficiency.
std::string cs137Record() {
    return line({{0, "Cs-137"}, {1, "661.7 keV @ 85.1%"}, {2, "1000"}, {8, "12.5"}, {9, "0.0125"}, {11, "0.0147"},
                 {16, "0.02"}, {17, "0.0235"}, {19, "661.7 keV @ 85.1%"}});
}

TEST(RoiEfficiencyFile, TheAnalysisTakesNuclideLineAndBothRoiEfficiencies) {
    // Record 0 comes from the empty line after the header, record 1 from the Cs-137 line, and
    // record 2 has no line in the text.
    Grid grid = readGridText(kHeader + line({}) + cs137Record());
    const RoiEfficiencies records = readRoiEfficiencyGrid(grid);
    EXPECT_EQ(records[0].nuclide, "");
    EXPECT_EQ(records[1].nuclide, "Cs-137");
    EXPECT_EQ(records[1].line, "661.7 keV @ 85.1%");
    // The efficiency is column 9 ("0.0125"), not the absolute value in column 11 ("0.0147").
    EXPECT_EQ(records[1].efficiency, "0.0125");
    EXPECT_EQ(records[1].ncEfficiency, "0.02");
    EXPECT_EQ(records[2].efficiency, "");   // missing lines leave their records empty
}

TEST(RoiEfficiencyFile, LinesAfterTheFiftyFirstAndFieldsPastTheThirtiethAreIgnored) {
    std::string text = kHeader;
    // Writes kRoiCount + 2 lines of 32 fields each, with an "x" in field 31, past the 30 the
    // reader keeps; each line's nuclide numbers it from N1.
    for (int s = 1; s <= kRoiCount + 2; ++s) text += line({{0, "N" + std::to_string(s)}, {16, "0.5"}, {31, "x"}}, 32);
    const RoiEfficiencies records = readRoiEfficiencyGrid(readGridText(text));
    EXPECT_EQ(records.front().nuclide, "N1");
    // The last record is N50, so the two extra lines are dropped rather than overwriting earlier
    // records.
    EXPECT_EQ(records.back().nuclide, "N50");
    EXPECT_EQ(records.back().ncEfficiency, "0.5");
}

TEST(RoiEfficiencyFile, LoadsAFileAndRefusesOneThatIsNoEfficiencyFile) {
    testing::TestWorkstation t;
    std::filesystem::create_directories(t.app());
    const auto efr = t.app() / "Lab.EfR";
    // Without the empty line used above, the Cs-137 line becomes record 0.
    writeFileAtomically(efr, kHeader + cs137Record());
    EXPECT_EQ(loadRoiEfficiencyFile(efr)[0].efficiency, "0.0125");

    const auto roi = t.app() / "Lab.roi";
    // A .roi header in a file passed as an efficiency file is refused with RoiEfficiencyFileError,
    // while a file that does not exist gives FileError instead.
    writeFileAtomically(roi, "ROI#,Name,chn Start,chn End,kev Start,keV End,\"\",Center keV,Center Chn\r\n");
    EXPECT_THROW(loadRoiEfficiencyFile(roi), RoiEfficiencyFileError);
    EXPECT_THROW(loadRoiEfficiencyFile(t.app() / "none.EfR"), FileError);
}

TEST(RoiEfficiencyFile, AnEfficiencyThatIsNoNumberIsNamedWithItsRoi) {
    RoiEfficiencies records;
    // Empty efficiencies count as readable, since the default records and the explicitly emptied
    // one give nullopt.
    records[0].efficiency = "0.5";
    records[3].ncEfficiency = "";
    EXPECT_EQ(unreadableEfficiency(records), std::nullopt);
    records[6].ncEfficiency = "half";
    records[9].efficiency = "n/a";
    // Record index 6 is named as ROI 7, one-based, and only one value is named even though index
    // 9's "n/a" is also unreadable.
    EXPECT_EQ(unreadableEfficiency(records), "ROI 7: 'half' is not a valid floating point value");
}

TEST(RoiEfficiencyFile, AWrittenTableReadsBackWholeWithItsHeaderLine) {
    testing::TestWorkstation t;
    std::filesystem::create_directories(t.app());
    RoiEfficiencyTable table;
    // Record 1 gets a distinct text in every column, "v0" to "v29", so a column mix-up in writing
    // or reading breaks the round trip.
    for (int c = 0; c < kRoiEfficiencyFileColumns; ++c) table[1][static_cast<std::size_t>(c)] = "v" + std::to_string(c);
    table[1][efficiency_column::kLine] = "661.7 keV @ 85.1%";   // a comma-free text with spaces and "@"
    // A field with a comma must survive the round trip as one field.
    table[4][efficiency_column::kNuclide] = "Cs, mixed";         // quoted by the grid rules
    table[49][efficiency_column::kUnits] = "2";
    table[49][efficiency_column::kInputActivity] = "\xC2\xB5";    // "µ": stored as one Windows-1252 byte
    const auto efr = t.app() / "Lab.EfR";
    saveRoiEfficiencyFile(efr, table);

    // The whole table, including rows with no values, reads back equal to what was written.
    EXPECT_EQ(loadRoiEfficiencyTable(efr), table);
    // Column 9 is the analysis efficiency, so record 1 gives "v9".
    EXPECT_EQ(loadRoiEfficiencyFile(efr)[1].efficiency, "v9");
    std::ifstream in(efr, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    // The header line is fixed text, written whatever the table holds.
    EXPECT_EQ(text.substr(0, text.find("\r\n")),
              "Nuclide 0,yield 1,dpm 2,ROI g cnts 3,Spec LT 4,bkd S cnts 5,bkd S LT 6,bkd C cnts 7,ncpm 8,"
              "ROI eff 9,centroid 10,Abs Eff 11,? 12,input activity 13,units 14,unk 15 0 or 1,ROI NC eff 16,"
              "Abs NC eff 17,18,19,20,21 dROIGrossCounts,22 dROIGrossCpm,23 dROIBackgroundCounts,"
              "24 dROIBackgroundCpm,25 dROIComptonCounts,26 dROIComptonCpm,27 dROINetCounts,28 dROINetCpm,\"\"");   // an empty field is written quoted
    // Every row is written, so the file always has kRoiEfficiencyFileRows rows even though only
    // rows 1, 4 and 49 hold values.
    EXPECT_EQ(readGridText(text).rowCount(), kRoiEfficiencyFileRows);
    // The single byte 0xB5 is present and the UTF-8 lead byte 0xC2 is not, so the text was
    // converted on writing and converted back on reading.
    EXPECT_NE(text.find("\xB5"), std::string::npos);
    EXPECT_EQ(text.find("\xC2"), std::string::npos);
}

TEST(RoiEfficiencyFile, TheFileIsNamedBySetAndDetectorTheArchiveBySetAndStamp) {
    AppFolders folders;
    folders.calFiles = "/app/CalFiles";
    folders.archive = "/app/CalFiles/Archive";
    DetectorRecord detector;
    detector[0] = "Acme";
    detector[1] = "123";
    // These three fields are enough to give a non-empty DetectorKey, which the expected paths
    // below rely on.
    detector[12] = "2";
    const std::string key = DetectorKey(detector);
    ASSERT_FALSE(key.empty());

    const auto efr = roiEfficiencyPath(folders, "Soil.roi", detector);
    ASSERT_TRUE(efr);
    // The set's name loses its last four characters (".roi"), then gets the detector key and
    // ".EfR" added.
    EXPECT_EQ(*efr, folders.calFiles / ("Soil" + key + ".EfR"));
    // The report sits beside the .EfR file with the extension swapped to ".rtf".
    EXPECT_EQ(roiEfficiencyReportPath(*efr), folders.calFiles / ("Soil" + key + ".rtf"));
    // The last four characters go whatever they are; the archive drops the extension alone.
    EXPECT_EQ(roiEfficiencyPath(folders, "Soil.ROI", detector), folders.calFiles / ("Soil" + key + ".EfR"));
    // An empty stamp still leaves the separating space, giving "Soil .roi".
    EXPECT_EQ(roiArchivePath(folders, "Soil.roi", ""), folders.archive / "Soil .roi");   // a first calibration
    // Only the last extension is dropped ("Soil.v2" stays whole), and archiveStamp turns the
    // slashes and colons of the time into dashes.
    EXPECT_EQ(roiArchivePath(folders, "Soil.v2.roi", archiveStamp("12/13/2026 1:05:09 PM")),
              folders.archive / "Soil.v2 12-13-2026 1-05-09 PM.roi");

    struct Refused {
        std::string setName;
        std::string key0;
    };
    // A path is refused for an empty set name, for ".roi", whose name is empty once the four
    // characters go, and for a key field containing "/".
    for (const Refused& c : std::vector<Refused>{{"", "Acme"}, {".roi", "Acme"}, {"Soil.roi", "a/b"}}) {
        DetectorRecord d = detector;
        d[0] = c.key0;
        EXPECT_EQ(roiEfficiencyPath(folders, c.setName, d), std::nullopt) << c.setName << " " << c.key0;
    }
    DetectorRecord none;
    // A default DetectorRecord gives no key, so no path.
    EXPECT_EQ(roiEfficiencyPath(folders, "Soil.roi", none), std::nullopt);
}

}  // namespace
}  // namespace mca
