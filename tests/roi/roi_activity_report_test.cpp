// The ROI-Based Activity Report: every line of two ROIs whose results are known by hand, the cases
// that change its lines (units, background, sample quantity, Strip Compton, no efficiency, changed
// ROIs), the uncertainties it stores in the results, and the golden RTF and text files of a report
// built on a small analysis.
#include "roi/roi_activity_report.h"

#include "report/report_files.h"
#include "support/golden_file.h"
#include "support/report_headers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mca {
namespace {

using Lines = std::vector<std::string>;
using namespace roi_column;

// Fills one analysis row with cell strings. Live time is fixed at 300 s, and every other numeric
// column comes from the arguments.
RoiResult resultRow(const char* name, const char* gross, const char* background, const char* compton,
                    const char* netCpm, const char* efficiency, const char* activity, const char* mda) {
    RoiResult row;
    row[kName] = name;
    row[kGross] = gross;
    row[kLiveTime] = "300";
    row[kBackground] = background;
    row[kCompton] = compton;
    row[kNetCpm] = netCpm;
    row[kEfficiencyPercent] = efficiency;
    row[kActivity] = activity;
    row[kMda] = mda;
    row[kUncertainty] = "dpm";   // the analysis' own, which the report replaces
    return row;
}

// Five minutes of counting. ROI 1 "Cs-137" at 12.5 %: G 400, B 100, C 36, so 52.8 net cpm and
// 422.4 dpm, MDA 30 dpm, u = 20 + 6 counts. ROI 3 "Continuum" without a calibration (100 %): G 25,
// no background, C -9 (counts as 0 for its root), so 6.8 cpm and u = 5 counts. Slot 2 is analysed
// but has no name. Strip Compton on, report units dpm and pCi, 2 g of sample.
struct KnownFixture {
    // Result rows are 0-based while RoiSet slots are 1-based: results[0] is reported as ROI #1 and
    // results[2] as ROI #3.
    RoiResultTable results;
    RoiSet set;
    RoiEfficiencies efficiencies;
    RoiActivityReportInputs in;

    KnownFixture() {
        results[0] = resultRow("Cs-137", "400", "100", "36", "52.8", "12.5", "422.4", "30");
        results[1] = resultRow("", "10", "0", "0", "2", "100", "2", "1");
        results[2] = resultRow("Continuum", "25", "0", "-9", "6.8", "100", "6.8", "12.5");
        // Only energies are set on the slots; the span line prints them as written, e.g. 630.25 to
        // 695.125.
        set.slot(1).startEnergy = "630.25";
        set.slot(1).endEnergy = "695.125";
        set.slot(3).startEnergy = "200";
        set.slot(3).endEnergy = "210";
        // Efficiency 0.125 is the 12.5 % the report prints; the nuclide and peak text become the
        // block's two Associated lines.
        efficiencies[0] = RoiEfficiency{"Cs-137", "661.7 keV @ 85.1%", "0.125", "0.2"};
        in.header = testing::soilSampleHeader();
        in.header.useSampleQuantity = true;
        in.header.sampleQuantity = "2";
        in.header.sampleUnits = "g";
        in.seconds = 300;
        in.stripCompton = true;
        in.efficiencyAvailable = true;
        // As the cases below show, positions 0, 1, 2 and 4 select dpm, pCi, µCi and Bq; here dpm
        // and pCi are on.
        in.units = {true, true, false, false, false, false, false, false};
    }

    ReportBuilder build() const { return RoiActivityReport(results, set, efficiencies, in); }
};

Lines textsOf(const ReportBuilder& report) {
    Lines lines;
    for (const ReportParagraph& p : report.paragraphs()) lines.push_back(p.text);
    return lines;
}

// The lines of ROI n's block: from its bold "ROI #n" line up to the blank that ends it.
Lines roiBlock(const ReportBuilder& report, int n) {
    const Lines all = textsOf(report);
    // The trailing space keeps ROI #1 from matching the lines of ROI #10 or #12.
    const std::string opening = "ROI #" + std::to_string(n) + " ";
    Lines block;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // rfind at position 0 is a starts-with test.
        if (all[i].rfind(opening, 0) != 0) continue;
        // Collects from the opening line up to the first empty line. A missing ROI leaves the
        // block empty, which is how an unlisted ROI is checked.
        for (std::size_t j = i; j < all.size() && !all[j].empty(); ++j) block.push_back(all[j]);
        break;
    }
    return block;
}

// The lines between the acquisition time and the first ROI.
Lines afterAcquisitionTime(const ReportBuilder& report) {
    const Lines all = textsOf(report);
    Lines lines;
    bool started = false;
    for (const std::string& line : all) {
        if (line.rfind("ROI #", 0) == 0) break;
        if (started) lines.push_back(line);
        // started is set after the push, so the acquisition-time line itself is left out and
        // collection begins with the line after it.
        if (line.rfind("Acquisition Time = ", 0) == 0) started = true;
    }
    return lines;
}

bool contains(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(RoiActivityReport, EveryLineOfTwoKnownRois) {
    const ReportBuilder report = KnownFixture().build();
    EXPECT_EQ(report.caption(), "TREL ROI-Based Activity Report");
    EXPECT_EQ(report.defaultFileName(), "ROI Report");
    ASSERT_FALSE(report.paragraphs().empty());
    EXPECT_EQ(report.paragraphs()[0].text, "TREL MCA:  ROI-Based Activity Report");
    // Only the Compton statement and one blank stand between the acquisition time and the first
    // ROI.
    EXPECT_EQ(afterAcquisitionTime(report), (Lines{"Compton events have been stripped from spectrum", ""}));
    // ROI 1 worked through: 400 counts over 5 minutes is 80 cpm, ±√400 = 20 counts, ±4 cpm.
    // Compton 36 counts is 7.2 cpm, ±6/5 = 1.2. Net 400 − 100 − 36 = 264 counts = 52.8 cpm, and
    // 52.8 / 0.125 = 422.4 dpm, halved per gram to 211.2. The pCi lines divide by 2.22: 190.27
    // ±26/2.22 = 11.7117, MDA 30/2.22 = 13.5135, and 95.1351 per gram.
    EXPECT_EQ(roiBlock(report, 1), (Lines{
                                        "ROI #1 Cs-137",
                                        "Associated Nuclide: Cs-137",
                                        "Associated Peak: 661.7 keV @ 85.1%",
                                        "ROI spans from 630.25 keV to 695.125 keV",
                                        "ROI Gross counts = 400 ±20 counts = 80 ±4 cpm",
                                        "ROI Compton background counts = 36 counts = 7.2 cpm ±1.2 cpm",
                                        "ROI Background counts = 100 counts = 20 cpm",
                                        "ROI Net counts = 264 counts = 52.8 cpm",
                                        "ROI efficiency = 12.5%",
                                        "Calculated Activity = 422.4 dpm ±26",
                                        "MDA for this ROI = 30 dpm",
                                        "Calculated Activity = 211.2 dpm/g",
                                        "Calculated Activity = 190.27 pCi ±11.7117",
                                        "MDA for this ROI = 13.5135 pCi",
                                        "Calculated Activity = 95.1351 pCi/g",
                                    }));
    // Slot 2 has a result row but no name, so it gets no block.
    EXPECT_EQ(roiBlock(report, 2), Lines{});
    // ROI 3: 25 counts is 5 cpm, ±5 counts and ±1 cpm. Compton −9 counts is −1.8 cpm, and its root
    // is taken of 0, hence ±0. Net is 25 − 0 − (−9) = 34 counts = 6.8 cpm; divided by an
    // efficiency of 1 that is 6.8 dpm, ±5 from the gross root alone, and 6.8/2.22 = 3.06306 pCi.
    EXPECT_EQ(roiBlock(report, 3), (Lines{
                                        "ROI #3 Continuum",
                                        "ROI spans from 200 keV to 210 keV",
                                        "ROI Gross counts = 25 ±5 counts = 5 ±1 cpm",
                                        "ROI Compton background counts = -9 counts = -1.8 cpm ±0 cpm",
                                        "ROI Background counts = 0 counts = 0 cpm",
                                        "ROI Net counts = 34 counts = 6.8 cpm",
                                        "ROI efficiency = 100%",
                                        "Calculated Activity = 6.8 dpm ±5",
                                        "MDA for this ROI = 12.5 dpm",
                                        "Calculated Activity = 3.4 dpm/g",
                                        "Calculated Activity = 3.06306 pCi ±2.25225",
                                        "MDA for this ROI = 5.63063 pCi",
                                        "Calculated Activity = 1.53153 pCi/g",
                                    }));
    // The ROI's own line is bold; the lines under it are not.
    for (const ReportParagraph& p : report.paragraphs()) {
        if (p.text == "ROI #1 Cs-137") {
            EXPECT_TRUE(p.style.bold);
        }
        if (p.text.rfind("Calculated Activity", 0) == 0) {
            EXPECT_FALSE(p.style.bold);
        }
    }
}

// The report's uncertainty in counts replaces the analysis' in column 11 of the rows it lists.
TEST(RoiActivityReport, StoresItsUncertaintiesInCountsForTheListedRows) {
    KnownFixture f;
    // With Strip Compton, ROI 1 stores 20 + 6 = 26 and ROI 3 stores 5 + 0 = 5; without it only the
    // gross root, 20, is kept.
    storeActivityUncertainties(f.results, true);
    EXPECT_EQ(f.results[0][kUncertainty], "26");
    EXPECT_EQ(f.results[1][kUncertainty], "dpm");   // unnamed: not listed, not touched
    EXPECT_EQ(f.results[2][kUncertainty], "5");
    storeActivityUncertainties(f.results, false);
    EXPECT_EQ(f.results[0][kUncertainty], "20");
    // A gross of −4 counts gives an uncertainty of 0.
    RoiResult negative = resultRow("N", "-4", "0", "-1", "0", "100", "0", "0");
    EXPECT_EQ(activityUncertaintyCounts(negative, true), 0.0);
}

// The cases that change which lines an ROI's block holds.
TEST(RoiActivityReport, TheLinesFollowUnitsBackgroundQuantityAndStripCompton) {
    struct Case {
        const char* name;
        void (*change)(KnownFixture&);
        int roi;
        Lines tail;   // the block's lines from its efficiency line on
    };
    const Case cases[] = {
        {"only dpm and no background: the activity, then the no-background line, no MDA line",
         [](KnownFixture& f) {
             f.in.units = kDefaultActivityUnits;
             f.in.header.useSampleQuantity = false;
             // An MDA of 0 on the listed rows removes the MDA line and brings in the no-background
             // line in its place.
             for (RoiResult& row : f.results) row[kMda] = row[kName].empty() ? "" : "0";
         },
         1,
         {"ROI efficiency = 12.5%", "Calculated Activity = 422.4 dpm ±26", kNoBackgroundNoMda}},
        {"pCi and Bq: two activities, divided by 2.22 and by 60",
         [](KnownFixture& f) {
             // Bq divides dpm by 60: 422.4/60 = 7.04, 26/60 = 0.433333 and 30/60 = 0.5.
             f.in.units = {false, true, false, false, true, false, false, false};
             f.in.header.useSampleQuantity = false;
         },
         1,
         {"ROI efficiency = 12.5%", "Calculated Activity = 190.27 pCi ±11.7117", "MDA for this ROI = 13.5135 pCi",
          "Calculated Activity = 7.04 Bq ±0.433333", "MDA for this ROI = 0.5 Bq"}},
        {"µCi keeps its sign",
         [](KnownFixture& f) {
             // µCi is pCi times 10^-6, printed in exponent form: 3.06306 pCi becomes 3.06306e-06
             // µCi.
             f.in.units = {false, false, true, false, false, false, false, false};
             f.in.header.useSampleQuantity = false;
         },
         3,
         {"ROI efficiency = 100%", "Calculated Activity = 3.06306e-06 µCi ±2.25225e-06",
          "MDA for this ROI = 5.63063e-06 µCi"}},
        {"the sample quantity switched on but left empty divides by 1",
         [](KnownFixture& f) {
             f.in.units = kDefaultActivityUnits;
             // With the switch on but no quantity, the per-quantity line remains and repeats 422.4
             // unchanged.
             f.in.header.sampleQuantity = "";
         },
         1,
         {"ROI efficiency = 12.5%", "Calculated Activity = 422.4 dpm ±26", "MDA for this ROI = 30 dpm",
          "Calculated Activity = 422.4 dpm/g"}},
        {"a quantity of 0 divides by 1 too",
         [](KnownFixture& f) {
             f.in.units = kDefaultActivityUnits;
             f.in.header.sampleQuantity = "0";
             // The quantity's units still label the line when a quantity of 0 is replaced by 1.
             f.in.header.sampleUnits = "kg";
         },
         1,
         {"ROI efficiency = 12.5%", "Calculated Activity = 422.4 dpm ±26", "MDA for this ROI = 30 dpm",
          "Calculated Activity = 422.4 dpm/kg"}},
        {"no efficiency calibration: counts and the efficiency line only",
         [](KnownFixture& f) { f.in.efficiencyAvailable = false; },
         1,
         {"ROI efficiency = 12.5%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KnownFixture f;
        c.change(f);
        const Lines block = roiBlock(f.build(), c.roi);
        // Each case is compared from the efficiency line on, so the count lines above it are not
        // part of the cases.
        const auto efficiencyLine = std::find_if(block.begin(), block.end(), [](const std::string& line) {
            return line.rfind("ROI efficiency = ", 0) == 0;
        });
        // If no efficiency line is found, the iterator is block.end() and the compared tail is
        // empty.
        EXPECT_EQ(Lines(efficiencyLine, block.end()), c.tail);
    }
}

TEST(RoiActivityReport, WithoutStripComptonNoComptonLineAndTheUncertaintyIsTheGrossRoot) {
    KnownFixture f;
    f.in.stripCompton = false;
    f.in.units = kDefaultActivityUnits;
    const ReportBuilder report = f.build();
    const Lines block = roiBlock(report, 1);
    EXPECT_EQ(std::count_if(block.begin(), block.end(),
                            [](const std::string& l) { return l.rfind("ROI Compton", 0) == 0; }),
              0);
    // Without Compton stripping the uncertainty is the gross root alone, √400 = 20 counts.
    EXPECT_TRUE(contains(block, "Calculated Activity = 422.4 dpm ±20"));
    EXPECT_EQ(afterAcquisitionTime(report), (Lines{"Compton events have not been stripped from spectrum", ""}));
}

TEST(RoiActivityReport, NegativeAsZeroAndChangedRoisAreStatedBeforeTheRois) {
    KnownFixture f;
    f.in.negativeAsZero = true;
    f.in.edgesChanged = true;
    // Negative-as-zero adds its statement under the Compton one; changed ROI edges add the
    // warning, with blank lines placed as listed.
    EXPECT_EQ(afterAcquisitionTime(f.build()), (Lines{"Compton events have been stripped from spectrum",
                                                      "Negative values are reported as zero", "", "",
                                                      kRoisChangedReportWarning, ""}));
}

// A row without an activity is not listed; the first ROI's MDA decides the no-background line
// for every listed ROI.
TEST(RoiActivityReport, TheFirstRoisMdaSpeaksForAll) {
    KnownFixture f;
    f.in.units = kDefaultActivityUnits;
    f.in.header.useSampleQuantity = false;
    // With ROI 1's MDA at 0, ROI 3 still prints its own MDA of 12.5 dpm, yet it ends with the
    // no-background line.
    f.results[0][kMda] = "0";
    const ReportBuilder report = f.build();
    EXPECT_EQ(roiBlock(report, 3).back(), kNoBackgroundNoMda);
    EXPECT_TRUE(contains(roiBlock(report, 3), "MDA for this ROI = 12.5 dpm"));
    // An empty activity drops ROI 1 from the report altogether.
    f.results[0][kActivity] = "";
    EXPECT_EQ(roiBlock(f.build(), 1), Lines{});
}

// A small analysis (plain counts, a background, Strip Compton) reported in dpm, µCi and Bq with
// 250 g of sample, kept as RTF (± and µ as their Windows-1252 bytes) and as text.
TEST(RoiActivityReport, Golden) {
    // Channels 0 to 80 hold 40 counts each, and 20, 60, 100, 60, 20 are added over 20..24, so that
    // window holds 5 × 40 + 260 = 460 gross counts.
    std::vector<double> counts(4096, 0.0);
    for (std::size_t k = 0; k <= 80; ++k) counts[k] = 40;
    const double peak[] = {20, 60, 100, 60, 20};
    for (std::size_t i = 0; i < 5; ++i) counts[20 + i] += peak[i];
    // The background is 0.005 counts per second in every channel, over 3600 s.
    const std::vector<double> rate(4096, 0.005);
    RoiSet set;
    set.name = "soil.roi";
    // Sets a slot's channels and gives it 1.5 keV per channel, written by std::to_string with six
    // decimals, so channel 20 becomes 30.000000.
    const auto window = [&set](int slot, const char* name, int s, int e) {
        Roi& roi = set.slot(slot);
        roi.name = name;
        roi.startChannel = std::to_string(s);
        roi.endChannel = std::to_string(e);
        roi.startEnergy = std::to_string(s * 1.5);
        roi.endEnergy = std::to_string(e * 1.5);
    };
    window(1, "Cs-137", 20, 24);
    // Slot 2 has channels but no name, and slot 3 is left empty.
    window(2, "", 30, 40);
    window(4, "Continuum", 40, 50);
    RoiAnalysisInput input;
    input.counts = counts;
    input.backgroundRate = rate;
    input.backgroundSeconds = 3600;
    input.seconds = 3725;
    input.channelCount = 256;
    // Not compensated, Compton stripped, negatives kept.
    input.options = {false, true, false};
    input.efficiencies[0] = RoiEfficiency{"Cs-137", "661.7 keV @ 85.1%", "0.0125", "0.02"};
    RoiResultTable results = analyseRoiSet(set, input);
    storeActivityUncertainties(results, true);

    RoiActivityReportInputs in;
    in.header = testing::soilSampleHeader();
    in.header.backgroundPath = "/home/op/Spectra/bkg.usf";
    in.header.backgroundModified = DateTime{2026, 3, 4, 9, 5, 7, 0};
    in.header.useSampleQuantity = true;
    in.header.sampleQuantity = "250";
    in.header.sampleUnits = "g";
    in.seconds = 3725;
    in.stripCompton = true;
    in.efficiencyAvailable = true;
    // Units dpm, µCi and Bq are on, with 250 g of sample taken from the header.
    in.units = {true, false, true, false, true, false, false, false};
    // The report gets the analysis input's own efficiencies, so ROI 1 carries the Cs-137 nuclide
    // and its peak.
    const ReportBuilder report = RoiActivityReport(results, set, input.efficiencies, in);
    const std::string rtf = rtfReportBytes(report.paragraphs());
    EXPECT_NE(rtf.find("\\'b1"), std::string::npos);
    EXPECT_NE(rtf.find("\\'b5Ci"), std::string::npos);
    // The golden files hold the expected bytes, so any change in wording, number format or RTF
    // encoding shows up here.
    testing::expectMatchesGolden("roi_activity_report.rtf", rtf);
    testing::expectMatchesGolden("roi_activity_report.txt", textReportBytes(report.paragraphs()));
}

}  // namespace
}  // namespace mca
