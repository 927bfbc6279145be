// RunApp: the real merrylarks binary run as a separate process, as a person or a script runs
// it. Its table downloads go to a closed port on 127.0.0.1 unless the arguments name a
// --sheet-host, so that no run reaches the real spreadsheet.
#pragma once

#include <string>

namespace testing_support {

struct RunResult {
    int status = -1;     // the exit status; -1 when the process did not exit normally
    std::string output;  // stdout and stderr together
};

// Runs the binary with `arguments` through the shell; `prefix` goes before it (a `cd` or an
// `env` call, say).
RunResult RunApp(const std::string& arguments, const std::string& prefix = "");

}  // namespace testing_support
