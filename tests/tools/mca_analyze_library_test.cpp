// mca-analyze library as a user runs it: every kind of bad input ends with exit status 2 and one
// line on standard error, a shape calibration file that is not a table included.
#include "spectrumio/spectrum_file_writer.h"

#include "analyze_tool.h"

#include "core/atomic_file.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace mca {
namespace {

using testing::analyze;
using testing::ToolRun;

// Puts a path in single quotes for the shell with no leading space, so callers add the spaces
// themselves.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// A 1024-channel spectrum at 1 keV per channel with a peak at 662 keV, counted for 300 s; a
// one-nuclide library; a file standing for the shape calibration.
class LibraryTool : public ::testing::Test {
protected:
    // Builds the inputs every case shares: a 300 s spectrum saved by SaveSpectrumFile, a two-line
    // Cs-137 library and the shape file.
    LibraryTool() {
        w.state.edition = *editionFromTitle("TREL MCA");
        w.state.channelCount = 1024;
        record = testing::oneKeVPerChannelRecord();
        RecomputeEnergyCalibration(calibration, record);
        auto& counts = w.session(1).spectrum.counts;
        // Channel 0 is left as it is. Channels 650 to 674 hold 200 counts each; at one keV per
        // channel, these 25 channels lie around 662 keV. Every other channel holds 5.
        for (std::size_t i = 1; i < 1024; ++i) counts[i] = i >= 650 && i <= 674 ? 200.0 : 5.0;
        w.screen.elapsedTime = "300";
        SpectrumFileSources sources{w, 1, record, nullptr, calibration, {}, {}, {}, {}};
        SaveSpectrumFile(sources, spectrum);
        writeFileAtomically(library, "Nuclide,Use,Comments,Energy,yield,Primary,Secondary\r\n"
                                     "Cs-137,11,30.090,years,Cesium,0,0\r\n"
                                     "Cs-137,1,\"\",661.657,84.99,1,1\r\n");
        // Ten line ends and nothing else: the file exists and can be read, so the two last cases
        // get as far as the shape check and fail there.
        writeFileAtomically(shape, std::string(10, '\n'));
    }

    testing::TestWorkstation t;
    // `t` must stay declared before `w`, which refers to it, and before the paths, which are built
    // from t.app().
    Workstation& w = *t;
    DetectorRecord record;
    EnergyCalibration calibration;
    std::filesystem::path spectrum = t.app() / "sample.usf";
    std::filesystem::path library = t.app() / "one.lib";
    std::filesystem::path shape = t.app() / "det.ush";
};

TEST_F(LibraryTool, EveryBadInputEndsWithStatusTwoAndOneLine) {
    struct Case {
        const char* name;
        std::string arguments;
        std::string says;
    };
    const std::string s = quoted(spectrum);
    const std::string lib = " --library " + quoted(library);
    const std::string sh = " --shape " + quoted(shape);
    // Each case gives the arguments that follow "library " and a phrase its error line must hold.
    // The missing-file cases look only for the file name.
    const Case cases[] = {
        {"no arguments", "", "no spectrum file given"},
        {"no library", s + sh, "no library given (--library LIB)"},
        {"no shape calibration", s + lib, "no shape calibration given (--shape FILE.ush)"},
        {"a path option without its file", s + lib + " --shape", "--shape needs a file"},
        {"an unknown option", s + lib + sh + " --fast", "unknown option '--fast'"},
        {"two spectra", s + " " + s + lib + sh, "one spectrum only"},
        {"a spectrum that is not there", quoted(t.app() / "none.usf") + lib + sh, "none.usf"},
        {"a library that is not there", s + " --library " + quoted(t.app() / "none.lib") + sh, "none.lib"},
        {"a background that is not there", s + lib + sh + " --background " + quoted(t.app() / "bk.usf"), "bk.usf"},
        {"a shape file that is not a table", s + lib + sh, "not a shape calibration table"},
        {"the same with JSON asked for", s + lib + sh + " --json", "not a shape calibration table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The run has errors set, so `out` is standard error. It must hold exactly one line end
        // and contain the case's phrase.
        const ToolRun run = analyze("library " + c.arguments, true);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    }
    // The same failing --json run, this time reading standard output, which must stay empty: no
    // partial JSON goes out before the error.
    EXPECT_EQ(analyze("library " + s + lib + sh + " --json").out, "") << "nothing on standard output";
}

}  // namespace
}  // namespace mca
