// Running another program to its end: the converter and the desktop's cache updates. The program
// runs the real thing; tests of the callers give a recording runner.
#pragma once

#include <string>
#include <vector>

namespace mca {

// How a program run to its end went.
struct ProgramRun {
    bool started = false;       // false: the program could not be started at all
    bool finished = false;      // it exited by itself within the time allowed (else killed or crashed)
    int exitCode = -1;          // its exit status when it finished
    std::string errorOutput;    // what it wrote to standard error
};

class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    // Waits at most `timeoutMilliseconds`; a program still running then is killed.
    virtual ProgramRun run(const std::string& program, const std::vector<std::string>& arguments,
                           int timeoutMilliseconds) = 0;
};

}  // namespace mca
