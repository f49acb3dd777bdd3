// mca-analyze roi-cal as a user runs it: a three-ROI set entered out of energy order calibrated
// against a counted source, the .EfR, its report and the archive copy written next to --out, and
// every kind of bad input (an incomplete source table included) ending with exit status 2, one
// line and nothing written.
#include "spectrumio/spectrum_file_writer.h"

#include "analyze_tool.h"

#include "core/atomic_file.h"
#include "core/csv_grid.h"
#include "core/number_text.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>

namespace mca {
namespace {

using testing::analyze;
using testing::ToolRun;

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

constexpr const char* kSourcesHeader = "roi,nuclide,energy_keV,yield_percent,activity,units\n";

// 1024 channels at 1 keV per channel counted for 60 s: 2 counts in every channel, 102 in the ten
// channels of each peak at 300, 500 and 700 keV. The set holds them as ROI 1 (700), ROI 2 (300)
// and ROI 3 (500); the calibration sorts them by centre channel.
class RoiCalTool : public ::testing::Test {
protected:
    RoiCalTool() {
        w.state.edition = *editionFromTitle("TREL MCA");
        w.state.channelCount = 1024;
        record = testing::oneKeVPerChannelRecord();
        record[field::kSerial] = "D-7";
        RecomputeEnergyCalibration(calibration, record);
        auto& counts = w.session(1).spectrum.counts;
        for (std::size_t i = 1; i < 1024; ++i) counts[i] = 2.0;
        for (std::size_t start : {300u, 500u, 700u}) {
            for (std::size_t i = start; i < start + 10; ++i) counts[i] = 102.0;
        }
        w.screen.elapsedTime = "60";
        SpectrumFileSources file{w, 1, record, nullptr, calibration, {}, {}, {}, {}};
        SaveSpectrumFile(file, spectrum);
        writeFileAtomically(roiSet, "ROI#,Name,chn Start,chn End,kev Start,keV End,\"\",Center keV,Center Chn\r\n"
                                    "1,Co,,,700,709,,,\r\n2,Cs,,,300,309,,,\r\n3,Mn,,,500,509,,,\r\n");
        std::filesystem::create_directories(outFolder);
    }

    ToolRun calibrate(const std::string& sourceLines, bool errors = false) {
        writeFileAtomically(sources, std::string(kSourcesHeader) + sourceLines);
        return analyze("roi-cal " + quoted(spectrum) + " --roi " + quoted(roiSet) + " --sources " + quoted(sources) +
                           " --out " + quoted(out),
                       errors);
    }

    std::size_t filesOut() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(outFolder), {}));
    }

    testing::TestWorkstation t;
    Workstation& w = *t;
    DetectorRecord record;
    EnergyCalibration calibration;
    std::filesystem::path spectrum = t.app() / "source.usf";
    std::filesystem::path roiSet = t.app() / "Lab.roi";
    std::filesystem::path sources = t.app() / "sources.csv";
    std::filesystem::path outFolder = t.app() / "out";
    std::filesystem::path out = outFolder / "Lab.EfR";
};

constexpr const char* kThreeSources = "1,Co-60,700,99.9,2,kBq\n2,Cs-137,300,85.1,2,kBq\n3,Mn-54,500,100,2,kBq\n";

TEST_F(RoiCalTool, CalibratesTheSetAndWritesTheEfficienciesReportAndArchiveCopy) {
    const ToolRun run = calibrate(kThreeSources, true);
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_TRUE(std::filesystem::exists(outFolder / "Lab.rtf"));
    EXPECT_TRUE(std::filesystem::exists(outFolder / "Lab .roi"));   // a first calibration's archive name
    const Grid grid = readGridText(readFileBytes(out));
    ASSERT_EQ(grid.rowCount(), 51);
    EXPECT_EQ(grid.cell(0, 0), "Nuclide 0");
    // Sorted by centre channel: Cs-137, Mn-54, Co-60, each with its own line and activity.
    EXPECT_EQ(grid.cell(1, 0), "Cs-137");
    EXPECT_EQ(grid.cell(1, 1), "300 keV @ 85.1%");
    EXPECT_EQ(grid.cell(2, 0), "Mn-54");
    EXPECT_EQ(grid.cell(3, 0), "Co-60");
    // kBq 2 is 120000 dpm. G = 10 x 102 in a minute, C = 9 / 10 x (5 x 2 + 5 x 2).
    EXPECT_EQ(grid.cell(1, 13), "2");
    EXPECT_EQ(grid.cell(1, 2), "120000");
    EXPECT_EQ(grid.cell(1, 8), "1002");
    EXPECT_NEAR(parseFloat(grid.cell(1, 9)).value_or(0), 1002.0 / 120000.0, 1e-12);
    EXPECT_NEAR(parseFloat(grid.cell(1, 11)).value_or(0), 1002.0 / 120000.0 / 0.851, 1e-12);
    // The archive copy is the set as calibrated, whose order the records follow.
    const Grid archived = readGridText(readFileBytes(outFolder / "Lab .roi"));
    EXPECT_EQ(archived.cell(1, 1), "Cs");
    EXPECT_EQ(archived.cell(3, 1), "Co");
    EXPECT_NE(readFileBytes(outFolder / "Lab.rtf").find("Efficiency Calibration Report"), std::string::npos);
}

TEST_F(RoiCalTool, AnUnknownRoiNeedsNoActivityAndMicroCuriesMayBeWrittenUCi) {
    const ToolRun run = calibrate("1,Co-60,700,99.9,1,uCi\n2,unknown,300,85.1,,\n3,Mn-54,500,100,1,uCi\n", true);
    ASSERT_EQ(run.status, 0) << run.out;
    const Grid grid = readGridText(readFileBytes(out));
    EXPECT_EQ(grid.cell(1, 15), "1");
    EXPECT_EQ(grid.cell(1, 13), "");
    EXPECT_EQ(grid.cell(2, 2), "2.22E6");
    EXPECT_EQ(grid.cell(2, 14), "2");
}

// Input the tool cannot use: one line on standard error, status 2 and nothing in the out folder.
TEST_F(RoiCalTool, BadInputEndsWithOneLineAndWritesNothing) {
    struct Case {
        const char* what;
        std::string sources;
        std::string told;
    };
    const Case cases[] = {
        // A named ROI without a source is incomplete: the calibration aborts.
        {"a named ROI left out", "1,Co-60,700,99.9,2,kBq\n2,Cs-137,300,85.1,2,kBq\n",
         "Efficiency data is incomplete!  Efficiency calibration aborted!"},
        {"an activity of 0", "1,Co-60,700,99.9,2,kBq\n2,Cs-137,300,85.1,0,kBq\n3,Mn-54,500,100,2,kBq\n",
         "Efficiency data is incomplete!  Efficiency calibration aborted!"},
        {"an ROI not in the set", std::string(kThreeSources) + "4,K-40,1461,10.7,2,kBq\n", "ROI 4 is not in the set"},
        {"an ROI given twice", std::string(kThreeSources) + "3,Mn-54,500,100,2,kBq\n", "ROI 3 is given twice"},
        {"units not in the list", "1,Co-60,700,99.9,2,Ci\n", "units 'Ci' are not"},
        {"units that differ", "1,Co-60,700,99.9,2,kBq\n2,Cs-137,300,85.1,2,Bq\n", "differ from kBq"},
        {"an energy that is no number", "1,Co-60,high,99.9,2,kBq\n", "expected roi,nuclide,energy_keV"},
        {"an activity that is no number", "1,Co-60,700,99.9,two,kBq\n", "activity 'two' is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = calibrate(c.sources, true);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.out.find(c.told), std::string::npos) << run.out;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        EXPECT_EQ(filesOut(), 0u);
    }

    writeFileAtomically(sources, "nuclide,energy_keV,yield_percent,activity,units\n");
    const ToolRun header = analyze("roi-cal " + quoted(spectrum) + " --roi " + quoted(roiSet) + " --sources " +
                                       quoted(sources) + " --out " + quoted(out),
                                   true);
    EXPECT_EQ(header.status, 2);
    EXPECT_NE(header.out.find("line 1 is not 'roi,nuclide"), std::string::npos) << header.out;
    const ToolRun noOut = analyze("roi-cal " + quoted(spectrum) + " --roi " + quoted(roiSet) + " --sources " +
                                      quoted(sources),
                                  true);
    EXPECT_EQ(noOut.status, 2);
    EXPECT_NE(noOut.out.find("--out FILE.EfR"), std::string::npos) << noOut.out;
    EXPECT_EQ(filesOut(), 0u);
}

}  // namespace
}  // namespace mca
