// The .EfR file as the ROI analysis reads it: which columns hold the nuclide, the line and the
// two efficiencies, what short, long and ragged files give, and the files it refuses.
#include "roi/roi_efficiency_file.h"

#include "core/atomic_file.h"
#include "core/errors.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mca {
namespace {

// A 30-field line with the given fields set.
std::string line(const std::vector<std::pair<int, std::string>>& fields, int count = kRoiEfficiencyFileColumns) {
    std::vector<std::string> cells(static_cast<std::size_t>(count));
    for (const auto& [c, text] : fields) cells[static_cast<std::size_t>(c)] = text;
    std::string text;
    for (std::size_t c = 0; c < cells.size(); ++c) text += (c ? "," : "") + cells[c];
    return text + "\r\n";
}

const std::string kHeader = line({{0, "Nuclide 0"}, {1, "yield 1"}, {9, "ROI eff 9"}, {16, "ROI NC eff 16"}});

std::string cs137Record() {
    return line({{0, "Cs-137"}, {1, "661.7 keV @ 85.1%"}, {2, "1000"}, {8, "12.5"}, {9, "0.0125"}, {11, "0.0147"},
                 {16, "0.02"}, {17, "0.0235"}, {19, "661.7 keV @ 85.1%"}});
}

TEST(RoiEfficiencyFile, TheAnalysisTakesNuclideLineAndBothRoiEfficiencies) {
    Grid grid = readGridText(kHeader + line({}) + cs137Record());
    const RoiEfficiencies records = readRoiEfficiencyGrid(grid);
    EXPECT_EQ(records[0].nuclide, "");
    EXPECT_EQ(records[1].nuclide, "Cs-137");
    EXPECT_EQ(records[1].line, "661.7 keV @ 85.1%");
    EXPECT_EQ(records[1].efficiency, "0.0125");
    EXPECT_EQ(records[1].ncEfficiency, "0.02");
    EXPECT_EQ(records[2].efficiency, "");   // missing lines leave their records empty
}

TEST(RoiEfficiencyFile, LinesAfterTheFiftyFirstAndFieldsPastTheThirtiethAreIgnored) {
    std::string text = kHeader;
    for (int s = 1; s <= kRoiCount + 2; ++s) text += line({{0, "N" + std::to_string(s)}, {16, "0.5"}, {31, "x"}}, 32);
    const RoiEfficiencies records = readRoiEfficiencyGrid(readGridText(text));
    EXPECT_EQ(records.front().nuclide, "N1");
    EXPECT_EQ(records.back().nuclide, "N50");
    EXPECT_EQ(records.back().ncEfficiency, "0.5");
}

TEST(RoiEfficiencyFile, LoadsAFileAndRefusesOneThatIsNoEfficiencyFile) {
    testing::TestWorkstation t;
    std::filesystem::create_directories(t.app());
    const auto efr = t.app() / "Lab.EfR";
    writeFileAtomically(efr, kHeader + cs137Record());
    EXPECT_EQ(loadRoiEfficiencyFile(efr)[0].efficiency, "0.0125");

    const auto roi = t.app() / "Lab.roi";
    writeFileAtomically(roi, "ROI#,Name,chn Start,chn End,kev Start,keV End,\"\",Center keV,Center Chn\r\n");
    EXPECT_THROW(loadRoiEfficiencyFile(roi), RoiEfficiencyFileError);
    EXPECT_THROW(loadRoiEfficiencyFile(t.app() / "none.EfR"), FileError);
}

TEST(RoiEfficiencyFile, AnEfficiencyThatIsNoNumberIsNamedWithItsRoi) {
    RoiEfficiencies records;
    records[0].efficiency = "0.5";
    records[3].ncEfficiency = "";
    EXPECT_EQ(unreadableEfficiency(records), std::nullopt);
    records[6].ncEfficiency = "half";
    records[9].efficiency = "n/a";
    EXPECT_EQ(unreadableEfficiency(records), "ROI 7: 'half' is not a valid floating point value");
}

}  // namespace
}  // namespace mca
