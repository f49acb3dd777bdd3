// A bounded run of a child process: posix_spawn, then between pauses read what its standard error
// holds and check whether it has ended, until it has or the deadline passes.
#include "exchange/posix_program.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace mca {

namespace {

// Short enough that a conversion is picked up at once, long enough to cost nothing.
constexpr int kCheckMilliseconds = 20;
// A killed child is normally gone at once; one stuck in the kernel (a hung mount) is left behind
// rather than waited for.
constexpr int kReapMilliseconds = 1000;

void readAvailable(int fd, std::string& out) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return;   // EAGAIN (nothing yet) or end of file
        }
    }
}

// A pipe whose read end never blocks the runner; the write end, the child's standard error,
// stays blocking, so a child writing faster than the runner reads waits instead of losing text.
bool errorPipe(int fds[2]) {
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const int flags = fcntl(fds[0], F_GETFL);
    if (flags >= 0 && fcntl(fds[0], F_SETFL, flags | O_NONBLOCK) == 0) return true;
    close(fds[0]);
    close(fds[1]);
    return false;
}

std::vector<char*> argumentVector(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

void PosixProgramRunner::killAndReap(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    for (int waited = 0; waited < kReapMilliseconds; waited += kCheckMilliseconds) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) return;
        m_pause(kCheckMilliseconds);
    }
}

void sleepMilliseconds(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

ProgramRun PosixProgramRunner::run(const std::string& program, const std::vector<std::string>& arguments,
                                   int timeoutMilliseconds) {
    ProgramRun result;
    int fds[2];
    if (program.empty() || !errorPipe(fds)) return result;
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = argumentVector(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return result;
    }
    result.started = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    int status = 0;
    for (;;) {
        readAvailable(fds[0], result.errorOutput);
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            // Its end cannot be observed (reaped elsewhere): not a finished run, whatever it did.
            close(fds[0]);
            return result;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            killAndReap(pid);
            close(fds[0]);
            return result;
        }
        m_pause(kCheckMilliseconds);
    }
    readAvailable(fds[0], result.errorOutput);
    close(fds[0]);
    result.finished = WIFEXITED(status);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace mca
