/*
 * Runs programs for tests in two ways: RunApp blocks on a shell command until it ends, while
 * ChildProcess forks a child that the test can watch and signal as it runs. The child's stdout and
 * stderr share one pipe, whose end of file is taken as the sign that the child is done. WaitFor
 * and WaitForExit both loop over draining that pipe and sleeping in Poll until output, a change in
 * the child's folder or a timeout; Reap then collects the exit status.
 */
#include "support/AppProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace testing_support {

RunResult RunApp(const std::string& arguments, const std::string& prefix) {
    RunResult result;
    const std::string sheetHost = arguments.find("--sheet-host") == std::string::npos
                                      ? " --sheet-host http://127.0.0.1:9"
                                      : "";
    const std::string command = prefix + MERRYLARKS_BINARY + " " + arguments + sheetHost + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
        result.output += buffer.data();
    }
    const int raw = pclose(pipe);
    // An end by signal gives -1 here, unless a shell waited for the app and passed it on as 128
    // plus the signal's number, such as 139 for signal 11.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point Deadline(double seconds) {
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Capped at a second, so a waiting loop looks again even if nothing wakes it: 2.5 seconds left
// give 1000, a deadline gone by gives 0.
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1000));
}

}  // namespace

std::vector<std::string> AppArguments(std::vector<std::string> arguments) {
    if (std::find(arguments.begin(), arguments.end(), "--sheet-host") == arguments.end()) {
        arguments.insert(arguments.end(), {"--sheet-host", "http://127.0.0.1:9"});
    }
    return arguments;
}

ChildProcess::ChildProcess(const std::filesystem::path& program, std::vector<std::string> arguments,
                           const std::filesystem::path& folder,
                           std::vector<std::string> environment) {
    // Everything the child needs is made before the fork: after it, only exec's own calls.
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of words, which must not change from here to execve;
    // the same holds for envp and variables.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v) {
        const std::string variable = *v;
        // The name keeps its "=", so that an override of PATH does not also drop PATH_EXTRA.
        const std::string name = variable.substr(0, variable.find('=') + 1);
        const bool replaced =
            std::any_of(environment.begin(), environment.end(),
                        [&](const std::string& e) { return e.starts_with(name); });
        if (!replaced) {
            variables.push_back(variable);
        }
    }
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    const std::string where = folder.string();

    // Watched from before the fork, so no early change in the folder is missed. Without a watch,
    // waiting still works through output and the timeouts.
    watchFd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watchFd_ >= 0) {
        inotify_add_watch(watchFd_, where.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE);
    }
    int fds[2];
    // Both ends close on exec; the copies dup2 makes do not, so the program holds the pipe only as
    // its stdout and stderr.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        if (chdir(where.c_str()) != 0) {
            // _exit skips the exit handlers and stdio buffers copied from the parent, which would
            // otherwise run or be written twice.
            _exit(126);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // While the parent held its own write end, read would never report the end of the output.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return;
    }
    outputFd_ = fds[0];
    outputOpen_ = true;
    fcntl(outputFd_, F_SETFL, fcntl(outputFd_, F_GETFL) | O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !reaped_) {
        // Asked first, so that it can tidy up (a display server its socket); killed if it
        // will not.
        kill(pid_, SIGTERM);
        WaitForExit(10);
    }
    if (outputFd_ >= 0) {
        close(outputFd_);
    }
    if (watchFd_ >= 0) {
        close(watchFd_);
    }
}

bool ChildProcess::ReadOutput() {
    std::array<char, 4096> buffer{};
    while (outputOpen_) {
        const ssize_t got = read(outputFd_, buffer.data(), buffer.size());
        if (got > 0) {
            output_.append(buffer.data(), static_cast<std::size_t>(got));
        } else if (got == 0) {
            // End of file comes once every holder of the write end is gone, so a process the child
            // left behind can keep the output open.
            outputOpen_ = false;
        } else if (errno != EINTR) {
            break;  // nothing more for now
        }
    }
    return outputOpen_;
}

void ChildProcess::Poll(int milliseconds) {
    // poll skips a descriptor of -1 (no folder watch).
    pollfd fds[2] = {{outputFd_, POLLIN, 0}, {watchFd_, POLLIN, 0}};
    if (poll(fds, 2, milliseconds) > 0 && (fds[1].revents & POLLIN)) {
        std::array<char, 4096> events{};
        // The events themselves do not matter, only the wake-up; left unread, they would make each
        // later poll return at once.
        while (read(watchFd_, events.data(), events.size()) > 0) {
        }
    }
}

// Blocks without a limit, so it is called only after the output has ended or SIGKILL was sent. A
// repeated call does nothing.
void ChildProcess::Reap() {
    if (pid_ <= 0 || reaped_) {
        return;
    }
    while (waitpid(pid_, &waitStatus_, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
}

bool ChildProcess::WaitFor(const std::function<bool()>& sign, double realSeconds) {
    const auto deadline = Deadline(realSeconds);
    for (;;) {
        const bool running = ReadOutput();
        if (sign()) {
            return true;
        }
        if (!running) {
            Reap();
            // Asked once more, as the child may have finished a file between the last look and its
            // exit.
            return sign();
        }
        const int left = MillisecondsLeft(deadline);
        // Running out of time leaves the child running, unlike in WaitForExit.
        if (left <= 0) {
            return false;
        }
        Poll(left);
    }
}

void ChildProcess::Signal(int signal) {
    // Once reaped, the pid may belong to another process.
    if (pid_ > 0 && !reaped_) {
        kill(pid_, signal);
    }
}

// True means the child ended in time, whatever its status; false that it never started or had to
// be killed.
bool ChildProcess::WaitForExit(double realSeconds) {
    if (pid_ <= 0) {
        return false;
    }
    const auto deadline = Deadline(realSeconds);
    while (ReadOutput()) {
        const int left = MillisecondsLeft(deadline);
        if (left <= 0) {
            kill(pid_, SIGKILL);
            Reap();
            return false;
        }
        Poll(left);
    }
    Reap();
    return true;
}

}  // namespace testing_support
