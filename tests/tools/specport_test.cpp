// specport as the workstation starts it: one path in, PATH.usf out, a status and one line of
// reason on failure; the listing, summing and the way back to N42.
#include "core/atomic_file.h"
#include "spectrumio/spectrum_file_reader.h"
#include "support/test_workstation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <sys/wait.h>

namespace mca {
namespace {

// What one run of specport left: its exit status, everything it wrote to standard output and
// everything it wrote to standard error. The status stays -1 when the program could not be started
// or did not exit normally.
struct SpecportRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the specport beside this test program through the shell, so the shell splits and unquotes
// `arguments` as it would a command line. Standard error goes to stderr.txt in `folder` and is
// read back after the program has ended. Standard output is read from the pipe until it closes.
SpecportRun specport(const std::string& arguments, const std::filesystem::path& folder) {
    const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "specport";
    const auto errFile = folder / "stderr.txt";
    SpecportRun run;
    // The program path is wrapped in single quotes so a folder name with spaces stays one word.
    FILE* pipe = ::popen(("'" + program.string() + "' " + arguments + " 2>'" + errFile.string() + "'").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    // pclose waits for the child and returns its wait status, which WIFEXITED and WEXITSTATUS turn
    // into the exit code.
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = readFileBytes(errFile);
    return run;
}

// Double quotes make the shell keep a path with a space, such as "run 1.N42", as one argument.
std::string quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

// One measurement holds two gamma spectra under one calibration. CountedZeroes expands "0 10" to
// ten zero channels, so spectrum a holds 5, 6, 7 in channels 10 to 12 and spectrum b holds 1, 1,
// 1. The closing "0 1000" brings each spectrum to 1013 channels.
const char* kDocument = R"(<?xml version="1.0"?>
<RadInstrumentData xmlns="http://physics.nist.gov/N42/2011/N42">
 <EnergyCalibration id="c"><CoefficientValues>0 0.5 0</CoefficientValues></EnergyCalibration>
 <RadMeasurement id="m"><StartDateTime>2013-10-11T10:30:10</StartDateTime><RealTimeDuration>PT100S</RealTimeDuration>
  <Spectrum id="a" energyCalibrationReference="c"><LiveTimeDuration>PT90S</LiveTimeDuration>
   <ChannelData compressionCode="CountedZeroes">0 10 5 6 7 0 1000</ChannelData></Spectrum>
  <Spectrum id="b" energyCalibrationReference="c"><LiveTimeDuration>PT90S</LiveTimeDuration>
   <ChannelData compressionCode="CountedZeroes">0 10 1 1 1 0 1000</ChannelData></Spectrum>
 </RadMeasurement>
</RadInstrumentData>)";

class Specport : public ::testing::Test {
protected:
    testing::TempFolder folder;
    // The name has a space, so every call must quote it.
    std::filesystem::path input = folder.path() / "run 1.N42";

    // Each test starts from a fresh copy of the document in its own temporary folder.
    void SetUp() override { writeFileAtomically(input, kDocument); }
};

TEST_F(Specport, ConvertsTheFileBesideItAndExitsWithZero) {
    const SpecportRun run = specport(quoted(input), folder.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const SpectrumRecord r = parseUsfText(readFileBytes(folder.path() / "run 1.N42.usf"));
    // The 1013 channels are written as 1024, and channels 10 and 12 keep the 5 and 7 of the first
    // spectrum.
    EXPECT_EQ(r.channelCount, 1024);
    EXPECT_EQ(r.counts[10], 5);
    EXPECT_EQ(r.counts[12], 7);
    EXPECT_EQ(r.countingTime, "90");
    EXPECT_EQ(r.started, "2013-10-11 10:30:10");
    // The stop time is the start plus the 100 s real time, 10:30:10 + 100 s = 10:31:50, and the
    // counting time is the 90 s live time.
    EXPECT_EQ(r.stopped, "2013-10-11 10:31:50");
    EXPECT_DOUBLE_EQ(r.calibration.k, 0.5);
    EXPECT_EQ(r.detector[field::kFirstChannel], "102");
    // With the slope 0.5, channel 102 sits at 102 × 0.5 = 51 keV.
    EXPECT_EQ(r.detector[field::kFirstEnergy], "51");
    EXPECT_TRUE(r.detector[field::kName].empty());
}

// The path may arrive with its double quotes still around it.
TEST_F(Specport, TakesThePathInDoubleQuotes) {
    // The single quotes stop the shell from removing the double quotes, so specport itself
    // receives them around the path.
    const SpecportRun run = specport("'" + quoted(input) + "'", folder.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "run 1.N42.usf"));
}

TEST_F(Specport, SumsAgreeingGammaSpectra) {
    ASSERT_EQ(specport("--sum " + quoted(input), folder.path()).status, 0);
    const SpectrumRecord r = parseUsfText(readFileBytes(folder.path() / "run 1.N42.usf"));
    // Channel 10 sums to 5 + 1 = 6 and the live times to 90 + 90 = 180.
    EXPECT_EQ(r.counts[10], 6);
    EXPECT_EQ(r.countingTime, "180");
}

TEST_F(Specport, ListsWithoutWriting) {
    const SpecportRun run = specport("--list " + quoted(input), folder.path());
    EXPECT_EQ(run.status, 0);
    // The first output line names the format and the count, and spectrum b is listed as number 2
    // with its 1013 channels.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "N42-2011, 2 spectra");
    EXPECT_NE(run.out.find("2: measurement m, detector unnamed, gamma, 1013 channels"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "run 1.N42.usf"));
}

TEST_F(Specport, FailuresGiveAStatusAndOneLineAndNoFile) {
    const auto truncated = folder.path() / "cut.n42";
    // The first 300 characters cut the document inside its fifth line, which is where the XML
    // reader is expected to fail.
    writeFileAtomically(truncated, std::string(kDocument).substr(0, 300));
    // An earlier conversion's result would be loaded as if this one had worked.
    writeFileAtomically(folder.path() / "cut.n42.usf", "0.0000,\"\",\"\"\r\n");
    const auto empty = folder.path() / "empty.n42";
    writeFileAtomically(empty, "");
    struct Case {
        std::string arguments;
        int status;
        std::string reason;
        std::filesystem::path absent;
    };
    // Each case gives the arguments, the exit status (1 for a file that cannot be converted, 2 for
    // a wrong command line), the start of the error line, and an output file that must not exist
    // afterwards. The stale cut.n42.usf must be gone after the failed conversion.
    for (const Case& c : {Case{quoted(truncated), 1, truncated.string() + ": line 5: the file is not well-formed XML",
                               folder.path() / "cut.n42.usf"},
                          Case{quoted(empty), 1, empty.string() + ": the file is not a spectrum", folder.path() / "empty.n42.usf"},
                          Case{quoted(folder.path() / "none.n42"), 1, "Cannot open file " + (folder.path() / "none.n42").string(),
                               folder.path() / "none.n42.usf"},
                          Case{"", 2, "usage: specport", {}}, Case{"--bogus x", 2, "usage: specport", {}},
                          Case{"a b", 2, "usage: specport", {}}}) {
        const SpecportRun run = specport(c.arguments, folder.path());
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_EQ(run.err.substr(0, c.reason.size()), c.reason) << c.arguments;
        // Exactly one newline means the reason is one line, with nothing else on standard error.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        if (!c.absent.empty()) {
            EXPECT_FALSE(std::filesystem::exists(c.absent)) << c.arguments;
        }
    }
}

TEST_F(Specport, ToN42AndBackKeepsTheSpectrum) {
    ASSERT_EQ(specport(quoted(input), folder.path()).status, 0);
    const auto usf = folder.path() / "run 1.N42.usf";
    const auto n42 = folder.path() / "back.n42";
    // --to-n42 takes the spectrum file first and then the document to write.
    const SpecportRun run = specport("--to-n42 " + quoted(usf) + " " + quoted(n42), folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // Converting the written document again gives a second spectrum file to compare with the
    // first.
    ASSERT_EQ(specport(quoted(n42), folder.path()).status, 0);
    const SpectrumRecord first = parseUsfText(readFileBytes(usf));
    const SpectrumRecord again = parseUsfText(readFileBytes(folder.path() / "back.n42.usf"));
    EXPECT_EQ(again.counts, first.counts);
    EXPECT_EQ(again.countingTime, first.countingTime);
    EXPECT_EQ(again.started, first.started);
    EXPECT_DOUBLE_EQ(again.calibration.k, first.calibration.k);

    // A cut-short spectrum file is refused rather than written with empty channels.
    const std::string text = readFileBytes(usf);
    const auto cut = folder.path() / "cut.usf";
    // Half the text keeps the header but ends partway through the channels.
    writeFileAtomically(cut, text.substr(0, text.size() / 2));
    const SpecportRun refused = specport("--to-n42 " + quoted(cut) + " " + quoted(folder.path() / "cut.n42"), folder.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("the file ends before channel"), std::string::npos) << refused.err;
    // The refusal leaves no document behind.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "cut.n42"));
}

}  // namespace
}  // namespace mca
