// RunApp: the real merrylarks binary run as a separate process, as a person or a script runs
// it. Its table downloads go to a closed port on 127.0.0.1 unless the arguments name a
// --sheet-host, so that no run reaches the real spreadsheet.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct RunResult {
    int status = -1;     // the exit status; -1 when the process did not exit normally
    std::string output;  // stdout and stderr together
};

// Runs the binary with `arguments` through the shell; `prefix` goes before it (a `cd` or an
// `env` call, say).
RunResult RunApp(const std::string& arguments, const std::string& prefix = "");

// The app's `arguments` with the sheet host RunApp gives, unless they name one.
std::vector<std::string> AppArguments(std::vector<std::string> arguments);

// ChildProcess: a program (the app, usually) that runs on while the test watches it, for
// tests that end it from outside. It starts in `folder` with `arguments` (one word each);
// `environment` adds or replaces variables ("NAME=value"). A child still running when the
// object goes is sent SIGTERM, killed if it has not ended 10 s later, and reaped.
//
//     ChildProcess app(MERRYLARKS_BINARY, AppArguments({"--headless", ...}), folder);
//     app.WaitFor([&] { return std::filesystem::exists(folder / "state.json"); });
//     app.Signal(SIGTERM);
//     app.WaitForExit();
class ChildProcess {
public:
    ChildProcess(const std::filesystem::path& program, std::vector<std::string> arguments,
                 const std::filesystem::path& folder, std::vector<std::string> environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits until `sign` holds, the child ends or `realSeconds` pass, taking in its output
    // meanwhile; it wakes when the child prints, when it ends and when a file in `folder` is
    // written or renamed into place. True when `sign` held.
    bool WaitFor(const std::function<bool()>& sign, double realSeconds = 60);
    void Signal(int signal);
    // Waits for the child to end; false (and the child killed) when it has not within
    // `realSeconds`.
    bool WaitForExit(double realSeconds = 60);

    bool Ended() const { return reaped_; }
    // The wait status once it ended (WIFEXITED and the like read it).
    int WaitStatus() const { return waitStatus_; }
    // stdout and stderr together, as far as taken in.
    const std::string& Output() const { return output_; }

private:
    // Takes in what the child printed; false once its output is closed (it ended).
    bool ReadOutput();
    // Polls the output and the folder for up to `milliseconds`.
    void Poll(int milliseconds);
    void Reap();

    pid_t pid_ = -1;
    int outputFd_ = -1;
    int watchFd_ = -1;
    bool outputOpen_ = false;
    bool reaped_ = false;
    int waitStatus_ = 0;
    std::string output_;
};

}  // namespace testing_support
