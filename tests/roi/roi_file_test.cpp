// The .roi file: the 51-line layout with the quoted detector label, what reading makes of short,
// long and ragged files, and a save and load that give the same set back.
#include "roi/roi_file.h"

#include "core/atomic_file.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace mca {
namespace {

// The commas in the label force it to be quoted in the header.
const std::string kLabel = "NaI 2x2 #D-7, Shelf, 10 ft. cable";
// Every field of an empty slot is written as a quoted empty string.
const std::string kEmptySlotLine = R"("","","","","","","","","")";

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Splits on CR LF only, so a bare LF stays inside a line.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        out.push_back(text.substr(start, end - start));
    }
    // Text left after the last CR LF means a line without its ending.
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return out;
}

Roi caesium() { return {"1", "Cs", "436", "521", "610.2", "720.1", "", "665.15", "478"}; }

TEST(RoiFile, AnEmptySetIsFiftyOneLinesWithTheQuotedLabel) {
    RoiSet set;
    set.detectorLabel = kLabel;
    const auto got = lines(writeGridText(roiSetGrid(set)));
    ASSERT_EQ(got.size(), 51u);
    // The label takes the seventh header field, quoted.
    EXPECT_EQ(got[0], "ROI#,Name,chn Start,chn End,kev Start,keV End,\"" + kLabel + "\",Center keV,Center Chn");
    for (std::size_t i = 1; i < got.size(); ++i) EXPECT_EQ(got[i], kEmptySlotLine) << "line " << i + 1;
}

TEST(RoiFile, ASlotLineHoldsItsNineFieldsInOrder) {
    RoiSet set;
    set.slot(1) = caesium();
    const auto got = lines(writeGridText(roiSetGrid(set)));
    // Only the empty seventh field is quoted; the fields with text are written bare.
    EXPECT_EQ(got[1], R"(1,Cs,436,521,610.2,720.1,"",665.15,478)");
    EXPECT_EQ(got[0], R"(ROI#,Name,chn Start,chn End,kev Start,keV End,"",Center keV,Center Chn)");
}

std::string fileOf(int slotLines, const std::string& slotLine) {
    // Builds the header with the quoted label, then n copies of one slot line.
    std::string text = "ROI#,Name,chn Start,chn End,kev Start,keV End,\"" + kLabel + "\",Center keV,Center Chn\r\n";
    for (int i = 0; i < slotLines; ++i) text += slotLine + "\r\n";
    return text;
}

struct ReadCase {
    std::string name;
    std::string text;
    int slotsFilled;   // rois 1..n hold the caesium ROI, the rest are empty
};

class RoiFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RoiFileRead, KeepsFiftySlotsAndTheLabel) {
    RoiSet set;
    // Slot 50 holds a name beforehand, so each case also checks that reading clears slots the file
    // does not fill.
    set.slot(kRoiCount).name = "left over";
    readRoiSetGrid(readGridText(GetParam().text), set);
    EXPECT_EQ(set.detectorLabel, kLabel);
    for (int s = 1; s <= kRoiCount; ++s) {
        EXPECT_EQ(set.slot(s), s <= GetParam().slotsFilled ? caesium() : Roi{}) << "slot " << s;
    }
}

// kSlot is caesium() as it is written to the file.
const std::string kSlot = R"(1,Cs,436,521,610.2,720.1,"",665.15,478)";

INSTANTIATE_TEST_SUITE_P(
    Lines, RoiFileRead,
    ::testing::Values(ReadCase{"Complete", fileOf(50, kSlot), 50},
                      ReadCase{"LinesAfterThe51stDropped", fileOf(60, kSlot), 50},
                      ReadCase{"MissingLinesLeaveEmptySlots", fileOf(3, kSlot), 3},
                      ReadCase{"HeaderOnly", fileOf(0, kSlot), 0},
                      ReadCase{"FieldsBeyondTheNinthIgnored", fileOf(2, kSlot + ",extra,more"), 2},
                      ReadCase{"LinuxLineEnds",
                               "ROI#,Name,chn Start,chn End,kev Start,keV End,\"" + kLabel +
                                   "\",Center keV,Center Chn\n" + kSlot + "\n",
                               1}),
    [](const auto& p) { return p.param.name; });

TEST(RoiFileRead, ShortLinesReadAsEmptyFields) {
    RoiSet set;
    // A header with only two fields gives an empty label, and a four-field slot line fills the
    // rest of the slot with empty fields.
    readRoiSetGrid(readGridText("ROI#,Name\r\n,Pb,100,120\r\n"), set);
    EXPECT_EQ(set.detectorLabel, "");
    EXPECT_EQ(set.slot(1), (Roi{"", "Pb", "100", "120", "", "", "", "", ""}));
}

TEST(RoiFileSaveLoad, GivesTheSameSlotsAndLabelBack) {
    testing::TempFolder folder;
    RoiSet set;
    set.detectorLabel = kLabel;
    set.slot(1) = caesium();
    // A comma in a name and an empty ROI number must both survive the round trip.
    set.slot(2) = {"", "K-40, window", "1400", "1500", "1400", "1521", "", "1460.5", "1450"};
    set.slot(50) = {"50", "last", "4000", "4095", "3000", "3100", "", "3050", "4048"};
    const auto path = folder.path() / "Lab.roi";
    saveRoiSetFile(path, set);
    const RoiSet back = loadRoiSetFile(path);
    EXPECT_EQ(back.detectorLabel, kLabel);
    EXPECT_EQ(back.rois, set.rois);
    // The saved file has 51 lines however few slots are filled.
    EXPECT_EQ(lines(readFileBytes(path)).size(), 51u);
}

}  // namespace
}  // namespace mca
