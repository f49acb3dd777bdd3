// Programs run to their end between the caller's pauses: the exit status and standard error come
// back, a program that cannot start says so, and one that hangs is killed at the deadline.
#include "exchange/posix_program.h"

#include <gtest/gtest.h>

#include <chrono>

namespace mca {
namespace {

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args, int timeout) {
    int pauses = 0;
    PosixProgramRunner runner([&pauses](int ms) {
        ++pauses;
        sleepMilliseconds(ms);
    });
    return runner.run(program, args, timeout);
}

TEST(PosixProgram, ReportsTheExitStatusAndStandardError) {
    const ProgramRun failed = runProgram("sh", {"-c", "echo 'not an N42 file' >&2; exit 3"}, 10000);
    EXPECT_TRUE(failed.started);
    EXPECT_TRUE(failed.finished);
    EXPECT_EQ(failed.exitCode, 3);
    EXPECT_EQ(failed.errorOutput, "not an N42 file\n");
    const ProgramRun done = runProgram("true", {}, 10000);
    EXPECT_TRUE(done.finished);
    EXPECT_EQ(done.exitCode, 0);
}

TEST(PosixProgram, AMissingProgramDoesNotStart) {
    EXPECT_FALSE(runProgram("/no/such/specport", {"x.N42"}, 1000).started);
    EXPECT_FALSE(runProgram("", {}, 1000).started);
}

TEST(PosixProgram, AHungProgramIsKilledAtTheDeadline) {
    const auto begin = std::chrono::steady_clock::now();
    const ProgramRun hung = runProgram("sleep", {"30"}, 200);
    const auto took = std::chrono::steady_clock::now() - begin;
    EXPECT_TRUE(hung.started);
    EXPECT_FALSE(hung.finished);
    EXPECT_LT(took, std::chrono::seconds(5));
}

}  // namespace
}  // namespace mca
