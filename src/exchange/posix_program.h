// Runs a child process to its end with posix_spawn, its standard error collected through a pipe.
// While it runs, the runner checks on it between pauses of the caller's choosing: the workstation
// pauses through its Waiter, so the window keeps handling events; a program without an event loop
// can sleep. The wait is bounded by real time, whatever the pauses do, and so is the wait for a
// child killed at the deadline.
#pragma once

#include "exchange/program_runner.h"

#include <functional>
#include <sys/types.h>

namespace mca {

class PosixProgramRunner : public ProgramRunner {
public:
    // `pause(ms)` is called between checks on the child.
    explicit PosixProgramRunner(std::function<void(int milliseconds)> pause) : m_pause(std::move(pause)) {}

    // `program` is searched on PATH when it has no slash.
    ProgramRun run(const std::string& program, const std::vector<std::string>& arguments,
                   int timeoutMilliseconds) override;

private:
    // SIGKILL, then a bounded wait for its end.
    void killAndReap(pid_t pid);

    std::function<void(int)> m_pause;
};

// A pause that sleeps, for programs without an event loop.
void sleepMilliseconds(int milliseconds);

}  // namespace mca
